#include "switchtips.h"

#include "formbuilder.h"
#include "windowsprogram.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace vbc {
namespace {

// The row that writes a setting, and the tools whose lines get it. `matches` picks the row.
template <typename Matches> std::pair<const ToolSwitch*, QList<Tool>> findSwitch(Matches matches)
{
    for (const ToolSwitch& row : CommonSwitchTable()) {
        if (matches(row))
            return {&row, {kTools.begin(), kTools.end()}};
    }
    for (Tool tool : kTools) {
        for (const ToolSwitch& row : ToolSwitchTable(tool)) {
            if (matches(row))
                return {&row, {tool}};
        }
    }
    return {nullptr, {}};
}

QString toolNames(const QList<Tool>& tools)
{
    QStringList names;
    for (Tool tool : tools)
        names << ToolName(tool);
    return names.join(QStringLiteral(", "));
}

// What a control's tooltip says of its switch.
QString describe(const QList<Tool>& tools, const QString& written)
{
    return toolNames(tools) + QStringLiteral(": ") +
           (written.isEmpty() ? QStringLiteral("no switch") : written);
}

// The tab that holds a tool's options: General, then CSG, BSP, VIS and RAD.
int tabOf(Tool tool)
{
    return 1 + int(tool);
}

} // namespace

SwitchTips::SwitchTips(const FormFields& fields, QTabWidget& tabs) : m_tabs(tabs)
{
    // The two check boxes that decide whether a tool runs at all write no switch.
    static const std::pair<bool CompileSettings::*, Tool> runs[] = {
        {&CompileSettings::PerformVis, Tool::Vis}, {&CompileSettings::PerformRad, Tool::Rad}};
    for (const auto& [field, box] : fields.flags) {
        const auto [row, tools] =
            findSwitch([field = field](const ToolSwitch& r) { return r.flag == field; });
        if (row)
            add(box, tools, QString::fromLatin1(row->option).trimmed());
        for (const auto& [runField, tool] : runs) {
            if (field == runField)
                box->setToolTip(QStringLiteral("Runs %1 on the map").arg(ToolName(tool)));
        }
    }
    for (const auto& [field, group] : fields.choices) {
        const auto [row, tools] = findSwitch([get = field.get](const ToolSwitch& r) {
            return r.kind == ToolSwitch::Kind::Choice && r.choice.get == get;
        });
        if (!row)
            continue;
        for (QAbstractButton* button : group->buttons())
            add(button, tools, QString::fromLatin1(row->choices.value(group->id(button), "")).trimmed());
    }
    for (const FormFields::Pair& pair : fields.pairs) {
        const auto [row, tools] =
            findSwitch([field = pair.field](const ToolSwitch& r) { return r.value == field; });
        if (!row || !pair.custom->group())
            continue;
        for (QAbstractButton* button : pair.custom->group()->buttons())
            add(button, tools,
                button == pair.custom ? QString::fromLatin1(row->option).trimmed() : QString());
    }
    for (const FormFields::Text& text : fields.texts) {
        const auto [row, tools] =
            findSwitch([field = text.field](const ToolSwitch& r) { return r.text == field; });
        if (row)
            add(text.box, tools, QString::fromLatin1(row->option).trimmed());
    }
    if (fields.wadList.titles) {
        const auto [row, tools] =
            findSwitch([](const ToolSwitch& r) { return r.kind == ToolSwitch::Kind::WadIncludes; });
        add(fields.wadList.titles, tools, QString::fromLatin1(row->option).trimmed());
    }
}

void SwitchTips::add(QWidget* control, const QList<Tool>& tools, const QString& written)
{
    m_tips.append({control, tools, written, control->palette()});
    control->setToolTip(describe(tools, written));
}

void SwitchTips::show(const InstalledTools& installed)
{
    for (Tip& tip : m_tips) {
        const QString word = tip.written.section(u' ', 0, 0);
        QStringList rejecting;
        for (Tool tool : tip.tools) {
            if (tip.written.isEmpty() || installed.accepts(tool, word))
                continue;
            // The console leaves -estimate out for a native build, which therefore never sees it.
            if (word == u"-estimate" && !IsWindowsProgram(installed.answer(tool).program))
                continue;
            rejecting << ToolName(tool);
        }
        QString tooltip = describe(tip.tools, tip.written);
        QPalette palette = tip.palette;
        if (!rejecting.isEmpty()) {
            tooltip += QStringLiteral("\nThe %1 in the program folder %2 not accept %3")
                           .arg(rejecting.join(QStringLiteral(" and ")),
                                rejecting.size() == 1 ? QStringLiteral("does") : QStringLiteral("do"), word);
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                palette.setColor(role, warningColour());
        }
        tip.control->setToolTip(tooltip);
        tip.control->setPalette(palette);
    }

    for (Tool tool : kTools) {
        const InstalledTools::Answer& answer = installed.answer(tool);
        QString text;
        if (answer.state == InstalledTools::State::Read)
            text = answer.usage.versionLine;
        else if (answer.state == InstalledTools::State::NotFound)
            text = QStringLiteral("not found in the program folder");
        else if (answer.state == InstalledTools::State::Unreadable)
            text = ToolName(tool) + QStringLiteral(": its usage could not be read");
        m_tabs.setTabToolTip(tabOf(tool), text);
    }
}

} // namespace vbc
