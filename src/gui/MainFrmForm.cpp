/*
 * Builds the main window with fixed geometry in a set order: theme, header, pages, command
 * buttons, status bar, tab order and signal handlers, then the initial state in FormCreate. On
 * each page change the OK button takes the active page's command and picture. The control that
 * last had the focus on that page gets it back. The signal and event handlers run through Guarded,
 * so errors end in a dialog. Hovering over or focusing Schliessen sets FClosing, which both pages
 * can read. While the operation runner is busy, closing is handed to the runner.
 */
#include "gui/MainFrmForm.h"

#include "gui/ButtonEdit.h"
#include "gui/DeferredFocus.h"
#include "gui/FilePage.h"
#include "gui/GradientSeparator.h"
#include "gui/HandlerGuard.h"
#include "gui/Hint.h"
#include "gui/ImageButton.h"
#include "gui/OperationRunner.h"
#include "gui/ResImage.h"
#include "gui/StatusLine.h"
#include "gui/TabControl.h"
#include "gui/Theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QToolButton>

namespace zweifisch {

namespace {

// Geometry of the window's parts, in pixels within the window.
constexpr int HeaderHeight = 97; // the logo sits in its centre
constexpr int SeparatorTop = 100;
constexpr int SeparatorHeight = 4;
// The pages start below the separator, which ends at 103, and reach down to 362, just above the
// buttons at 368.
constexpr QRect PagesArea(5, 110, 670, 252);
constexpr int ButtonTop = 368;
constexpr int ButtonHeight = 36;
constexpr int ButtonMargin = 10; // from the window's left and right edges
constexpr int ButtonGap = 6;
constexpr int NeuWidth = 92;
constexpr int ClipboardWidth = 222;
constexpr int OkWidth = 176;
constexpr int CancelWidth = 146;
// The status line covers y 410 to 437 of the 440-pixel-high client area.
constexpr QRect StatusArea(2, 410, 676, 28);

// Screen readers meet a plain top-level widget as a mere client area
// ("filler"): the main window says it is a window.
QAccessibleInterface* MainWindowAccessible(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Matching on the class name means only this window class gets the Window role; returning null
    // leaves every other object to Qt's default factories.
    if (widget != nullptr &&
        className == QLatin1String(TMainFrmForm::staticMetaObject.className())) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

void ExposeAsWindow() {
    // The static initialiser installs the factory once per process, however many windows are
    // built.
    static const bool installed = [] {
        QAccessible::installFactory(MainWindowAccessible);
        return true;
    }();
    (void)installed;
}

TImageButton* NewCommandButton(QWidget* parent, const QString& name, const QString& imageName) {
    auto* button = new TImageButton(parent);
    button->setObjectName(name);
    button->Image()->setObjectName(imageName);
    return button;
}

} // namespace

TMainFrmForm::TMainFrmForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MainFrmForm"));
    ExposeAsWindow();
    setAccessibleName(QStringLiteral("Zweifisch"));
    setAccessibleDescription(QStringLiteral("Datei verschlüsseln und entschlüsseln"));
    // The theme first, so that every control is measured in its font.
    ApplyNeutralTheme();
    // The size is fixed because every child is placed with absolute coordinates worked out from
    // ClientWidth and ClientHeight.
    setFixedSize(ClientWidth, ClientHeight);
    BuildHeader();
    BuildPages();
    BuildCommandButtons();
    BuildStatusBar();
    // Tab order needs the pages' fields and all four buttons, so it comes after every builder.
    ArrangeTabOrder();
    ConnectHandlers();
    // FormCreate blocks the tab control's signals itself, so connecting the handlers first does
    // not run TabControlMainChange twice.
    FormCreate();
}

// The controls die after this destructor, and their focus moves as they go:
// the window must no longer hear of it.
TMainFrmForm::~TMainFrmForm() {
    // The application outlives the window, so its focusChanged connection must be cut; otherwise
    // focus moves while the children are destroyed would reach FormFocusChanged.
    disconnect(qApp, nullptr, this, nullptr);
    // Stops Cancel's Leave and FocusOut during teardown from reaching eventFilter.
    ButtonCancel->removeEventFilter(this);
}

void TMainFrmForm::SetDialogs(const TDialogs& dialogs) {
    // Both pages get the same shared dialog objects.
    for (TFilePage* page : {TabItemCrypt, TabItemDecrypt}) {
        if (dialogs.Messages) {
            page->SetMessageDialogs(dialogs.Messages);
        }
        if (dialogs.Files) {
            page->SetFileChooser(dialogs.Files);
        }
        if (dialogs.Passwords) {
            page->SetPasswordDialog(dialogs.Passwords);
        }
    }
}

void TMainFrmForm::BuildHeader() {
    ImageHeader = new QLabel(this);
    ImageHeader->setObjectName(QStringLiteral("ImageHeader"));
    ImageHeader->setAlignment(Qt::AlignCenter);
    ImageHeader->setGeometry(0, 0, ClientWidth, HeaderHeight);
    AssignResImage(ImageHeader, QStringLiteral("LOGO_HEADER"));
    ImageHeader->setAccessibleName(QStringLiteral("Zweifisch"));

    auto* separator = new TGradientSeparator(this);
    separator->setObjectName(QStringLiteral("RectTrennerHeader"));
    // The 4-pixel strip covers y 100 to 103, leaving a 3-pixel gap below the 97-pixel header.
    separator->setGeometry(0, SeparatorTop, ClientWidth, SeparatorHeight);
}

void TMainFrmForm::BuildPages() {
    TabControlMain = new TTabControl(this);
    TabControlMain->setObjectName(QStringLiteral("TabControlMain"));
    TabControlMain->setGeometry(PagesArea);
    // The tab bar takes no focus, so Tab moves only among the fields and buttons; pages are
    // switched with Control+Tab or the mouse.
    TabControlMain->tabBar()->setFocusPolicy(Qt::NoFocus);
    // The pages are created without a parent; addTab reparents them into the tab control.
    TabItemCrypt = new TFilePage(CryptPageDescription());
    TabItemDecrypt = new TFilePage(DecryptPageDescription());
    for (TFilePage* page : {TabItemCrypt, TabItemDecrypt}) {
        // The crypt page is added first and gets index 0; the decrypt page gets index 1.
        TabControlMain->addTab(page, page->Description().TabCaption);
    }
}

// Neu and the clipboard button at the left, OK and Schliessen at the right.
// Each carries its action; ButtonOK gets the active page's on every change of
// page.
void TMainFrmForm::BuildCommandButtons() {
    // The ampersands make N and S mnemonics, which TImageButton draws with TextShowMnemonic.
    NewCmd = new QAction(QStringLiteral("&Neu"), this);
    NewCmd->setObjectName(QStringLiteral("NewCmd"));
    CancelCmd = new QAction(QStringLiteral("&Schliessen"), this);
    CancelCmd->setObjectName(QStringLiteral("CancelCmd"));

    ButtonNeu = NewCommandButton(this, QStringLiteral("ButtonNeu"), QStringLiteral("ImageNeu"));
    ButtonClipboard =
        NewCommandButton(this, QStringLiteral("ButtonClipboard"), QStringLiteral("ImageClipboard"));
    ButtonOK = NewCommandButton(this, QStringLiteral("ButtonOK"), QStringLiteral("ImageOK"));
    ButtonCancel =
        NewCommandButton(this, QStringLiteral("ButtonCancel"), QStringLiteral("ImageCancel"));
    ButtonNeu->setGeometry(ButtonMargin, ButtonTop, NeuWidth, ButtonHeight);
    // ButtonNeu covers x 10 to 101, so the clipboard button starts at 101 + 1 + 6 = 108 and ends
    // at 329.
    ButtonClipboard->setGeometry(ButtonNeu->geometry().right() + 1 + ButtonGap, ButtonTop,
                                 ClipboardWidth, ButtonHeight);
    // Right-aligned: Cancel starts at 680 - 10 - 146 = 524 and OK at 524 - 6 - 176 = 342, leaving
    // 12 free pixels after the clipboard button.
    ButtonCancel->setGeometry(ClientWidth - ButtonMargin - CancelWidth, ButtonTop, CancelWidth,
                              ButtonHeight);
    ButtonOK->setGeometry(ButtonCancel->x() - ButtonGap - OkWidth, ButtonTop, OkWidth,
                          ButtonHeight);

    ButtonNeu->SetAction(NewCmd);
    // The clipboard button always carries the crypt page's command; on the decrypt page it is only
    // hidden.
    ButtonClipboard->SetAction(TabItemCrypt->PasswordToClipboardCommand());
    ButtonCancel->SetAction(CancelCmd);
    // The filter feeds hover and focus on Schliessen into FClosing, which the pages read through
    // their closing query.
    ButtonCancel->installEventFilter(this);
}

void TMainFrmForm::BuildStatusBar() {
    StatusBar = new TStatusLine(this);
    StatusBar->setGeometry(StatusArea);
    FOperationRunner = new TOperationRunner(this);
    // Schliessen stays usable while an operation runs, so the user can still ask to close.
    FOperationRunner->KeepEnabledWhileBusy(ButtonCancel);
    for (TFilePage* page : {TabItemCrypt, TabItemDecrypt}) {
        page->SetOperationRunner(FOperationRunner);
        page->SetStatusLine(StatusBar);
        // The lambda reads FClosing each time it is called, so a page sees the value at the moment
        // it asks.
        page->SetClosingQuery([this] { return FClosing; });
    }
}

// The page's fields, then the buttons from left to right: Neu, clipboard,
// OK, Schliessen.
void TMainFrmForm::ArrangeTabOrder() {
    // previous starts as null, so the first field gets no predecessor. The chain runs through the
    // crypt page's three fields, then the decrypt page's three, then the buttons.
    QWidget* previous = nullptr;
    for (TFilePage* page : {TabItemCrypt, TabItemDecrypt}) {
        for (TPageField field : {pfInputFile, pfPassword, pfOutputFile}) {
            if (previous != nullptr) {
                setTabOrder(previous, page->Edit(field));
            }
            previous = page->Edit(field);
        }
    }
    for (QWidget* button :
         {static_cast<QWidget*>(ButtonNeu), static_cast<QWidget*>(ButtonClipboard),
          static_cast<QWidget*>(ButtonOK), static_cast<QWidget*>(ButtonCancel)}) {
        // previous is never null here, because the loop over the fields has already set it.
        setTabOrder(previous, button);
        previous = button;
    }
}

void TMainFrmForm::ConnectHandlers() {
    // Each slot goes through GuardedSlot, so a failing command shows the error dialog instead of
    // escaping into the event loop.
    connect(NewCmd, &QAction::triggered, this, GuardedSlot(this, [this] { NewCmdExecute(); }));
    connect(CancelCmd, &QAction::triggered, this,
            GuardedSlot(this, [this] { CancelCmdExecute(); }));
    // Qt would move the focus onto the incoming page itself; the page's own
    // focus restore decides instead.
    connect(TabControlMain, &TTabControl::AboutToChange, this, GuardedSlot(this, [this] {
                if (QWidget* focused = QApplication::focusWidget();
                    focused != nullptr && TabControlMain->isAncestorOf(focused)) {
                    focused->clearFocus();
                }
            }));
    connect(TabControlMain, &QTabWidget::currentChanged, this,
            GuardedSlot(this, [this] { TabControlMainChange(); }));
    // The application-wide signal reports every focus change, also those outside the pages;
    // FormFocusChanged picks out the ones on a page.
    connect(qApp, &QApplication::focusChanged, this,
            GuardedSlot(this, [this](QWidget* /*old*/, QWidget* now) { FormFocusChanged(now); }));
}

void TMainFrmForm::FormCreate() {
    setWindowTitle(QStringLiteral("Datei verschlüsseln und entschlüsseln"));
    StatusBar->ShowHint(QString());
    StatusBar->SetStatusText(QString());

    AssignResImage(ButtonNeu->Image(), QStringLiteral("NEW_24"));
    AssignResImage(ButtonClipboard->Image(), QStringLiteral("COPY_24"));
    for (TFilePage* page : {TabItemCrypt, TabItemDecrypt}) {
        page->AssignIndicatorPictures();
        page->ShowErrorIndicators();
    }
    // With no remembered control, the first visit to each page focuses its input file field.
    FActiveCryptControl = nullptr;
    FActiveDecryptControl = nullptr;

    // Only the crypt page's password field is filled in at start.
    TabItemCrypt->Edit(pfPassword)->setText(TFilePage::NewPassword());

    // The decrypt page becomes active and gets the page-change handling.
    const QSignalBlocker blocker(TabControlMain);
    // The blocker stops currentChanged from reaching the guarded slot. TabControlMainChange then
    // runs once directly, unguarded, so an error here leaves the constructor instead of showing a
    // dialog.
    TabControlMain->setCurrentWidget(TabItemDecrypt);
    TabControlMainChange();

    AssignHints();
}

// The embedded buttons' tooltips also name the keys that reach them.
void TMainFrmForm::AssignHints() {
    for (TFilePage* page : {TabItemCrypt, TabItemDecrypt}) {
        for (TPageField field : {pfInputFile, pfPassword, pfOutputFile}) {
            // ButtonHints is indexed by the field's enum value, so its entries must follow the
            // order of those values.
            AssignHint(page->Edit(field)->Button(),
                       page->Description().ButtonHints[static_cast<std::size_t>(field)],
                       page->Edit(field)->ButtonKeys());
        }
    }
    AssignHint(ButtonNeu, QStringLiteral("Neue angaben"));
    AssignHint(ButtonClipboard,
               QStringLiteral("Kopieren|Kennwort in die Zwischenablage kopieren."));
    AssignHint(ButtonCancel, QStringLiteral("Programm schliessen"));
}

TFilePage* TMainFrmForm::ActivePage() const {
    // Any current widget other than the crypt page counts as the decrypt page.
    return TabControlMain->currentWidget() == TabItemCrypt ? TabItemCrypt : TabItemDecrypt;
}

void TMainFrmForm::TabControlMainChange() {
    TFilePage* page = ActivePage();
    const bool crypt = page == TabItemCrypt;
    AssignResImage(ButtonOK->Image(), page->Description().CommandPicture);
    ButtonOK->SetAction(page->Command());
    ButtonClipboard->setVisible(crypt);

    // data() gives null once the remembered control has been destroyed, which falls back to the
    // input file field.
    QWidget* remembered = crypt ? FActiveCryptControl.data() : FActiveDecryptControl.data();
    if (remembered != nullptr) {
        PostFocus(remembered);
        if (auto* edit = qobject_cast<QLineEdit*>(remembered)) {
            // Returning to a line edit selects its whole text, so typing replaces it.
            edit->selectAll();
        }
    } else {
        PostFocus(page->Edit(pfInputFile));
    }
}

void TMainFrmForm::FormFocusChanged(QWidget* now) {
    if (now == nullptr) {
        return;
    }
    // Only widgets whose parent is the page itself are remembered. Deeper descendants and controls
    // outside the pages leave both memories unchanged.
    if (now->parentWidget() == TabItemCrypt) {
        FActiveCryptControl = now;
    } else if (now->parentWidget() == TabItemDecrypt) {
        FActiveDecryptControl = now;
    }
}

void TMainFrmForm::FormActivate() {
    // Both pages are rechecked, not only the active one, so the hidden page's indicator is up to
    // date as well.
    TabItemCrypt->RunCheck(pfPassword);
    TabItemDecrypt->RunCheck(pfPassword);
}

void TMainFrmForm::StatusBarHint(const QString& hint) {
    // The status bar shows the long part; a tip without a bar shows in full.
    StatusBar->ShowHint(SplitHint(hint).Long);
}

void TMainFrmForm::NewCmdExecute() {
    ActivePage()->Reset();
}

void TMainFrmForm::CancelCmdExecute() {
    // While work runs, ending the application is handed to the runner instead of quitting the
    // event loop straight away.
    if (FOperationRunner->IsBusy()) {
        FOperationRunner->RequestClose();
        return;
    }
    QCoreApplication::quit();
}

// While work runs, closing asks first; the runner closes the window once the
// work has been cancelled and cleaned up.
void TMainFrmForm::closeEvent(QCloseEvent* event) {
    if (!FOperationRunner->IsBusy()) {
        QWidget::closeEvent(event);
        return;
    }
    // Ignoring the event keeps the window open; Guarded catches a failing RequestClose, since
    // closeEvent must not throw.
    event->ignore();
    Guarded(this, [this] { FOperationRunner->RequestClose(); });
}

void TMainFrmForm::FormKeyDown(QKeyEvent* event) {
    // Return and Enter move the focus to the next control in the tab order, as Tab does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextPrevChild(true);
        event->accept();
        return;
    }
    // Control+Tab reaches the tab control only from the page's own fields;
    // from the buttons below the pages it ends up here and switches as well.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        const int count = TabControlMain->count();
        // Stepping back adds count - 1, so the modulo never sees a negative value: with two pages
        // at index 0, (0 + 1) % 2 = 1.
        const int step = event->key() == Qt::Key_Tab ? 1 : count - 1;
        TabControlMain->setCurrentIndex((TabControlMain->currentIndex() + step) % count);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TMainFrmForm::keyPressEvent(QKeyEvent* event) {
    // The key handling runs guarded, so an error in it ends in the dialog.
    Guarded(this, [this, event] { FormKeyDown(event); });
}

bool TMainFrmForm::event(QEvent* event) {
    // Status tips from child widgets travel up to this window; returning true ends their travel
    // and skips QWidget's own handling.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        Guarded(this, [this, &tip] { StatusBarHint(tip); });
        return true;
    }
    return QWidget::event(event);
}

bool TMainFrmForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ButtonCancel) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::FocusIn:
            FClosing = true;
            break;
        case QEvent::Leave:
        case QEvent::FocusOut:
            FClosing = false;
            break;
        default:
            break;
        }
    }
    // The filter only observes: every event still reaches the button.
    return QWidget::eventFilter(watched, event);
}

void TMainFrmForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Reacts only when the window gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Guarded(this, [this] { FormActivate(); });
    }
}

void TMainFrmForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centring happens once; later show events keep wherever the window has been moved.
    if (!FCentred) {
        FCentred = true;
        if (const QScreen* screen = this->screen()) {
            // rect().center() of 680 x 440 is (339, 219), so the window's middle lands on the
            // centre of the available screen area.
            move(screen->availableGeometry().center() - rect().center());
        }
    }
}

} // namespace zweifisch
