#pragma once

#include "ui/windowparts.h"

#include <QString>

#include <functional>

class QListWidget;
class QMimeData;

namespace vbc {

// True when some item of the list equals the text exactly (case-sensitive, untrimmed).
bool ListContains(const QListWidget& list, const QString& text);

// The map file that dropping `data` offers: one existing file whose name ends in ".map" in any case;
// empty for anything else.
QString DroppedMap(const QMimeData& data);

// Wires the file pickers, the wad list, the folder picker and the E buttons into the main window, from the
// records its builder made. Returns what a map file dropped on the window does: it is taken as the map
// picker would take it.
std::function<void(const QString& map)> InstallPickers(const WindowParts& parts);

} // namespace vbc
