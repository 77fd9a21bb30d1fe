/*
 * Moves plain text between UTF-8 strings and Qt's clipboard; both calls need a living
 * QGuiApplication.
 */
#include "framework/kernel/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void SetClipboardText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string ClipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}
