/*
 * Builds, once, the static table of the window's tabs, each with its name, its tool and its option
 * rows. Lookups from a tab to its name and from a tool to its tab scan that table in order. VIS
 * and RAD put their Perform flag ahead of the tool's own switches, so that flag comes first in
 * their rows and in the preset keys built from them.
 */
#include "core/optiontabs.h"

namespace vbc {

const QList<OptionTab>& OptionTabs()
{
    using S = CompileSettings;
    static const QList<OptionTab> tabs = {
        {Tab::General, "General", std::nullopt,
         CommonSwitchTable() +
             QList<ToolSwitch>{FlagSwitch{"RunMapAfterCompile", "", &S::RunMapAfterCompile}}},
        {Tab::Csg, "CSG", Tool::Csg, ToolSwitchTable(Tool::Csg)},
        {Tab::Bsp, "BSP", Tool::Bsp, ToolSwitchTable(Tool::Bsp)},
        {Tab::Vis, "VIS", Tool::Vis,
         QList<ToolSwitch>{FlagSwitch{"PerformVis", "", &S::PerformVis, true}} + ToolSwitchTable(Tool::Vis)},
        {Tab::Rad, "RAD", Tool::Rad,
         QList<ToolSwitch>{FlagSwitch{"PerformRad", "", &S::PerformRad, true}} + ToolSwitchTable(Tool::Rad)},
        {Tab::Paths, "Paths", std::nullopt, {}},
    };
    return tabs;
}

QString TabName(Tab tab)
{
    for (const OptionTab& entry : OptionTabs()) {
        if (entry.tab == tab)
            return QLatin1String(entry.name);
    }
    return {};
}

Tab TabOf(Tool tool)
{
    for (const OptionTab& entry : OptionTabs()) {
        if (entry.tool == tool)
            return entry.tab;
    }
    // Reached only for a tool that no tab names.
    return Tab::General;
}

} // namespace vbc
