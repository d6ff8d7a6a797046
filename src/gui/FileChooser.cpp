#include "gui/FileChooser.h"

#include <QFileDialog>
#include <QSettings>

namespace {

std::optional<QString> Choose(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        return std::nullopt;
    }
    return files.first();
}

QWidget* OwnerWindow(QWidget* owner) {
    return owner != nullptr ? owner->window() : nullptr;
}

// Qt's file dialogs read and write the user's settings file of Qt itself
// (history, last folder, column widths). The program keeps no record of where
// the user worked: the user's settings are looked for in a folder of the
// program's built-in resources, where nothing is found and nothing can be
// created. No other part of the program uses settings.
void KeepNoSettings() {
    static const bool done = [] {
        const QString nowhere = QStringLiteral(":/no-settings");
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, nowhere);
            QSettings::setPath(format, QSettings::SystemScope, nowhere);
        }
        return true;
    }();
    (void)done;
}

std::unique_ptr<QFileDialog> NewFileDialog(QWidget* owner) {
    KeepNoSettings();
    auto dialog = std::make_unique<QFileDialog>(OwnerWindow(owner));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->resize(FileDialogWidth, FileDialogHeight);
    return dialog;
}

} // namespace

std::unique_ptr<QFileDialog> MakeExistingFileDialog(QWidget* owner) {
    auto dialog = NewFileDialog(owner);
    dialog->setWindowTitle(QStringLiteral("Datei wählen"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeTargetFileDialog(QWidget* owner) {
    auto dialog = NewFileDialog(owner);
    dialog->setWindowTitle(QStringLiteral("Speichern unter"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

std::optional<QString> TQtFileChooser::ChooseExistingFile(QWidget* owner) {
    return Choose(*MakeExistingFileDialog(owner));
}

std::optional<QString> TQtFileChooser::ChooseTargetFile(QWidget* owner) {
    return Choose(*MakeTargetFileDialog(owner));
}
