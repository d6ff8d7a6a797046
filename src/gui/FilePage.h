#pragma once

#include "algorithms/Direction.h"
#include "operations/CancelToken.h"
#include "operations/CodecSession.h"
#include "operations/IMessageDialogs.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QAction;
class QLabel;

namespace zweifisch {

class IFileChooser;
class IPasswordDialog;
class TButtonEdit;
class TIndicatorPair;
class TOperationRunner;
class TPasswordClipboard;
class TStatusLine;

// The three fields of a page, in tab order.
enum TPageField { pfInputFile, pfPassword, pfOutputFile };
inline constexpr int PageFieldCount = 3;

// What a field's check found: whether the text is acceptable, and the status
// text to show (none: the check leaves the status text alone).
struct TFieldCheck {
    bool Valid = false;
    std::optional<QString> Status;
};
using TFieldCheckFunction = std::function<TFieldCheck(const QString& text)>;

// Everything in which the encrypt page and the decrypt page differ.
struct TPageDescription {
    QString Name;           // "Crypt" or "Decrypt": part of every control's and action's name
    QString Caption;        // the page's work: "Verschlüsseln" (the progress dialog's title)
    QString TabCaption;     // the tab's caption, with its Alt+letter mnemonic
    QString CommandCaption; // the command's caption, with a mnemonic of its own
    std::array<QString, PageFieldCount> Labels;
    std::array<QString, PageFieldCount> ButtonHints; // hints of the embedded buttons
    std::array<QString, PageFieldCount> ButtonNames; // the embedded buttons for screen readers
    bool PasswordMasked = false;                     // masked field with a reveal button
    QString CommandPicture;      // the OK button's picture while the page is active
    QString ShortPasswordText;   // status text for a short password; empty: none
    bool PasswordStatus = false; // entering or leaving the password field shows or hides the status
    bool OffersClipboard = false; // the password can be copied to the clipboard
    QString OutputWord;           // inserted into the proposed output name: "Bericht-Crypted.pdf"
    QString SuccessText;          // after a run: %1 the input text, %2 the output text
    TDirection Direction = TDirection::Encrypt; // the input field names the source
};

TPageDescription CryptPageDescription();
TPageDescription DecryptPageDescription();

// One page of the main window: three labelled fields with embedded buttons and
// indicator pairs, and the page's commands. Each change of a field's text runs
// the field's check; the command follows the checks at once.
class TFilePage : public QWidget {
    Q_OBJECT

public:
    explicit TFilePage(TPageDescription description, QWidget* parent = nullptr);
    ~TFilePage() override;
    TFilePage(const TFilePage&) = delete;
    TFilePage& operator=(const TFilePage&) = delete;

    [[nodiscard]] const TPageDescription& Description() const { return FDescription; }
    [[nodiscard]] TButtonEdit* Edit(TPageField field) const;
    [[nodiscard]] QLabel* Label(TPageField field) const;
    [[nodiscard]] TIndicatorPair* Indicators(TPageField field) const;

    // The page's command, "Verschlüsseln" or "Entschlüsseln", carried by the
    // window's OK button while the page is active. Enabled exactly when all
    // three checks pass.
    [[nodiscard]] QAction* Command() const { return FCommand; }
    // The embedded buttons' commands: choose the input file, the password
    // command (generator; none for a masked field), choose the output file.
    [[nodiscard]] QAction* InputFileCommand() const { return FInputFileCommand; }
    [[nodiscard]] QAction* PasswordCommand() const { return FPasswordCommand; }
    [[nodiscard]] QAction* OutputFileCommand() const { return FOutputFileCommand; }
    // Copy the password to the clipboard, enabled while the password passes its
    // check; empty the clipboard if it still holds that password. None on a
    // page without clipboard.
    [[nodiscard]] QAction* PasswordToClipboardCommand() const { return FToClipboardCommand; }
    [[nodiscard]] QAction* ClipboardClearCommand() const { return FClipboardClearCommand; }

    // The window's status bar, which the checks write to.
    void SetStatusLine(TStatusLine* statusLine) { FStatusLine = statusLine; }
    // Whether the user is about to close the window: leaving the input field
    // then proposes no output name.
    void SetClosingQuery(std::function<bool()> closing) { FClosing = std::move(closing); }
    // The dialogs of the command and the file choosers; by default message
    // boxes and the platform's file dialogs over the window.
    void SetMessageDialogs(std::shared_ptr<IMessageDialogs> dialogs);
    void SetFileChooser(std::shared_ptr<IFileChooser> chooser);
    // The password generator dialog; by default TPasswdGenFrm.
    void SetPasswordDialog(std::shared_ptr<IPasswordDialog> dialog);
    // Runs the command's work off the window's thread; by default one of the
    // page's own over the page's window.
    void SetOperationRunner(TOperationRunner* runner) { FRunner = runner; }
    [[nodiscard]] TOperationRunner& OperationRunner();
    // Replaces a field's check and runs it on the current text.
    void SetFieldCheck(TPageField field, TFieldCheckFunction check);
    // Runs a field's check on its current text.
    void RunCheck(TPageField field);

    // Sets the pictures of the indicators (OK and error).
    void AssignIndicatorPictures();
    // Every field shows its error indicator.
    void ShowErrorIndicators();
    // Starts the page anew ("Neu"): clears the fields; on a page with a
    // generator a fresh password, and our password taken out of the clipboard.
    void Reset();
    // A fresh password: 16 characters of upper-case letters and digits.
    static QString NewPassword();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildField(TPageField field, int top);
    [[nodiscard]] int FieldOf(const QObject* object) const;
    [[nodiscard]] TFieldCheck CheckInputFile(const QString& text) const;
    [[nodiscard]] static TFieldCheck CheckOutputFile(const QString& text);
    void FieldEnter(TPageField field);
    void FieldMouseEnter(TPageField field);
    void FieldExit(TPageField field);
    bool InputFileDrag(QEvent* event);
    void ChooseInputFile();
    void ChooseOutputFile();
    void SetTextSelected(TPageField field, const QString& text);
    void RunCommand();
    IMessageDialogs& Dialogs();
    IFileChooser& FileChooser();
    IPasswordDialog& PasswordDialog();
    void UpdateCommandStates();
    [[nodiscard]] TFieldCheck CheckPassword(const QString& text) const;
    void PasswordToClipboard();
    void ClipboardClear();

    TPageDescription FDescription;
    std::array<TButtonEdit*, PageFieldCount> FEdits{};
    std::array<QLabel*, PageFieldCount> FLabels{};
    std::array<TIndicatorPair*, PageFieldCount> FIndicators{};
    std::array<TFieldCheckFunction, PageFieldCount> FChecks;
    QAction* FCommand;
    QAction* FInputFileCommand;
    QAction* FPasswordCommand = nullptr;
    QAction* FOutputFileCommand;
    QAction* FToClipboardCommand = nullptr;
    QAction* FClipboardClearCommand = nullptr;
    TStatusLine* FStatusLine = nullptr;
    TPasswordClipboard* FClipboard = nullptr;
    std::function<bool()> FClosing;
    std::shared_ptr<IMessageDialogs> FDialogs;
    std::shared_ptr<IFileChooser> FFileChooser;
    std::shared_ptr<IPasswordDialog> FPasswordDialog;
    TOperationRunner* FRunner = nullptr;
};

} // namespace zweifisch
