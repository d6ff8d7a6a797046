#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct magic_set;

// What libmagic, with the system's magic database, makes of a piece of data.
struct TDetectedType {
    // "application/pdf"; "application/octet-stream" when nothing matched.
    std::string MimeType;
    // The extensions files of that type have, such as "jpeg/jpg/jpe/jfif";
    // "???" when libmagic knows none.
    std::string Extensions;
};

// One libmagic instance. Not to be shared between threads.
class TTypeDetector {
public:
    TTypeDetector();
    ~TTypeDetector();
    TTypeDetector(const TTypeDetector&) = delete;
    TTypeDetector& operator=(const TTypeDetector&) = delete;

    // False when libmagic or its database could not be opened; Detect then
    // reports nothing.
    bool Available() const { return FMime != nullptr && FExtensions != nullptr; }

    TDetectedType Detect(const std::uint8_t* bytes, std::size_t length);

private:
    magic_set* FMime = nullptr;
    magic_set* FExtensions = nullptr;
};
