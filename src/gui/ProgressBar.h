#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

namespace zweifisch {

// A percent bar that shows every step but tells screen readers of its value
// only every few seconds: Qt announces every change of a bar's value, and a
// long run would talk without pause. The bar's value() is the value last
// announced; the bar draws the one last shown.
class TProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit TProgressBar(QWidget* parent = nullptr);

    // A fresh start at 0; the next value shown is announced.
    void Restart();
    // Shows Percent at once; announces it when the last announcement is old
    // enough, and always for the full bar.
    void ShowPercent(int percent);
    [[nodiscard]] int ShownPercent() const { return FShown; }

    static constexpr int AnnounceIntervalMs = 3000;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FShown = 0;
    QElapsedTimer FAnnounced;
};

} // namespace zweifisch
