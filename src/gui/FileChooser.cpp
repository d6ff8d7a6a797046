#include "gui/FileChooser.h"

#include <QFileDialog>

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

} // namespace

std::unique_ptr<QFileDialog> MakeExistingFileDialog(QWidget* owner) {
    auto dialog = std::make_unique<QFileDialog>(OwnerWindow(owner));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeTargetFileDialog(QWidget* owner) {
    auto dialog = std::make_unique<QFileDialog>(OwnerWindow(owner));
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
