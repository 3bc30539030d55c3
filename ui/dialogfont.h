#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace vbc {

// The face for every window of the program: the classic dialog face where the system has it, else the
// narrowest of the faces drawn like it, else the desktop's own. `unlistedFolders` are folders of faces that
// the system's list of fonts leaves out, such as Wine's (UnlistedFaceFolders()): the faces asked for by
// name are looked for there too, and once found there they stay on offer for the run.
QString ChooseDialogFace(const QStringList& unlistedFolders);

// The face at a size in pixels, the unit of the windows' places.
QFont DialogFont(const QString& face, int pixelSize);

// The program's font, which the main window gives every window, at a size in points at 96 dots per inch:
// for the few labels that give their own size.
QFont DialogFontInPoints(qreal pointSize);

} // namespace vbc
