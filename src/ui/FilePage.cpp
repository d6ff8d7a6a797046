/*
 * Builds one tab page with three labelled fields (input file, password, output file). Each field
 * has a button edit, a label above it and an ok/error indicator pair, all placed by fixed geometry
 * and named after the page description. The crypt and decrypt pages differ only through their
 * TPageDescription: whether the password is masked, whether a generate command and clipboard
 * commands exist, and whether a short-password message is shown. Every text change runs that
 * field's check, which sets its indicator, and every indicator change re-evaluates the page
 * command. File checks start as failing placeholders until SetFieldCheck installs real ones and
 * re-runs them.
 */
#include "ui/FilePage.h"

#include "password/PasswordGenerator.h"
#include "ui/ButtonEdit.h"
#include "ui/HandlerGuard.h"
#include "ui/Hint.h"
#include "ui/IndicatorPair.h"
#include "ui/PasswdGenFrm.h"
#include "ui/TextTrim.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// Field geometry within the page; a field's label sits right above it.
constexpr int FieldLeft = 10;
constexpr int FieldWidth = 620;
// A field top minus LabelHeight and LabelGap gives its label's top; for the first field 38 - 24 -
// 2 = 12.
constexpr int FieldHeight = 30;
constexpr int LabelHeight = 24;
constexpr int LabelGap = 2;
constexpr int IndicatorGap = 5;
// Successive tops are 66 apart: a 30-pixel field, its 24-pixel label, the 2-pixel gap and 10
// pixels of space.
constexpr std::array<int, PageFieldCount> FieldTops = {38, 104, 170};

// Indexed by TPageField, so the order must match the enum's pfInputFile, pfPassword, pfOutputFile.
constexpr std::array<const char*, PageFieldCount> FieldNames = {"InputFile", "Password",
                                                                "OutputFile"};
// Counted after TrimControls in CheckPassword and passed to GenPassword in NewPassword.
constexpr int MinimumPasswordLength = 6;

// Joins kind, page name, field name and suffix with no separator; for example "Image", "Crypt",
// pfInputFile, "OK" gives "ImageCryptInputFileOK".
QString ControlName(const char* kind, const QString& page, TPageField field,
                    const char* suffix = "") {
    return QLatin1String(kind) + page + QLatin1String(FieldNames[field]) + QLatin1String(suffix);
}

// Until the page's own file checks are installed, a file field is never
// acceptable: the command stays disabled rather than run on unchecked input.
TFieldCheck NotYetChecked(const QString& /*text*/) {
    return {false, std::nullopt};
}

} // namespace

// The crypt page shows its password in clear, offers generation and the clipboard, and reports
// passwords that are too short.
TPageDescription CryptPageDescription() {
    TPageDescription d;
    d.Name = QStringLiteral("Crypt");
    d.Caption = QStringLiteral("Verschlüsseln");
    d.Labels = {QStringLiteral("Datei zum Verschlüsseln:"),
                QStringLiteral("Kennwort zum Verschlüsseln:"),
                QStringLiteral("Name und Speicherort für verschlüsselte Datei:")};
    d.ButtonHints = {
        QStringLiteral("Datei holen|Datei zum Verschlüsseln auswählen."),
        QStringLiteral("Kennwort generieren"),
        QStringLiteral("Speichern unter|Verschlüsselte Datei unter einem neuen Namen speichern.")};
    d.PasswordMasked = false;
    d.CommandPicture = QStringLiteral("CRYPT_24");
    d.ShortPasswordText = QStringLiteral("Das Kennwort muss mindestens 6 Zeichen haben.");
    d.OffersClipboard = true;
    return d;
}

// The decrypt page masks the password with a reveal button and leaves ShortPasswordText empty, so
// its password check never sets a status text.
TPageDescription DecryptPageDescription() {
    TPageDescription d;
    d.Name = QStringLiteral("Decrypt");
    d.Caption = QStringLiteral("Entschlüsseln");
    d.Labels = {QStringLiteral("Datei zum Entschlüsseln:"),
                QStringLiteral("Kennwort zum Entschlüsseln:"),
                QStringLiteral("Name und Speicherort für entschlüsselte Datei:")};
    d.ButtonHints = {
        QStringLiteral("Datei holen|Datei zum Entschlüsseln auswählen."),
        QStringLiteral("Kennwort anzeigen"),
        QStringLiteral("Speichern unter|Entschlüsselte Datei unter einem neuen Namen speichern.")};
    d.PasswordMasked = true;
    d.CommandPicture = QStringLiteral("DECRYPT_24");
    d.OffersClipboard = false;
    return d;
}

// Actions are parented to the page, so Qt frees them with it; the optional ones stay null when the
// description does not ask for them.
TFilePage::TFilePage(TPageDescription description, QWidget* parent)
    : QWidget(parent), FDescription(std::move(description)),
      FCommand(new QAction(FDescription.Caption, this)), FInputFileCommand(new QAction(this)),
      FOutputFileCommand(new QAction(this)) {
    const QString& name = FDescription.Name;
    setObjectName(QStringLiteral("TabItem") + name);
    FCommand->setObjectName(name + QStringLiteral("Cmd"));
    // Starts disabled; only UpdateCommandStates enables it, once all three indicators are ok.
    FCommand->setEnabled(false);
    FInputFileCommand->setObjectName(name + QStringLiteral("InputFileCmd"));
    FOutputFileCommand->setObjectName(name + QStringLiteral("OutputFileCmd"));
    // Only an unmasked password field gets a generate command; on a masked page FPasswordCommand
    // stays null and BuildField connects nothing to that button.
    if (!FDescription.PasswordMasked) {
        FPasswordCommand = new QAction(this);
        FPasswordCommand->setObjectName(QStringLiteral("GetPassCmd"));
        connect(FPasswordCommand, &QAction::triggered, this, GuardedSlot(this, [this] {
                    // The current text is passed in, and the field changes only when GetPassword
                    // returns true.
                    QString password = Edit(pfPassword)->text();
                    if (GetPassword(QStringLiteral("Neues Kennwort generieren"),
                                    QStringLiteral("Kennwort generieren"), password)) {
                        Edit(pfPassword)->setText(password);
                    }
                }));
    }
    if (FDescription.OffersClipboard) {
        FToClipboardCommand = new QAction(QStringLiteral("In Zwischenablage"), this);
        FToClipboardCommand->setObjectName(name + QStringLiteral("PasswordToClipboardCmd"));
        connect(FToClipboardCommand, &QAction::triggered, this,
                GuardedSlot(this, [this] { PasswordToClipboard(); }));
        FClipboardClearCommand = new QAction(this);
        FClipboardClearCommand->setObjectName(QStringLiteral("ClipboardClearCmd"));
        connect(FClipboardClearCommand, &QAction::triggered, this,
                GuardedSlot(this, [] { ClipboardClear(); }));
    }

    // Installed before the fields are built, so every field has a check before any text change can
    // reach RunCheck.
    FChecks = {NotYetChecked, [this](const QString& text) { return CheckPassword(text); },
               NotYetChecked};
    for (int field = 0; field < PageFieldCount; ++field) {
        BuildField(static_cast<TPageField>(field), FieldTops[static_cast<std::size_t>(field)]);
    }
    // Tab order follows the field order top to bottom, independent of creation order of other
    // widgets.
    setTabOrder(FEdits[pfInputFile], FEdits[pfPassword]);
    setTabOrder(FEdits[pfPassword], FEdits[pfOutputFile]);
    // Brings the command states in line with the indicators' state right after construction.
    UpdateCommandStates();
}

void TFilePage::BuildField(TPageField field, int top) {
    const QString& name = FDescription.Name;
    const auto index = static_cast<std::size_t>(field);

    // Only the password of a masked page gets a reveal button; every other field gets an ellipsis
    // button.
    const bool reveal = field == pfPassword && FDescription.PasswordMasked;
    auto* edit = new TButtonEdit(reveal ? TButtonEdit::bkReveal : TButtonEdit::bkEllipsis, this);
    edit->setObjectName(ControlName("Edit", name, field));
    edit->setGeometry(FieldLeft, top, FieldWidth, FieldHeight);
    edit->Button()->setObjectName(ControlName("Button", name, field));
    FEdits[index] = edit;

    auto* label = new QLabel(FDescription.Labels[index], this);
    label->setObjectName(ControlName("Label", name, field));
    label->setGeometry(FieldLeft, top - LabelHeight - LabelGap, FieldWidth, LabelHeight);
    label->setBuddy(edit);
    FLabels[index] = label;

    auto* indicators = new TIndicatorPair(this, ControlName("Image", name, field, "OK"),
                                          ControlName("Image", name, field, "Error"));
    // Places the indicators 5 pixels right of the field, centred vertically on the field's
    // 30-pixel height.
    indicators->SetGeometry(FieldLeft + FieldWidth + IndicatorGap,
                            top + (FieldHeight - TIndicatorPair::Size) / 2);
    FIndicators[index] = indicators;

    // For pfPassword this is null on a masked page, so the reveal button keeps whatever the edit
    // itself does with it.
    QAction* command = field == pfInputFile  ? FInputFileCommand
                       : field == pfPassword ? FPasswordCommand
                                             : FOutputFileCommand;
    if (command != nullptr) {
        connect(edit->Button(), &QToolButton::clicked, command, &QAction::trigger);
    }

    // Captures the field by value so each edit re-checks only itself.
    connect(edit, &QLineEdit::textChanged, this,
            GuardedSlot(this, [this, field] { RunCheck(field); }));
    connect(indicators, &TIndicatorPair::Changed, this,
            GuardedSlot(this, [this] { UpdateCommandStates(); }));
}

TButtonEdit* TFilePage::Edit(TPageField field) const {
    return FEdits[static_cast<std::size_t>(field)];
}

QLabel* TFilePage::Label(TPageField field) const {
    return FLabels[static_cast<std::size_t>(field)];
}

TIndicatorPair* TFilePage::Indicators(TPageField field) const {
    return FIndicators[static_cast<std::size_t>(field)];
}

// Re-runs the check at once, so the indicator reflects the current text under the new rule.
void TFilePage::SetFieldCheck(TPageField field, TFieldCheckFunction check) {
    FChecks[static_cast<std::size_t>(field)] = std::move(check);
    RunCheck(field);
}

void TFilePage::RunCheck(TPageField field) {
    const auto index = static_cast<std::size_t>(field);
    // The check returns validity and an optional status text; the validity always goes to the
    // indicator.
    const TFieldCheck result = FChecks[index](FEdits[index]->text());
    FIndicators[index]->SetOk(result.Valid);
    // A missing status leaves the label unchanged, while an empty string clears it; nothing is
    // shown when no status label exists.
    if (result.Status && FLabelStatus != nullptr) {
        FLabelStatus->setText(*result.Status);
    }
}

TFieldCheck TFilePage::CheckPassword(const QString& text) const {
    // An empty text is never valid, and the length is counted after TrimControls, so for example
    // "abc" (3) fails and "abcdef" (6) passes.
    const bool valid = !text.isEmpty() && TrimControls(text).size() >= MinimumPasswordLength;
    // Without a short-password text the check only sets the indicator and never touches the status
    // label.
    if (FDescription.ShortPasswordText.isEmpty()) {
        return {valid, std::nullopt};
    }
    // The message appears only for a non-empty text that is too short; an empty or valid password
    // yields an empty status and clears it.
    return {valid, (text.isEmpty() || valid) ? QString() : FDescription.ShortPasswordText};
}

void TFilePage::UpdateCommandStates() {
    // The page command needs every field ok; copying to the clipboard only needs the password ok.
    FCommand->setEnabled(std::all_of(FIndicators.begin(), FIndicators.end(),
                                     [](const TIndicatorPair* pair) { return pair->IsOk(); }));
    if (FToClipboardCommand != nullptr) {
        FToClipboardCommand->setEnabled(Indicators(pfPassword)->IsOk());
    }
}

void TFilePage::AssignIndicatorPictures() {
    for (TIndicatorPair* pair : FIndicators) {
        pair->SetPictures(QStringLiteral("CHECKED_24"), QStringLiteral("WARNING_24"));
    }
}

void TFilePage::ShowErrorIndicators() {
    for (TIndicatorPair* pair : FIndicators) {
        pair->SetOk(false);
    }
}

// On the crypt page the password field gets a freshly generated password instead of being emptied,
// and the clipboard is cleared.
void TFilePage::Reset() {
    Edit(pfInputFile)->setText(QString());
    Edit(pfPassword)->setText(FPasswordCommand != nullptr ? NewPassword() : QString());
    Edit(pfOutputFile)->setText(QString());
    if (FClipboardClearCommand != nullptr) {
        FClipboardClearCommand->trigger();
    }
}

QString TFilePage::NewPassword() {
    // The local copy is overwritten with zeros before it is released; the returned QString holds
    // its own copy of the characters.
    std::u16string password = GenPassword(MinimumPasswordLength, false, true, false, true);
    QString result = QString::fromStdU16String(password);
    std::fill(password.begin(), password.end(), u'\0');
    return result;
}

void TFilePage::PasswordToClipboard() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(Edit(pfPassword)->text());
    }
}

void TFilePage::ClipboardClear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        // Replaces whatever was copied with a single space rather than leaving the password there.
        clipboard->setText(QStringLiteral(" "));
    }
}
