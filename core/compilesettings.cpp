/*
 * Derives a map's name from a source map path, dropping its folder and a trailing ".map".
 */
#include "core/compilesettings.h"

#include <QFileInfo>

namespace vbc {

QString MapNameOf(const QString& sourceMapPath)
{
    const QString name = QFileInfo(sourceMapPath).fileName();
    if (name.isEmpty())
        return QString::fromLatin1(kStartMapName);
    static const QLatin1String extension(".map");
    // A name that is only ".map" is kept whole.
    if (name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
        return name.chopped(extension.size());
    return name;
}

} // namespace vbc
