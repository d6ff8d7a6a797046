#pragma once

#include <QStatusBar>

class QLabel;
class QTimer;

namespace zweifisch {

// The window's status bar: the long part of the current hint (LabelHint), the
// status text of the page fields' checks (LabelStatus) and a standing notice
// (LabelNotice, such as a password waiting in the clipboard). A hint hides
// the status text while it shows; the notice gives way to both, so that
// nothing is squeezed. Every label shows its text literally. A new notice is
// announced to screen readers at once; a status text once it has stood for a
// moment (typing changes it at every keystroke) and only when it differs from
// the one announced last.
class TStatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit TStatusLine(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* LabelHint() const { return FLabelHint; }
    [[nodiscard]] QLabel* LabelStatus() const { return FLabelStatus; }

    // The long part of the current hint, empty when there is none; the status
    // text shows exactly when no hint does.
    void ShowHint(const QString& hint);
    // Controls and bidirectional overrides in Text are shown escaped.
    void SetStatusText(const QString& text);
    void SetStatusVisible(bool visible);
    // Empties the status text and hides it.
    void ClearStatus();
    void SetNotice(const QString& notice);

    static constexpr int StatusSettleMs = 700;

private:
    void Arrange();
    void AnnounceStatus();
    static void Announce(QLabel* label);

    QLabel* FLabelHint;
    QLabel* FLabelStatus;
    QLabel* FLabelNotice;
    QTimer* FStatusSettled;
    QString FAnnouncedStatus;
};

} // namespace zweifisch
