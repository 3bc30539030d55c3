#pragma once

#include "formbuilder.h"

class QTabWidget;

namespace vbc {

// The size of a page of the main tab control, which every tab fills.
inline constexpr QSize kTabPageSize(875, 583);

// Fills the six tabs of the main tab control with their controls.
void BuildTabs(FormBuilder& builder, QTabWidget& tabs);

} // namespace vbc
