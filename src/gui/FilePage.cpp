/*
 * Builds the encrypt and decrypt pages of the main window, each from one TPageDescription, and
 * runs their command. Every text change, focus entry and direct call goes through RunCheck, whose
 * result sets the field's indicator pair; any indicator change makes UpdateCommandStates enable or
 * disable the command. Leaving the input field or choosing an input file proposes an output name.
 * Running the command first aligns the output extension with the input's, then prepares the
 * operation, asking all its questions on the window's thread, and hands the work to an operation
 * runner. Dialogs, file chooser, password dialog and runner can be injected; otherwise defaults
 * are made on first use.
 */
#include "gui/FilePage.h"

#include "gui/ButtonEdit.h"
#include "gui/DeferredFocus.h"
#include "gui/FileChooser.h"
#include "gui/FileNames.h"
#include "gui/HandlerGuard.h"
#include "gui/Hint.h"
#include "gui/IndicatorPair.h"
#include "gui/OperationRunner.h"
#include "gui/PasswordClipboard.h"
#include "gui/PasswordDialog.h"
#include "gui/PlainLabel.h"
#include "gui/QtMessageDialogs.h"
#include "gui/StatusLine.h"
#include "gui/TextTrim.h"
#include "operations/FileChecks.h"
#include "operations/FileOperation.h"
#include "operations/OperationTexts.h"
#include "password/PasswordGenerator.h"
#include "platform/Paths.h"
#include "platform/Wipe.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace zweifisch {

namespace {

// Field geometry within the page; a field's label sits right above it.
constexpr int FieldLeft = 10;
constexpr int FieldWidth = 620;
constexpr int FieldHeight = 30;
constexpr int LabelHeight = 24;
constexpr int LabelGap = 2;
constexpr int IndicatorGap = 5;
// The three fields' top edges, indexed by TPageField. Each label sits LabelHeight + LabelGap = 26
// pixels higher, so the first label's top is 38 - 26 = 12.
constexpr std::array<int, PageFieldCount> FieldTops = {38, 104, 170};

constexpr std::array<const char*, PageFieldCount> FieldNames = {"InputFile", "Password",
                                                                "OutputFile"};
// Counted on the trimmed password. ShortPasswordText repeats the number 6 in its wording, so both
// must change together.
constexpr int MinimumPasswordLength = 6;

// Joins kind, page name, field name and suffix: ("Image", "Crypt", pfPassword, "OK") gives
// "ImageCryptPasswordOK". Field indexes FieldNames, so it must be one of the three enum values.
QString ControlName(const char* kind, const QString& page, TPageField field,
                    const char* suffix = "") {
    return QLatin1String(kind) + page + QLatin1String(FieldNames[field]) + QLatin1String(suffix);
}

std::u16string ToU16(const QString& text) {
    return text.toStdU16String();
}

// What dragged data offers the input field: HasFiles when any of its items is
// a local file, and the file's full path when it is the only item.
struct TDraggedFiles {
    bool HasFiles = false;
    std::optional<QString> Single;
};

TDraggedFiles DraggedFiles(const QMimeData* data) {
    TDraggedFiles files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    const QList<QUrl> urls = data->urls();
    // One local file among other items still sets HasFiles, so such a drag is refused rather than
    // left to the edit.
    files.HasFiles =
        std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    // Single is set only for exactly one URL, which HasFiles shows to be a local file; QFileInfo
    // turns a relative path into an absolute one.
    if (files.HasFiles && urls.size() == 1) {
        files.Single = QFileInfo(urls.first().toLocalFile()).absoluteFilePath();
    }
    return files;
}

} // namespace

TPageDescription CryptPageDescription() {
    TPageDescription d;
    d.Name = QStringLiteral("Crypt");
    d.Caption = QStringLiteral("Verschlüsseln");
    d.TabCaption = QStringLiteral("&Verschlüsseln");
    d.CommandCaption = QStringLiteral("Ve&rschlüsseln");
    d.Labels = {QStringLiteral("Datei zum Verschlüsseln:"),
                QStringLiteral("Kennwort zum Verschlüsseln:"),
                QStringLiteral("Name und Speicherort für verschlüsselte Datei:")};
    // BuildField passes each hint through SplitHint and gives its Long part to the embedded
    // button's accessible description.
    d.ButtonHints = {
        QStringLiteral("Datei holen|Datei zum Verschlüsseln auswählen."),
        QStringLiteral("Kennwort generieren"),
        QStringLiteral("Speichern unter|Verschlüsselte Datei unter einem neuen Namen speichern.")};
    d.ButtonNames = {QStringLiteral("Datei wählen"), QStringLiteral("Kennwort generieren"),
                     QStringLiteral("Speichern unter")};
    d.PasswordMasked = false;
    d.CommandPicture = QStringLiteral("CRYPT_24");
    d.ShortPasswordText = QStringLiteral("Das Kennwort muss mindestens 6 Zeichen haben.");
    d.PasswordStatus = true;
    d.OffersClipboard = true;
    d.OutputWord = QStringLiteral("Crypted");
    d.SuccessText = QStringLiteral("Datei %1 ist erfolgreich verschlüsselt!\r\n\r\n"
                                   "Verschlüsselte-Datei %2 ist erfolgreich erstellt!");
    d.Direction = TDirection::Encrypt;
    return d;
}

// The decrypt page has an empty ShortPasswordText, so CheckPassword leaves the status line alone
// there, and PasswordStatus is false, so focus on its password field shows no status.
TPageDescription DecryptPageDescription() {
    TPageDescription d;
    d.Name = QStringLiteral("Decrypt");
    d.Caption = QStringLiteral("Entschlüsseln");
    d.TabCaption = QStringLiteral("&Entschlüsseln");
    d.CommandCaption = QStringLiteral("En&tschlüsseln");
    d.Labels = {QStringLiteral("Datei zum Entschlüsseln:"),
                QStringLiteral("Kennwort zum Entschlüsseln:"),
                QStringLiteral("Name und Speicherort für entschlüsselte Datei:")};
    d.ButtonHints = {
        QStringLiteral("Datei holen|Datei zum Entschlüsseln auswählen."),
        QStringLiteral("Kennwort anzeigen"),
        QStringLiteral("Speichern unter|Entschlüsselte Datei unter einem neuen Namen speichern.")};
    d.ButtonNames = {QStringLiteral("Datei wählen"), QStringLiteral("Kennwort anzeigen"),
                     QStringLiteral("Speichern unter")};
    d.PasswordMasked = true;
    d.CommandPicture = QStringLiteral("DECRYPT_24");
    d.PasswordStatus = false;
    d.OffersClipboard = false;
    d.OutputWord = QStringLiteral("Decrypted");
    d.SuccessText = QStringLiteral("Datei %1 ist erfolgreich entschlüsselt!\r\n\r\n"
                                   "Entschlüsselte-Datei %2 ist erfolgreich erstellt!");
    d.Direction = TDirection::Decrypt;
    return d;
}

// The actions exist before any field is built because BuildField connects the embedded buttons to
// them. The command starts disabled until UpdateCommandStates at the end reads the indicators.
TFilePage::TFilePage(TPageDescription description, QWidget* parent)
    : QWidget(parent), FDescription(std::move(description)),
      FCommand(new QAction(FDescription.CommandCaption, this)),
      FInputFileCommand(new QAction(this)), FOutputFileCommand(new QAction(this)) {
    const QString& name = FDescription.Name;
    setObjectName(QStringLiteral("TabItem") + name);
    FCommand->setObjectName(name + QStringLiteral("Cmd"));
    FCommand->setEnabled(false);
    FInputFileCommand->setObjectName(name + QStringLiteral("InputFileCmd"));
    FOutputFileCommand->setObjectName(name + QStringLiteral("OutputFileCmd"));
    // Only an unmasked password field gets the generator command. On a masked page
    // FPasswordCommand stays null, BuildField connects nothing to the reveal button, and Reset
    // leaves the password empty.
    if (!FDescription.PasswordMasked) {
        FPasswordCommand = new QAction(this);
        FPasswordCommand->setObjectName(QStringLiteral("GetPassCmd"));
        connect(FPasswordCommand, &QAction::triggered, this, GuardedSlot(this, [this] {
                    // The dialog starts from the current text and writes back only when it returns
                    // true; setText then reruns the password check.
                    QString password = Edit(pfPassword)->text();
                    if (PasswordDialog().GetPassword(QStringLiteral("Neues Kennwort generieren"),
                                                     QStringLiteral("Kennwort generieren"),
                                                     password)) {
                        Edit(pfPassword)->setText(password);
                    }
                }));
    }
    // The clipboard actions and FClipboard are created only together, so PasswordToClipboard and
    // ClipboardClear can run only on a page that has them.
    if (FDescription.OffersClipboard) {
        FToClipboardCommand = new QAction(QStringLiteral("In &Zwischenablage"), this);
        FToClipboardCommand->setObjectName(name + QStringLiteral("PasswordToClipboardCmd"));
        connect(FToClipboardCommand, &QAction::triggered, this,
                GuardedSlot(this, [this] { PasswordToClipboard(); }));
        FClipboardClearCommand = new QAction(this);
        FClipboardClearCommand->setObjectName(QStringLiteral("ClipboardClearCmd"));
        connect(FClipboardClearCommand, &QAction::triggered, this,
                GuardedSlot(this, [this] { ClipboardClear(); }));
        FClipboard = new TPasswordClipboard(this);
        // The status line's notice follows the clipboard: set while it holds the password, cleared
        // when it stops. Without a status line the change is ignored.
        connect(FClipboard, &TPasswordClipboard::HeldChanged, this,
                GuardedSlot(this, [this](bool held) {
                    if (FStatusLine != nullptr) {
                        FStatusLine->SetNotice(
                            held ? QStringLiteral("Kennwort für 30 Sekunden in der Zwischenablage.")
                                 : QString());
                    }
                }));
    }

    connect(FCommand, &QAction::triggered, this, GuardedSlot(this, [this] { RunCommand(); }));
    connect(FInputFileCommand, &QAction::triggered, this,
            GuardedSlot(this, [this] { ChooseInputFile(); }));
    connect(FOutputFileCommand, &QAction::triggered, this,
            GuardedSlot(this, [this] { ChooseOutputFile(); }));

    // The checks follow TPageField order, as FEdits and FIndicators do, and exist before any field
    // can emit textChanged and run them by index.
    FChecks = {[this](const QString& text) { return CheckInputFile(text); },
               [this](const QString& text) { return CheckPassword(text); },
               [](const QString& text) { return CheckOutputFile(text); }};
    for (int field = 0; field < PageFieldCount; ++field) {
        BuildField(static_cast<TPageField>(field), FieldTops[static_cast<std::size_t>(field)]);
    }
    // Tab order runs input, password, output, matching the order of TPageField.
    setTabOrder(FEdits[pfInputFile], FEdits[pfPassword]);
    setTabOrder(FEdits[pfPassword], FEdits[pfOutputFile]);
    // Sets the command and clipboard actions from the indicators as they stand before any check
    // has run.
    UpdateCommandStates();
}

// The fields die after this destructor and lose their focus as they go: the
// page must no longer hear of it.
TFilePage::~TFilePage() {
    for (TButtonEdit* edit : FEdits) {
        edit->removeEventFilter(this);
    }
}

void TFilePage::BuildField(TPageField field, int top) {
    const QString& name = FDescription.Name;
    const auto index = static_cast<std::size_t>(field);

    // Only a masked password field gets a reveal button; every other field, the encrypt page's
    // password included, gets an ellipsis button.
    const bool reveal = field == pfPassword && FDescription.PasswordMasked;
    auto* edit = new TButtonEdit(reveal ? TButtonEdit::bkReveal : TButtonEdit::bkEllipsis, this);
    edit->setObjectName(ControlName("Edit", name, field));
    edit->setGeometry(FieldLeft, top, FieldWidth, FieldHeight);
    edit->Button()->setObjectName(ControlName("Button", name, field));
    FEdits[index] = edit;

    QLabel* label = NewPlainLabel(this, FDescription.Labels[index]);
    label->setObjectName(ControlName("Label", name, field));
    // The label sits right above its field: for top 104 it spans 78 to 102, leaving a gap of 2
    // pixels before the field.
    label->setGeometry(FieldLeft, top - LabelHeight - LabelGap, FieldWidth, LabelHeight);
    label->setBuddy(edit);
    FLabels[index] = label;

    // Names for screen readers: the field by its label, the button by what it
    // does, both with the keys that reach the button from the field.
    QString fieldName = FDescription.Labels[index];
    // The trailing colon is dropped for the accessible name: "Datei zum Verschlüsseln:" becomes
    // "Datei zum Verschlüsseln".
    fieldName.chop(fieldName.endsWith(QLatin1Char(':')) ? 1 : 0);
    const QString& buttonName = FDescription.ButtonNames[index];
    edit->setAccessibleName(fieldName);
    edit->setAccessibleDescription(buttonName + QStringLiteral(": ") + edit->ButtonKeys());
    edit->Button()->setAccessibleName(buttonName);
    edit->Button()->setAccessibleDescription(SplitHint(FDescription.ButtonHints[index]).Long +
                                             QStringLiteral(" (") + edit->ButtonKeys() +
                                             QLatin1Char(')'));

    auto* indicators = new TIndicatorPair(this, ControlName("Image", name, field, "OK"),
                                          ControlName("Image", name, field, "Error"));
    indicators->SetFieldName(fieldName);
    // The pair sits 5 pixels to the right of the field, at x 635, centred on the field's 30-pixel
    // height.
    indicators->SetGeometry(FieldLeft + FieldWidth + IndicatorGap,
                            top + (FieldHeight - TIndicatorPair::Size) / 2);
    FIndicators[index] = indicators;

    // The password entry is null on a masked page, so no action is connected to its reveal button.
    QAction* command = field == pfInputFile  ? FInputFileCommand
                       : field == pfPassword ? FPasswordCommand
                                             : FOutputFileCommand;
    if (command != nullptr) {
        connect(edit->Button(), &QToolButton::clicked, command, &QAction::trigger);
    }

    // The page watches the field for focus, mouse entry and drags; the destructor removes the
    // filter again.
    edit->installEventFilter(this);
    // Qt reports no text change while an input method is still composing.
    connect(edit, &QLineEdit::textChanged, this,
            GuardedSlot(this, [this, field] { RunCheck(field); }));
    // Any change to one pair reevaluates the command over all three pairs.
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

void TFilePage::SetFieldCheck(TPageField field, TFieldCheckFunction check) {
    FChecks[static_cast<std::size_t>(field)] = std::move(check);
    // The new check runs at once on the present text, so the indicator and status reflect it
    // without waiting for an edit.
    RunCheck(field);
}

void TFilePage::RunCheck(TPageField field) {
    const auto index = static_cast<std::size_t>(field);
    const TFieldCheck result = FChecks[index](FEdits[index]->text());
    // A check without status gives the pair an empty reason. Only a check that has a status writes
    // it, even an empty one, to the status line.
    FIndicators[index]->SetErrorReason(result.Status.value_or(QString()));
    FIndicators[index]->SetOk(result.Valid);
    if (result.Status && FStatusLine != nullptr) {
        FStatusLine->SetStatusText(*result.Status);
    }
}

TFieldCheck TFilePage::CheckPassword(const QString& text) const {
    // Empty text is never valid; otherwise the trimmed length counts, so "  abcde  " is nine
    // characters long and still fails.
    const bool valid = !text.isEmpty() && TrimControls(text).size() >= MinimumPasswordLength;
    if (FDescription.ShortPasswordText.isEmpty()) {
        return {valid, std::nullopt};
    }
    // A page with a short-password text gets an empty status for empty or valid text and the
    // warning only for a short non-empty one. Without that text the status line is not touched.
    return {valid, (text.isEmpty() || valid) ? QString() : FDescription.ShortPasswordText};
}

// The command needs all three pairs OK; the clipboard copy needs only the password's.
void TFilePage::UpdateCommandStates() {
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

// Each setText fires that field's check. The generator page gets a fresh password and the masked
// page an empty one; triggering the clear action goes through its guarded slot.
void TFilePage::Reset() {
    Edit(pfInputFile)->setText(QString());
    Edit(pfPassword)->setText(FPasswordCommand != nullptr ? NewPassword() : QString());
    Edit(pfOutputFile)->setText(QString());
    if (FClipboardClearCommand != nullptr) {
        FClipboardClearCommand->trigger();
    }
}

QString TFilePage::NewPassword() {
    std::u16string password = GenPassword(ProposedPasswordLength, false, true, false, true);
    // The guard is bound to the generator's UTF-16 buffer for the rest of the function, past the
    // QString copy that is returned.
    const TWipeGuard passwordGuard(password);
    return QString::fromStdU16String(password);
}

void TFilePage::PasswordToClipboard() {
    FClipboard->Offer(Edit(pfPassword)->text());
}

void TFilePage::ClipboardClear() {
    FClipboard->Withdraw();
}

void TFilePage::SetMessageDialogs(std::shared_ptr<IMessageDialogs> dialogs) {
    FDialogs = std::move(dialogs);
}

void TFilePage::SetFileChooser(std::shared_ptr<IFileChooser> chooser) {
    FFileChooser = std::move(chooser);
}

IMessageDialogs& TFilePage::Dialogs() {
    if (!FDialogs) {
        // Made on first use over window() as it then is, so the page must already sit in its
        // window when the first question comes. Setting dialogs replaces this default at any time.
        FDialogs = std::make_shared<TQtMessageDialogs>(window());
    }
    return *FDialogs;
}

void TFilePage::SetPasswordDialog(std::shared_ptr<IPasswordDialog> dialog) {
    FPasswordDialog = std::move(dialog);
}

IPasswordDialog& TFilePage::PasswordDialog() {
    if (!FPasswordDialog) {
        // Like Dialogs and FileChooser, the default is built only when first needed, so an
        // injected dialog keeps it from being made at all.
        FPasswordDialog = std::make_shared<TGeneratorDialog>();
    }
    return *FPasswordDialog;
}

IFileChooser& TFilePage::FileChooser() {
    if (!FFileChooser) {
        FFileChooser = std::make_shared<TQtFileChooser>();
    }
    return *FFileChooser;
}

TFieldCheck TFilePage::CheckInputFile(const QString& text) const {
    // The file is looked up under its trimmed name. An empty text is invalid with an empty status,
    // which clears the status line.
    const bool valid = !text.isEmpty() && QFileInfo(TrimControls(text)).isFile();
    if (text.isEmpty() || valid) {
        return {valid, QString()};
    }
    // The message quotes the text as typed, untrimmed.
    return {false, QStringLiteral("Datei \"%1\" existiert nicht!").arg(text)};
}

// A folder, or a name written as one, can never become the output file.
TFieldCheck TFilePage::CheckOutputFile(const QString& text) {
    // The checks run in order: empty text, an existing folder, whatever TargetRefusalText refuses,
    // then whether the parent folder exists. The first failure decides the status.
    if (text.isEmpty()) {
        return {false, QString()};
    }
    const QString name = TrimControls(text);
    const std::u16string quoted = u"\"" + ToU16(name) + u"\"";
    if (QFileInfo(name).isDir()) {
        return {false, QString::fromStdU16String(DirectoryText(quoted))};
    }
    if (const std::u16string refusal = TargetRefusalText(ToU16(name), quoted); !refusal.empty()) {
        return {false, QString::fromStdU16String(refusal)};
    }
    // The folder must already exist: for "/a/b/out.pdf" without "/a/b" the check fails and the
    // status names "/a/b".
    const QString folder = FolderPart(name);
    if (QFileInfo(folder).isDir()) {
        return {true, QString()};
    }
    return {false, QStringLiteral("Kann Verzeichnis \"%1\" nicht erstellen!").arg(folder)};
}

int TFilePage::FieldOf(const QObject* object) const {
    for (int field = 0; field < PageFieldCount; ++field) {
        if (FEdits[static_cast<std::size_t>(field)] == object) {
            return field;
        }
    }
    // -1 marks an object that is none of this page's fields; the filter then passes the event on
    // untouched.
    return -1;
}

bool TFilePage::eventFilter(QObject* watched, QEvent* event) {
    const int index = FieldOf(watched);
    if (index < 0) {
        return QWidget::eventFilter(watched, event);
    }
    const auto field = static_cast<TPageField>(index);
    // Where PasswordStatus is false, focus and mouse entry on the password field run no check and
    // show no status there; drags are handled separately below.
    const bool handled = field != pfPassword || FDescription.PasswordStatus;
    bool consumed = false;
    Guarded(this, [&] {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Only a move of the focus within the window enters or leaves a
            // field, not the window losing or regaining its activation.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (handled && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason) {
                if (event->type() == QEvent::FocusIn) {
                    FieldEnter(field);
                } else {
                    FieldExit(field);
                }
            }
            break;
        }
        case QEvent::Enter:
            if (handled) {
                FieldMouseEnter(field);
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Drags count only on the input field; on the other fields, and for data without
            // files, they reach the edit as usual.
            consumed = field == pfInputFile && InputFileDrag(event);
            break;
        default:
            break;
        }
    });
    // A consumed drag ends here, so the edit does not also insert the dropped URLs as text; every
    // other event goes to QWidget's filter.
    return consumed || QWidget::eventFilter(watched, event);
}

void TFilePage::FieldEnter(TPageField field) {
    // Running the check on entry puts the field's status for its current text in place before the
    // status is made visible.
    RunCheck(field);
    if (FStatusLine != nullptr) {
        FStatusLine->SetStatusVisible(true);
    }
}

void TFilePage::FieldMouseEnter(TPageField /*field*/) {
    if (FStatusLine != nullptr) {
        FStatusLine->SetStatusVisible(true);
    }
}

void TFilePage::FieldExit(TPageField field) {
    if (FStatusLine != nullptr) {
        FStatusLine->ClearStatus();
    }
    // Only leaving the input field proposes an output name, and not while the window is about to
    // close.
    if (field != pfInputFile || (FClosing && FClosing())) {
        return;
    }
    // The proposal needs an input that passed its check and an empty output field, so a name
    // already in the field is never replaced. On the encrypt page "/a/Bericht.pdf" gives
    // "/a/Bericht-Crypted.pdf".
    if (Indicators(pfInputFile)->IsOk() && Edit(pfOutputFile)->text().isEmpty()) {
        Edit(pfOutputFile)
            ->setText(DerivedOutputName(TrimControls(Edit(pfInputFile)->text()),
                                        FDescription.OutputWord));
    }
}

// Offers the copy operation for exactly one dropped file, refuses several and
// leaves data without files to the edit.
bool TFilePage::InputFileDrag(QEvent* event) {
    // DragEnter, DragMove and Drop all arrive here; the cast holds because Qt derives its
    // drag-enter and drag-move events from QDropEvent.
    auto* drop = static_cast<QDropEvent*>(event);
    const TDraggedFiles files = DraggedFiles(drop->mimeData());
    if (!files.HasFiles) {
        return false;
    }
    // Several files: the drag is refused but still consumed, so the edit cannot take the URLs as
    // text.
    if (!files.Single) {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Enter and move only accept the drag; the path is written only on the drop itself.
    if (event->type() == QEvent::Drop) {
        SetTextSelected(pfInputFile, *files.Single);
    }
    return true;
}

void TFilePage::SetTextSelected(TPageField field, const QString& text) {
    TButtonEdit* edit = Edit(field);
    // setText fires the field's check; the focus then goes through PostFocus, and the whole text
    // is selected so that typing replaces it.
    edit->setText(text);
    PostFocus(edit);
    edit->selectAll();
}

void TFilePage::ChooseInputFile() {
    const std::optional<QString> chosen = FileChooser().ChooseExistingFile(this);
    if (!chosen) {
        return;
    }
    SetTextSelected(pfInputFile, *chosen);
    // The output name is proposed from the chosen path only when the output field is empty; unlike
    // FieldExit, this does not wait for the input's check.
    if (Edit(pfOutputFile)->text().isEmpty()) {
        Edit(pfOutputFile)->setText(DerivedOutputName(*chosen, FDescription.OutputWord));
    }
}

void TFilePage::ChooseOutputFile() {
    const std::optional<QString> chosen = FileChooser().ChooseTargetFile(this);
    if (chosen) {
        SetTextSelected(pfOutputFile, *chosen);
    }
}

void TFilePage::RunCommand() {
    // The extensions are aligned first: with input "a.pdf", output "b.txt" becomes "b.pdf", "b"
    // becomes "b.pdf", and an input without extension strips the output's. The comparison
    // upper-cases with the user's locale, so ".PDF" against ".pdf" changes nothing.
    const QString inputExtension = ExtensionPart(TrimControls(Edit(pfInputFile)->text()));
    const QString outputExtension = ExtensionPart(TrimControls(Edit(pfOutputFile)->text()));
    const QString outputName = TrimControls(Edit(pfOutputFile)->text());
    // An output that is an existing folder or ends with a separator names a folder, and its text
    // is not altered.
    const bool namesFolder =
        QFileInfo(outputName).isDir() ||
        (!outputName.isEmpty() && IsPathSeparator(outputName.back().unicode()));
    if (!namesFolder && ExtensionsDiffer(inputExtension, outputExtension)) {
        Edit(pfOutputFile)->setText(ReplaceExtension(Edit(pfOutputFile)->text(), inputExtension));
    }

    // The names the checks approved, trimmed as they were checked: a path
    // pasted with a line end or a blank after it names the file it shows.
    const QString inputFile = TrimControls(Edit(pfInputFile)->text());
    const QString outputFile = TrimControls(Edit(pfOutputFile)->text());
    std::u16string password = ToU16(Edit(pfPassword)->text());
    // The guard is bound to the UTF-16 copy handed to PrepareOperation and lasts until RunCommand
    // returns.
    const TWipeGuard passwordGuard(password);
    TOperationRequest request;
    request.Direction = FDescription.Direction;
    request.Files =
        TFilePair::FromSourceAndTarget(request.Direction, ToU16(inputFile), ToU16(outputFile));
    // Every question comes now, on this thread; the work then runs without any.
    const std::unique_ptr<TPreparedOperation> prepared =
        PrepareOperation(request, password, Dialogs());
    // A null result means there is nothing to run; any asking already went through Dialogs, so the
    // page returns without a further message.
    if (prepared == nullptr) {
        return;
    }
    const TRunInfo info{FDescription.Caption, QFileInfo(inputFile).fileName(),
                        prepared->SourceSize()};
    TOperationRunner& runner = OperationRunner();
    // The work lambda refers to prepared and the other locals, which live only until RunCommand
    // returns.
    const bool done = runner.Run(
        info, Dialogs(), [&](const TProgressCallback& progress, const TCancelToken& cancel) {
            return prepared->Execute(progress, &cancel);
        });
    // The success message needs a finished run and a runner that is not quitting; %1 and %2 get
    // the trimmed input and output paths.
    if (done && !runner.IsQuitting()) {
        Dialogs().ShowInformation(ToU16(FDescription.SuccessText.arg(inputFile, outputFile)));
    }
}

TOperationRunner& TFilePage::OperationRunner() {
    // Made on first use over window() as it then is, unless SetOperationRunner supplied a runner
    // earlier.
    if (FRunner == nullptr) {
        FRunner = new TOperationRunner(window());
    }
    return *FRunner;
}

} // namespace zweifisch
