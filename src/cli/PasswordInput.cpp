/*
 * Turns a password file or typed input into UTF-16 text while leaving as few copies of the secret
 * as it can. ReadPasswordFile reads at most one byte past the limit, drops one leading byte-order
 * mark and one line end, and passes the bytes to DecodePasswordUtf8. PromptPassword asks through
 * the system-specific AskPasswordOnce, and a second time when confirmation is wanted. Buffers that
 * hold the secret are wiped by guards or before reuse.
 */
#include "cli/PasswordInput.h"

#include "cli/CliFailure.h"
#include "operations/OperationTexts.h"
#include "platform/PosixFiles.h"
#include "platform/SystemError.h"
#include "platform/TextEncoding.h"
#include "platform/Utf8.h"
#include "platform/Wipe.h"

namespace zweifisch {

namespace {

// Longer files are surely not password files.
constexpr std::size_t MaxPasswordBytes = std::size_t{64} * 1024;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

// Only one line end goes: "pw\n\n" becomes "pw\n", and a lone "\r" at the end stays.
void StripOneLineEnd(std::string& text) {
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
    }
}

void DecodePasswordUtf8(std::string_view bytes, std::u16string& text) {
    // The old content is wiped before clear, because clear alone leaves its bytes in memory.
    Wipe(text);
    text.clear();
    // A UTF-8 byte never yields more than one UTF-16 unit (four bytes give two), so this reserve
    // keeps the string from growing and leaving a copy behind.
    text.reserve(bytes.size());
    const std::span<const std::uint8_t> raw(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size());
    if (!AppendUtf8AsUtf16(raw, text, TUtf8Policy::Strict)) {
        // A half-decoded password is wiped before the failure leaves.
        Wipe(text);
        throw TCliFailure("Passwort ist kein gültiges UTF-8");
    }
}

void ReadPasswordFile(const std::string& fileName, std::u16string& password) {
    const int file = OpenDescriptor(fileName, TOpenAccess::oaRead);
    if (file < 0) {
        throw TCliFailure("Passwortdatei " + fileName +
                          " nicht lesbar: " + ToUtf8(SystemErrorText(LastSystemReason())));
    }
    // One byte more than the limit, so a read that fills the buffer shows the file is too long:
    // 65536 bytes pass and 65537 are refused.
    std::string content(MaxPasswordBytes + 1, '\0');
    TWipeGuard contentGuard(content);
    const std::int64_t got = ReadFully(file, content.data(), content.size());
    // Taken before closing, which may change the last system error.
    const TSystemReason error = LastSystemReason();
    CloseDescriptor(file);
    if (got < 0) {
        throw TCliFailure("Passwortdatei " + fileName +
                          " nicht lesbar: " + ToUtf8(SystemErrorText(error)));
    }
    const auto filled = static_cast<std::size_t>(got);
    if (filled > MaxPasswordBytes) {
        throw TCliFailure("Passwortdatei " + fileName + " ist zu groß für ein Passwort");
    }
    content.resize(filled);
    // Editors on some systems start a UTF-8 file with a byte-order mark; it
    // is no part of the password.
    if (content.rfind(ByteOrderMark, 0) == 0) {
        content.erase(0, ByteOrderMark.size());
    }
    StripOneLineEnd(content);
    DecodePasswordUtf8(content, password);
}

void PromptPassword(bool confirm, std::u16string& password) {
    AskPasswordOnce("Passwort: ", password);
    if (!confirm) {
        return;
    }
    std::u16string again;
    TWipeGuard againGuard(again);
    AskPasswordOnce("Passwort wiederholen: ", again);
    if (password != again) {
        throw TCliFailure("die beiden Passwörter stimmen nicht überein");
    }
}

} // namespace zweifisch
