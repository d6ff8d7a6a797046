#pragma once

#include <QLineEdit>

class QToolButton;

// A single-line edit with a small button embedded at its right end. The
// button never takes the focus, and a click on it leaves the focus where it
// was: it sits on the edit's parent, above the edit, not inside it (Qt would
// otherwise hand the click's focus on to the edit).
class TButtonEdit : public QLineEdit {
    Q_OBJECT

public:
    enum TButtonKind {
        bkEllipsis, // "…": runs an action, such as a chooser
        bkReveal    // held down, it shows the masked text in clear
    };

    TButtonEdit(TButtonKind kind, QWidget* parent);

    [[nodiscard]] QToolButton* Button() const { return FButton; }

    static constexpr int ButtonWidth = 28;
    static constexpr int ButtonHeight = 20;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PlaceButton();

    QToolButton* FButton;
};
