#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace vbc {

// The face for every window of the program: the classic dialog face where the system has it, else the
// narrowest of the faces drawn like it, else the desktop's own. `unlistedFolders` are folders of faces that
// the system's list of fonts leaves out, such as Wine's (UnlistedFaceFolders()): the faces asked for by
// name are looked for there too, and once found there they stay on offer for the run.
QString ChooseDialogFace(const QStringList& unlistedFolders);

// The face at a size in pixels, the unit of the windows' places.
QFont DialogFont(const QString& face, int pixelSize);

// The width of a line of the letters the captions are made of, in the font: a face that measures so at a
// size as it did measures its captions as it did.
double SampleLineWidth(const QFont& font);

// What the size that the window's layout check chooses for `face` depends on beyond the face's measure:
// the program's build, the toolkit with its platform and style, and the scale of the window's screen.
QString FontSizeKey(const QWidget& window, const QString& face);

// The program's font, which the main window gives every window, at a size in points at 96 dots per inch:
// for the few labels that give their own size.
QFont DialogFontInPoints(qreal pointSize);

} // namespace vbc
