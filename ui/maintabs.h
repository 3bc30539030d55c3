#pragma once

#include "ui/formbuilder.h"

class QTabWidget;

namespace vbc {

// Makes the main tab control `SSTab1` on the window, at its place, with its six tabs and their controls in
// the window's font, and records the controls in `fields`.
QTabWidget* MakeTabs(QWidget& window, FormFields& fields);

} // namespace vbc
