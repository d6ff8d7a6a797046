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
#include <memory>
#include <utility>

namespace {

constexpr int ClientWidth = 540;
constexpr int ClientHeight = 350;
constexpr int LabelHeight = 24;

QLabel* LabelAbove(QWidget* parent, const QString& text, QWidget* control) {
    QLabel* label = NewPlainLabel(parent, text);
    label->setBuddy(control);
    label->setGeometry(control->x(), control->y() - LabelHeight - 2, label->sizeHint().width(),
                       LabelHeight);
    return label;
}

} // namespace

TPasswdGenFrm::TPasswdGenFrm(QWidget* owner, QString caption, QString titl, QString kennwort)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FKennwort(std::move(kennwort)), FCaption(std::move(caption)), FTitl(std::move(titl)) {
    setObjectName(QStringLiteral("PasswdGenFrm"));
    setWindowTitle(QStringLiteral("Neues Kennwort generieren"));
    setFixedSize(ClientWidth, ClientHeight);
    BuildControls();
    FormCreate();
}

// The edit commits (and would be rated) when it loses the focus while the
// controls are destroyed after this destructor: cut it off first.
TPasswdGenFrm::~TPasswdGenFrm() {
    EditKennwort->disconnect(this);
}

void TPasswdGenFrm::BuildControls() {
    auto* imageTitl = new QLabel(this);
    imageTitl->setObjectName(QStringLiteral("ImageTitl"));
    imageTitl->setGeometry(8, 8, 48, 48);
    AssignResImage(imageTitl, QStringLiteral("KEY_48"));
    imageTitl->setAccessibleName(QStringLiteral("Schlüssel"));

    LabelTitl = NewPlainLabel(this, QStringLiteral("Kennwort"));
    LabelTitl->setObjectName(QStringLiteral("LabelTitl"));
    QFont titleFont = LabelTitl->font();
    titleFont.setPointSize(16);
    LabelTitl->setFont(titleFont);
    LabelTitl->setGeometry(72, 14, ClientWidth - 80, 36);

    auto* separator = new TGradientSeparator(this);
    separator->setObjectName(QStringLiteral("TrennerRect"));
    separator->setGeometry(0, 64, ClientWidth, 4);

    EditKennwort = new QLineEdit(this);
    EditKennwort->setObjectName(QStringLiteral("EditKennwort"));
    EditKennwort->setGeometry(8, 102, ClientWidth - 16, 30);
    LabelAbove(this, QStringLiteral("Kennwort:"), EditKennwort);
    EditKennwort->setAccessibleName(QStringLiteral("Kennwort"));

    SpinBoxLength = new QSpinBox(this);
    SpinBoxLength->setObjectName(QStringLiteral("SpinBoxLength"));
    SpinBoxLength->setRange(6, 32);
    SpinBoxLength->setValue(6);
    SpinBoxLength->setGeometry(8, 168, 71, 31);
    LabelAbove(this, QStringLiteral("Länge:"), SpinBoxLength);
    SpinBoxLength->setAccessibleName(QStringLiteral("Länge"));
    SpinBoxLength->setAccessibleDescription(QStringLiteral("Länge eines neuen Kennworts"));

    ProgressBarSecure = new QProgressBar(this);
    ProgressBarSecure->setObjectName(QStringLiteral("ProgressBarSecure"));
    ProgressBarSecure->setRange(0, 100);
    ProgressBarSecure->setValue(0);
    ProgressBarSecure->setTextVisible(false);
    // A light fill, so that the word on the bar stays readable over it.
    QPalette barPalette = ProgressBarSecure->palette();
    barPalette.setColor(QPalette::Highlight, QColor(0xA8, 0xCF, 0xAE));
    ProgressBarSecure->setPalette(barPalette);
    ProgressBarSecure->setGeometry(87, 168, ClientWidth - 87 - 11, 31);
    LabelSecure = NewPlainLabel(ProgressBarSecure, QStringLiteral("Sehr unsicher"));
    LabelSecure->setObjectName(QStringLiteral("LabelSecure"));
    LabelSecure->setAlignment(Qt::AlignCenter);
    LabelSecure->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelSecure->setGeometry(ProgressBarSecure->rect());
    ProgressBarSecure->setAccessibleName(QStringLiteral("Sicherheit"));
    ProgressBarSecure->setAccessibleDescription(QStringLiteral("Sicherheit des Kennworts"));

    const int boxTop = 232;
    CheckBoxNumbr = new QCheckBox(QStringLiteral(" 0 - 9"), this);
    CheckBoxUpper = new QCheckBox(QStringLiteral(" A - Z"), this);
    CheckBoxLower = new QCheckBox(QStringLiteral(" a - z"), this);
    CheckBoxSpeci = new QCheckBox(QStringLiteral(" ~ ! @ # \""), this);
    CheckBoxNumbr->setObjectName(QStringLiteral("CheckBoxNumbr"));
    CheckBoxUpper->setObjectName(QStringLiteral("CheckBoxUpper"));
    CheckBoxLower->setObjectName(QStringLiteral("CheckBoxLower"));
    CheckBoxSpeci->setObjectName(QStringLiteral("CheckBoxSpeci"));
    CheckBoxNumbr->setAccessibleDescription(QStringLiteral("Ziffern"));
    CheckBoxUpper->setAccessibleDescription(QStringLiteral("Großbuchstaben"));
    CheckBoxLower->setAccessibleDescription(QStringLiteral("Kleinbuchstaben"));
    CheckBoxSpeci->setAccessibleDescription(QStringLiteral("Sonderzeichen"));
    CheckBoxNumbr->setChecked(true);
    CheckBoxUpper->setChecked(true);
    int boxLeft = 8;
    for (QCheckBox* box : {CheckBoxNumbr, CheckBoxUpper, CheckBoxLower, CheckBoxSpeci}) {
        box->setGeometry(boxLeft, boxTop, box->sizeHint().width(), 29);
        boxLeft += 100;
    }
    LabelAbove(this, QStringLiteral("mögliche Zeichen:"), CheckBoxNumbr);

    CreatePassCmd = new QAction(QStringLiteral("Generiere neu"), this);
    OKCmd = new QAction(QStringLiteral("Übernehmen"), this);
    CancelCmd = new QAction(QStringLiteral("Abbrechen"), this);
    CreatePassCmd->setObjectName(QStringLiteral("CreatePassCmd"));
    OKCmd->setObjectName(QStringLiteral("OKCmd"));
    CancelCmd->setObjectName(QStringLiteral("CancelCmd"));

    const int buttonTop = 276;
    const int buttonHeight = 36;
    ButtonNeu = new TImageButton(this);
    ButtonOK = new TImageButton(this);
    ButtonCancel = new TImageButton(this);
    ButtonNeu->setObjectName(QStringLiteral("ButtonNeu"));
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonNeu->Image()->setObjectName(QStringLiteral("ImageNeu"));
    ButtonOK->Image()->setObjectName(QStringLiteral("ImageOK"));
    ButtonCancel->Image()->setObjectName(QStringLiteral("ImageCancel"));
    const std::pair<TImageButton*, QAction*> bindings[] = {
        {ButtonNeu, CreatePassCmd}, {ButtonOK, OKCmd}, {ButtonCancel, CancelCmd}};
    for (const auto& [button, action] : bindings) {
        button->setText(action->text());
        button->setAutoDefault(false); // Return moves on instead of pressing
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    }
    ButtonNeu->setGeometry(8, buttonTop, 180, buttonHeight);
    ButtonCancel->setGeometry(ClientWidth - 8 - 150, buttonTop, 150, buttonHeight);
    ButtonOK->setGeometry(ButtonCancel->x() - 6 - 170, buttonTop, 170, buttonHeight);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    statusBar->setSizeGripEnabled(false);
    statusBar->setGeometry(2, ClientHeight - 30, ClientWidth - 4, 28);
    LabelStatus = NewPlainLabel(statusBar);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    statusBar->addWidget(LabelStatus);

    setTabOrder(EditKennwort, SpinBoxLength);
    setTabOrder(SpinBoxLength, CheckBoxNumbr);
    setTabOrder(CheckBoxNumbr, CheckBoxUpper);
    setTabOrder(CheckBoxUpper, CheckBoxLower);
    setTabOrder(CheckBoxLower, CheckBoxSpeci);
    setTabOrder(CheckBoxSpeci, ButtonNeu);
    setTabOrder(ButtonNeu, ButtonOK);
    setTabOrder(ButtonOK, ButtonCancel);

    connect(CreatePassCmd, &QAction::triggered, this,
            GuardedSlot(this, [this] { CreatePassCmdExecute(); }));
    connect(OKCmd, &QAction::triggered, this, GuardedSlot(this, [this] { OKCmdExecute(); }));
    connect(CancelCmd, &QAction::triggered, this,
            GuardedSlot(this, [this] { CancelCmdExecute(); }));
    // The rating follows committed edits (Return, leaving the field); the
    // "Übernehmen" state follows every keystroke.
    connect(EditKennwort, &QLineEdit::editingFinished, this, GuardedSlot(this, [this] {
                if (EditKennwort->text() != FRatedText) {
                    EditKennwortChange();
                }
            }));
    connect(EditKennwort, &QLineEdit::textChanged, this,
            GuardedSlot(this, [this] { OKCmdUpdate(); }));
}

void TPasswdGenFrm::FormCreate() {
    setWindowTitle(FCaption);
    LabelTitl->setText(FTitl);
    SetKennwortText(FKennwort);
    LabelStatus->setText(QString());
    AssignResImage(ButtonNeu->Image(), QStringLiteral("REFRESH_24"));
    AssignResImage(ButtonOK->Image(), QStringLiteral("OK_24"));
    AssignResImage(ButtonCancel->Image(), QStringLiteral("CANCEL_24"));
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
    LabelSecure->setText(QString::fromStdU16String(GetSecurityText(ProgressBarSecure->value())));
}

void TPasswdGenFrm::CreatePassCmdExecute() {
    SpinBoxLength->interpretText(); // a half-typed length falls back to the last valid one
    std::u16string password =
        GenPassword(SpinBoxLength->value(), CheckBoxSpeci->isChecked(), CheckBoxUpper->isChecked(),
                    CheckBoxLower->isChecked(), CheckBoxNumbr->isChecked());
    const TWipeGuard passwordGuard(password);
    SetKennwortText(QString::fromStdU16String(password));
}

void TPasswdGenFrm::OKCmdUpdate() {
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
    FKennwort = EditKennwort->text();
    FSecure = ProgressBarSecure->value();
    done(ResultAccepted);
}

void TPasswdGenFrm::CancelCmdExecute() {
    FKennwort.clear();
    FSecure = 0;
    done(ResultCancelled);
}

void TPasswdGenFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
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
        focusNextPrevChild(true);
        event->accept();
        return;
    case Qt::Key_Escape:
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
    const bool accepted = dialog.exec() == TPasswdGenFrm::ResultAccepted;
    password = dialog.FKennwort;
    return accepted;
}
