#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zweifisch {

// Whether the content of a file looks like what its extension promises. The
// format of encrypted files has no check value, so this is how a decryption
// with a wrong password (or of a file that was never encrypted) is noticed:
// its output is noise, which fits no type.
enum class TContentVerdict {
    cvUnchecked,  // the extension names no type the check knows, or the content is too short
    cvFits,       // the content looks like the type
    cvDoesNotFit, // the content cannot be of the type
};

// True when the check knows what files with this extension (".pdf" or "pdf",
// any case) hold.
bool IsCheckedExtension(const std::u16string& extension);

// Judges the first length bytes of a file's content against the extension.
// complete tells whether they are the whole content or only its head. Text
// shorter than 16 bytes is not judged: noise that short often reads as text.
TContentVerdict JudgeContent(const std::u16string& extension, const std::uint8_t* head,
                             std::size_t length, bool complete);

} // namespace zweifisch
