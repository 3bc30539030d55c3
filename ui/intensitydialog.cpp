/*
 * Runs the Adjust Color Intensity window on ColourWindow. Three ten-step sliders hold the red,
 * green and blue intensities, inverted so that position 0 means full intensity. DoColors and
 * doIntensities set the sliders, dotheproc turns a slider back into its text and repaints its
 * swatch, and writeBack writes the values only when the colour target is "0".
 */
#include "ui/intensitydialog.h"

#include "core/textnumber.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <cmath>

namespace vbc {

namespace {

// Positions run from 0 to kPositions, and position p stands for kPositions − p tenths.
constexpr int kPositions = 10;

// clang-format off
const ColourLayout kLayout = {
    "Form4",
    "Adjust Color Intensity",
    {2070, 4440},
    {240, 840, 1440},
    120,
    480,
    3240,
    {1800, 2040, 375, 375},
    {120, 4080, 855, 255},
    {1080, 4080, 855, 255},
    kPositions,
    "0.0",
};
// clang-format on

constexpr int kSwatchTop = 3600;

QColor channelColour(int index, int component)
{
    // Only the channel at index gets the component and the others get 0: index 1 with 200 gives
    // (0, 200, 0).
    return QColor(index == 0 ? component : 0, index == 1 ? component : 0, index == 2 ? component : 0);
}

} // namespace

IntensityDialog::IntensityDialog(QWidget& mainWindow) : ColourWindow(mainWindow, kLayout)
{
    for (int i = 0; i < 3; ++i) {
        auto* swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        PlaceInTwips(*swatch, {kLayout.columnLefts[i], kSwatchTop, 375, 255});
        m_swatches[i] = swatch;
    }
    tag()->hide();
    SetColors();
}

void IntensityDialog::SetColors()
{
    for (int i = 0; i < 3; ++i) {
        SetBackColour(*m_swatches[i], channelColour(i, 255));
        SetTextColour(*letter(i), BackColour(*m_swatches[i]));
    }
}

void IntensityDialog::DoColors(qint16 colr, qint16 colg, qint16 colb)
{
    const qint16 components[3] = {colr, colg, colb};
    for (int i = 0; i < 3; ++i) {
        // Floors to whole tenths: 128 gives 1280 / 255 ≈ 5.02, so 5 tenths and slider position 5;
        // 255 gives position 0.
        const int tenths = static_cast<int>(std::floor(10 * components[i] / 255.0));
        setPosition(i, kPositions - tenths);
    }
}

void IntensityDialog::doIntensities(double red, double green, double blue)
{
    const double intensities[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i)
        setPosition(i, positionOfIntensity(intensities[i]));
}

int IntensityDialog::positionOfIntensity(double intensity)
{
    // Bounded before rounding, so that no text can overflow the rounding; a NaN lands on 0.
    const double tenths = qBound(0.0, kPositions * intensity, double(kPositions));
    // For example, 0.7 gives 7 tenths and position 3, and 1.5 is bounded to 10 tenths, giving
    // position 0.
    return kPositions - RoundToWhole(tenths);
}

void IntensityDialog::dotheproc(qint16 index)
{
    // Only the three channels have swatches, so any other index does nothing.
    if (index < 0 || index > 2)
        return;
    const int tenths = kPositions - slider(index)->value();
    value(index)->setText(QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10));
    // At 4 tenths the text reads "0.4" and the component is 102; at 10 tenths they are "1.0" and
    // 255.
    const int component = RoundToWhole(255 * tenths / 10.0);
    SetBackColour(*m_swatches[index], channelColour(index, component));
}

void IntensityDialog::writeBack()
{
    if (colourTarget() == QLatin1String("0"))
        writeValues();
}

} // namespace vbc
