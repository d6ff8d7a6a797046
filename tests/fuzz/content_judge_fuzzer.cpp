// The content check that notices a wrong password: libmagic and the text
// judge on any head, for an extension the input chooses, and the judge of
// an encrypted head, which decrypts it in memory first.
#include "operations/DecryptedContentCheck.h"
#include "operations/Plausibility.h"
#include "operations/TextContent.h"

#include <array>
#include <cstdint>
#include <string>

namespace zweifisch {

namespace {

constexpr std::array<const char16_t*, 16> Extensions = {
    u".txt",  u".pdf", u".png",    u".jpg", u".zip", u".docx", u".gz",  u".xml",
    u".json", u".mp3", u".sqlite", u".tar", u".csv", u".html", u".ELF", u".unknown"};

} // namespace

} // namespace zweifisch

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zweifisch;
    if (size < 1) {
        return 0;
    }
    const std::u16string extension = Extensions[data[0] % Extensions.size()];
    const bool complete = (data[0] & 0x80) != 0;
    ++data;
    --size;
    (void)LooksLikeText(data, size, complete);
    (void)JudgeContent(extension, data, size, complete);
    (void)JudgeDecryptedHead(extension, data, std::min(size, CheckedCipherLength), complete,
                             u"Fuzz-Passwort");
    return 0;
}
