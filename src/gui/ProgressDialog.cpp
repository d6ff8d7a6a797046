/*
 * The constructor builds a fixed-width, non-modal dialog. Start resets it for one operation, and
 * each Update feeds TProgressEstimate and refreshes the bar and labels. ShowCancelling withdraws
 * the button. reject and closeEvent turn Abbrechen, Escape and window closing into one
 * CancelRequested signal, and the dialog itself never closes by them; its owner hides it when the
 * work ends.
 */
#include "gui/ProgressDialog.h"

#include "gui/ProgressBar.h"
#include "operations/ProgressText.h"
#include "platform/VisibleText.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zweifisch {

namespace {

// Start also derives the room for the elided file name from this width.
constexpr int DialogWidth = 460;

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

TProgressDialog::TProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      LabelFile(new QLabel(this)), ProgressBar(new TProgressBar(this)),
      LabelAmount(new QLabel(this)), LabelSpeed(new QLabel(this)), LabelTimeLeft(new QLabel(this)),
      ButtonAbbrechen(new QPushButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("ProgressDialog"));
    setModal(false);
    setFixedWidth(DialogWidth);
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    LabelFile->setTextFormat(Qt::PlainText);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setAccessibleName(QStringLiteral("Fortschritt"));
    LabelAmount->setObjectName(QStringLiteral("LabelAmount"));
    LabelSpeed->setObjectName(QStringLiteral("LabelSpeed"));
    LabelSpeed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelTimeLeft->setObjectName(QStringLiteral("LabelTimeLeft"));
    ButtonAbbrechen->setObjectName(QStringLiteral("ButtonAbbrechen"));
    // Without this, Return could press Abbrechen as the dialog's default button.
    ButtonAbbrechen->setAutoDefault(false);
    // The button goes through reject, like Escape and closing, so all three share one check.
    connect(ButtonAbbrechen, &QPushButton::clicked, this, &TProgressDialog::reject);

    auto* figures = new QHBoxLayout;
    figures->addWidget(LabelAmount, 1);
    figures->addWidget(LabelSpeed);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelTimeLeft, 1);
    bottom->addWidget(ButtonAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelFile);
    layout->addWidget(ProgressBar);
    layout->addLayout(figures);
    layout->addLayout(bottom);
}

void TProgressDialog::Start(const QString& caption, const QString& fileName, std::int64_t total) {
    setWindowTitle(caption);
    // Assumes equal left and right margins: with 11-pixel margins, a name gets 438 pixels.
    const int room = DialogWidth - 2 * layout()->contentsMargins().left();
    // Controls in the name are shown escaped; the tooltip carries the whole escaped name.
    const QString shown = QString::fromStdU16String(VisibleText(fileName.toStdU16String()));
    LabelFile->setText(LabelFile->fontMetrics().elidedText(shown, Qt::ElideMiddle, room));
    LabelFile->setToolTip(shown);
    FTotal = total;
    FEstimate = TProgressEstimate();
    // A range of 0 to 0 makes TProgressBar::paintEvent fall back to Qt's busy bar.
    ProgressBar->setRange(0, total < 0 ? 0 : 100); // unknown: a busy bar
    // Called after setRange, so the reset draws at the new range.
    ProgressBar->Restart();
    LabelAmount->setText(Text(total < 0 ? SizeText(0) : DoneOfTotalText(0, total)));
    LabelSpeed->clear();
    LabelTimeLeft->clear();
    ButtonAbbrechen->setEnabled(true);
}

void TProgressDialog::Update(double seconds, std::int64_t done) {
    FEstimate.Add(seconds, done);
    if (FTotal >= 0) {
        // Only a known total moves the bar; the busy bar is left to animate.
        ProgressBar->ShowPercent(PercentDone(done, FTotal));
        LabelAmount->setText(Text(DoneOfTotalText(done, FTotal)));
    } else {
        LabelAmount->setText(Text(SizeText(done)));
    }
    // While the estimate has no rate yet, the label keeps its earlier speed.
    if (const auto rate = FEstimate.BytesPerSecond()) {
        LabelSpeed->setText(Text(RateText(*rate)));
    }
    // A disabled button means cancelling is under way, so the time left that ShowCancelling
    // cleared stays empty.
    if (const auto left = FEstimate.SecondsLeft(FTotal); left && ButtonAbbrechen->isEnabled()) {
        LabelTimeLeft->setText(Text(TimeLeftText(*left)));
    }
}

void TProgressDialog::ShowCancelling() {
    ButtonAbbrechen->setEnabled(false);
    LabelTimeLeft->clear();
}

void TProgressDialog::reject() {
    // Once cancelling has begun, further requests emit nothing. QDialog::reject is never called,
    // so the dialog stays open.
    if (ButtonAbbrechen->isEnabled()) {
        emit CancelRequested();
    }
}

// The dialog goes when the work has ended; until then closing it asks for
// the cancel that its button asks for.
void TProgressDialog::closeEvent(QCloseEvent* event) {
    // Ignored so the dialog stays open; the close only asks for the cancel.
    event->ignore();
    reject();
}

} // namespace zweifisch
