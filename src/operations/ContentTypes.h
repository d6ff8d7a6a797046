#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct magic_set;

namespace zweifisch {

// What the system's content sniffing makes of a piece of data: libmagic with
// its magic database on Linux, FindMimeFromData (urlmon) on Windows.
struct TDetectedType {
    // "application/pdf"; "application/octet-stream" when nothing matched.
    // Windows' own names are given as libmagic's ("image/x-png" as "image/png").
    std::string MimeType;
    // The extensions files of that type have, such as "jpeg/jpg/jpe/jfif";
    // "???" or empty when the detector knows none.
    std::string Extensions;
};

// One detector. Not to be shared between threads.
class TTypeDetector {
public:
    TTypeDetector();
    // Closes libmagic's handles; nothing to free on Windows.
    ~TTypeDetector(); // NOLINT(performance-trivially-destructible)
    TTypeDetector(const TTypeDetector&) = delete;
    TTypeDetector& operator=(const TTypeDetector&) = delete;

    // False when the detector could not be set up (libmagic or its database
    // missing); Detect then reports nothing.
    bool Available() const;

    // True when the detector tells the format of this MIME type (a name or a
    // pattern ending in '*' as the content checks list them) from its data, so
    // that an answer other than this type means other content. libmagic knows
    // them all; Windows' sniffing only a few.
    bool Recognises(std::string_view mimeType) const;

    TDetectedType Detect(const std::uint8_t* bytes, std::size_t length);

private:
    magic_set* FMime = nullptr;
    magic_set* FExtensions = nullptr;
};

} // namespace zweifisch
