#pragma once

#include "core/compilesettings.h"
#include "ui/colourwindow.h"

#include <QList>

namespace vbc {

// A row of the main window that the colour dialog serves, and the tag its opener writes.
struct ColourRow
{
    const char* tag;
    CustomValue CompileSettings::*field;
};

// "Adjust Color": three components from 0 to 255 and a preview of their mixture.
class ColourDialog : public ColourWindow
{
    Q_OBJECT
public:
    explicit ColourDialog(QWidget& mainWindow);

    static const QList<ColourRow>& rows();
    static const ColourRow* rowOf(CustomValue CompileSettings::*field);
    static const ColourRow* rowOfTag(const QString& tag);

    // Sets the sliders from components on the 0 to 255 scale.
    void DoColors(qint16 colr, qint16 colg, qint16 colb);

    void dotheproc(qint16 index) override;

protected:
    void writeBack() override;

private:
    QLabel* m_preview = nullptr;
};

} // namespace vbc
