#include "platform/ProcessHardening.h"

#include <csignal>
#include <sys/resource.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace zweifisch {

void HardenProcess() noexcept {
    struct rlimit none {};
    (void)::setrlimit(RLIMIT_CORE, &none);
#ifdef PR_SET_DUMPABLE
    // Linux only: no core dump, and no other process of the user may
    // attach to read memory. Elsewhere the core limit above is all.
    (void)::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace zweifisch
