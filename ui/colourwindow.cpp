/*
 * Builds the frame both colour dialogs share: three columns of letter, slider and value label,
 * placed from a ColourLayout in twips, plus the tag label and "Ok" and "Cancel". Any slider change
 * runs the subclass's dotheproc for that column. "Ok" calls writeBack and then closes. Any close
 * re-enables the main window, which the opener disabled. Target boxes are held as QPointers, so
 * writeValues skips any box deleted while the dialog was open.
 */
#include "ui/colourwindow.h"

#include "platform/windowkind.h"
#include "ui/controls.h"
#include "ui/dialogfont.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionSlider>
#include <qdrawutil.h>

namespace vbc {

namespace {

constexpr int kColumnWidth = 375;
constexpr int kLabelHeight = 255;
constexpr int kSliderHeight = 2655;

// A slider drawn as the classic trackbar: a thin sunken channel, the same along its length, and the thumb.
// A fill from one end to the thumb would read as a quantity, and here the top is 0.
class Trackbar : public QSlider
{
public:
    using QSlider::QSlider;

protected:
    // The channel is centred across the slider and shortened by half a thumb length at each end,
    // so the thumb's centre covers it end to end. On a 25-pixel-wide slider, the 4-pixel channel
    // starts at x 10.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionSlider option;
        initStyleOption(&option);
        const int length = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
        const QRect channel(width() / 2 - kChannelWidth / 2, length / 2, kChannelWidth, height() - length);
        qDrawShadePanel(&painter, channel, palette(), true, 1, &palette().brush(QPalette::Window));
        // Only the handle is drawn, so the style's own groove never covers the channel.
        option.subControls = QStyle::SC_SliderHandle;
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    }

private:
    static constexpr int kChannelWidth = 4;
};

QLabel* makeLabel(QWidget& parent, const QString& name, const QString& text, Twips place)
{
    auto* label = new QLabel(text, &parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    PlaceInTwips(*label, place);
    return label;
}

} // namespace

ColourWindow::ColourWindow(QWidget& mainWindow, const ColourLayout& layout)
    : QWidget(nullptr), m_mainWindow(&mainWindow)
{
    SetWindowKind(*this, WindowKind::Tool);
    setObjectName(QLatin1String(layout.name));
    setWindowTitle(QLatin1String(layout.caption));
    setAttribute(Qt::WA_DeleteOnClose);
    // Layout sizes are in twips; InPixels converts the client size before it is fixed.
    setFixedSize(InPixels(layout.client));

    const QFont letterFont = DialogFontInPoints(9.75);
    static const char* const letters[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        const int left = layout.columnLefts[i];
        m_letters[i] = makeLabel(*this, ElementName("Label2", i), QLatin1String(letters[i]),
                                 {left, layout.letterTop, kColumnWidth, kLabelHeight});
        m_letters[i]->setFont(letterFont);
        SetBackColour(*m_letters[i], Qt::black);

        // Position 0 stands at the top; the arrow and page keys move the thumb the way they point.
        auto* slider = new Trackbar(Qt::Vertical, this);
        slider->setObjectName(ElementName("Slider1", i));
        // The range runs from 0 to the layout's maximum, and each slider starts at 0.
        slider->setRange(0, layout.maximum);
        slider->setSingleStep(1);
        slider->setPageStep(5);
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
        slider->setTracking(true);
        slider->setValue(0);
        PlaceInTwips(*slider, {left, layout.sliderTop, kColumnWidth, kSliderHeight});
        // Each value change, from mouse, keys or setPosition, runs dotheproc for that column's
        // index.
        connect(slider, &QSlider::valueChanged, this, [this, i]() { dotheproc(static_cast<qint16>(i)); });
        m_sliders[i] = slider;

        m_values[i] = makeLabel(*this, ElementName("Label1", i), QLatin1String(layout.valueText),
                                {left, layout.valueTop, kColumnWidth, kLabelHeight});
    }
    m_tag = makeLabel(*this, QStringLiteral("Label3"), QStringLiteral("Label3"), layout.tag);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    PlaceInTwips(*cancel, layout.cancel);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    PlaceInTwips(*ok, layout.ok);
    // writeBack must come before close(), because WA_DeleteOnClose deletes the dialog on close.
    connect(ok, &QPushButton::clicked, this, [this]() {
        writeBack();
        close();
    });

    OwnedBy(*this, mainWindow);
    // Centred with its title bar, which Windows adds to the frame once the native window exists.
    CentreOnScreen(*this, mainWindow.screen());
}

void ColourWindow::setColourTarget(const QString& tag)
{
    m_tag->setText(tag);
}

QString ColourWindow::colourTarget() const
{
    return m_tag->text();
}

void ColourWindow::setTargetBoxes(const QList<QLineEdit*>& boxes)
{
    // The old targets are cleared first. Each box is held as a QPointer, which becomes null if
    // that box is deleted.
    m_targets.clear();
    for (QLineEdit* box : boxes)
        m_targets << box;
}

void ColourWindow::writeValues()
{
    // At most three boxes are written, in red, green, blue order. A deleted box is skipped, as is
    // any missing when fewer than three were given.
    for (int i = 0; i < 3 && i < m_targets.size(); ++i) {
        if (m_targets[i])
            m_targets[i]->setText(value(i)->text());
    }
}

void ColourWindow::setPosition(int index, int position)
{
    QSlider& slider = *m_sliders[index];
    // The position is clamped to the range. An unchanged value would not emit valueChanged, so
    // dotheproc runs directly in that case.
    const int bounded = qBound(slider.minimum(), position, slider.maximum());
    if (slider.value() == bounded)
        dotheproc(static_cast<qint16>(index));
    else
        slider.setValue(bounded);
}

// Every way of closing the dialog ends like "Cancel" unless "Ok" has written first.
void ColourWindow::closeEvent(QCloseEvent* event)
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    event->accept();
}

void ColourWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The base handler runs first; then the keyboard goes to the first slider.
    TakeKeyboard(*this, *m_sliders[0]);
}

void ColourWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape closes the dialog, which counts as "Cancel".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vbc
