#pragma once

#include <QPointer>
#include <QPushButton>

class QAction;
class QLabel;

namespace zweifisch {

// A push button with a 30 x 30 picture at its left edge and its caption
// centred in the rest. The picture is an image label that the mouse passes
// through; an empty picture keeps its place. A button bound to an action
// carries the action's caption and enabled state, and a click triggers it.
class TImageButton : public QPushButton {
    Q_OBJECT

public:
    explicit TImageButton(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* Image() const { return FImage; }

    // Binds the button to Action in place of the action it carried before.
    void SetAction(QAction* action);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int ImageSize = 30;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* FImage;
    QPointer<QAction> FAction;
    QMetaObject::Connection FFollowing;  // the enabled state follows the action's
    QMetaObject::Connection FCaptioning; // and so does the caption
};

} // namespace zweifisch
