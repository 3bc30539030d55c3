#pragma once

#include "ui/colourwindow.h"

namespace vbc {

// "Adjust Color Intensity": the three Ambient intensities, 0.0 to 1.0 in tenths.
class IntensityDialog : public ColourWindow
{
    Q_OBJECT
public:
    explicit IntensityDialog(QWidget& mainWindow);

    // Paints the swatches in their pure channel colours and gives each letter its swatch's colour.
    void SetColors();

    // Sets the sliders from components on the 0 to 255 scale.
    void DoColors(qint16 colr, qint16 colg, qint16 colb);

    // Sets the sliders from intensities, the scale the Ambient boxes hold, so the dialog opens on them.
    void doIntensities(double red, double green, double blue);

    void dotheproc(qint16 index) override;

    // The slider position of an intensity: 10 - 10 x intensity, halves to even, within 0 to 10.
    static int positionOfIntensity(double intensity);

protected:
    void writeBack() override;

private:
    QLabel* m_swatches[3] = {};
};

} // namespace vbc
