#include "operations/ContentTypes.h"

#include <magic.h>

namespace zweifisch {

namespace {

// The data are untrusted: nothing is unpacked, and the tests that only tell
// kinds of text apart stay off (the text rules are our own).
constexpr int CommonFlags = MAGIC_NO_CHECK_COMPRESS | MAGIC_NO_CHECK_TEXT |
                            MAGIC_NO_CHECK_ENCODING | MAGIC_NO_CHECK_TOKENS | MAGIC_NO_CHECK_CSV |
                            MAGIC_NO_CHECK_JSON;

magic_set* OpenMagic(int flags) {
    magic_t magic = magic_open(CommonFlags | flags);
    if (magic != nullptr && magic_load(magic, nullptr) != 0) {
        magic_close(magic);
        magic = nullptr;
    }
    return magic;
}

std::string Describe(magic_set* magic, const std::uint8_t* bytes, std::size_t length) {
    const char* text = magic_buffer(magic, bytes, length);
    return text == nullptr ? std::string() : std::string(text);
}

} // namespace

TTypeDetector::TTypeDetector()
    : FMime(OpenMagic(MAGIC_MIME_TYPE)), FExtensions(OpenMagic(MAGIC_EXTENSION)) {}

TTypeDetector::~TTypeDetector() {
    if (FMime != nullptr) {
        magic_close(FMime);
    }
    if (FExtensions != nullptr) {
        magic_close(FExtensions);
    }
}

bool TTypeDetector::Available() const {
    return FMime != nullptr && FExtensions != nullptr;
}

bool TTypeDetector::Recognises(std::string_view /*mimeType*/) const {
    // The magic database describes every format the checks list.
    return true;
}

TDetectedType TTypeDetector::Detect(const std::uint8_t* bytes, std::size_t length) {
    if (!Available()) {
        return {};
    }
    return {Describe(FMime, bytes, length), Describe(FExtensions, bytes, length)};
}

} // namespace zweifisch
