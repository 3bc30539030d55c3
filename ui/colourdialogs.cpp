/*
 * Opens the two colour dialogs from buttons of the main window, Form1, found by their object
 * names. It also provides the twips placement and palette helpers the dialogs use. Clicking an
 * opener creates a top-level dialog, loads its sliders from the main window's boxes, shows it with
 * its tag, and disables the main window. ColourWindow builds the shared columns, runs dotheproc on
 * each slider change, and re-enables the main window on any close.
 */
#include "colourdialogs.h"

#include "controls.h"

#include "form1.h"
#include "form4.h"
#include "form5.h"
#include "textnumber.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <functional>

namespace vbc {

namespace {

// PlaceInTwips divides by this value, so a 375-twip column becomes 25 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kColumnWidth = 375;
constexpr int kLabelHeight = 255;
constexpr int kSliderHeight = 2655;

// The label is centred and owned by its parent, so it is deleted along with the dialog.
QLabel* makeLabel(QWidget& parent, const QString& name, const QString& text, Twips place)
{
    auto* label = new QLabel(text, &parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    PlaceInTwips(*label, place);
    return label;
}

// The dialog is a window of its own rather than a child of the main window: disabling the main window
// would otherwise disable the dialog with it.
template <typename Dialog> Dialog* createDialog(QWidget& mainWindow)
{
    auto* dialog = new Dialog(mainWindow);
    // The dialog has no parent, so nothing else deletes it with the main window. Since the dialog
    // is the connection's context, the connection goes away if the dialog is deleted first on
    // close.
    QObject::connect(&mainWindow, &QObject::destroyed, dialog, [dialog]() { delete dialog; });
    return dialog;
}

double boxNumber(const QWidget& mainWindow, const QString& name)
{
    const auto* box = FindControl<QLineEdit>(mainWindow, name);
    // A missing or unnamed box reads as 0.
    return box ? TextToNumber(box->text()) : 0.0;
}

void showDialog(ColourWindow& dialog, QWidget& mainWindow, const QString& tag)
{
    // The main window is disabled only after the dialog is up, so the dialog is the one window
    // left to use.
    dialog.show();
    dialog.SetColourTarget(tag);
    mainWindow.setEnabled(false);
}

void connectOpener(Form1& form, const char* opener, const std::function<void()>& open)
{
    // The form is the connection's context, so the opener lambda never outlives the form. A
    // missing button only logs a warning, and that dialog then has no opener.
    auto* button = FindControl<QAbstractButton>(form, QLatin1String(opener));
    if (!button) {
        qWarning("Colour dialog opener %s is missing", opener);
        return;
    }
    QObject::connect(button, &QAbstractButton::clicked, &form, open);
}

} // namespace

void PlaceInTwips(QWidget& widget, Twips place)
{
    // Integer division truncates: a width of 4695 twips gives 313 pixels.
    widget.setGeometry(place.left / kTwipsPerPixel, place.top / kTwipsPerPixel, place.width / kTwipsPerPixel,
                       place.height / kTwipsPerPixel);
}

void SetBackColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without auto-fill, the Window role set above would not be painted behind the widget.
    widget.setAutoFillBackground(true);
}

QColor BackColour(const QWidget& widget)
{
    return widget.palette().color(QPalette::Window);
}

void SetTextColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

ColourWindow::ColourWindow(QWidget& mainWindow, const ColourLayout& layout)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_mainWindow(&mainWindow)
{
    setObjectName(QLatin1String(layout.name));
    setWindowTitle(QLatin1String(layout.caption));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(layout.client);

    QFont letterFont(QStringLiteral("MS Sans Serif"));
    letterFont.setPointSizeF(9.75);
    static const char* const letters[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        const int left = layout.columnLefts[i];
        m_letters[i] = makeLabel(*this, ElementName("Label2", i), QLatin1String(letters[i]),
                                 {left, layout.letterTop, kColumnWidth, kLabelHeight});
        m_letters[i]->setFont(letterFont);
        SetBackColour(*m_letters[i], Qt::black);

        // Position 0 stands at the top; the arrow and page keys move the thumb the way they point.
        auto* slider = new QSlider(Qt::Vertical, this);
        slider->setObjectName(ElementName("Slider1", i));
        slider->setRange(0, layout.maximum);
        slider->setSingleStep(1);
        slider->setPageStep(5);
        // Inverting both the appearance and the controls keeps position 0 at the top while Up
        // still moves the thumb up.
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
        slider->setTracking(true);
        slider->setValue(0);
        PlaceInTwips(*slider, {left, layout.sliderTop, kColumnWidth, kSliderHeight});
        // Any change of value, from mouse, keys or setValue, runs the subclass's dotheproc for
        // that column.
        connect(slider, &QSlider::valueChanged, this, [this, i]() { dotheproc(static_cast<qint16>(i)); });
        m_sliders[i] = slider;

        m_values[i] = makeLabel(*this, ElementName("Label1", i), QLatin1String(layout.valueText),
                                {left, layout.valueTop, kColumnWidth, kLabelHeight});
    }
    // The tag label starts with its own name as text until SetColourTarget replaces it.
    m_tag = makeLabel(*this, QStringLiteral("Label3"), QStringLiteral("Label3"), layout.tag);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    PlaceInTwips(*cancel, layout.cancel);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    PlaceInTwips(*ok, layout.ok);
    // WriteBack must run before close(), because closing with WA_DeleteOnClose deletes the dialog.
    connect(ok, &QPushButton::clicked, this, [this]() {
        WriteBack();
        close();
    });

    // Centred with its title bar, which Windows adds to the frame once the native window exists.
    winId();
    CentreOnScreen(*this, mainWindow.screen());
}

void ColourWindow::SetColourTarget(const QString& tag)
{
    m_tag->setText(tag);
}

QString ColourWindow::ColourTarget() const
{
    return m_tag->text();
}

void ColourWindow::SetPosition(int index, int position)
{
    QSlider& slider = *m_sliders[index];
    // The position is clamped to the slider's range. When the clamped value equals the current
    // one, setValue would not emit valueChanged, so dotheproc is called directly. For example,
    // asking for -5 on a slider at 0 runs dotheproc at 0.
    const int bounded = qBound(slider.minimum(), position, slider.maximum());
    if (slider.value() == bounded)
        dotheproc(static_cast<qint16>(index));
    else
        slider.setValue(bounded);
}

// Every way of closing the dialog ends like "Cancel" unless "Ok" has written first.
void ColourWindow::closeEvent(QCloseEvent* event)
{
    // The main window is re-enabled only if it is still there.
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    event->accept();
}

void ColourWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape closes the dialog, which counts as "Cancel"; other keys go to QWidget's
    // default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OpenForm4(QWidget& mainWindow)
{
    auto* dialog = createDialog<Form4>(mainWindow);
    // The three intensities come from the boxes Text31(0) to Text31(2), and the dialog is shown
    // with tag "0".
    dialog->DoIntensities(boxNumber(mainWindow, QStringLiteral("Text31(0)")),
                          boxNumber(mainWindow, QStringLiteral("Text31(1)")),
                          boxNumber(mainWindow, QStringLiteral("Text31(2)")));
    showDialog(*dialog, mainWindow, QStringLiteral("0"));
}

void OpenForm5(QWidget& mainWindow, const QString& tag)
{
    // An unknown tag opens nothing.
    const ColourRow* row = Form5::RowOfTag(tag);
    if (!row)
        return;
    auto* dialog = createDialog<Form5>(mainWindow);
    const auto component = [&](int i) {
        // Each component is read from the row's box with that index and rounded to a whole number
        // before setting its slider.
        return RoundToWhole(boxNumber(mainWindow, ElementName(row->boxes, i)));
    };
    dialog->DoColors(component(0), component(1), component(2));
    showDialog(*dialog, mainWindow, tag);
}

// Form4's opener is Command49; each Form5 row gets its own opener, and the tag is copied into the
// lambda by value.
void InstallColourDialogs(Form1& form)
{
    connectOpener(form, "Command49", [&form]() { OpenForm4(form); });
    for (const ColourRow& row : Form5::Rows()) {
        const QString tag = QLatin1String(row.tag);
        connectOpener(form, row.opener, [&form, tag]() { OpenForm5(form, tag); });
    }
}

} // namespace vbc
