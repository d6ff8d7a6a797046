// The password-file reader: any file content gives a password or the
// tool's own refusal, and a password read is the content without its
// byte-order mark and one line end.
#include "cli/CliFailure.h"
#include "cli/PasswordInput.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zweifisch;
    static const int file = ::memfd_create("password", 0);
    if (file < 0 || ::ftruncate(file, 0) != 0 || ::lseek(file, 0, SEEK_SET) != 0 ||
        ::write(file, data, size) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    std::u16string password;
    try {
        ReadPasswordFile("/proc/self/fd/" + std::to_string(file), password);
    } catch (const TCliFailure&) {
        return 0;
    }
    std::string expected(reinterpret_cast<const char*>(data), size);
    if (expected.rfind("\xEF\xBB\xBF", 0) == 0) {
        expected.erase(0, 3);
    }
    StripOneLineEnd(expected);
    if (ToUtf8(password) != expected) {
        std::abort();
    }
    return 0;
}
