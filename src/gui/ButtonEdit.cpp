/*
 * Implements a line edit with a small button on its right. The button belongs to the edit's
 * parent, so the edit must position it and keep its visibility in step. An ellipsis button shows
 * "…" and is pressed by F4 or Alt+Down. A reveal button shows a drawn eye, and the text is shown
 * only while the button or F8 is held down. Losing the focus masks the text again.
 */
#include "gui/ButtonEdit.h"

#include "gui/HandlerGuard.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace zweifisch {

namespace {

// An eye, drawn rather than taken from a font that may lack the glyph; also
// at twice the size, for screens with twice the pixels.
QIcon EyeIcon(const QColor& colour) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(18 * scale, 12 * scale);
        // The 36×24 pixmap of scale 2 counts as 18×12 logical pixels, so both sizes describe the
        // same icon.
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath lid;
        lid.moveTo(1, 6);
        // The lid is made of two quadratic curves between (1,6) and (17,6). The control point
        // (9,-2) bends the upper curve up and (9,14) bends the lower one down; the pupil has
        // radius 2.6 at the centre.
        lid.quadTo(9, -2, 17, 6);
        lid.quadTo(9, 14, 1, 6);
        painter.setPen(QPen(colour, 1.4));
        painter.drawPath(lid);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(9, 6), 2.6, 2.6);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

TButtonEdit::TButtonEdit(TButtonKind kind, QWidget* parent)
    : QLineEdit(parent), FKind(kind), FButton(new QToolButton(parent)) {
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
    FButton->setAutoRaise(true);
    FButton->setFixedSize(ButtonWidth, ButtonHeight);
    QFont buttonFont = FButton->font();
    buttonFont.setPointSize(buttonFont.pointSize() - 2);
    FButton->setFont(buttonFont);
    if (kind == bkEllipsis) {
        FButton->setText(QStringLiteral("…"));
    } else {
        FButton->setIcon(EyeIcon(palette().color(QPalette::Text)));
        FButton->setIconSize(QSize(18, 12));
        setEchoMode(QLineEdit::Password);
        connect(FButton, &QToolButton::pressed, this,
                GuardedSlot(this, [this] { setEchoMode(QLineEdit::Normal); }));
        connect(FButton, &QToolButton::released, this,
                GuardedSlot(this, [this] { setEchoMode(QLineEdit::Password); }));
    }
    // The right text margin of 30 pixels keeps typed text out from under the button.
    setTextMargins(0, 0, ButtonWidth + 2, 0);
}

QString TButtonEdit::ButtonKeys() const {
    return FKind == bkEllipsis ? QStringLiteral("F4 oder Alt+Pfeil nach unten")
                               : QStringLiteral("F8 gedrückt halten");
}

// Alt+F8 is the resize key of common window managers and may never arrive:
// F8 alone does the same.
bool TButtonEdit::IsRevealKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_F8 && !event->isAutoRepeat();
}

void TButtonEdit::keyPressEvent(QKeyEvent* event) {
    // The keypad bit is removed so that Alt with the keypad's Down arrow still counts as Alt+Down.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (FKind == bkEllipsis && ((event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
                                (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier))) {
        event->accept();
        FButton->click();
        return;
    }
    // F8 with any modifier is accepted so that the edit itself never handles it; repeated presses
    // change nothing.
    if (FKind == bkReveal && event->key() == Qt::Key_F8) {
        event->accept();
        if (!event->isAutoRepeat()) {
            setEchoMode(QLineEdit::Normal);
        }
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TButtonEdit::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeated releases are skipped so that the text is not masked while F8 is still held.
    if (FKind == bkReveal && IsRevealKey(event)) {
        event->accept();
        setEchoMode(QLineEdit::Password);
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

// A key held while the focus goes elsewhere never reports its release here.
void TButtonEdit::focusOutEvent(QFocusEvent* event) {
    // While the button is held down the text stays shown; releasing the button masks it.
    if (FKind == bkReveal && !FButton->isDown()) {
        setEchoMode(QLineEdit::Password);
    }
    QLineEdit::focusOutEvent(event);
}

void TButtonEdit::PlaceButton() {
    // The position is in the parent's coordinates: 3 pixels in from the right and centred
    // vertically. An edit at x=10, 200 wide and 30 high puts the button at x=179 and 5 pixels
    // below its top.
    FButton->move(x() + width() - ButtonWidth - 3, y() + (height() - ButtonHeight) / 2);
    FButton->raise();
}

void TButtonEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TButtonEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    PlaceButton();
}

void TButtonEdit::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    FButton->setVisible(true);
}

void TButtonEdit::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    // If only an ancestor was hidden, the edit is still visible to its parent, so the button stays
    // set visible and hides along with that ancestor.
    FButton->setVisible(isVisibleTo(parentWidget()));
}

} // namespace zweifisch
