#include "platform/ProcessHardening.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

void HardenProcess() noexcept {
    struct rlimit none {};
    (void)::setrlimit(RLIMIT_CORE, &none);
    (void)::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    (void)std::signal(SIGXFSZ, SIG_IGN);
}
