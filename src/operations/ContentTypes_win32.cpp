#include "operations/ContentTypes.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <utility>
#include <windows.h>

#include <urlmon.h>

namespace zweifisch {

namespace {

// The formats the system's sniffing tells from other data, by the names the
// content checks list them under. Kinds with a format missing here stay
// unchecked, so that right content is never taken for noise: under wine the
// sniffing knows no little-endian TIFF, no binary EPS, no icons, no MP3, WebP,
// 7-Zip, compound documents (.doc) and much else that libmagic knows.
constexpr std::string_view Recognised[] = {
    "application/pdf",
    "image/png",
    "image/jpeg",
    "image/gif",
    "image/bmp",
    "image/x-ms-bmp",
    // ZIP, and every format built on it: the sniffing sees the ZIP.
    "application/zip",
    "application/java-archive",
    "application/x-java-archive",
    "application/vnd.openxmlformats-officedocument.*",
    "application/vnd.ms-word*",
    "application/vnd.ms-excel*",
    "application/vnd.ms-powerpoint*",
    "application/vnd.oasis.opendocument.*",
    "application/epub+zip",
    "application/vnd.android.package-archive",
    "application/x-xpinstall",
    "application/vnd.comicbook+zip",
    "application/gzip",
    "application/x-gzip",
    // Programs: the MZ header.
    "application/vnd.microsoft.portable-executable",
    "application/x-dosexec",
    "application/x-msdownload",
    "application/x-java-applet",
    "audio/x-wav",
    "audio/wav",
    "audio/wave",
    "audio/vnd.wave",
    "video/x-msvideo",
};

// Windows' names for types that libmagic names otherwise.
constexpr std::pair<std::string_view, std::string_view> WindowsNames[] = {
    {"image/pjpeg", "image/jpeg"},
    {"image/x-png", "image/png"},
    {"application/x-zip-compressed", "application/zip"},
    {"application/x-gzip-compressed", "application/gzip"},
    {"application/java", "application/x-java-applet"},
    {"video/avi", "video/x-msvideo"},
};

std::string AsciiLowerCase(const wchar_t* text) {
    std::string result;
    for (; *text != L'\0'; ++text) {
        const wchar_t c = *text;
        result += c < 0x80 ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '?';
    }
    return result;
}

} // namespace

TTypeDetector::TTypeDetector() = default;

TTypeDetector::~TTypeDetector() = default;

bool TTypeDetector::Available() const {
    return true;
}

bool TTypeDetector::Recognises(std::string_view mimeType) const {
    return std::find(std::begin(Recognised), std::end(Recognised), mimeType) !=
           std::end(Recognised);
}

TDetectedType TTypeDetector::Detect(const std::uint8_t* bytes, std::size_t length) {
    // The sniffing looks at the first few hundred bytes only.
    const auto size = static_cast<DWORD>(std::min<std::size_t>(length, 4096));
    LPWSTR found = nullptr;
    // No name and no proposed type: the data alone decide.
    const HRESULT result = FindMimeFromData(nullptr, nullptr, const_cast<std::uint8_t*>(bytes),
                                            size, nullptr, FMFD_DEFAULT, &found, 0);
    if (FAILED(result) || found == nullptr) {
        return {"application/octet-stream", ""};
    }
    std::string mimeType = AsciiLowerCase(found);
    CoTaskMemFree(found);
    for (const auto& [windows, common] : WindowsNames) {
        if (mimeType == windows) {
            mimeType = common;
        }
    }
    return {mimeType, ""};
}

} // namespace zweifisch
