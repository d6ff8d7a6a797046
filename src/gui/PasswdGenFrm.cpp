/*
 * Builds the password-generator dialog in code, with fixed pixel geometry, and keeps a rating bar,
 * its word and the "Übernehmen" action in step with the password field. The constructor lays out
 * every control, wires the actions and field signals, then loads the caption, heading and incoming
 * password through FormCreate. FRatedText records the text last rated, so each committed change is
 * scored once, whether it comes from typing, from "Generiere neu" or from accepting. FKennwort
 * holds the incoming password until the dialog closes, and the accept and cancel handlers
 * overwrite it with the result. GetPassword runs the dialog modally and hands that field back to
 * the caller.
 */
#include "gui/PasswdGenFrm.h"

#include "gui/GradientSeparator.h"
#include "gui/HandlerGuard.h"
#include "gui/ImageButton.h"
#include "gui/PlainLabel.h"
#include "gui/ResImage.h"
#include "gui/TextTrim.h"
#include "password/PasswordGenerator.h"
#include "password/SecurityRating.h"
#include "platform/Wipe.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <tuple>
#include <utility>

namespace zweifisch {

namespace {

// Geometry of the dialog's parts, in pixels within the dialog.
constexpr int ClientWidth = 540;
constexpr int ClientHeight = 350;
constexpr int Margin = 8;       // from the dialog's left and right edges
constexpr int LabelHeight = 24; // a control's label sits right above it
constexpr int LabelGap = 2;
constexpr QRect TitlePicture(Margin, 8, 48, 48);
// The heading starts right of the 48-pixel picture and ends 8 pixels short of the right edge: 540
// - 80 = 460 pixels wide.
constexpr QRect TitleArea(72, 14, ClientWidth - 80, 36);
constexpr int TitlePointSize = 16;
constexpr int SeparatorTop = 64;
constexpr int SeparatorHeight = 4;
// Spans the dialog between both margins: 540 - 2 * 8 = 524 pixels wide.
constexpr QRect PasswordArea(Margin, 102, ClientWidth - 2 * Margin, 30);
constexpr int LengthRowTop = 168;
constexpr int LengthRowHeight = 31;
constexpr int LengthWidth = 71;
// The rating bar starts past the 71-pixel length box and fills the row to 11 pixels before the
// right edge: 540 - 87 - 11 = 442 pixels.
constexpr int RatingLeft = 87;
constexpr int RatingRightGap = 11;
constexpr int MinimumLength = 6;
constexpr int MaximumLength = 32;
constexpr int ClassBoxTop = 232;
constexpr int ClassBoxHeight = 29;
constexpr int ClassBoxPitch = 100; // from one box's left edge to the next one's
constexpr int ButtonTop = 276;
constexpr int ButtonHeight = 36;
constexpr int ButtonGap = 6;
constexpr int NeuWidth = 180;
constexpr int OkWidth = 170;
constexpr int CancelWidth = 150;
constexpr int StatusHeight = 28;

// Places the label 26 pixels above its control at the control's left edge, so the control must
// already have its geometry. A field at y 102 gets its label at 76. The buddy link lets the
// label's mnemonic move the focus to the control.
QLabel* LabelAbove(QWidget* parent, const QString& text, QWidget* control) {
    QLabel* label = NewPlainLabel(parent, text);
    label->setBuddy(control);
    label->setGeometry(control->x(), control->y() - LabelHeight - LabelGap,
                       label->sizeHint().width(), LabelHeight);
    return label;
}

// The caption shows the character range, and the accessible description names the class for screen
// readers.
QCheckBox* NewClassBox(QWidget* parent, const QString& name, const QString& caption,
                       const QString& description, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setAccessibleDescription(description);
    box->setChecked(checked);
    return box;
}

} // namespace

// The Build steps only create and place widgets. ConnectHandlers comes before FormCreate, so the
// text FormCreate sets already updates the "Übernehmen" state.
TPasswdGenFrm::TPasswdGenFrm(QWidget* owner, QString caption, QString titl, QString kennwort)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FCaption(std::move(caption)), FTitl(std::move(titl)), FKennwort(std::move(kennwort)) {
    setObjectName(QStringLiteral("PasswdGenFrm"));
    setWindowTitle(QStringLiteral("Neues Kennwort generieren"));
    setFixedSize(ClientWidth, ClientHeight);
    BuildTitle();
    BuildPasswordField();
    BuildLengthAndRating();
    BuildClassBoxes();
    BuildButtons();
    BuildStatusBar();
    ArrangeTabOrder();
    ConnectHandlers();
    FormCreate();
}

// The edit commits (and would be rated) when it loses the focus while the
// controls are destroyed after this destructor: cut it off first.
TPasswdGenFrm::~TPasswdGenFrm() {
    EditKennwort->disconnect(this);
}

void TPasswdGenFrm::BuildTitle() {
    auto* imageTitl = new QLabel(this);
    imageTitl->setObjectName(QStringLiteral("ImageTitl"));
    imageTitl->setGeometry(TitlePicture);
    AssignResImage(imageTitl, QStringLiteral("KEY_48"));
    imageTitl->setAccessibleName(QStringLiteral("Schlüssel"));

    LabelTitl = NewPlainLabel(this, QStringLiteral("Kennwort"));
    LabelTitl->setObjectName(QStringLiteral("LabelTitl"));
    QFont titleFont = LabelTitl->font();
    titleFont.setPointSize(TitlePointSize);
    LabelTitl->setFont(titleFont);
    LabelTitl->setGeometry(TitleArea);

    auto* separator = new TGradientSeparator(this);
    separator->setObjectName(QStringLiteral("TrennerRect"));
    separator->setGeometry(0, SeparatorTop, ClientWidth, SeparatorHeight);
}

void TPasswdGenFrm::BuildPasswordField() {
    EditKennwort = new QLineEdit(this);
    EditKennwort->setObjectName(QStringLiteral("EditKennwort"));
    EditKennwort->setGeometry(PasswordArea);
    EditKennwort->setAccessibleName(QStringLiteral("Kennwort"));
    LabelAbove(this, QStringLiteral("Kennwort:"), EditKennwort);
}

// The length at the left; the strength bar with its word in the rest of the row.
void TPasswdGenFrm::BuildLengthAndRating() {
    SpinBoxLength = new QSpinBox(this);
    SpinBoxLength->setObjectName(QStringLiteral("SpinBoxLength"));
    SpinBoxLength->setRange(MinimumLength, MaximumLength);
    SpinBoxLength->setValue(ProposedPasswordLength);
    SpinBoxLength->setGeometry(Margin, LengthRowTop, LengthWidth, LengthRowHeight);
    SpinBoxLength->setAccessibleName(QStringLiteral("Länge"));
    SpinBoxLength->setAccessibleDescription(QStringLiteral("Länge eines neuen Kennworts"));
    LabelAbove(this, QStringLiteral("Länge:"), SpinBoxLength);

    ProgressBarSecure = new QProgressBar(this);
    ProgressBarSecure->setObjectName(QStringLiteral("ProgressBarSecure"));
    ProgressBarSecure->setRange(0, 100);
    ProgressBarSecure->setValue(0);
    ProgressBarSecure->setTextVisible(false);
    // A light fill, so that the word on the bar stays readable over it.
    QPalette barPalette = ProgressBarSecure->palette();
    barPalette.setColor(QPalette::Highlight, QColor(0xA8, 0xCF, 0xAE));
    ProgressBarSecure->setPalette(barPalette);
    ProgressBarSecure->setGeometry(RatingLeft, LengthRowTop,
                                   ClientWidth - RatingLeft - RatingRightGap, LengthRowHeight);
    ProgressBarSecure->setAccessibleName(QStringLiteral("Sicherheit"));
    ProgressBarSecure->setAccessibleDescription(QStringLiteral("Sicherheit des Kennworts"));
    // The word is a child of the bar, so it sits on top of the fill. Letting mouse events pass
    // through leaves the bar reachable under it.
    LabelSecure = NewPlainLabel(ProgressBarSecure, QStringLiteral("Sehr unsicher"));
    LabelSecure->setObjectName(QStringLiteral("LabelSecure"));
    LabelSecure->setAlignment(Qt::AlignCenter);
    LabelSecure->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Taken after the bar's geometry is set, so the label covers the whole 442 by 31 bar and
    // centres its word on it.
    LabelSecure->setGeometry(ProgressBarSecure->rect());
}

void TPasswdGenFrm::BuildClassBoxes() {
    CheckBoxNumbr = NewClassBox(this, QStringLiteral("CheckBoxNumbr"), QStringLiteral(" 0 - 9"),
                                QStringLiteral("Ziffern"), true);
    CheckBoxUpper = NewClassBox(this, QStringLiteral("CheckBoxUpper"), QStringLiteral(" A - Z"),
                                QStringLiteral("Großbuchstaben"), true);
    CheckBoxLower = NewClassBox(this, QStringLiteral("CheckBoxLower"), QStringLiteral(" a - z"),
                                QStringLiteral("Kleinbuchstaben"), false);
    CheckBoxSpeci =
        NewClassBox(this, QStringLiteral("CheckBoxSpeci"), QStringLiteral(" ~ ! @ # \""),
                    QStringLiteral("Sonderzeichen"), false);
    // With a pitch of 100 the boxes start at x 8, 108, 208 and 308, each as wide as its own
    // caption needs.
    int boxLeft = Margin;
    for (QCheckBox* box : {CheckBoxNumbr, CheckBoxUpper, CheckBoxLower, CheckBoxSpeci}) {
        box->setGeometry(boxLeft, ClassBoxTop, box->sizeHint().width(), ClassBoxHeight);
        boxLeft += ClassBoxPitch;
    }
    // One label heads the whole row, placed over the first box and linked to it.
    LabelAbove(this, QStringLiteral("mögliche Zeichen:"), CheckBoxNumbr);
}

// "Generiere neu" at the left, "Übernehmen" and "Abbrechen" at the right.
void TPasswdGenFrm::BuildButtons() {
    CreatePassCmd = new QAction(QStringLiteral("&Generiere neu"), this);
    OKCmd = new QAction(QStringLiteral("Ü&bernehmen"), this);
    CancelCmd = new QAction(QStringLiteral("&Abbrechen"), this);
    CreatePassCmd->setObjectName(QStringLiteral("CreatePassCmd"));
    OKCmd->setObjectName(QStringLiteral("OKCmd"));
    CancelCmd->setObjectName(QStringLiteral("CancelCmd"));

    // The first element is a reference to the member pointer, so assigning the new button in the
    // loop fills ButtonNeu, ButtonOK and ButtonCancel themselves.
    const std::tuple<TImageButton*&, const char*, const char*, QAction*> buttons[] = {
        {ButtonNeu, "ButtonNeu", "ImageNeu", CreatePassCmd},
        {ButtonOK, "ButtonOK", "ImageOK", OKCmd},
        {ButtonCancel, "ButtonCancel", "ImageCancel", CancelCmd}};
    for (const auto& [button, name, imageName, action] : buttons) {
        button = new TImageButton(this);
        button->setObjectName(QLatin1String(name));
        button->Image()->setObjectName(QLatin1String(imageName));
        button->SetAction(action);
        button->setAutoDefault(false); // Return moves on instead of pressing
    }
    ButtonNeu->setGeometry(Margin, ButtonTop, NeuWidth, ButtonHeight);
    // Laid out from the right edge inward: "Abbrechen" at 540 - 8 - 150 = 382, then "Übernehmen" 6
    // pixels to its left at 382 - 6 - 170 = 206.
    ButtonCancel->setGeometry(ClientWidth - Margin - CancelWidth, ButtonTop, CancelWidth,
                              ButtonHeight);
    ButtonOK->setGeometry(ButtonCancel->x() - ButtonGap - OkWidth, ButtonTop, OkWidth,
                          ButtonHeight);
}

void TPasswdGenFrm::BuildStatusBar() {
    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    statusBar->setSizeGripEnabled(false);
    // Inset 2 pixels on three sides, so the bar runs from y 320 to 348 and is 536 pixels wide.
    statusBar->setGeometry(2, ClientHeight - StatusHeight - 2, ClientWidth - 4, StatusHeight);
    LabelStatus = NewPlainLabel(statusBar);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    statusBar->addWidget(LabelStatus);
}

void TPasswdGenFrm::ArrangeTabOrder() {
    QWidget* const order[] = {EditKennwort,  SpinBoxLength, CheckBoxNumbr,
                              CheckBoxUpper, CheckBoxLower, CheckBoxSpeci,
                              ButtonNeu,     ButtonOK,      ButtonCancel};
    // Links each widget to the one after it, so the nine entries take eight calls and set the
    // whole chain.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TPasswdGenFrm::ConnectHandlers() {
    connect(CreatePassCmd, &QAction::triggered, this,
            GuardedSlot(this, [this] { CreatePassCmdExecute(); }));
    connect(OKCmd, &QAction::triggered, this, GuardedSlot(this, [this] { OKCmdExecute(); }));
    connect(CancelCmd, &QAction::triggered, this,
            GuardedSlot(this, [this] { CancelCmdExecute(); }));
    // The rating follows committed edits (Return, leaving the field); the
    // "Übernehmen" state follows every keystroke.
    connect(EditKennwort, &QLineEdit::editingFinished, this, GuardedSlot(this, [this] {
                // Return or leaving the field without changing the text triggers no second rating
                // of the same text.
                if (EditKennwort->text() != FRatedText) {
                    EditKennwortChange();
                }
            }));
    // The slot is connected before FormCreate fills the field, so the action's state already
    // follows that first text.
    connect(EditKennwort, &QLineEdit::textChanged, this,
            GuardedSlot(this, [this] { OKCmdUpdate(); }));
}

void TPasswdGenFrm::FormCreate() {
    setWindowTitle(FCaption);
    LabelTitl->setText(FTitl);
    // The field starts empty, so an empty incoming password changes nothing and is not rated. The
    // bar then keeps 0 and "Sehr unsicher" from BuildLengthAndRating, and FRatedText stays empty
    // to match.
    SetKennwortText(FKennwort);
    LabelStatus->setText(QString());
    AssignResImage(ButtonNeu->Image(), QStringLiteral("REFRESH_24"));
    AssignResImage(ButtonOK->Image(), QStringLiteral("OK_24"));
    AssignResImage(ButtonCancel->Image(), QStringLiteral("CANCEL_24"));
    // Run once more, so the action's state is set even when the text above changed nothing.
    OKCmdUpdate();
}

// Text set by the program counts as a committed change when it differs.
void TPasswdGenFrm::SetKennwortText(const QString& text) {
    if (text == EditKennwort->text()) {
        return;
    }
    EditKennwort->setText(text);
    EditKennwortChange();
}

void TPasswdGenFrm::EditKennwortChange() {
    FRatedText = EditKennwort->text();
    const int score = CheckSecurity(FRatedText.toStdU16String());
    ProgressBarSecure->setValue(score);
    // The word is looked up from the value the bar holds after setValue, not from the raw score.
    LabelSecure->setText(QString::fromStdU16String(GetSecurityText(ProgressBarSecure->value())));
}

void TPasswdGenFrm::CreatePassCmdExecute() {
    SpinBoxLength->interpretText(); // a half-typed length falls back to the last valid one
    std::u16string password =
        GenPassword(SpinBoxLength->value(), CheckBoxSpeci->isChecked(), CheckBoxUpper->isChecked(),
                    CheckBoxLower->isChecked(), CheckBoxNumbr->isChecked());
    // Set up before the text is copied into the field, so it covers the generated string for the
    // rest of this call.
    const TWipeGuard passwordGuard(password);
    SetKennwortText(QString::fromStdU16String(password));
}

void TPasswdGenFrm::OKCmdUpdate() {
    // The incoming password, compared with the trimmed field, keeps "Übernehmen" disabled until
    // the text really differs from it. An unchanged password cannot be accepted.
    OKCmd->setEnabled(TrimControls(EditKennwort->text()) != FKennwort);
}

void TPasswdGenFrm::OKCmdExecute() {
    if (!OKCmd->isEnabled()) {
        return;
    }
    // An edit not yet committed (no Return, focus still in the field) is
    // rated now, so that the score is the accepted password's.
    if (EditKennwort->text() != FRatedText) {
        EditKennwortChange();
    }
    // The untrimmed text is taken over, and its score comes from the bar, which the rating above
    // has just brought up to date.
    FKennwort = EditKennwort->text();
    FSecure = ProgressBarSecure->value();
    done(ResultAccepted);
}

void TPasswdGenFrm::CancelCmdExecute() {
    // Clearing it means "Abbrechen", and Escape through FormKeyDown, hand back an empty password.
    // A close through the title bar skips this, so the incoming password comes back unchanged.
    FKennwort.clear();
    FSecure = 0;
    done(ResultCancelled);
}

void TPasswdGenFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Called after the base handler and each time the dialog is shown, so typing starts in the
    // password field.
    EditKennwort->setFocus(Qt::OtherFocusReason);
}

void TPasswdGenFrm::keyPressEvent(QKeyEvent* event) {
    Guarded(this, [this, event] { FormKeyDown(event); });
}

// Return moves on to the next control; Escape answers "Abbrechen".
void TPasswdGenFrm::FormKeyDown(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Handled here, so the dialog never presses a default button on Return. The buttons also
        // have auto-default switched off.
        focusNextPrevChild(true);
        event->accept();
        return;
    case Qt::Key_Escape:
        // Routing Escape through the action gives result 2 and an empty password. QDialog's own
        // Escape handling would reject with result 0 and leave the password as it was.
        CancelCmd->trigger();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool GetPassword(const QString& caption, const QString& title, QString& password) {
    // Parented to the active window only so that it opens centred over it; it
    // is freed here like any dialog made for one run.
    TPasswdGenFrm dialog(QApplication::activeWindow(), caption, title, password);
    // Only the accept result counts. Both 0 (title bar) and 2 (Abbrechen) return false, but the
    // password is copied out in every case.
    const bool accepted = dialog.exec() == TPasswdGenFrm::ResultAccepted;
    password = dialog.Kennwort();
    return accepted;
}

} // namespace zweifisch
