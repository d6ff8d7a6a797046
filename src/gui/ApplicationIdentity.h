#pragma once

namespace zweifisch {

// Tells Qt who the program is: its icon for the window and every dialog (the
// task bar and window list show it), the menu entry it belongs to and its
// version. Call once, right after the application object exists.
void SetApplicationIdentity();

} // namespace zweifisch
