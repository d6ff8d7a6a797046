#pragma once

// Records the accessibility events the windows send, as a screen reader would
// receive them. Qt sends none until an assistive tool has asked for them; the
// recorder makes the platform's accessibility active first.

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <utility>

namespace zweifisch {

class TAccessibilityEvents {
public:
    TAccessibilityEvents() {
        if (QPlatformAccessibility* accessibility =
                QGuiApplicationPrivate::platformIntegration()->accessibility()) {
            accessibility->setActive(true);
        }
        Recorded().clear();
        FPrevious = QAccessible::installUpdateHandler(&Record);
    }
    ~TAccessibilityEvents() { QAccessible::installUpdateHandler(FPrevious); }
    TAccessibilityEvents(const TAccessibilityEvents&) = delete;
    TAccessibilityEvents& operator=(const TAccessibilityEvents&) = delete;

    // How many events of Type were sent for Object since the last Clear.
    [[nodiscard]] static int Count(const QObject* object, QAccessible::Event type) {
        int count = 0;
        for (const auto& [source, kind] : Recorded()) {
            count += source == object && kind == type ? 1 : 0;
        }
        return count;
    }
    static void Clear() { Recorded().clear(); }

private:
    using TEvent = std::pair<QPointer<QObject>, QAccessible::Event>;
    static QList<TEvent>& Recorded() {
        static QList<TEvent> events;
        return events;
    }
    static void Record(QAccessibleEvent* event) {
        Recorded().append({event->object(), event->type()});
    }

    QAccessible::UpdateHandler FPrevious = nullptr;
};

} // namespace zweifisch
