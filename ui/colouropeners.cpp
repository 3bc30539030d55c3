/*
 * Wires the opener button of each colour row in the main window to a colour dialog. The Ambient
 * row opens the intensity dialog; every other colour row opens the colour dialog with the tag that
 * ColourDialog::rowOf gives for its field. Each opener creates a parentless dialog, loads its
 * sliders from the row's boxes, shows it with its tag, hands it the boxes that "Ok" writes into,
 * and disables the main window until the dialog closes.
 */
#include "ui/colouropeners.h"

#include "core/textnumber.h"
#include "ui/colourdialog.h"
#include "ui/controls.h"
#include "ui/custompairs.h"
#include "ui/intensitydialog.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace vbc {

namespace {

// The dialog is a window of its own rather than a child of the main window: disabling the main window
// would otherwise disable the dialog with it.
template <typename Dialog> Dialog* createDialog(QWidget& mainWindow)
{
    auto* dialog = new Dialog(mainWindow);
    // The dialog has no parent, so it is deleted here when the main window goes. With the dialog
    // as the connection's context, the connection is dropped if the dialog is deleted first.
    QObject::connect(&mainWindow, &QObject::destroyed, dialog, [dialog]() { delete dialog; });
    return dialog;
}

double boxNumber(const QList<QLineEdit*>& boxes, int index)
{
    return TextToNumber(boxes.value(index)->text());
}

void showDialog(ColourWindow& dialog, QWidget& mainWindow, const QString& tag, const QList<QLineEdit*>& boxes)
{
    dialog.show();
    dialog.setColourTarget(tag);
    dialog.setTargetBoxes(boxes);
    mainWindow.setEnabled(false);
}

} // namespace

void OpenIntensityDialog(QWidget& mainWindow, const QList<QLineEdit*>& boxes)
{
    auto* dialog = createDialog<IntensityDialog>(mainWindow);
    dialog->doIntensities(boxNumber(boxes, 0), boxNumber(boxes, 1), boxNumber(boxes, 2));
    showDialog(*dialog, mainWindow, QStringLiteral("0"), boxes);
}

void OpenColourDialog(QWidget& mainWindow, const QString& tag, const QList<QLineEdit*>& boxes)
{
    auto* dialog = createDialog<ColourDialog>(mainWindow);
    // Components are rounded to whole numbers before they set the sliders.
    const auto component = [&](int i) { return RoundToWhole(boxNumber(boxes, i)); };
    dialog->DoColors(component(0), component(1), component(2));
    showDialog(*dialog, mainWindow, tag, boxes);
}

// Rows of any other kind are skipped. A colour row needs at least three boxes and exactly one
// opener button, otherwise TableFault reports it against the entry's group.
void InstallColourDialogs(QWidget& mainWindow, const QList<FormFields::Pair>& pairs)
{
    for (const FormFields::Pair& pair : pairs) {
        if (KindOf(*pair.entry) != PairKind::ColourRow)
            continue;
        // The boxes are copied into each lambda, so the opener keeps the list after pairs is gone.
        const QList<QLineEdit*> boxes = pair.boxes;
        if (boxes.size() < 3 || pair.buttons.size() != 1)
            TableFault(pair.entry->group, "a colour row's boxes or opener are missing");
        // Ambient is told apart by its field rather than by its kind, and it opens the intensity
        // dialog.
        if (pair.field == &CompileSettings::Ambient) {
            OnClick(mainWindow, pair.buttons[0],
                    [&mainWindow, boxes]() { OpenIntensityDialog(mainWindow, boxes); });
            continue;
        }
        const ColourRow* row = ColourDialog::rowOf(pair.field);
        if (!row)
            TableFault(pair.entry->group, "a colour row without a tag");
        const QString tag = QLatin1String(row->tag);
        OnClick(mainWindow, pair.buttons[0],
                [&mainWindow, tag, boxes]() { OpenColourDialog(mainWindow, tag, boxes); });
    }
}

} // namespace vbc
