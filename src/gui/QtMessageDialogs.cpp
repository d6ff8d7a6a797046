#include "gui/QtMessageDialogs.h"

#include "operations/OperationTexts.h"
#include "platform/VisibleText.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace zweifisch {

namespace {

// The texts carry CR LF line breaks; a message box wants plain line feeds.
// Controls and bidirectional overrides in a name are shown escaped, so that
// they cannot reorder or hide the message.
QString DisplayText(const std::u16string& text) {
    QString shown = QString::fromStdU16String(VisibleText(text, true));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// The texts name the user's files as typed: shown literally, never as markup.
void SetPlainText(QMessageBox& box, const std::u16string& text) {
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(text));
}

void ShowNotice(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                const std::u16string& text) {
    QMessageBox box(icon, title, QString(), QMessageBox::Ok, parent);
    SetPlainText(box, text);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

void TQtMessageDialogs::ShowError(const std::u16string& text) {
    ShowNotice(FParent, QMessageBox::Critical, QStringLiteral("Fehler"), text);
}

bool TQtMessageDialogs::Confirm(const std::u16string& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), QString(),
                    QMessageBox::Yes | QMessageBox::No, FParent);
    SetPlainText(box, text);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TQtMessageDialogs::ShowInformation(const std::u16string& text) {
    ShowNotice(FParent, QMessageBox::Information, QStringLiteral("Information"), text);
}

bool TQtMessageDialogs::ConfirmReplace(const std::u16string& fileName) {
    return Confirm(ReplaceTargetText(fileName));
}

bool TQtMessageDialogs::ConfirmLossyPassword(const std::u16string& text) {
    return Confirm(text);
}

bool TQtMessageDialogs::ConfirmImplausibleContent(const std::u16string& extension) {
    return Confirm(ImplausibleContentText(extension));
}

} // namespace zweifisch
