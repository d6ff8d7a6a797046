/*
 * The bar keeps two values: FShown, which paintEvent draws, and value(), which Qt announces.
 * ShowPercent always updates the first and updates the second only after AnnounceIntervalMs or at
 * the maximum. Restart resets both.
 */
#include "gui/ProgressBar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace zweifisch {

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setFormat(QStringLiteral("%p %"));
}

void TProgressBar::Restart() {
    FShown = 0;
    setValue(0);
    // An invalid timer makes the next ShowPercent call announce its value.
    FAnnounced.invalidate(); // the first value shown is told at once
    update();
}

void TProgressBar::ShowPercent(int percent) {
    // An unchanged percent neither redraws nor counts as a new announcement.
    if (percent == FShown) {
        return;
    }
    FShown = percent;
    // With the last announcement 2.5 s ago, 40 is only drawn; 100 is announced whatever the age.
    if (!FAnnounced.isValid() || FAnnounced.elapsed() >= AnnounceIntervalMs ||
        percent >= maximum()) {
        setValue(percent);
        FAnnounced.start();
    }
    update();
}

void TProgressBar::paintEvent(QPaintEvent* event) {
    if (minimum() == maximum()) {
        QProgressBar::paintEvent(event); // the busy bar of an unknown total
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.progress = FShown;
    option.text = format();
    // The text comes from FShown, not value(), so it matches the drawn fill: 37 gives "37 %".
    option.text.replace(QStringLiteral("%p"), QString::number(FShown));
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

} // namespace zweifisch
