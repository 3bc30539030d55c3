#pragma once

#include <QString>
#include <QStringList>

namespace vbc {

// The face the system draws its dialogs in, where it names one; empty where it names none.
QString SystemDialogFace();

// Folders of faces that the system's list of fonts leaves out: Wine's, on Linux.
QStringList UnlistedFaceFolders();

} // namespace vbc
