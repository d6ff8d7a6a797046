#pragma once

#include <QString>

#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace zweifisch {

// The file dialogs of the pages' embedded buttons, behind an interface so that
// tests can answer them without a window. Each returns the chosen file's full
// path, or nothing when the user cancels.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;

    // A file to read: only an existing file can be chosen.
    virtual std::optional<QString> ChooseExistingFile(QWidget* owner) = 0;

    // A file to write: an existing file or a new name. It does not ask about
    // replacing an existing file; the operation asks before it replaces.
    virtual std::optional<QString> ChooseTargetFile(QWidget* owner) = 0;
};

// Qt's own file dialogs (not the desktop's), modal over the owner's window,
// without filter or initial folder. They store nothing: Qt's dialogs would
// otherwise keep their history and last folder in ~/.config/QtProject.conf.
class TQtFileChooser : public IFileChooser {
public:
    std::optional<QString> ChooseExistingFile(QWidget* owner) override;
    std::optional<QString> ChooseTargetFile(QWidget* owner) override;
};

// The dialogs as TQtFileChooser sets them up, for showing and for tests.
// They open large enough for the side bar and the columns in 14-point type
// (as far as the screen allows), with the columns fitted to their contents.
std::unique_ptr<QFileDialog> MakeExistingFileDialog(QWidget* owner);
std::unique_ptr<QFileDialog> MakeTargetFileDialog(QWidget* owner);
inline constexpr int FileDialogWidth = 960;
inline constexpr int FileDialogHeight = 600;

} // namespace zweifisch
