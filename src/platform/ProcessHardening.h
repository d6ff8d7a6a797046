#pragma once

namespace zweifisch {

// Settings both programs make for themselves before they touch a secret:
// - no core dump, and no other process of the same user may read the
//   process's memory (through ptrace or /proc/PID/mem);
// - a write beyond the file size limit fails with an error, as a full disk
//   does, instead of ending the process (SIGXFSZ ignored).
// Best effort: a system that refuses one of them leaves it as it was.
void HardenProcess() noexcept;

} // namespace zweifisch
