#pragma once

#include "core/compilesettings.h"
#include "core/toollines.h"

#include <QList>
#include <QString>

#include <utility>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace vbc {

struct CustomPair;

// Which control holds which field, gathered while the controls are made, so that a record can be
// read back from them at any moment. These records are also how the window wires its controls together:
// nothing is found again by its name.
struct FormFields
{
    struct Text
    {
        QString CompileSettings::*field;
        QLineEdit* box;
        QAbstractButton* picker = nullptr; // its "..." button, where it has one
        QAbstractButton* editor = nullptr; // its "E" button, where it has one
    };
    struct Pair
    {
        const CustomPair* entry; // its entry in the Default/Custom pair table
        CustomValue CompileSettings::*field;
        QAbstractButton* custom; // element 1 of the pair's option buttons
        QList<QLineEdit*> boxes;
        QList<QAbstractButton*> buttons; // "-" before "+" where there are two
        QList<QLabel*> captions;         // of the caption line above the pair's row
    };
    // The wad include list: the titles shown, the full paths hidden beside them, row for row.
    struct WadList
    {
        QListWidget* titles = nullptr;
        QListWidget* paths = nullptr;
        QAbstractButton* add = nullptr;
        QAbstractButton* remove = nullptr;
        QAbstractButton* clear = nullptr;
    };
    // The presets frame of the General tab.
    struct Presets
    {
        QListWidget* list = nullptr;
        QAbstractButton* load = nullptr;
        QAbstractButton* save = nullptr;
        QAbstractButton* remove = nullptr;
        QLabel* loaded = nullptr; // names the preset loaded last
    };
    QList<std::pair<bool CompileSettings::*, QCheckBox*>> flags;
    QList<Text> texts;
    QList<std::pair<ChoiceField, QButtonGroup*>> choices;
    QList<Pair> pairs;
    WadList wadList;
    Presets presets;
    QLabel* mapName = nullptr;

    const Text& text(QString CompileSettings::*field) const;
    QLineEdit* box(QString CompileSettings::*field) const { return text(field).box; }

    void read(CompileSettings& settings) const;
    // Sets every control that holds a field as a user would; the map name follows the source map's box.
    void write(const CompileSettings& settings) const;
};

// What a button of a text row does for its box.
enum class BoxButton { None, Picker, Editor };

} // namespace vbc
