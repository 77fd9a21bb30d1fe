#include "framework/core/Resources.h"

#include <QFile>

std::optional<std::string> ReadEmbeddedResource(const std::string& name)
{
    QFile file(QString::fromStdString(":/resources/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}
