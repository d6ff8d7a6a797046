// Measures the check that notices a wrong password on real files: reads file
// names from standard input, encrypts each file in memory and judges the
// decrypted head once with the right and once with a wrong password. Prints
// per extension how many files were judged, how many warned with the right
// password (false alarms) and how many with the wrong one, and names every
// false alarm and every miss. Used by scripts/plausibility-corpus.sh.

#include "operations/CodecSession.h"
#include "operations/DecryptedContentCheck.h"
#include "operations/Plausibility.h"
#include "platform/MemoryStream.h"
#include "platform/Paths.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace zweifisch {

namespace {

constexpr std::uintmax_t MaxFileSize = std::uintmax_t{16} * 1024 * 1024;
// Below this a text cannot be told from noise reliably: noise of n bytes
// passes as Windows-1252 text with a chance of (227/256)^n.
constexpr std::size_t ShortFile = 64;

struct TCounts {
    int Files = 0;
    int FalseAlarms = 0;
    int Warned = 0;
};

std::vector<std::uint8_t> ReadWhole(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TMemoryStream Encrypt(const std::vector<std::uint8_t>& plain, const std::u16string& password) {
    TMemoryStream cipher;
    TCodecSession session(password);
    session.BeginEncrypt(cipher);
    session.Encrypt(plain.data(), static_cast<std::int64_t>(plain.size()));
    session.EndEncrypt();
    return cipher;
}

TContentVerdict Judge(const std::u16string& extension, const TMemoryStream& cipher,
                      const std::u16string& password) {
    const auto size = static_cast<std::size_t>(cipher.Size());
    const std::size_t head = std::min(size, CheckedCipherLength);
    return JudgeDecryptedHead(extension, cipher.Memory(), head, head == size, password);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

} // namespace zweifisch

int main() {
    using namespace zweifisch;
    const std::u16string right = u"Richtiges Kennwort 1";
    const std::u16string wrong = u"Falsches Kennwort 2";
    std::map<std::string, TCounts> byExtension;
    int unchecked = 0;
    int tooShort = 0;
    TCounts longer;
    for (std::string name; std::getline(std::cin, name);) {
        const std::u16string extension = ExtensionOf(FromUtf8(name));
        std::error_code error;
        const auto size = std::filesystem::file_size(name, error);
        if (error || size == 0 || size > MaxFileSize || !IsCheckedExtension(extension)) {
            ++unchecked;
            continue;
        }
        const std::vector<std::uint8_t> plain = ReadWhole(name);
        const TMemoryStream cipher = Encrypt(plain, right);
        const TContentVerdict withRight = Judge(extension, cipher, right);
        const TContentVerdict withWrong = Judge(extension, cipher, wrong);
        if (withWrong == TContentVerdict::cvUnchecked) {
            ++tooShort; // a text too short to tell from noise
            continue;
        }
        TCounts& counts = byExtension[Lower(ToUtf8(extension))];
        ++counts.Files;
        const bool isLong = plain.size() >= ShortFile;
        longer.Files += isLong ? 1 : 0;
        if (withRight == TContentVerdict::cvDoesNotFit) {
            ++counts.FalseAlarms;
            std::printf("FALSE ALARM %s\n", name.c_str());
        }
        if (withWrong == TContentVerdict::cvDoesNotFit) {
            ++counts.Warned;
            longer.Warned += isLong ? 1 : 0;
        } else {
            std::printf("MISSED %s (%zu bytes)\n", name.c_str(), plain.size());
        }
    }
    TCounts total;
    std::printf("%-10s %7s %12s %14s\n", "extension", "files", "false alarms", "wrong pw warned");
    for (const auto& [extension, counts] : byExtension) {
        std::printf("%-10s %7d %12d %14d\n", extension.c_str(), counts.Files, counts.FalseAlarms,
                    counts.Warned);
        total.Files += counts.Files;
        total.FalseAlarms += counts.FalseAlarms;
        total.Warned += counts.Warned;
    }
    std::printf("%-10s %7d %12d %14d\n", "total", total.Files, total.FalseAlarms, total.Warned);
    std::printf("types: %zu, files skipped (unknown extension, empty or over 16 MiB): %d\n",
                byExtension.size(), unchecked);
    std::printf("texts under 16 bytes, not judged: %d\n", tooShort);
    std::printf("wrong password warned: %.3f %%\n",
                total.Files == 0 ? 0.0 : 100.0 * total.Warned / total.Files);
    std::printf("files of at least %zu bytes: %d, wrong password warned: %.3f %%\n", ShortFile,
                longer.Files, longer.Files == 0 ? 0.0 : 100.0 * longer.Warned / longer.Files);
    return total.FalseAlarms == 0 ? 0 : 1;
}
