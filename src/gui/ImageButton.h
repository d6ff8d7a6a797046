#pragma once

#include <QPushButton>

class QLabel;

// A push button with a 30 x 30 picture at its left edge and its caption
// centred in the rest. The picture is an image label that the mouse passes
// through; an empty picture keeps its place.
class TImageButton : public QPushButton {
    Q_OBJECT

public:
    explicit TImageButton(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* Image() const { return FImage; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int ImageSize = 30;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* FImage;
};
