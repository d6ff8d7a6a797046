#pragma once

#include <QWidget>

namespace zweifisch {

// A borderless strip filled with a horizontal gradient from #2B392B at the
// left to #CFC5C5 at the right, under the window's and the dialog's heading.
class TGradientSeparator : public QWidget {
    Q_OBJECT

public:
    explicit TGradientSeparator(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zweifisch
