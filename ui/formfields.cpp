#include "formfields.h"

#include "controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace vbc {

const FormFields::Text& FormFields::text(QString CompileSettings::*field) const
{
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
        value.custom = pair.custom->isChecked();
        value.texts.clear();
        for (const QLineEdit* box : pair.boxes)
            value.texts << box->text();
    }
    // The compile counts the shown titles and takes the full paths from the hidden list, row for row.
    settings.WadIncludes.clear();
    for (int i = 0; i < wadList.titles->count(); ++i) {
        const QListWidgetItem* path = wadList.paths->item(i);
        settings.WadIncludes.append({wadList.titles->item(i)->text(), path ? path->text() : QString()});
    }
    settings.MapName = mapName->text();
}

} // namespace vbc
