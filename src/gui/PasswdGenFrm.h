#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QStatusBar;

namespace zweifisch {
class TImageButton;

// The password generator dialog: shows a password with its strength rating,
// lets the user edit it or generate a new one from a length and character
// classes, and closes with "Übernehmen" (result 1) or "Abbrechen" (result 2).
// Closed through the title bar its result is 0 and nothing is taken over.
class TPasswdGenFrm : public QDialog {
    Q_OBJECT

public:
    // CreateInit: caption, heading and the incoming password.
    TPasswdGenFrm(QWidget* owner, QString caption, QString titl, QString kennwort);
    ~TPasswdGenFrm() override;
    TPasswdGenFrm(const TPasswdGenFrm&) = delete;
    TPasswdGenFrm& operator=(const TPasswdGenFrm&) = delete;

    static constexpr int ResultAccepted = 1;
    static constexpr int ResultCancelled = 2;

    // In: the incoming password; out: the accepted one, empty after "Abbrechen".
    [[nodiscard]] const QString& Kennwort() const { return FKennwort; }
    // Out: the score of the accepted password; 0 otherwise.
    [[nodiscard]] int Secure() const { return FSecure; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildTitle();
    void BuildPasswordField();
    void BuildLengthAndRating();
    void BuildClassBoxes();
    void BuildButtons();
    void BuildStatusBar();
    void ArrangeTabOrder();
    void ConnectHandlers();
    void FormCreate();
    void FormKeyDown(QKeyEvent* event);
    void SetKennwortText(const QString& text);
    void EditKennwortChange();
    void CreatePassCmdExecute();
    void OKCmdUpdate();
    void OKCmdExecute();
    void CancelCmdExecute();

    QLineEdit* EditKennwort = nullptr;
    QSpinBox* SpinBoxLength = nullptr;
    QCheckBox* CheckBoxNumbr = nullptr;
    QCheckBox* CheckBoxUpper = nullptr;
    QCheckBox* CheckBoxLower = nullptr;
    QCheckBox* CheckBoxSpeci = nullptr;
    QProgressBar* ProgressBarSecure = nullptr;
    QLabel* LabelSecure = nullptr;
    QLabel* LabelTitl = nullptr;
    QLabel* LabelStatus = nullptr;
    TImageButton* ButtonNeu = nullptr;
    TImageButton* ButtonOK = nullptr;
    TImageButton* ButtonCancel = nullptr;
    QAction* CreatePassCmd = nullptr;
    QAction* OKCmd = nullptr;
    QAction* CancelCmd = nullptr;

    QString FCaption;
    QString FTitl;
    QString FKennwort;
    int FSecure = 0;
    QString FRatedText; // the text last rated, to rate each committed change once
};

// Runs the dialog modally with the given caption, heading and password. The
// password comes back as the dialog holds it when it closes, whatever the
// result; returns true only when the user chose "Übernehmen".
bool GetPassword(const QString& caption, const QString& title, QString& password);

} // namespace zweifisch
