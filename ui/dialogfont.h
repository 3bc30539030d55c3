#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace vbc {

// One face for every window of the program: the classic dialog face where the system has it, else the
// narrowest of the faces drawn like it, else the desktop's own. Chosen once; it holds for the run.
QString DialogFace();

// The dialog face at a size in pixels, the unit of the windows' places.
QFont DialogFont(int pixelSize);

// The dialog face at a size in points at 96 dots per inch, for the few labels that give their own size.
QFont DialogFontInPoints(qreal pointSize);

// Folders of faces that the system's list of fonts leaves out, such as Wine's: the faces asked for by
// name are looked for there too. Set before the face is first asked for; a test that chooses the faces
// on offer itself sets none.
void SetFaceFolders(const QStringList& folders);

} // namespace vbc
