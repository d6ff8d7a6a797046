#pragma once

#include "operations/ProgressEstimate.h"

#include <QDialog>

#include <cstdint>

class QLabel;

class QPushButton;

namespace zweifisch {
class TProgressBar;

// The dialog of a long operation: the operation's caption as title, the
// file's name, a bar in percent, done and total ("512,0 MiB von 2,0 GiB"),
// the speed ("185 MiB/s"), the time left ("noch etwa 12 s") and the button
// "Abbrechen", which Escape, the title bar's close button and Alt+F4 press as
// well: closing the dialog cancels the work, never the program.
//
// It stands over the window, whose controls are disabled while the work runs
// (see TOperationRunner), but it does not block the window: closing the
// window ("Schliessen", the title bar, Alt+F4) must still reach it and ask.
class TProgressDialog : public QDialog {
    Q_OBJECT

public:
    explicit TProgressDialog(QWidget* parent);

    // A fresh start for one operation; a total below 0 is unknown.
    void Start(const QString& caption, const QString& fileName, std::int64_t total);
    // Bytes done after Seconds of work.
    void Update(double seconds, std::int64_t done);
    // The request to cancel has been made: the button is no longer offered.
    void ShowCancelling();

    QLabel* LabelFile;
    TProgressBar* ProgressBar;
    QLabel* LabelAmount;
    QLabel* LabelSpeed;
    QLabel* LabelTimeLeft;
    QPushButton* ButtonAbbrechen;

signals:
    // "Abbrechen", Escape or closing the dialog.
    void CancelRequested();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::int64_t FTotal = -1;
    TProgressEstimate FEstimate;
};

} // namespace zweifisch
