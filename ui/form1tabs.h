#pragma once

#include "formbuilder.h"

class QTabWidget;

namespace vbc {

// Fills the six tabs of the main tab control, already at its place and size, with their controls.
void BuildTabs(FormBuilder& builder, QTabWidget& tabs);

} // namespace vbc
