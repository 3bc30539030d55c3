#include "platform/systemface.h"

#include <QSettings>

namespace vbc {

// "MS Shell Dlg 2", the dialog face, is a name that stands for a face the registry gives (Tahoma; Wine's
// Tahoma under Wine). Windows lists no face under that name, and the toolkit, finding none, would draw
// another face of its own choosing: so the face it stands for is taken.
QString SystemDialogFace()
{
    const QSettings substitutes(
        QStringLiteral(R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion\FontSubstitutes)"),
        QSettings::NativeFormat);
    return substitutes.value(QStringLiteral("MS Shell Dlg 2")).toString();
}

} // namespace vbc

namespace vbc {

QStringList UnlistedFaceFolders()
{
    return {};
}

} // namespace vbc
