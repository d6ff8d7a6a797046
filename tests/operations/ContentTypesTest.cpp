// The content check with the system's own sniffing: libmagic on Linux, the
// much smaller FindMimeFromData on Windows. Right content must never be taken
// for noise; on Windows the kinds that the sniffing cannot tell go unchecked.

#include "operations/Plausibility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace zweifisch {

namespace {

using namespace std::string_literals;

// One sample: the extension in UTF-16, as JudgeContent takes it, and the bytes a file of that kind
// starts with.
struct TSample {
    const char16_t* Extension;
    std::string Head;
};

// The first bytes of real files of each kind, padded with data as the rest of
// such a file would hold it.
std::vector<TSample> RightHeads() {
    // 300 filler bytes are put after each head, so the judge sees more than the bare signature.
    const std::string body(300, 'A');
    // The s suffix makes each literal a std::string of its full length; read as a plain char
    // pointer, the embedded NUL bytes would end it early. The second .zip sample is the only head
    // used without filler.
    return {
        {u".pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n" + body},
        {u".png",
         "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90\x77\x53\xde"s +
             body},
        {u".jpg", "\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0"s + body},
        {u".jpeg", "\xff\xd8\xff\xe1\0\x10"
                   "Exif\0\0II*\0\x08\0\0\0"s +
                       body},
        {u".gif", "GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff!\xf9\x04\x01\0\0\0\0,"s + body},
        {u".bmp", "BM\x8a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0"
                  "\0\0\0\0\x54\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s +
                      body},
        {u".tif", "II*\0\x08\0\0\0\x0e\0\0\x01\x03\0\x01\0\0\0\x01\0\0\0"s + body},
        {u".tiff", "MM\0*\0\0\0\x08\0\x0e\x01\0\0\x03\0\0\0\x01\0\x01\0\0"s + body},
        {u".zip", "PK\x03\x04\x14\0\0\0\x08\0\0\0!\0\x12\x34\x56\x78\x10\0\0\0\x20\0\0\0\x08\0\0\0"
                  "note.txt"s +
                      body},
        {u".zip", "PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s},
        {u".docx",
         "PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0\x12\x34\x56\x78\x10\0\0\0\x20\0\0\0\x13\0\0\0"
         "[Content_Types].xml"s +
             body},
        {u".gz", "\x1f\x8b\x08\0\0\0\0\0\0\x03\xcb\x48\xcd\xc9\xc9\x07\0"s + body},
        {u".wav",
         "RIFF\x24\x08\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0"
         "data\0\x08\0\0"s +
             body},
        {u".avi", "RIFF\x24\x08\0\0"
                  "AVI LIST\x7e\0\0\0hdrlavih8\0\0\0"s +
                      body},
        {u".class", "\xca\xfe\xba\xbe\0\0\0\x34\0\x1d\x0a\0\x06\0\x0f\x09\0\x10\0\x11"s + body},
        {u".ps", "%!PS-Adobe-3.0\n%%Title: Brief\n%%Pages: 1\n"s + body},
    };
}

// Builds length bytes of pseudo-random data from a fixed seed, so every run judges the same noise.
std::string Noise(std::size_t length) {
    std::mt19937 generator(20261214);
    std::string noise;
    for (std::size_t i = 0; i < length; ++i) {
        // Each byte keeps the low 8 bits of one 32-bit output of the generator.
        noise += static_cast<char>(generator() & 0xFF);
    }
    return noise;
}

TContentVerdict Judge(const std::u16string& extension, const std::string& head) {
    // The string's bytes are viewed as unsigned for JudgeContent, which gets their full count;
    // every call here passes true as the last argument.
    return JudgeContent(extension, reinterpret_cast<const std::uint8_t*>(head.data()), head.size(),
                        true);
}

// Narrows the extension for failure messages by copying each UTF-16 unit into a char, which leaves
// ASCII extensions as they are.
std::string Name(const std::u16string& extension) {
    return {extension.begin(), extension.end()};
}

// Real sample files from the test data folder must not be judged as not fitting; cvUnchecked
// passes too, so a kind that a system cannot tell does not fail here.
TEST(ContentTypes, SampleFilesAreNeverTakenForNoise) {
    for (const char* name : {"Archiv.zip", "Bericht.pdf", "Bild.png", "Brief.docx", "Sicherung.tar",
                             "Sicherung.tar.gz"}) {
        std::ifstream file(std::string(ZWEIFISCH_TEST_DATA) + "/plausibility/" + name,
                           std::ios::binary);
        // Reads the whole file in binary mode; a file that cannot be opened gives an empty string,
        // which stops the test on the next line.
        const std::string content{std::istreambuf_iterator<char>(file), {}};
        ASSERT_FALSE(content.empty()) << name;
        const std::string fileName(name);
        // The extension runs from the last dot, so Sicherung.tar.gz is judged as .gz.
        const std::u16string extension(fileName.begin() + fileName.rfind('.'), fileName.end());
        // Only the first 65536 bytes are judged.
        EXPECT_NE(Judge(extension, content.substr(0, 65536)), TContentVerdict::cvDoesNotFit)
            << name;
    }
}

// What the sniffing of each system can tell from noise.
#ifdef _WIN32
const std::set<std::u16string> Checked = {u".pdf", u".png",   u".jpg",  u".jpeg", u".gif",
                                          u".bmp", u".zip",   u".docx", u".gz",   u".wav",
                                          u".avi", u".class", u".exe"};
#endif

TEST(ContentTypes, NoiseIsRefusedWhereTheSniffingKnowsTheKind) {
    // The same 4096 bytes of noise are judged under every extension in the list.
    const std::string noise = Noise(4096);
    const std::u16string extensions[] = {
        u".pdf", u".png", u".jpg",  u".jpeg",  u".gif",    u".bmp", u".zip", u".docx",
        u".gz",  u".wav", u".avi",  u".class", u".exe",    u".tif", u".ps",  u".7z",
        u".doc", u".mp3", u".webp", u".xz",    u".sqlite", u".odt"};
    for (const std::u16string& extension : extensions) {
#ifdef _WIN32
        // ZIP-based kinds are all one kind.
        const bool checked = Checked.contains(extension) || extension == u".odt";
#else
        // Off Windows the sniffing is expected to know every kind listed, so noise must be refused
        // for each of them.
        const bool checked = true;
#endif
        // Checked kinds must refuse the noise, while on Windows every other kind must come back
        // unchecked, neither fitting nor refused.
        EXPECT_EQ(Judge(extension, noise),
                  checked ? TContentVerdict::cvDoesNotFit : TContentVerdict::cvUnchecked)
            << Name(extension);
    }
}

// On Windows .tif, .tiff and .ps are not in Checked, so their right heads are expected to come
// back unchecked; elsewhere every head must fit.
TEST(ContentTypes, RightContentFitsWhereTheSniffingKnowsTheKind) {
    for (const TSample& sample : RightHeads()) {
#ifdef _WIN32
        const bool checked = Checked.contains(sample.Extension);
#else
        const bool checked = true;
#endif
        EXPECT_EQ(Judge(sample.Extension, sample.Head),
                  checked ? TContentVerdict::cvFits : TContentVerdict::cvUnchecked)
            << Name(sample.Extension);
    }
}

} // namespace

} // namespace zweifisch
