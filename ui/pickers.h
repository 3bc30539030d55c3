#pragma once

#include <QString>

class QListWidget;
class QMimeData;

namespace vbc {

class Form1;

// True when some item of the list equals the text exactly (case-sensitive, untrimmed).
bool ListContains(const QListWidget& list, const QString& text);

// The map file that dropping `data` offers: one existing file whose name ends in ".map" in any case;
// empty for anything else.
QString DroppedMap(const QMimeData& data);

// Wires the file pickers, the wad list, the folder picker and the E buttons into the main window, from the
// records its builder made.
void InstallPickers(Form1& form);

} // namespace vbc
