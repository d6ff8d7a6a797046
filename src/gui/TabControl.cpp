#include "gui/TabControl.h"

#include <QTabBar>

namespace zweifisch {

TTabControl::TTabControl(QWidget* parent) : QTabWidget(parent) {
    auto* bar = new QTabBar(this);
    // Connected before setTabBar() connects the tab widget's own page switch,
    // so this signal comes first.
    connect(bar, &QTabBar::currentChanged, this, &TTabControl::AboutToChange);
    setTabBar(bar);
}

} // namespace zweifisch
