#include "gui/StatusLine.h"

#include "gui/PlainLabel.h"
#include "platform/VisibleText.h"

#include <QAccessible>
#include <QLabel>
#include <QTimer>

namespace zweifisch {

TStatusLine::TStatusLine(QWidget* parent)
    : QStatusBar(parent), FLabelHint(NewPlainLabel(this)), FLabelStatus(NewPlainLabel(this)),
      FLabelNotice(NewPlainLabel(this)), FStatusSettled(new QTimer(this)) {
    FStatusSettled->setSingleShot(true);
    FStatusSettled->setInterval(StatusSettleMs);
    connect(FStatusSettled, &QTimer::timeout, this, &TStatusLine::AnnounceStatus);
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    FLabelHint->setObjectName(QStringLiteral("LabelHint"));
    FLabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    FLabelNotice->setObjectName(QStringLiteral("LabelNotice"));
    FLabelHint->setAccessibleDescription(QStringLiteral("Hinweis"));
    FLabelStatus->setAccessibleDescription(QStringLiteral("Meldung zur Eingabe"));
    FLabelNotice->setAccessibleDescription(QStringLiteral("Hinweis zur Zwischenablage"));
    addWidget(FLabelHint);
    addWidget(FLabelStatus);
    addWidget(FLabelNotice);
    FLabelNotice->setVisible(false);
}

void TStatusLine::ShowHint(const QString& hint) {
    FLabelHint->setText(hint);
    FLabelStatus->setVisible(hint.isEmpty());
    Arrange();
}

void TStatusLine::SetStatusText(const QString& rawText) {
    // A status line is one line: names in it show their controls escaped.
    const QString text = QString::fromStdU16String(VisibleText(rawText.toStdU16String()));
    if (text == FLabelStatus->text()) {
        return;
    }
    FLabelStatus->setText(text);
    if (text.isEmpty()) {
        FAnnouncedStatus.clear(); // the problem is gone: its return is news again
    }
    FStatusSettled->start();
    Arrange();
}

void TStatusLine::AnnounceStatus() {
    const QString text = FLabelStatus->text();
    if (!text.isEmpty() && text != FAnnouncedStatus) {
        FAnnouncedStatus = text;
        Announce(FLabelStatus);
    }
}

void TStatusLine::SetStatusVisible(bool visible) {
    FLabelStatus->setVisible(visible);
    Arrange();
}

void TStatusLine::ClearStatus() {
    FLabelStatus->clear();
    FAnnouncedStatus.clear();
    FStatusSettled->stop();
    FLabelStatus->setVisible(false);
    Arrange();
}

void TStatusLine::SetNotice(const QString& notice) {
    if (notice == FLabelNotice->text()) {
        return;
    }
    FLabelNotice->setText(notice);
    Arrange();
    if (!notice.isEmpty()) {
        Announce(FLabelNotice);
    }
}

// The notice takes the place only while neither a hint nor a status text
// needs it.
void TStatusLine::Arrange() {
    const bool statusShown = !FLabelStatus->isHidden() && !FLabelStatus->text().isEmpty();
    FLabelNotice->setVisible(!FLabelNotice->text().isEmpty() && FLabelHint->text().isEmpty() &&
                             !statusShown);
}

// A label's new text is read out by screen readers as an alert; the name
// change alone goes unspoken unless the label has the focus.
void TStatusLine::Announce(QLabel* label) {
    QAccessibleEvent event(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

} // namespace zweifisch
