#pragma once

#include "ui/controls.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <QtGlobal>

class QLabel;
class QLineEdit;
class QSlider;

namespace vbc {

// What sets one colour dialog apart from the other: its size, places and slider scale.
struct ColourLayout
{
    const char* name;
    const char* caption;
    TwipsSize client;
    int columnLefts[3];    // twips, red, green, blue
    int letterTop;         // twips
    int sliderTop;         // twips
    int valueTop;          // twips
    Twips tag;             // Label3
    Twips cancel;          // Command2
    Twips ok;              // Command1
    int maximum;           // slider positions run from 0 at the top to this at the bottom
    const char* valueText; // what Label1 shows at creation
};

// The frame both colour dialogs share: three columns of letter, slider and value label, the tag, "Ok" and
// "Cancel". The dialog disables nothing itself; closing it by any means enables the main window, since
// the opener disabled it and the dialog has no other way back.
class ColourWindow : public QWidget
{
    Q_OBJECT
public:
    // Brings the value label and swatch of slider `index` up to date with its position.
    virtual void dotheproc(qint16 index) = 0;

    void setColourTarget(const QString& tag);
    QString colourTarget() const;
    // The main window's boxes that "Ok" writes into.
    void setTargetBoxes(const QList<QLineEdit*>& boxes);

protected:
    ColourWindow(QWidget& mainWindow, const ColourLayout& layout);

    // Writes the value labels into the main window's boxes that the tag names; "Ok" only.
    virtual void writeBack() = 0;

    // Sets a slider, running dotheproc even when the position does not change, so the value label and
    // swatch always agree with the slider once it is set.
    void setPosition(int index, int position);

    QLabel* letter(int index) const { return m_letters[index]; }
    QSlider* slider(int index) const { return m_sliders[index]; }
    QLabel* value(int index) const { return m_values[index]; }
    QLabel* tag() const { return m_tag; }
    // Writes the value labels into the target boxes, red, green, blue.
    void writeValues();

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_mainWindow;
    QList<QPointer<QLineEdit>> m_targets;
    QLabel* m_letters[3] = {};
    QSlider* m_sliders[3] = {};
    QLabel* m_values[3] = {};
    QLabel* m_tag = nullptr;
};

} // namespace vbc
