#include "framework/kernel/FileDialogs.h"

#include "framework/kernel/Form.h"
#include "framework/qt/QtBridge.h"

#include <QFileDialog>

namespace {

QWidget* DialogParent(TForm* parent)
{
    return parent ? WidgetOf(*parent) : nullptr;
}

}

std::string PromptOpenFileName(TForm* parent, const std::string& caption, const std::string& filters)
{
    return QFileDialog::getOpenFileName(DialogParent(parent), QString::fromStdString(caption), QString(),
                                        QString::fromStdString(filters))
        .toStdString();
}

std::string PromptSaveFileName(TForm* parent, const std::string& caption, const std::string& filters,
                               const std::string& suggestedName)
{
    return QFileDialog::getSaveFileName(DialogParent(parent), QString::fromStdString(caption),
                                        QString::fromStdString(suggestedName), QString::fromStdString(filters))
        .toStdString();
}
