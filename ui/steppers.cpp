/*
 * Connects each Default/Custom pair that has a step rule to its buttons. Button 0 steps down and
 * button 1 steps up; a toggle rule uses button 0 alone. A click rewrites the pair's single box
 * with the stepped text.
 */
#include "ui/steppers.h"

#include "core/toollines.h"
#include "ui/controls.h"
#include "ui/custompairs.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace vbc {

namespace {

void connectStep(QObject& context, const FormFields::Pair& pair, const StepRule& rule, int button,
                 StepDirection direction)
{
    QLineEdit* box = pair.boxes.constFirst();
    const QAbstractButton* custom = pair.custom;
    OnClick(context, pair.buttons[button], [&rule, box, custom, direction]() {
        // SteppedText is told whether Custom is checked. When it gives no text, the box is left as
        // it is.
        if (const auto text = SteppedText(rule, box->text(), direction, custom->isChecked()))
            box->setText(*text);
    });
}

} // namespace

void InstallValueSteppers(QObject& context, const QList<FormFields::Pair>& pairs)
{
    for (const FormFields::Pair& pair : pairs) {
        const StepRule* rule = StepRuleOf(pair.field);
        if (!rule)
            continue;
        // A pair whose box or button count does not fit its rule is reported through TableFault,
        // naming the pair's group.
        if (pair.boxes.size() != 1 || pair.buttons.size() != (rule->toggle ? 1 : 2))
            TableFault(pair.entry->group, "a stepper's box or buttons are missing");
        connectStep(context, pair, *rule, 0, StepDirection::Down);
        if (!rule->toggle)
            connectStep(context, pair, *rule, 1, StepDirection::Up);
    }
}

} // namespace vbc
