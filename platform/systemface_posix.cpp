#include "platform/systemface.h"

namespace vbc {

QString SystemDialogFace()
{
    return {};
}

// Wine keeps its faces, Tahoma among them, out of fontconfig's folders.
QStringList UnlistedFaceFolders()
{
    return {QStringLiteral("/usr/share/wine/fonts")};
}

} // namespace vbc
