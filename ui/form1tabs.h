#pragma once

#include "formbuilder.h"

class QFont;
class QTabWidget;

namespace vbc {

// Whether the widest page's captions fit it at a font, made without its rows on a scratch page: cheap
// beside the whole window, so the window's font can be chosen before its controls are made.
bool WidestPageFits(const QFont& font, QSize tabsSize);

// Whether every control in a frame lies wholly within it; the frames are sized to their pages.
bool FitsInFrames(const QWidget& holder);

// Fills the six tabs of the main tab control, already at its place and size, with their controls.
void BuildTabs(FormBuilder& builder, QTabWidget& tabs);

} // namespace vbc
