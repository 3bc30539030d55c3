/*
 * Moves a CompileSettings record to and from the controls recorded in FormFields. read gathers
 * each flag, text, choice, pair, the wad include list and the map name into the record, and write
 * sets them back through the controls' setters. Both walk the same lists, filled while the form
 * was built, so a field takes part only once its control has been recorded there. text finds one
 * text entry by its member pointer.
 */
#include "ui/formfields.h"

#include "ui/controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace vbc {

const FormFields::Text& FormFields::text(QString CompileSettings::*field) const
{
    // The first entry whose member pointer matches is returned; a field with no entry reaches
    // TableFault.
    for (const Text& text : texts) {
        if (text.field == field)
            return text;
    }
    TableFault("FormFields::text", "a text field without a box");
}

void FormFields::read(CompileSettings& settings) const
{
    for (const auto& [field, box] : flags)
        settings.*field = box->isChecked();
    for (const Text& text : texts)
        settings.*text.field = text.box->text();
    for (const auto& [field, group] : choices)
        field.set(settings, group->checkedId());
    for (const Pair& pair : pairs) {
        CustomValue& value = settings.*pair.field;
        // The custom flag comes from the Custom option button, and the texts are rebuilt in box
        // order, so the record ends up with one text per box.
        value.custom = pair.custom->isChecked();
        value.texts.clear();
        for (const QLineEdit* box : pair.boxes)
            value.texts << box->text();
    }
    // The compile counts the shown titles and takes the full paths from the hidden list, row for row.
    settings.WadIncludes.clear();
    // The shown titles set the count; where the hidden path list has fewer rows, the item is null
    // and an empty path is stored.
    for (int i = 0; i < wadList.titles->count(); ++i) {
        const QListWidgetItem* path = wadList.paths->item(i);
        settings.WadIncludes.append({wadList.titles->item(i)->text(), path ? path->text() : QString()});
    }
    settings.MapName = mapName->text();
}

void FormFields::write(const CompileSettings& settings) const
{
    // Through the controls' own setters, so that what follows a user's change (a pair's state, say)
    // follows this one too.
    for (const auto& [field, box] : flags)
        box->setChecked(settings.*field);
    for (const Text& text : texts)
        text.box->setText(settings.*text.field);
    for (const auto& [field, group] : choices) {
        // A stored value with no button of that id leaves the group's current choice as it is.
        if (QAbstractButton* button = group->button(field.get(settings)))
            button->setChecked(true);
    }
    for (const Pair& pair : pairs) {
        const CustomValue& value = settings.*pair.field;
        // QList::value gives an empty string past the stored texts, so a record with fewer texts
        // blanks the remaining boxes.
        for (int i = 0; i < pair.boxes.size(); ++i)
            pair.boxes[i]->setText(value.texts.value(i));
        if (QButtonGroup* group = pair.custom->group()) {
            // Id 1 is checked for a custom value and id 0 otherwise; a custom button outside any
            // group leaves the pair's choice as it is.
            if (QAbstractButton* button = group->button(value.custom ? 1 : 0))
                button->setChecked(true);
        }
    }
    // Both lists are emptied and refilled together, so title row i and path row i stay paired, as
    // read expects.
    wadList.titles->clear();
    wadList.paths->clear();
    for (const WadInclude& wad : settings.WadIncludes) {
        wadList.titles->addItem(wad.title);
        wadList.paths->addItem(wad.path);
    }
}

} // namespace vbc
