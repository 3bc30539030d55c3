/*
 * Tests the intensity and colour dialogs that the main window's colour rows open. Each case builds
 * a Window whose rows are switched to custom, clicks a row's opener and finds the one visible
 * dialog among the top-level widgets. It then moves the sliders by value, key or mouse, closes the
 * dialog in one of four ways, and checks the labels, the swatch colours and the row's text boxes.
 * In the cases below, intensity sliders run 0 to 10 with position 0 meaning "1.0". Colour sliders
 * run 0 to 255 with the label showing 255 minus the position. cleanup waits until no dialog is
 * open, so one case never sees another case's dialog.
 */
#include "testsupport.h"
#include "ui/colourdialog.h"
#include "ui/intensitydialog.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTest>

using namespace vbc;

namespace {

// Builds a control-array name, e.g. element("Text31", 2) gives "Text31(2)"; every box, slider,
// label and swatch below is found by such a name.
QString element(const QString& array, int index)
{
    return QStringLiteral("%1(%2)").arg(array).arg(index);
}

// The palette's Window role is what the tests compare as a swatch's or letter's shown background.
QColor backColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::Window);
}

// The foreground counterpart of backColour, used for the coloured R, G and B letters.
QColor textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// A colour with only the channel that index names: 0 red, 1 green, 2 blue, e.g. channel(1, 128) is
// (0, 128, 0); any other index gives black.
QColor channel(int index, int component)
{
    return QColor(index == 0 ? component : 0, index == 1 ? component : 0, index == 2 ? component : 0);
}

// Every box that a colour dialog can reach, with the openers of the rows.
const QStringList kRows = {"Text31", "Text32", "Text33", "Text34", "Text35", "Text36"};
// Entry r of kPairs and of kOpeners belongs to row kRows[r]; open() treats index 0 as the
// intensity dialog's row.
const QStringList kPairs = {"Option26", "Option27", "Option28", "Option29", "Option30", "Option31"};
const QStringList kOpeners = {"Command49", "Command50", "Command51", "Command52", "Command53", "Command54"};

// Text36 has a fourth box; fillEveryBox and everyBox still fill and compare it, so a write to it
// would show.
int boxCount(const QString& row)
{
    return row == QLatin1String("Text36") ? 4 : 3;
}

// The main window with every colour row switched to custom, so that its opener can be clicked.
struct Window
{
    // The fixture is declared before form, and members are built in declaration order, so its
    // services exist when the main window takes them.
    test::Fixture fixture;
    MainWindow form{fixture.services};

    Window()
    {
        // The option at index 1 of each pair is clicked; a missing button is skipped silently, and
        // open() then returns null for that row's opener if it stays disabled.
        for (const QString& pair : kPairs) {
            if (auto* custom = test::Find<QAbstractButton>(form, element(pair, 1)))
                custom->click();
        }
    }

    // Callers check the result for null, so a missing box is skipped when written and reads as an
    // empty string.
    QLineEdit* box(const QString& row, int index) const
    {
        return test::Find<QLineEdit>(form, element(row, index));
    }

    // Gives every box of every row its own text, so that a write to a wrong box shows.
    QMap<QString, QString> fillEveryBox()
    {
        QMap<QString, QString> texts;
        for (int r = 0; r < kRows.size(); ++r) {
            for (int i = 0; i < boxCount(kRows[r]); ++i) {
                const QString name = element(kRows[r], i);
                // Row 0 gets decimals "0.1", "0.2", "0.3", which fit the intensity range; later
                // rows get 10*r+i, e.g. Text33(1) is "21" and Text36(3) is "53", so no two boxes
                // share a text.
                texts[name] = r == 0 ? QStringLiteral("0.%1").arg(r + i + 1) : QString::number(10 * r + i);
                if (QLineEdit* edit = box(kRows[r], i))
                    edit->setText(texts[name]);
            }
        }
        return texts;
    }

    // Produces the same keys as fillEveryBox, so the two maps compare directly before and after a
    // dialog.
    QMap<QString, QString> everyBox() const
    {
        QMap<QString, QString> texts;
        for (const QString& row : kRows) {
            for (int i = 0; i < boxCount(row); ++i)
                texts[element(row, i)] = box(row, i) ? box(row, i)->text() : QString();
        }
        return texts;
    }

    // Sets only as many boxes as texts are given, starting from index 0.
    void setRow(const QString& row, const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i) {
            if (QLineEdit* edit = box(row, i))
                edit->setText(texts[i]);
        }
    }

    // Reads just the first three boxes, one for each slider of a dialog, even for the four-box
    // row.
    QStringList row(const QString& row) const
    {
        QStringList texts;
        for (int i = 0; i < 3; ++i)
            texts << (box(row, i) ? box(row, i)->text() : QString());
        return texts;
    }
};

// The one colour dialog that is open, if any.
template <typename Dialog> Dialog* openDialog()
{
    // Only a visible dialog counts, so one that is hidden but not yet deleted is passed over.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Counts visible top-level ColourWindow widgets; cleanup waits for zero, and a count of one shows
// that a second opener click opened nothing.
int openDialogCount()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<ColourWindow*>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

// A null parent gives null, so open and finish fall through quietly when no dialog was found.
template <typename T> T* control(const QObject* parent, const QString& name)
{
    return parent ? test::Find<T>(*parent, name) : nullptr;
}

// Finds the thumb's centre on a vertical slider with the minimum at the top: for height 200, thumb
// length 20 and value 5 of 0..10, the span is 180, top is 90 and the centre y is 100.
QPoint handleCentre(const QSlider* slider)
{
    const int length = slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, slider);
    const int top = QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), slider->value(),
                                                    slider->height() - length, false);
    return QPoint(slider->width() / 2, top + length / 2);
}

// The four ways finish can close a dialog; mainWindowDisabledWhileOpen tries each.
enum class Closing { Ok, Cancel, Escape, CloseRequest };

} // namespace

// Registers Closing so that it can be a QTest data column.
Q_DECLARE_METATYPE(Closing)

class TestColourDialogs : public QObject
{
    Q_OBJECT

private:
    // Clicks the opener of a row: 0 is Ambient, 1 to 5 the rows of the colour dialog.
    static QWidget* open(Window& window, int row)
    {
        // The dialog is looked for right after the click, so it must already be visible when
        // click() returns.
        auto* opener = control<QAbstractButton>(&window.form, kOpeners[row]);
        if (!opener)
            return nullptr;
        opener->click();
        // The cast gives both branches of the conditional the same pointer type.
        return row == 0 ? static_cast<QWidget*>(openDialog<IntensityDialog>()) : openDialog<ColourDialog>();
    }

    // Command1 and Command2 are the Ok and Cancel buttons; an absent button leaves the dialog
    // open.
    static void finish(QWidget* dialog, Closing how)
    {
        switch (how) {
        case Closing::Ok:
            if (auto* ok = control<QAbstractButton>(dialog, "Command1"))
                ok->click();
            break;
        case Closing::Cancel:
            if (auto* cancel = control<QAbstractButton>(dialog, "Command2"))
                cancel->click();
            break;
        case Closing::Escape:
            // The key goes to a slider inside the dialog, so the dialog closes only if Escape
            // reaches it from that child.
            if (auto* slider = control<QSlider>(dialog, "Slider1(1)"))
                QTest::keyClick(slider, Qt::Key_Escape);
            break;
        case Closing::CloseRequest:
            // close() asks the dialog to close as the window system's close request would.
            dialog->close();
            break;
        }
    }

private slots:
    void cleanup()
    {
        // Dialogs are deleted later; none may linger into the next case.
        QTRY_COMPARE(openDialogCount(), 0);
        // Runs pending deleteLater deletions at once, so the next case starts without this case's
        // dialog objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each dialog opens active with the keyboard at its first control, so that the keys work at once.
    void dialogsTakeTheKeyboard_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("focus");
        QTest::newRow("intensity") << "Command49"
                                   << "Form4"
                                   << "Slider1(0)";
        QTest::newRow("colour") << "Command50"
                                << "Form5"
                                << "Slider1(0)";
        // This row is no colour dialog and no kOpeners entry, so it is found by its object name,
        // not by open().
        QTest::newRow("folder picker") << "Command5"
                                       << "Form2"
                                       << "Dir1";
    }

    void dialogsTakeTheKeyboard()
    {
        QFETCH(QString, opener);
        QFETCH(QString, dialog);
        QFETCH(QString, focus);
        Window window;
        // The main window must be shown and active first, so that activation can pass to the
        // dialog.
        window.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&window.form));
        FIND(openerButton, QAbstractButton, window.form, opener);
        openerButton->click();
        QPointer<QWidget> opened;
        // Looks the dialog up by object name; if several visible widgets matched, the last one
        // would be used.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == dialog && widget->isVisible())
                opened = widget;
        }
        QVERIFY(opened);
        // Activation comes from the window system later, so the check retries.
        QTRY_COMPARE(QApplication::activeWindow(), opened.data());
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(QApplication::focusWidget()->window(), opened.data());

        if (auto* slider = qobject_cast<QSlider*>(QApplication::focusWidget())) {
            const int before = slider->value();
            // Up lowers the value by one here, e.g. 5 becomes 4, and a value of 0 stays 0.
            QTest::keyClick(slider, Qt::Key_Up);
            QCOMPARE(slider->value(), qMax(before - 1, 0));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The QPointer turns null only when the dialog is deleted, so this proves the dialog was
        // destroyed, not merely hidden.
        QTRY_VERIFY(opened.isNull());
        QVERIFY(window.form.isEnabled());
    }

    // The channel looks the same above the thumb as below it, wherever the thumb stands: nothing fills
    // from one end, which would read against the value.
    void slidersHaveNoFill_data()
    {
        QTest::addColumn<int>("position");
        // Covers both ends of the 0 to 255 colour range and three points between them.
        for (int position : {0, 60, 128, 200, 255})
            QTest::addRow("position %d", position) << position;
    }

    void slidersHaveNoFill()
    {
        QFETCH(int, position);
        Window window;
        QWidget* dialog = open(window, 1);
        QVERIFY(dialog);
        FIND(slider, QSlider, *dialog, "Slider1(1)");
        slider->setValue(position);
        const QImage image = slider->grab().toImage();
        const int length = slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, slider);
        const int thumb = handleCentre(slider).y();
        const int x = slider->width() / 2;
        QList<QColor> channel;
        // Samples every fourth pixel down the middle column, leaving out one thumb length at each
        // end and anything within a thumb length of the thumb's centre, so that only the groove is
        // read.
        for (int y = length; y < slider->height() - length; y += 4) {
            if (qAbs(y - thumb) > length)
                channel << image.pixelColor(x, y);
        }
        // At least eleven samples are needed, so that the equality below means something.
        QVERIFY(channel.size() > 10);
        for (const QColor& colour : std::as_const(channel))
            QCOMPARE(colour, channel.constFirst());
        // A groove all in the highlight colour would be filled throughout, so the groove may not
        // match it.
        QVERIFY(channel.constFirst() != slider->palette().color(QPalette::Highlight));
        finish(dialog, Closing::Cancel);
    }

    void intensityPositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("component");
        // Position p shows (10 - p) tenths, and components are that fraction of 255 rounded.
        // 0.5*255 = 127.5 is listed as 128 and 0.7*255 = 178.5 as 178, so each half goes to the
        // even neighbour.
        const char* labels[] = {"1.0", "0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1", "0.0"};
        const int components[] = {255, 230, 204, 178, 153, 128, 102, 76, 51, 26, 0};
        for (int p = 0; p <= 10; ++p)
            QTest::addRow("position %d", p) << p << QString::fromLatin1(labels[p]) << components[p];
    }

    void intensityPositions()
    {
        QFETCH(int, position);
        QFETCH(QString, label);
        QFETCH(int, component);
        Window window;
        QWidget* dialog = open(window, 0);
        QVERIFY(dialog);
        // Each of the three sliders tints only its own swatch, in its own channel.
        for (int i = 0; i < 3; ++i) {
            FIND(slider, QSlider, *dialog, element("Slider1", i));
            FIND(written, QLabel, *dialog, element("Label1", i));
            FIND(swatch, QWidget, *dialog, element("Picture1", i));
            // Start away from the position, so that the change is what paints.
            slider->setValue(position == 5 ? 4 : 5);
            slider->setValue(position);
            QCOMPARE(written->text(), label);
            // E.g. the green slider at position 5 must give the swatch (0, 128, 0).
            QCOMPARE(backColour(swatch), channel(i, component));
        }
        finish(dialog, Closing::Cancel);
    }

    // The R, G and B letters keep their text and colours, full channel on black, whichever slider
    // moves.
    void intensityLettersKeepTheirColours()
    {
        Window window;
        QWidget* dialog = open(window, 0);
        QVERIFY(dialog);
        const QStringList letters = {"R", "G", "B"};
        for (int moved = 0; moved < 3; ++moved) {
            FIND(slider, QSlider, *dialog, element("Slider1", moved));
            // A different position for each slider, 7 to 9, so that each move is a change.
            slider->setValue(7 + moved);
            for (int i = 0; i < 3; ++i) {
                FIND(letter, QLabel, *dialog, element("Label2", i));
                QCOMPARE(letter->text(), letters[i]);
                QCOMPARE(textColour(letter), channel(i, 255));
                QCOMPARE(backColour(letter), QColor(Qt::black));
            }
        }
        finish(dialog, Closing::Cancel);
    }

    // A dialog opens on the texts of its row, read as numbers and rounded; its "Ok" writes back what it
    // shows. Row 0 is the intensity dialog's, the others the colour dialog's.
    void opensOnTheTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QColor>("preview"); // the colour dialog's swatch
        // The preview defaults to an invalid colour, which tells opensOnTheTexts to skip the
        // swatch check on intensity rows.
        const auto row = [](const char* name, int row, const QStringList& texts, const QList<int>& positions,
                            const QStringList& written, const QColor& preview = QColor()) {
            QTest::newRow(name) << row << texts << positions << written << preview;
        };
        row("intensity, start texts", 0, {"0.0", "0.0", "0.0"}, {10, 10, 10}, {"0.0", "0.0", "0.0"});
        row("intensity, full, half, tenth", 0, {"1.0", "0.5", "0.1"}, {0, 5, 9}, {"1.0", "0.5", "0.1"});
        row("intensity, every other tenth", 0, {"0.9", "0.7", "0.3"}, {1, 3, 7}, {"0.9", "0.7", "0.3"});
        // 0.25 becomes 0.2 (position 8), 0.75 becomes 0.8 (position 2) and 0.05 becomes 0.0
        // (position 10).
        row("intensity, halves to even", 0, {"0.25", "0.75", "0.05"}, {8, 2, 10}, {"0.2", "0.8", "0.0"});
        // Values are clamped to 0.0 to 1.0: 1.7 and 1e300 give position 0, and -2 gives position
        // 10.
        row("intensity, outside the range", 0, {"1.7", "-2", "1e300"}, {0, 10, 0}, {"1.0", "0.0", "1.0"});
        // An empty text and "abc" read as 0. " .6x" reads as 0.6, so a leading blank and trailing
        // letters do not spoil the number.
        row("intensity, not numbers", 0, {"", "abc", " .6x"}, {10, 10, 4}, {"0.0", "0.0", "0.6"});
        // Colour positions are 255 minus the value, so all zeros put every slider at 255.
        row("colour, start texts", 2, {"0", "0", "0"}, {255, 255, 255}, {"0", "0", "0"}, QColor(0, 0, 0));
        row("colour, orange", 2, {"255", "128", "0"}, {0, 127, 255}, {"255", "128", "0"},
            QColor(255, 128, 0));
        row("colour, white", 2, {"255", "255", "255"}, {0, 0, 0}, {"255", "255", "255"},
            QColor(255, 255, 255));
        // 12.5 rounds to 12 and 13.5 to 14, and 200.4 to 200, giving positions 243, 241 and 55.
        row("colour, halves to even", 2, {"12.5", "13.5", "200.4"}, {243, 241, 55}, {"12", "14", "200"},
            QColor(12, 14, 200));
        // 300 is clamped to 255, -4 to 0, and "abc" reads as 0.
        row("colour, outside the range", 2, {"300", "-4", "abc"}, {0, 255, 255}, {"255", "0", "0"},
            QColor(255, 0, 0));
    }

    void opensOnTheTexts()
    {
        QFETCH(int, row);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, positions);
        QFETCH(QStringList, written);
        QFETCH(QColor, preview);
        Window window;
        // The texts are set before opening, because the dialog takes its start values from the row
        // when it opens.
        window.setRow(kRows[row], texts);
        QWidget* dialog = open(window, row);
        QVERIFY(dialog);
        for (int i = 0; i < 3; ++i) {
            FIND(slider, QSlider, *dialog, element("Slider1", i));
            FIND(label, QLabel, *dialog, element("Label1", i));
            QCOMPARE(slider->value(), positions[i]);
            QCOMPARE(label->text(), written[i]);
        }
        // Only colour rows carry a valid preview; the intensity dialog's per-channel swatches are
        // tested in intensityPositions.
        if (preview.isValid()) {
            FIND(swatch, QWidget, *dialog, "Picture1");
            QCOMPARE(backColour(swatch), preview);
        }
        finish(dialog, Closing::Ok);
        // After Ok the row holds the dialog's rounded labels, not the texts first typed.
        QCOMPARE(window.row(kRows[row]), written);
    }

    void intensityFromComponents_data()
    {
        QTest::addColumn<int>("component");
        QTest::addColumn<int>("position");
        QTest::newRow("0") << 0 << 10;
        QTest::newRow("25") << 25 << 10;
        QTest::newRow("26") << 26 << 9;
        QTest::newRow("127") << 127 << 6;
        QTest::newRow("128") << 128 << 5;
        QTest::newRow("254") << 254 << 1;
        QTest::newRow("255") << 255 << 0;
    }

    // The dialog is built directly on a bare parent widget, without a Window, and given red =
    // component, green 0 and blue 255.
    void intensityFromComponents()
    {
        QFETCH(int, component);
        QFETCH(int, position);
        QWidget main;
        IntensityDialog dialog(main);
        const auto n = static_cast<qint16>(component);
        dialog.DoColors(n, 0, 255);
        FIND(red, QSlider, dialog, "Slider1(0)");
        FIND(green, QSlider, dialog, "Slider1(1)");
        FIND(blue, QSlider, dialog, "Slider1(2)");
        FIND(blueLabel, QLabel, dialog, "Label1(2)");
        QCOMPARE(red->value(), position);
        // Green 0 must give position 10, and blue 255 position 0 with the label "1.0".
        QCOMPARE(green->value(), 10);
        QCOMPARE(blue->value(), 0);
        QCOMPARE(blueLabel->text(), QStringLiteral("1.0"));
    }

    // "Cancel" leaves every box as it was, wherever the sliders were moved.
    void cancelLeavesTheBoxes_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("positions");
        // Row 5 is the four-box row, so its fourth box is checked as well.
        QTest::newRow("intensity") << 0 << QList<int>{0, 1, 2};
        QTest::newRow("colour") << 5 << QList<int>{0, 9, 18};
    }

    void cancelLeavesTheBoxes()
    {
        QFETCH(int, row);
        QFETCH(QList<int>, positions);
        Window window;
        // Every row gets a text of its own before opening, so any box that Cancel changes shows up
        // in the comparison.
        const auto before = window.fillEveryBox();
        QWidget* dialog = open(window, row);
        QVERIFY(dialog);
        for (int i = 0; i < 3; ++i) {
            FIND(slider, QSlider, *dialog, element("Slider1", i));
            slider->setValue(positions[i]);
        }
        finish(dialog, Closing::Cancel);
        QCOMPARE(window.everyBox(), before);
    }

    void colourSliderChangesItsOwnLabel()
    {
        Window window;
        window.setRow("Text32", {"10", "20", "30"});
        QWidget* dialog = open(window, 1);
        QVERIFY(dialog);
        FIND(green, QSlider, *dialog, "Slider1(1)");
        FIND(redLabel, QLabel, *dialog, "Label1(0)");
        FIND(greenLabel, QLabel, *dialog, "Label1(1)");
        FIND(blueLabel, QLabel, *dialog, "Label1(2)");
        FIND(swatch, QWidget, *dialog, "Picture1");
        green->setValue(100);
        QCOMPARE(redLabel->text(), QStringLiteral("10"));
        // Only green's label changes, to 255 - 100 = 155, and the single swatch combines all three
        // labels.
        QCOMPARE(greenLabel->text(), QStringLiteral("155"));
        QCOMPARE(blueLabel->text(), QStringLiteral("30"));
        QCOMPARE(backColour(swatch), QColor(10, 155, 30));
        finish(dialog, Closing::Cancel);
    }

    void colourOkFillsItsOwnRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("tag");
        // Rows 1 to 5 only; the tag is the row less one, e.g. row 3 (Command52) must show "2" in
        // Label3.
        for (int row = 1; row < kRows.size(); ++row)
            QTest::newRow(qPrintable(kOpeners[row])) << row << QString::number(row - 1);
    }

    void colourOkFillsItsOwnRow()
    {
        QFETCH(int, row);
        QFETCH(QString, tag);
        Window window;
        auto expected = window.fillEveryBox();
        QWidget* dialog = open(window, row);
        QVERIFY(dialog);
        FIND(tagLabel, QLabel, *dialog, "Label3");
        QCOMPARE(tagLabel->text(), tag);
        QVERIFY(tagLabel->isVisible());
        const QStringList picked = {"1", "128", "254"};
        for (int i = 0; i < 3; ++i) {
            FIND(slider, QSlider, *dialog, element("Slider1", i));
            // Sets the slider to 255 minus the wanted label, so "1" needs 254, "128" needs 127 and
            // "254" needs 1.
            slider->setValue(255 - picked[i].toInt());
            // Only the first three boxes of this row may change; every other box keeps its
            // fillEveryBox text.
            expected[element(kRows[row], i)] = picked[i];
        }
        finish(dialog, Closing::Ok);
        QCOMPARE(window.everyBox(), expected);
    }

    void mainWindowDisabledWhileOpen_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<Closing>("how");
        const std::pair<const char*, Closing> closings[] = {{"Ok", Closing::Ok},
                                                            {"Cancel", Closing::Cancel},
                                                            {"Escape", Closing::Escape},
                                                            {"close request", Closing::CloseRequest}};
        // The intensity row and one colour row, each closed in all four ways: eight rows.
        for (int row : {0, 4}) {
            for (const auto& [name, how] : closings)
                QTest::addRow("%s, %s", qPrintable(kOpeners[row]), name) << row << how;
        }
    }

    void mainWindowDisabledWhileOpen()
    {
        QFETCH(int, row);
        QFETCH(Closing, how);
        Window window;
        QVERIFY(window.form.isEnabled());
        QPointer<QWidget> dialog = open(window, row);
        QVERIFY(dialog);
        QVERIFY(!window.form.isEnabled());
        QVERIFY(dialog->isEnabled());
        // A tool window with no close button hint, though a close request must still work.
        QVERIFY(dialog->windowFlags() & Qt::Tool);
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));

        // No opener reacts while a dialog is open, so there is never a second one.
        for (const QString& opener : kOpeners) {
            // click() does nothing on a disabled button, and every opener sits on the disabled
            // main window.
            FIND(button, QAbstractButton, window.form, opener);
            button->click();
        }
        QCOMPARE(openDialogCount(), 1);

        // The main window is enabled again at once, but deletion comes later, so the null check
        // retries.
        finish(dialog, how);
        QVERIFY(window.form.isEnabled());
        QTRY_VERIFY(dialog.isNull());
    }

    void keysMoveTheSliders_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        // Both dialogs open at position 5 here.
        QTest::newRow("intensity, down") << 0 << int(Qt::Key_Down) << 6 << "0.4";
        // In these rows Down and Up move by 1 and the page keys by 5; a higher position is a lower
        // label, e.g. colour 250 at position 5 becomes 245 at position 10.
        QTest::newRow("intensity, up") << 0 << int(Qt::Key_Up) << 4 << "0.6";
        QTest::newRow("intensity, page down") << 0 << int(Qt::Key_PageDown) << 10 << "0.0";
        QTest::newRow("intensity, page up") << 0 << int(Qt::Key_PageUp) << 0 << "1.0";
        QTest::newRow("colour, down") << 3 << int(Qt::Key_Down) << 6 << "249";
        QTest::newRow("colour, up") << 3 << int(Qt::Key_Up) << 4 << "251";
        QTest::newRow("colour, page down") << 3 << int(Qt::Key_PageDown) << 10 << "245";
        QTest::newRow("colour, page up") << 3 << int(Qt::Key_PageUp) << 0 << "255";
    }

    void keysMoveTheSliders()
    {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(int, position);
        QFETCH(QString, label);
        Window window;
        window.setRow(kRows[row],
                      row == 0 ? QStringList{"0.5", "0.5", "0.5"} : QStringList{"250", "250", "250"});
        QWidget* dialog = open(window, row);
        QVERIFY(dialog);
        FIND(slider, QSlider, *dialog, "Slider1(1)");
        FIND(written, QLabel, *dialog, "Label1(1)");
        // "0.5" and "250" both put the slider at position 5.
        QCOMPARE(slider->value(), 5);
        QTest::keyClick(slider, Qt::Key(key));
        QCOMPARE(slider->value(), position);
        QCOMPARE(written->text(), label);
        finish(dialog, Closing::Cancel);
    }

    void dragUpdatesBeforeRelease_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("intensity") << 0;
        QTest::newRow("colour") << 5;
    }

    void dragUpdatesBeforeRelease()
    {
        QFETCH(int, row);
        Window window;
        QWidget* dialog = open(window, row);
        QVERIFY(dialog);
        // The mouse events need real geometry, so the dialog must be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        FIND(slider, QSlider, *dialog, "Slider1(2)");
        FIND(label, QLabel, *dialog, "Label1(2)");
        // The intensity dialog has a swatch for each channel, the colour dialog a single one.
        FIND(picture, QWidget, *dialog, row == 0 ? "Picture1(2)" : "Picture1");
        const QString before = label->text();
        const QColor swatch = backColour(picture);

        // Drag the thumb from the bottom, where the start texts put it, to the middle.
        const QPoint from = handleCentre(slider);
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
        QVERIFY(slider->isSliderDown());
        QTest::mouseMove(slider, QPoint(from.x(), slider->height() / 2));
        QVERIFY(slider->isSliderDown());
        // Mid-drag the value is strictly between the ends, and the label and swatch have already
        // changed, so updates come before release.
        QVERIFY(slider->value() > 0 && slider->value() < slider->maximum());
        QVERIFY(label->text() != before);
        QVERIFY(backColour(picture) != swatch);
        const QString during = label->text();
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(from.x(), slider->height() / 2));
        // Releasing the mouse leaves the shown value as it was during the drag.
        QCOMPARE(label->text(), during);
        finish(dialog, Closing::Cancel);
    }

    void dialogWindows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");
        QTest::newRow("intensity") << 0 << "Adjust Color Intensity" << QSize(138, 296);
        QTest::newRow("colour") << 1 << "Adjust Color" << QSize(154, 313);
    }

    // A new dialog at every opening: nothing of the last one survives.
    void dialogWindows()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        Window window;
        QPointer<QWidget> first = open(window, row);
        QVERIFY(first);
        QCOMPARE(first->windowTitle(), caption);
        QCOMPARE(first->size(), client);
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(first->minimumSize(), first->maximumSize());
        const QRect frame = first->frameGeometry();
        const QRect area = first->screen()->availableGeometry();
        // The left and right margins within the available screen area may differ by at most 4
        // pixels, so the dialog is centred.
        QVERIFY(qAbs((frame.left() - area.left()) - (area.right() - frame.right())) <= 4);
        QVERIFY(qAbs((frame.top() - area.top()) - (area.bottom() - frame.bottom())) <= 4);
        FIND(firstSlider, QSlider, *first, "Slider1(0)");
        firstSlider->setValue(3);
        finish(first, Closing::Cancel);
        QTRY_VERIFY(first.isNull());

        QWidget* second = open(window, row);
        QVERIFY(second);
        FIND(secondSlider, QSlider, *second, "Slider1(0)");
        // The second dialog starts from the row's texts, at 10 or 255, not at the 3 set in the
        // first.
        QCOMPARE(secondSlider->value(), row == 0 ? 10 : 255);
        finish(second, Closing::Cancel);
    }
};

QTEST_MAIN(TestColourDialogs)
#include "test_colourdialogs.moc"
