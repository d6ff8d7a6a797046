#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;

namespace zweifisch {

class IFileChooser;
class IMessageDialogs;
class IPasswordDialog;
class TStatusLine;
class TFilePage;
class TImageButton;
class TOperationRunner;
class TTabControl;

// The program's main window: a header with the logo, two pages
// ("Verschlüsseln", "Entschlüsseln") in a tab control, four command buttons
// and a status bar with the current hint and the page's status text.
class TMainFrmForm : public QWidget {
    Q_OBJECT

public:
    explicit TMainFrmForm(QWidget* parent = nullptr);
    ~TMainFrmForm() override;
    TMainFrmForm(const TMainFrmForm&) = delete;
    TMainFrmForm& operator=(const TMainFrmForm&) = delete;

    // The dialogs both pages open, for tests to answer without windows; an
    // empty entry keeps the page's own.
    struct TDialogs {
        std::shared_ptr<IMessageDialogs> Messages;
        std::shared_ptr<IFileChooser> Files;
        std::shared_ptr<IPasswordDialog> Passwords;
    };
    void SetDialogs(const TDialogs& dialogs);

    // Runs both pages' commands off the window's thread.
    [[nodiscard]] TOperationRunner& OperationRunner() const { return *FOperationRunner; }

    static constexpr int ClientWidth = 680;
    static constexpr int ClientHeight = 440;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildHeader();
    void BuildPages();
    void BuildCommandButtons();
    void BuildStatusBar();
    void ArrangeTabOrder();
    void ConnectHandlers();
    void FormCreate();
    void AssignHints();
    void FormActivate();
    void FormKeyDown(QKeyEvent* event);
    void FormFocusChanged(QWidget* now);
    void StatusBarHint(const QString& hint);
    void TabControlMainChange();
    void NewCmdExecute();
    void CancelCmdExecute();
    [[nodiscard]] TFilePage* ActivePage() const;

    TTabControl* TabControlMain = nullptr;
    TFilePage* TabItemCrypt = nullptr;
    TFilePage* TabItemDecrypt = nullptr;
    TImageButton* ButtonNeu = nullptr;
    TImageButton* ButtonClipboard = nullptr;
    TImageButton* ButtonOK = nullptr;
    TImageButton* ButtonCancel = nullptr;
    TStatusLine* StatusBar = nullptr;
    QLabel* ImageHeader = nullptr;
    QAction* NewCmd = nullptr;
    QAction* CancelCmd = nullptr;
    TOperationRunner* FOperationRunner = nullptr;

    // The control of each page that last had the focus.
    QPointer<QWidget> FActiveCryptControl;
    QPointer<QWidget> FActiveDecryptControl;
    // True while the pointer rests on "Schliessen" or that button has the focus.
    bool FClosing = false;
    bool FCentred = false;
};

} // namespace zweifisch
