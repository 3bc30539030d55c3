#include "ui/switchtips.h"

#include "core/optiontabs.h"
#include "ui/formbuilder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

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

// Picks the row of kind `Row` that writes the setting `field`.
template <typename Row, typename Field> auto writing(Field field)
{
    return [field](const ToolSwitch& r) {
        const auto* row = std::get_if<Row>(&r);
        return row && row->field == field;
    };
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

// What a tool's tab says of the build found in the program folder.
QString toolTabTip(Tool tool, const InstalledTools& installed)
{
    const InstalledTools::Answer& answer = installed.answer(tool);
    switch (answer.state) {
    case InstalledTools::State::Read:
        return answer.usage.versionLine;
    case InstalledTools::State::NotFound:
        return QStringLiteral("%1.exe (or a native build named %1) was not found in the program folder: %2")
            .arg(ToolName(tool), QDir::toNativeSeparators(installed.programFolder()));
    case InstalledTools::State::Unreadable:
        return ToolName(tool) + QStringLiteral(": its usage could not be read");
    case InstalledTools::State::NotAsked:
    case InstalledTools::State::Asking:
        break;
    }
    return {};
}

} // namespace

SwitchTips::SwitchTips(const FormFields& fields, QTabWidget& tabs) : m_tabs(tabs)
{
    // The warning sign on a tab stays within the height of its caption, so that no tab row grows.
    m_allTabs << &tabs << tabs.findChildren<QTabWidget*>();
    for (QTabWidget* tabWidget : std::as_const(m_allTabs)) {
        const int size = QFontMetrics(tabWidget->font()).ascent();
        tabWidget->setIconSize(QSize(size, size));
    }

    // The two check boxes that decide whether a tool runs at all write no switch.
    static const std::pair<bool CompileSettings::*, Tool> runs[] = {
        {&CompileSettings::PerformVis, Tool::Vis}, {&CompileSettings::PerformRad, Tool::Rad}};
    for (const auto& [field, box] : fields.flags) {
        const auto [row, tools] = findSwitch(writing<FlagSwitch>(field));
        if (row)
            add(box, tools, *row);
        for (const auto& [runField, tool] : runs) {
            if (field == runField)
                box->setToolTip(QStringLiteral("Runs %1 on the map").arg(ToolName(tool)));
        }
    }
    for (const auto& [field, group] : fields.choices) {
        const auto [row, tools] = findSwitch([get = field.get](const ToolSwitch& r) {
            const auto* choice = std::get_if<ChoiceSwitch>(&r);
            return choice && choice->field.get == get;
        });
        if (!row)
            continue;
        for (QAbstractButton* button : group->buttons())
            add(button, tools, *row, group->id(button));
    }
    for (const FormFields::Pair& pair : fields.pairs) {
        const auto [row, tools] = findSwitch(writing<ValueSwitch>(pair.field));
        if (!row || !pair.custom->group())
            continue;
        const QList<QWidget*> captions(pair.captions.begin(), pair.captions.end());
        for (QAbstractButton* button : pair.custom->group()->buttons()) {
            // The default writes nothing, and its tooltip still gives the tool's own default.
            if (button == pair.custom)
                add(button, tools, *row, 0, captions);
            else
                addTip(button, tools, QString(), SwitchWord(*row), {});
            // Automatic is not the same for every build of the tools.
            if (SwitchWord(*row) == u"-threads") {
                m_tips.last().note = QLatin1Char('\n') + AutomaticThreadsNote();
                button->setToolTip(button->toolTip() + m_tips.last().note);
            }
        }
    }
    for (const FormFields::Text& text : fields.texts) {
        auto [row, tools] = findSwitch(writing<FileSwitch>(text.field));
        if (!row)
            std::tie(row, tools) = findSwitch(writing<TextSwitch>(text.field));
        if (row)
            add(text.box, tools, *row);
    }
    if (fields.wadList.titles) {
        const auto [row, tools] =
            findSwitch([](const ToolSwitch& r) { return std::holds_alternative<WadIncludeSwitch>(r); });
        if (row)
            add(fields.wadList.titles, tools, *row);
    }
}

void SwitchTips::add(QWidget* control, const QList<Tool>& tools, const ToolSwitch& row, int choiceIndex,
                     const QList<QWidget*>& markedWith)
{
    addTip(control, tools, SwitchText(row, choiceIndex), SwitchWord(row, choiceIndex), markedWith);
}

void SwitchTips::addTip(QWidget* control, const QList<Tool>& tools, const QString& written,
                        const QString& word, const QList<QWidget*>& markedWith)
{
    m_tips.append({control, tools, written, word, markedWith, {}});
    for (QWidget* widget : QList<QWidget*>{control} + markedWith) {
        m_palettes.insert(widget, widget->palette());
        widget->setToolTip(describe(tools, written));
    }
}

// Looked up the first time a tab needs it, which is seldom: the style looks through the icon theme's
// folders for it, which takes longer than making the whole window.
const QIcon& SwitchTips::warningSign()
{
    if (m_warningSign.isNull())
        m_warningSign = m_tabs.style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return m_warningSign;
}

void SwitchTips::mark(QWidget* control, bool marked)
{
    QPalette palette = m_palettes.value(control, control->palette());
    if (marked) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(role, warningColour());
    }
    control->setPalette(palette);
}

void SwitchTips::show(const InstalledTools& installed)
{
    QList<std::pair<QWidget*, QString>> refusals; // each marked control, and what it writes that is refused
    for (const Tip& tip : std::as_const(m_tips)) {
        QString tooltip = describe(tip.tools, tip.written) + tip.note;
        // Each tool's own word on the switch: the window's captions are short, and some are misleading.
        QList<std::pair<QString, QList<Tool>>> usageLines; // a line, and the tools that give it
        for (Tool tool : tip.tools) {
            const QString line = installed.usageLineOf(tool, tip.word);
            if (line.isEmpty())
                continue;
            const auto known = std::find_if(usageLines.begin(), usageLines.end(),
                                            [&line](const auto& given) { return given.first == line; });
            if (known == usageLines.end())
                usageLines.append({line, {tool}});
            else
                known->second << tool;
        }
        for (const auto& [line, tools] : usageLines)
            tooltip += QStringLiteral("\n%1 in the program folder: %2").arg(toolNames(tools), line);
        for (Tool tool : tip.tools) {
            const QString given = installed.defaultOf(tool, tip.word);
            if (!given.isEmpty())
                tooltip += QStringLiteral("\nDefault of the %1 in the program folder: %2")
                               .arg(ToolName(tool), given);
        }

        const QString& word = tip.word;
        QStringList rejecting;
        for (Tool tool : tip.tools) {
            if (tip.written.isEmpty() || installed.accepts(tool, word))
                continue;
            // The console does not give it to this build, which therefore never sees it.
            if (LeftOutFor(installed.answer(tool).program, word))
                continue;
            rejecting << ToolName(tool);
        }
        if (!rejecting.isEmpty()) {
            tooltip += QStringLiteral("\nThe %1 in the program folder %2 not accept %3")
                           .arg(rejecting.join(QStringLiteral(" and ")),
                                rejecting.size() == 1 ? QStringLiteral("does") : QStringLiteral("do"), word);
            refusals.append(
                {tip.control, QStringLiteral("%1 (%2)").arg(word, rejecting.join(QStringLiteral(", ")))});
        }
        for (QWidget* widget : QList<QWidget*>{tip.control} + tip.markedWith) {
            widget->setToolTip(tooltip);
            mark(widget, !rejecting.isEmpty());
        }
    }
    markTabs(refusals, installed);
}

// Each tab, and each page of a tab, that holds a marked control shows a warning sign and names what is
// refused on it; a tool's tab also names the build found.
void SwitchTips::markTabs(const QList<std::pair<QWidget*, QString>>& refusals,
                          const InstalledTools& installed)
{
    for (QTabWidget* tabs : std::as_const(m_allTabs)) {
        for (int i = 0; i < tabs->count(); ++i) {
            QStringList refused;
            for (const auto& [control, what] : refusals) {
                if (tabs->widget(i)->isAncestorOf(control))
                    refused << what;
            }
            refused.removeDuplicates();
            QStringList tip;
            if (tabs == &m_tabs) {
                for (Tool tool : kTools) {
                    if (int(TabOf(tool)) == i && !toolTabTip(tool, installed).isEmpty())
                        tip << toolTabTip(tool, installed);
                }
            }
            if (!refused.isEmpty())
                tip << QStringLiteral(
                           "Marked in orange on this tab, refused by the tools in the program folder: ") +
                           refused.join(QStringLiteral(", "));
            tabs->setTabToolTip(i, tip.join(u'\n'));
            tabs->setTabIcon(i, refused.isEmpty() ? QIcon() : warningSign());
        }
    }
}

} // namespace vbc
