#pragma once

#include "operations/OperationTexts.h"
#include "operations/UserFacingError.h"

#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

class QWidget;

namespace zweifisch {

// The error dialog "Fehler" with the single button "OK", modal over Parent.
void ShowErrorDialog(QWidget* parent, const QString& message);

// Runs an event handler and shows any error that escapes it in the "Fehler"
// dialog (a message worded for the user as it is, any other error as
// "Interner Fehler: " and its English text), so that a failing handler never ends the program: the
// window stays as the handler left it and the event loop goes on. Every handler of the windows runs
// through here.
template <typename Handler> void Guarded(QWidget* parent, Handler&& handler) noexcept {
    try {
        try {
            handler();
        } catch (const TUserFacingError& error) {
            ShowErrorDialog(parent, QString::fromUtf8(error.what()));
        } catch (const std::exception& error) {
            ShowErrorDialog(parent, QString::fromStdU16String(InternalErrorText(error.what())));
        } catch (...) {
            ShowErrorDialog(parent, QStringLiteral("Unbekannter Fehler"));
        }
    } catch (...) {
        // Showing the dialog itself failed (no memory): nothing more to do.
    }
}

// Calls Handler with the signal's arguments when it takes them, else without.
template <typename Handler, typename... Arguments>
void InvokeHandler(const Handler& handler, const Arguments&... arguments) {
    if constexpr (std::is_invocable_v<const Handler&, const Arguments&...>) {
        handler(arguments...);
    } else {
        handler();
    }
}

// Wraps a handler for connect(): the slot runs the handler through Guarded.
// Constrained, so that Qt's probing of how many signal arguments the slot
// takes meets a plain overload set rather than a hard error.
template <typename Handler> auto GuardedSlot(QWidget* parent, Handler handler) {
    return [ parent, handler = std::move(handler) ]<typename... Arguments>(
        const Arguments&... arguments) requires(std::is_invocable_v<const Handler&,
                                                                    const Arguments&...> ||
                                                std::is_invocable_v<const Handler&>) {
        Guarded(parent, [&] { InvokeHandler(handler, arguments...); });
    };
}

} // namespace zweifisch
