/*
 * The "Adjust Color" dialog, built on ColourWindow with its own layout and a preview label whose
 * background shows the mixture. Each component is 255 minus its slider's position. rows() pairs
 * each tag "0" to "4" with a CompileSettings field, so openers and writeBack can find a row either
 * by field or by tag.
 */
#include "ui/colourdialog.h"

#include "ui/controls.h"

#include "core/textnumber.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace vbc {

namespace {

constexpr int kTop = 255;

// clang-format off
const ColourLayout kLayout = {
    "Form5",
    "Adjust Color",
    {2310, 4695},
    {360, 960, 1560},
    240,
    600,
    3360,
    {2040, 2040, 255, 255},
    {240, 4320, 855, 255},
    {1200, 4320, 855, 255},
    kTop,
    "255",
};
// clang-format on

const QColor kLetterColours[3] = {QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255)};

} // namespace

const QList<ColourRow>& ColourDialog::rows()
{
    using S = CompileSettings;
    // The function-local static table is built once, and the pointers that rowOf and rowOfTag
    // return stay valid for the rest of the run.
    static const QList<ColourRow> rows = {
        {"0", &S::ColourGamma}, {"1", &S::ColourJitter}, {"2", &S::ColourScale},
        {"3", &S::Jitter},      {"4", &S::SoftLight},
    };
    return rows;
}

const ColourRow* ColourDialog::rowOf(CustomValue CompileSettings::*field)
{
    for (const ColourRow& row : rows()) {
        if (row.field == field)
            return &row;
    }
    return nullptr;
}

const ColourRow* ColourDialog::rowOfTag(const QString& tag)
{
    for (const ColourRow& row : rows()) {
        if (tag == QLatin1String(row.tag))
            return &row;
    }
    return nullptr;
}

ColourDialog::ColourDialog(QWidget& mainWindow) : ColourWindow(mainWindow, kLayout)
{
    for (int i = 0; i < 3; ++i)
        SetTextColour(*letter(i), kLetterColours[i]);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Picture1"));
    PlaceInTwips(*m_preview, {360, 3720, 1575, 375});
    SetBackColour(*m_preview, Qt::black);
}

// Each slider's position is 255 minus its component: a red of 200 puts slider 0 at 55. setPosition
// runs dotheproc even when the position is unchanged.
void ColourDialog::DoColors(qint16 colr, qint16 colg, qint16 colb)
{
    const qint16 components[3] = {colr, colg, colb};
    for (int i = 0; i < 3; ++i)
        setPosition(i, kTop - components[i]);
}

void ColourDialog::dotheproc(qint16 index)
{
    if (index < 0 || index > 2)
        return;
    // The value label shows 255 minus the position. The preview then reads back all three labels,
    // so it always shows the current mixture of all three sliders.
    value(index)->setText(QString::number(kTop - slider(index)->value()));
    int mixture[3];
    for (int i = 0; i < 3; ++i)
        mixture[i] = RoundToWhole(TextToNumber(value(i)->text()));
    SetBackColour(*m_preview, QColor(mixture[0], mixture[1], mixture[2]));
}

void ColourDialog::writeBack()
{
    // "Ok" writes only when the tag shown names a known row.
    if (rowOfTag(colourTarget()))
        writeValues();
}

} // namespace vbc
