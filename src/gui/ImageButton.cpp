/*
 * The button's style draws only the frame, without text or icon. The caption is then drawn by hand
 * in the area right of a picture label, which is kept vertically centred at the left edge. Binding
 * an action connects the button's enabled state and caption to that action, and a click triggers
 * it. Rebinding drops the old connections first.
 */
#include "gui/ImageButton.h"

#include <QAction>
#include <QLabel>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zweifisch {

namespace {
// Padding on each side of the caption, used both in sizeHint and when placing the caption.
constexpr int TextPadding = 6;
}

TImageButton::TImageButton(QWidget* parent) : QPushButton(parent), FImage(new QLabel(this)) {
    FImage->setAlignment(Qt::AlignCenter);
    // Clicks pass through the picture to the button underneath.
    FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    FImage->setFixedSize(ImageSize, ImageSize);
    // FAction is a QPointer, so a click after the action has been destroyed does nothing.
    connect(this, &QPushButton::clicked, this, [this] {
        if (FAction) {
            FAction->trigger();
        }
    });
}

void TImageButton::SetAction(QAction* action) {
    // Cuts the connections to the previous action; without this, that action would keep changing
    // this button's state and caption.
    disconnect(FFollowing);
    disconnect(FCaptioning);
    FAction = action;
    setText(action->text());
    setEnabled(action->isEnabled());
    // The button's enabled state is set from the action right away and then follows each
    // enabledChanged.
    FFollowing = connect(action, &QAction::enabledChanged, this, &QWidget::setEnabled);
    FCaptioning = connect(action, &QAction::changed, this, [this] {
        if (FAction) {
            setText(FAction->text());
        }
    });
}

QSize TImageButton::sizeHint() const {
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    const int width = ImageSize + text.width() + 2 * TextPadding;
    // Example: a caption 60 wide and 16 high gives a width of 30 + 60 + 12 = 102 and a height of
    // max(16 + 12 - 4, 30 + 4) = 34.
    return {width, std::max(text.height() + 2 * TextPadding - 4, ImageSize + 4)};
}

void TImageButton::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the style paints just the button frame; the caption is drawn
    // separately below.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    // The caption is centred in the part right of the picture.
    QRect textRect = rect().adjusted(ImageSize, 0, -TextPadding / 2, 0);
    // When pressed, the caption shifts by the style's offsets, as a normal button's text does.
    if (isDown()) {
        textRect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    painter.drawItemText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                         text(), QPalette::ButtonText);
}

void TImageButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    // Two pixels from the left and vertically centred: in a 36-pixel-high button the picture sits
    // at y = 3.
    FImage->move(2, (height() - ImageSize) / 2);
}

} // namespace zweifisch
