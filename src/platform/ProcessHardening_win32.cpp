#include "platform/ProcessHardening.h"

#include <windows.h>

namespace zweifisch {

// What of the hardening applies on Windows: no crash dump of the process's
// memory (Windows Error Reporting's dialog and heap dump are turned off, and
// no system error box waits for a user), and a corrupted heap ends the
// process at once. Reading another process's memory needs rights a normal
// user's other processes do not have by default; there is no per-process
// switch for it. A file size limit does not exist.
namespace {

// From werapi.h of the Windows SDK (mingw-w64's does not compile).
constexpr DWORD WerFaultReportingFlagNoHeap = 0x1;
constexpr DWORD WerFaultReportingNoUi = 0x20;
using TWerSetFlags = HRESULT(WINAPI*)(DWORD);

// Looked up at run time, so that a system without it still starts.
void SetErrorReportingFlags(DWORD flags) {
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const FARPROC found = kernel != nullptr ? ::GetProcAddress(kernel, "WerSetFlags") : nullptr;
    if (found != nullptr) {
        // Through the generic function type, the one cast GCC accepts silently.
        const auto set = reinterpret_cast<TWerSetFlags>(reinterpret_cast<void (*)()>(found));
        (void)set(flags);
    }
}

} // namespace

void HardenProcess() noexcept {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetErrorReportingFlags(WerFaultReportingFlagNoHeap | WerFaultReportingNoUi);
    (void)::HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
}

} // namespace zweifisch
