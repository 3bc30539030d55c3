#pragma once

#include "installedtools.h"
#include "toollines.h"

#include <QList>
#include <QPalette>
#include <QString>

class QTabWidget;
class QWidget;

namespace vbc {

struct FormFields;

// Tells on each control that writes a switch which switch it writes and which tools get it, as the
// switch tables compose them ("hlrad: -nodiffuse"), and marks a control whose switch the tools in the
// program folder do not list in their usage: its caption turns to a warning colour and its tooltip says
// so. A mark only warns: the control stays usable and the compile writes what the controls hold.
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
        QString written;  // the switch as the line carries it, "-dev 3"; empty where it writes none
        QPalette palette; // the control's own, put back when the mark goes
    };

    void add(QWidget* control, const QList<Tool>& tools, const QString& written);

    QTabWidget& m_tabs;
    QList<Tip> m_tips;
};

} // namespace vbc
