/*
 * Drives a colour window with three upside-down sliders, a preview swatch and a write-back into
 * the main window. DoColors turns components into slider positions. dotheproc turns one slider
 * back into the text of its value box and repaints the preview from all three boxes. WriteBack
 * copies the three texts into the main window's boxes of the row that the tag names.
 */
#include "form5.h"

#include "controls.h"

#include "textnumber.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace vbc {

namespace {

constexpr int kTop = 255;

const ColourLayout kLayout = {
    "Form5",
    "Adjust Color",
    {154, 313},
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

const QColor kLetterColours[3] = {QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255)};

} // namespace

const QList<ColourRow>& Form5::Rows()
{
    static const QList<ColourRow> rows = {
        {"0", "ColourGamma", "Command50", "Text32"}, {"1", "ColourJitter", "Command51", "Text33"},
        {"2", "ColourScale", "Command52", "Text34"}, {"3", "Jitter", "Command53", "Text35"},
        {"4", "SoftLight", "Command54", "Text36"},
    };
    return rows;
}

const ColourRow* Form5::RowOfTag(const QString& tag)
{
    for (const ColourRow& row : Rows()) {
        if (tag == QLatin1String(row.tag))
            return &row;
    }
    return nullptr;
}

Form5::Form5(QWidget& mainWindow) : ColourWindow(mainWindow, kLayout)
{
    for (int i = 0; i < 3; ++i)
        SetTextColour(*Letter(i), kLetterColours[i]);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Picture1"));
    PlaceInTwips(*m_preview, {360, 3720, 1575, 375});
    SetBackColour(*m_preview, Qt::black);
}

void Form5::DoColors(qint16 colr, qint16 colg, qint16 colb)
{
    const qint16 components[3] = {colr, colg, colb};
    // Positions count down from kTop: a red of 200 puts its slider at 55, and 255 puts it at 0.
    for (int i = 0; i < 3; ++i)
        SetPosition(i, kTop - components[i]);
}

void Form5::dotheproc(qint16 index)
{
    if (index < 0 || index > 2)
        return;
    // The reverse of DoColors: position 55 shows 200. Indexes outside 0 to 2 were turned away
    // above.
    Value(index)->setText(QString::number(kTop - Slider(index)->value()));
    int mixture[3];
    for (int i = 0; i < 3; ++i)
        mixture[i] = RoundToWhole(TextToNumber(Value(i)->text()));
    SetBackColour(*m_preview, QColor(mixture[0], mixture[1], mixture[2]));
}

void Form5::WriteBack()
{
    QWidget* main = MainWindow();
    const ColourRow* row = RowOfTag(ColourTarget());
    // Nothing is written when there is no main window or the tag names no row of Rows().
    if (!main || !row)
        return;
    for (int i = 0; i < 3; ++i) {
        if (auto* box = FindControl<QLineEdit>(*main, ElementName(row->boxes, i)))
            box->setText(Value(i)->text());
    }
}

} // namespace vbc
