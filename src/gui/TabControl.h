#pragma once

#include <QTabWidget>

namespace zweifisch {

// A tab widget that announces a change of page before it happens: Qt moves
// the focus onto the incoming page while switching, and the window must not
// take that move for the user's.
class TTabControl : public QTabWidget {
    Q_OBJECT

public:
    explicit TTabControl(QWidget* parent = nullptr);

signals:
    void AboutToChange();
};

} // namespace zweifisch
