#pragma once

namespace zweifisch {

// Ending the tool from outside (Ctrl+C, a closed terminal or console, a kill)
// must not leave a half-written output or a terminal without echo behind.
// Installs the handlers that clean up and then end the process with the
// status such an end has.
void InstallInterruptHandlers();

} // namespace zweifisch
