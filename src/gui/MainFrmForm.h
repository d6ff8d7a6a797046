#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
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

    TTabControl* TabControlMain;
    TFilePage* TabItemCrypt;
    TFilePage* TabItemDecrypt;
    TImageButton* ButtonNeu;
    TImageButton* ButtonClipboard;
    TImageButton* ButtonOK;
    TImageButton* ButtonCancel;
    TStatusLine* StatusBar;
    QLabel* LabelHint;
    QLabel* LabelStatus;
    QLabel* ImageHeader;
    QAction* NewCmd;
    QAction* CancelCmd;
    // Runs both pages' commands off the window's thread.
    TOperationRunner* OperationRunner;

    // The control of each page that last had the focus.
    QPointer<QWidget> FActiveCryptControl;
    QPointer<QWidget> FActiveDecryptControl;
    // True while the pointer rests on "Schliessen" or that button has the focus.
    bool FClosing = false;

    [[nodiscard]] TFilePage* ActivePage() const;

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
    void BuildControls();
    void FormCreate();
    void FormActivate();
    void FormKeyDown(QKeyEvent* event);
    void FormFocusChanged(QWidget* now);
    void StatusBarHint(const QString& hint);
    void TabControlMainChange();
    void NewCmdExecute();
    void CancelCmdExecute();
    void BindOkButton(QAction* action);

    QPointer<QAction> FOkAction;         // the page command ButtonOK carries
    QMetaObject::Connection FOkEnabling; // keeps ButtonOK's enabled state with it
    bool FCentred = false;
};
