#pragma once

#include <QFile>
#include <QString>

namespace vbc {

// A Windows executable begins with the two bytes "MZ"; anything else is left to the system to run.
inline bool IsWindowsProgram(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

// What to tell the user when a Windows program is to be run and no `wine` is installed.
inline QString NeedsWineText(const QString& program)
{
    return QStringLiteral("%1 is a Windows program and needs Wine, which was not found: install the package "
                          "wine.")
        .arg(program);
}

} // namespace vbc
