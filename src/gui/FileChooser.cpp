#include "gui/FileChooser.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTreeView>

#include <algorithm>

namespace zweifisch {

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

// The detail view's columns open at fixed widths that cut their texts in
// 14-point type. Each folder shown fits them to their contents; the name
// column gives way to the others when the view is too narrow for all. The
// user may still drag them.
void FitColumns(QTreeView& view) {
    constexpr int MinimumNameWidth = 160;
    QHeaderView* header = view.header();
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        view.resizeColumnToContents(column);
        others += column > 0 ? header->sectionSize(column) : 0;
    }
    const int room = view.viewport()->width() - others;
    if (header->sectionSize(0) > room) {
        header->resizeSection(0, std::max(room, MinimumNameWidth));
    }
}

void FitColumnsToContents(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr) {
        return;
    }
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] {
        for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
            FitColumns(*view);
        }
    });
}

std::unique_ptr<QFileDialog> NewFileDialog(QWidget* owner) {
    KeepNoSettings();
    auto dialog = std::make_unique<QFileDialog>(OwnerWindow(owner));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QSize size(FileDialogWidth, FileDialogHeight);
    if (const QScreen* screen = dialog->screen()) {
        size = size.boundedTo(screen->availableGeometry().size());
    }
    dialog->resize(size);
    FitColumnsToContents(*dialog);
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

} // namespace zweifisch
