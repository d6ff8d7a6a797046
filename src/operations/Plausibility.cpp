#include "operations/Plausibility.h"

#include "operations/ContentTypes.h"
#include "operations/TextContent.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

namespace zweifisch {

namespace {

// Extensions that name one kind of content, and the MIME types libmagic gives
// such content. A trailing '*' matches any rest. Kinds built on another
// format list the types of that format too (an office file is a ZIP archive,
// a .deb an ar archive), and where files of one extension come in several
// formats all of them are listed: the check is there to tell content from
// noise, not one format from another.
struct TKind {
    const char* Extensions;
    const char* MimeTypes;
    // Content that reads as text fits as well.
    bool Text = false;
};

// Files of one extension that occur as source and as build output (a .so may
// be a linker script) accept text beside their binary form.
constexpr TKind Kinds[] = {
    // Documents and pictures.
    {"pdf", "application/pdf"},
    {"ps eps", "application/postscript image/x-eps application/eps"},
    // Illustrator files are PDF or PostScript inside.
    {"ai", "application/pdf application/postscript application/illustrator"},
    {"dvi", "application/x-dvi"},
    {"png apng", "image/png"},
    {"jpg jpeg jpe jfif", "image/jpeg"},
    {"gif", "image/gif"},
    {"tif tiff", "image/tiff"},
    {"bmp dib", "image/bmp image/x-ms-bmp"},
    {"webp", "image/webp"},
    {"ico cur", "image/vnd.microsoft.icon image/x-icon image/png image/bmp image/x-ms-bmp"},
    {"icns", "image/x-icns"},
    {"psd", "image/vnd.adobe.photoshop"},
    {"xcf", "image/x-xcf"},
    {"jp2 j2k jpf jpx", "image/jp2 image/jpx image/jpm image/x-jp2-codestream"},
    {"heic heif avif", "image/heic image/heic-sequence image/heif image/heif-sequence image/avif"},
    {"pbm pgm ppm pnm pam", "image/x-portable-*", true},
    {"djvu djv", "image/vnd.djvu*"},
    // ZIP and the formats built on it.
    {"zip jar war ear apk aar docx docm dotx xlsx xlsm xltx pptx pptm potx odt ods odp odg odf "
     "ott ots otp epub xpi whl kmz 3mf vsix nupkg cbz",
     "application/zip application/java-archive application/x-java-archive "
     "application/vnd.openxmlformats-officedocument.* application/vnd.ms-word* "
     "application/vnd.ms-excel* application/vnd.ms-powerpoint* "
     "application/vnd.oasis.opendocument.* "
     "application/epub+zip application/vnd.android.package-archive application/x-xpinstall "
     "application/vnd.comicbook+zip"},
    // Office files of the older kind: compound documents.
    {"doc xls xlt ppt msi", "application/x-ole-storage application/cdfv2* "
                            "application/msword application/vnd.ms-* application/x-msi"},
    // Compressed files and archives.
    {"gz tgz svgz emz", "application/gzip application/x-gzip"},
    {"bz2 tbz tbz2", "application/x-bzip2"},
    {"xz txz", "application/x-xz"},
    {"lzma tlz", "application/x-lzma"},
    {"zst tzst", "application/zstd"},
    {"lz4", "application/x-lz4"},
    {"lz", "application/x-lzip"},
    {"7z", "application/x-7z-compressed"},
    {"rar", "application/x-rar application/vnd.rar application/x-rar-compressed"},
    {"tar", "application/x-tar application/x-gtar application/x-ustar"},
    {"cpio", "application/x-cpio"},
    {"a", "application/x-archive application/x-object", true},
    {"deb udeb", "application/vnd.debian.binary-package application/x-archive"},
    {"rpm", "application/x-rpm"},
    {"cab", "application/vnd.ms-cab-compressed"},
    {"iso", "application/x-iso9660-image"},
    // Sound and video.
    {"mp3", "audio/mpeg"},
    {"mp4 m4a m4v m4b mov qt 3gp 3g2",
     "video/mp4 video/quicktime video/3gpp video/3gpp2 video/x-m4v audio/mp4 audio/x-m4a"},
    {"ogg oga ogv opus spx", "audio/ogg video/ogg application/ogg audio/x-opus+ogg"},
    {"flac", "audio/flac audio/x-flac"},
    {"wav", "audio/x-wav audio/wav audio/wave audio/vnd.wave"},
    {"aif aiff", "audio/x-aiff audio/aiff"},
    {"mid midi", "audio/midi audio/x-midi"},
    {"avi", "video/x-msvideo"},
    {"mkv mka webm", "video/x-matroska audio/x-matroska video/webm audio/webm"},
    // Programs, libraries and their data.
    {"so o ko elf",
     "application/x-sharedlib application/x-pie-executable application/x-executable "
     "application/x-object application/x-coredump",
     true},
    {"exe dll sys efi", "application/vnd.microsoft.portable-executable application/x-dosexec "
                        "application/x-msdownload"},
    {"class", "application/x-java-applet"},
    {"pyc pyo", "application/x-bytecode.python"},
    {"mo gmo", "application/x-gettext-translation"},
    {"wasm", "application/wasm"},
    {"sqlite sqlite3 db3", "application/vnd.sqlite3 application/x-sqlite3"},
    {"ttf otf ttc woff woff2", "font/* application/font-sfnt application/vnd.ms-opentype "
                               "application/x-font-ttf"},
    // Text of every kind.
    {"txt text csv tsv md markdown rst adoc asciidoc org tex latex sty cls bib rtf log "
     "xml xsd xsl xslt dtd html htm xhtml shtml svg xpm xbm css scss less json jsonl geojson "
     "yaml yml toml ini cfg conf config properties desktop service socket target timer pc po pot "
     "c h cc cpp cxx hpp hxx hh ipp inl py pyi pl pm pod rb sh bash zsh fish ksh csh ps1 bat cmd "
     "js mjs cjs ts tsx jsx java kt kts scala go rs swift m mm cs fs vb lua tcl php el lisp scm "
     "clj hs ml mli erl ex exs r jl dart sql cmake mk mak am ac m4 awk sed diff patch vim qml ui "
     "pro pri pas asm srt vtt ics vcf pem",
     "", true},
};

// libmagic reports some types from one or two bytes that noise has in every
// few dozen files (DOS programs from a jump opcode); such a report counts
// only with the type's real header.
bool IsUnconfirmedWeakMatch(const std::string& mimeType, const std::uint8_t* head,
                            std::size_t length) {
    if (mimeType == "application/x-dosexec") {
        return length < 2 || head[0] != 'M' || head[1] != 'Z';
    }
    return false;
}

std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

const std::map<std::string, const TKind*>& KindsByExtension() {
    static const std::map<std::string, const TKind*> kinds = [] {
        std::map<std::string, const TKind*> byExtension;
        for (const TKind& kind : Kinds) {
            for (const std::string& extension : Words(kind.Extensions)) {
                byExtension.emplace(extension, &kind);
            }
        }
        return byExtension;
    }();
    return kinds;
}

// The extension as the table spells it: lower case, no dot.
std::string TableKey(const std::u16string& extension) {
    std::string key;
    for (char16_t c : extension) {
        if (c > 0x7F) {
            return {}; // no known extension has other characters
        }
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!key.empty() && key.front() == '.') {
        key.erase(0, 1);
    }
    return key;
}

const TKind* KindOf(const std::u16string& extension) {
    const auto& kinds = KindsByExtension();
    auto found = kinds.find(TableKey(extension));
    return found == kinds.end() ? nullptr : found->second;
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool MimeTypeFits(const TKind& kind, const std::string& mimeType) {
    const std::vector<std::string> patterns = Words(kind.MimeTypes);
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
        return pattern.back() == '*' ? mimeType.starts_with(pattern.substr(0, pattern.size() - 1))
                                     : mimeType == pattern;
    });
}

bool ExtensionListed(const std::string& extensions, const std::string& key) {
    std::string_view rest = extensions;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        if (rest.substr(0, slash) == key) {
            return true;
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return false;
}

// A detector that cannot tell one of the kind's formats from other data would
// take right content for noise: such kinds stay unchecked.
bool RecognisesEveryFormat(const TTypeDetector& detector, const TKind& kind) {
    const std::vector<std::string> patterns = Words(kind.MimeTypes);
    return std::all_of(patterns.begin(), patterns.end(),
                       [&](const std::string& pattern) { return detector.Recognises(pattern); });
}

// Noise of n bytes passes as Windows-1252 text with a chance of (227/256)^n:
// more than one in seven below 16 bytes. Shorter texts cannot be judged.
constexpr std::size_t MinimumTextLength = 16;

// One detector per thread: loading the magic database takes longer than a check.
TTypeDetector& Detector() {
    thread_local TTypeDetector detector;
    return detector;
}

} // namespace

bool IsCheckedExtension(const std::u16string& extension) {
    return KindOf(extension) != nullptr;
}

TContentVerdict JudgeContent(const std::u16string& extension, const std::uint8_t* head,
                             std::size_t length, bool complete) {
    const TKind* kind = KindOf(extension);
    if (kind == nullptr || length == 0 || (kind->Text && length < MinimumTextLength)) {
        return TContentVerdict::cvUnchecked;
    }
    if (kind->Text && LooksLikeText(head, length, complete)) {
        return TContentVerdict::cvFits;
    }
    if (*kind->MimeTypes == '\0') {
        return TContentVerdict::cvDoesNotFit;
    }
    TTypeDetector& detector = Detector();
    if (!detector.Available() || !RecognisesEveryFormat(detector, *kind)) {
        return TContentVerdict::cvUnchecked;
    }
    const TDetectedType detected = detector.Detect(head, length);
    const std::string mimeType = LowerCase(detected.MimeType);
    if (IsUnconfirmedWeakMatch(mimeType, head, length)) {
        return TContentVerdict::cvDoesNotFit;
    }
    const bool fits = MimeTypeFits(*kind, mimeType) ||
                      ExtensionListed(LowerCase(detected.Extensions), TableKey(extension));
    return fits ? TContentVerdict::cvFits : TContentVerdict::cvDoesNotFit;
}

} // namespace zweifisch
