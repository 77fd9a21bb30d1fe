/*
 * Runs Qt's open and save dialogs and returns the chosen path, or an empty string on cancel. Both
 * prompts take their start folder from the caller's TDialogFolder and end in RunDialog, which
 * records the folder of the chosen file there, so passing the same object again makes the next
 * dialog open in that place.
 */
#include "framework/kernel/FileDialogs.h"

#include "framework/kernel/Form.h"
#include "framework/kernel/QtBridge.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// A dialog belongs to the program window the user was in, a popup that stays on top included:
// it then lies above that window and gives the keyboard back to it when it closes.
QWidget* DialogParent(TForm* parent)
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return parent ? WidgetOf(*parent) : nullptr;
}

std::string RunDialog(QFileDialog& dialog, TDialogFolder& folder)
{
    // Returns before Remember, so a cancelled dialog leaves the start folder as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const std::string path = dialog.selectedFiles().constFirst().toStdString();
    folder.Remember(path);
    return path;
}

}

std::string TDialogFolder::StartFolder() const
{
    // The remembered folder may have been removed or unmounted since, so it is checked on each
    // call.
    if (!FLast.empty() && QFileInfo(QString::fromStdString(FLast)).isDir())
        return FLast;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents.toStdString();
    return QDir::homePath().toStdString();
}

void TDialogFolder::Remember(const std::string& chosenPath)
{
    if (chosenPath.empty())
        return;
    // Keeps the folder only, as an absolute path: "/tmp/out/a.pdf" gives "/tmp/out".
    FLast = QFileInfo(QString::fromStdString(chosenPath)).absolutePath().toStdString();
}

std::string FilterExtension(const std::string& filter)
{
    // Captures letters and digits after "(*." up to a space, semicolon or closing bracket. "Images
    // (*.png *.jpg)" gives "png"; "(*)" and "(*.tar.gz)" do not match and give an empty string.
    static const QRegularExpression firstPattern(R"(\(\*\.([A-Za-z0-9]+)[ ;)])");
    const QRegularExpressionMatch match = firstPattern.match(QString::fromStdString(filter));
    return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

std::string PromptOpenFileName(TForm* parent, const std::string& caption, const std::string& filters,
                               TDialogFolder& folder)
{
    QFileDialog dialog(DialogParent(parent), QString::fromStdString(caption),
                       QString::fromStdString(folder.StartFolder()), QString::fromStdString(filters));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunDialog(dialog, folder);
}

std::string PromptSaveFileName(TForm* parent, const std::string& caption, const std::string& filters,
                               const std::string& suggestedName, TDialogFolder& folder)
{
    // Folder and name go in as one path, so the dialog opens in the folder with the name filled
    // in.
    const QString start = QDir(QString::fromStdString(folder.StartFolder())).filePath(QString::fromStdString(suggestedName));
    QFileDialog dialog(DialogParent(parent), QString::fromStdString(caption), start, QString::fromStdString(filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the suffix before it asks about replacing a file, so that question is about
    // the file that will really be written.
    const auto followFilter = [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromStdString(FilterExtension(filter.toStdString())));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    // The signal reports only later changes of filter, so the suffix for the initial one is set by
    // hand.
    followFilter(dialog.selectedNameFilter());
    return RunDialog(dialog, folder);
}
