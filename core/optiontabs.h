#pragma once

#include "core/toollines.h"

#include <QList>
#include <QString>

#include <optional>

namespace vbc {

// The main window's tabs, in the order they stand.
enum class Tab { General, Csg, Bsp, Vis, Rad, Paths };

// A tab and what it holds: its name, which the window shows and by which a preset keys each of its options
// ("RAD.Bounce"); the tool whose options it holds; and the rows of its options: those of the switches it
// sets, and the options that write none ("PerformVis"). The Paths tab holds no option.
struct OptionTab
{
    Tab tab;
    const char* name;
    std::optional<Tool> tool;
    QList<ToolSwitch> rows;
};

// The tabs in their order, the one table of their names.
const QList<OptionTab>& OptionTabs();

// "General", "CSG", "BSP", "VIS", "RAD" or "Paths".
QString TabName(Tab tab);

// The tab that holds a tool's options.
Tab TabOf(Tool tool);

} // namespace vbc
