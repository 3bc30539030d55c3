#pragma once

#include "core/installedtools.h"
#include "core/toollines.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPalette>
#include <QString>

class QTabWidget;
class QWidget;

namespace vbc {

struct FormFields;

// Tells on each control that writes a switch which switch it writes and which tools get it, as the
// switch tables compose them ("hlrad: -nodiffuse"), with the default that the installed tool's usage
// gives for it, and marks a control whose switch the tools in the program folder refuse: its caption
// (and that of its Default/Custom row) turns to a warning colour and its tooltip says so, and the tab
// that holds it shows a small warning sign and says so too. A mark only warns: the control stays usable
// and the compile writes what the controls hold.
class SwitchTips
{
public:
    SwitchTips(const FormFields& fields, QTabWidget& tabs);

    // Marks the controls, and names each tool on its tab, from what is known of the installed tools.
    void show(const InstalledTools& tools);

    static QColor warningColour() { return QColor(0xb3, 0x3c, 0x00); }

private:
    struct Tip
    {
        QWidget* control;
        QList<Tool> tools;
        QString written; // the switch as the line carries it, "-dev 3"; empty where it writes none
        QString word;    // the switch alone: whose default the tip gives, also for a Default button
        QList<QWidget*> markedWith; // marked along with the control: the captions of its row
        QString note;               // what the tip says beyond the switch, from its first line on
    };

    // The tip of a control that writes what `row` (or its button `choiceIndex`) writes.
    void add(QWidget* control, const QList<Tool>& tools, const ToolSwitch& row, int choiceIndex = 0,
             const QList<QWidget*>& markedWith = {});
    void addTip(QWidget* control, const QList<Tool>& tools, const QString& written, const QString& word,
                const QList<QWidget*>& markedWith);
    void mark(QWidget* control, bool marked);
    void markTabs(const QList<std::pair<QWidget*, QString>>& refusals, const InstalledTools& installed);
    const QIcon& warningSign();

    QTabWidget& m_tabs;
    QList<QTabWidget*> m_allTabs; // the window's tab control and those inside it
    QList<Tip> m_tips;
    QHash<QWidget*, QPalette> m_palettes; // each markable control's own, put back when the mark goes
    QIcon m_warningSign;
};

} // namespace vbc
