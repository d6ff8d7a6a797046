#pragma once

class QWidget;

namespace zweifisch {

// Moves the focus to Control once the current handler has returned and the
// event loop has taken up the request, not within the handler. Statements
// after the call (such as selecting the text of an edit) run before the focus
// moves. Nothing happens if Control is gone by then.
void PostFocus(QWidget* control);

} // namespace zweifisch
