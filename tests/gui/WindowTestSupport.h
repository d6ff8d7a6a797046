#pragma once

// What the window tests share: the windows' parts found by their object names,
// the answer to the next modal dialog, and fakes for the dialogs the pages open.

#include "gui/FileChooser.h"
#include "gui/FilePage.h"
#include "gui/ImageButton.h"
#include "gui/PasswordDialog.h"
#include "support/RecordingDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zweifisch {

// Whole files for the tests' sources and targets.
inline void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The child of Root named Name; a missing one ends the test run at once, since
// every test after it would only fail for the same reason.
template <typename T> T* Part(const QObject* root, const char* name) {
    T* part = root->findChild<T*>(QLatin1String(name));
    if (part == nullptr) {
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    }
    return part;
}

// The main window's parts that the tests look at and drive.
struct TMainWindowParts {
    explicit TMainWindowParts(const QWidget* form = nullptr) {
        if (form == nullptr) {
            return;
        }
        TabControlMain = Part<QTabWidget>(form, "TabControlMain");
        TabItemCrypt = Part<TFilePage>(form, "TabItemCrypt");
        TabItemDecrypt = Part<TFilePage>(form, "TabItemDecrypt");
        ButtonNeu = Part<TImageButton>(form, "ButtonNeu");
        ButtonClipboard = Part<TImageButton>(form, "ButtonClipboard");
        ButtonOK = Part<TImageButton>(form, "ButtonOK");
        ButtonCancel = Part<TImageButton>(form, "ButtonCancel");
        LabelHint = Part<QLabel>(form, "LabelHint");
        LabelStatus = Part<QLabel>(form, "LabelStatus");
        LabelNotice = Part<QLabel>(form, "LabelNotice");
    }

    QTabWidget* TabControlMain = nullptr;
    TFilePage* TabItemCrypt = nullptr;
    TFilePage* TabItemDecrypt = nullptr;
    TImageButton* ButtonNeu = nullptr;
    TImageButton* ButtonClipboard = nullptr;
    TImageButton* ButtonOK = nullptr;
    TImageButton* ButtonCancel = nullptr;
    QLabel* LabelHint = nullptr;
    QLabel* LabelStatus = nullptr;
    QLabel* LabelNotice = nullptr;
};

// The password generator dialog's parts.
struct TGeneratorParts {
    explicit TGeneratorParts(const QWidget* dialog)
        : EditKennwort(Part<QLineEdit>(dialog, "EditKennwort")),
          SpinBoxLength(Part<QSpinBox>(dialog, "SpinBoxLength")),
          CheckBoxNumbr(Part<QCheckBox>(dialog, "CheckBoxNumbr")),
          CheckBoxUpper(Part<QCheckBox>(dialog, "CheckBoxUpper")),
          CheckBoxLower(Part<QCheckBox>(dialog, "CheckBoxLower")),
          CheckBoxSpeci(Part<QCheckBox>(dialog, "CheckBoxSpeci")),
          ProgressBarSecure(Part<QProgressBar>(dialog, "ProgressBarSecure")),
          LabelSecure(Part<QLabel>(dialog, "LabelSecure")),
          LabelTitl(Part<QLabel>(dialog, "LabelTitl")),
          LabelStatus(Part<QLabel>(dialog, "LabelStatus")),
          ButtonNeu(Part<TImageButton>(dialog, "ButtonNeu")),
          ButtonOK(Part<TImageButton>(dialog, "ButtonOK")),
          ButtonCancel(Part<TImageButton>(dialog, "ButtonCancel")),
          OKCmd(Part<QAction>(dialog, "OKCmd")) {}

    QLineEdit* EditKennwort;
    QSpinBox* SpinBoxLength;
    QCheckBox* CheckBoxNumbr;
    QCheckBox* CheckBoxUpper;
    QCheckBox* CheckBoxLower;
    QCheckBox* CheckBoxSpeci;
    QProgressBar* ProgressBarSecure;
    QLabel* LabelSecure;
    QLabel* LabelTitl;
    QLabel* LabelStatus;
    TImageButton* ButtonNeu;
    TImageButton* ButtonOK;
    TImageButton* ButtonCancel;
    QAction* OKCmd;
};

// Answers the next modal dialog of type T: once it is the active modal
// widget, Answer runs with it, from the event loop its exec() runs. Call it
// before the action that opens the dialog. A dialog that never comes fails
// the test after ten seconds.
template <typename T> void AnswerNextModal(std::function<void(T*)> answer) {
    auto* poll = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, answer = std::move(answer)] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr && waited->elapsed() < 10000) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (dialog == nullptr) {
            QTest::qFail("no modal dialog opened", __FILE__, __LINE__);
            return;
        }
        answer(dialog);
    });
    poll->start(5);
}

// Accepts every message box that opens while it lives and keeps the title
// and text of the last one: how a test reads the window's error box "Fehler".
class TMessageBoxCatcher : public QObject {
public:
    TMessageBoxCatcher() {
        connect(&FPoll, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Title = box->windowTitle();
                Text = box->text();
                box->accept();
            }
        });
        FPoll.start(10);
    }

    QString Title;
    QString Text;

private:
    QTimer FPoll;
};

struct TQtText {
    QString operator()(const std::u16string& text) const { return QString::fromStdU16String(text); }
};
// Answers the operations' questions and records every message.
using TRecordingDialogs = TRecordingDialogsOf<QStringList, TQtText>;

// Chooses the files the test names; nothing means the user cancelled.
class TScriptedChooser : public IFileChooser {
public:
    std::optional<QString> Existing;
    std::optional<QString> Target;
    int ExistingCalls = 0;
    int TargetCalls = 0;

    std::optional<QString> ChooseExistingFile(QWidget* /*owner*/) override {
        ++ExistingCalls;
        return Existing;
    }
    std::optional<QString> ChooseTargetFile(QWidget* /*owner*/) override {
        ++TargetCalls;
        return Target;
    }
};

// Answers the generator dialog as the test says and records how it was asked.
class TScriptedPasswordDialog : public IPasswordDialog {
public:
    bool Accept = false;
    QString Returned;
    QStringList Asked; // caption, title and incoming password of each call

    bool GetPassword(const QString& caption, const QString& title, QString& password) override {
        Asked << caption << title << password;
        password = Returned;
        return Accept;
    }
};

} // namespace zweifisch
