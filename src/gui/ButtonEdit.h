#pragma once

#include <QLineEdit>

class QToolButton;

namespace zweifisch {

// A single-line edit with a small button embedded at its right end. The
// button never takes the focus, and a click on it leaves the focus where it
// was: it sits on the edit's parent, above the edit, not inside it (Qt would
// otherwise hand the click's focus on to the edit). Keyboard users reach the
// button from the edit: F4 or Alt+Down presses an ellipsis button, F8 held
// down (also with Alt) reveals a masked text like the button held down.
class TButtonEdit : public QLineEdit {
    Q_OBJECT

public:
    enum TButtonKind {
        bkEllipsis, // "…": runs an action, such as a chooser
        bkReveal    // held down, it shows the masked text in clear
    };

    TButtonEdit(TButtonKind kind, QWidget* parent);

    [[nodiscard]] QToolButton* Button() const { return FButton; }
    // The keys that reach the button, as the tooltip and screen readers say them.
    [[nodiscard]] QString ButtonKeys() const;

    static constexpr int ButtonWidth = 28;
    static constexpr int ButtonHeight = 20;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PlaceButton();
    [[nodiscard]] static bool IsRevealKey(const QKeyEvent* event);

    TButtonKind FKind;
    QToolButton* FButton;
};

} // namespace zweifisch
