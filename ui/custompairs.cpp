/*
 * Sets how each custom pair's boxes behave. KindOf works out the kind from the box count and the
 * step rule. ApplyPairState enables the boxes and buttons only when custom is chosen, and lets
 * typing in only for typed kinds. InstallCustomPairRule starts every pair off and then follows its
 * custom button.
 */
#include "ui/custompairs.h"

#include "core/toollines.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace vbc {

namespace {

bool BoxTakesTyping(PairKind kind)
{
    return kind == PairKind::Typed || kind == PairKind::TypedAndStepped;
}

} // namespace

PairKind KindOf(const CustomPair& pair)
{
    // A pair with more than one box is a colour row, whatever its step rule.
    if (pair.boxes.size() > 1)
        return PairKind::ColourRow;
    const StepRule* step = StepRuleOf(pair.field);
    if (!step)
        return PairKind::Typed;
    if (step->toggle)
        return PairKind::Toggled;
    return pair.alsoTyped ? PairKind::TypedAndStepped : PairKind::Stepped;
}

void ApplyPairState(const FormFields::Pair& pair, bool custom)
{
    // A custom Stepped or Toggled box is enabled but read-only, so it cannot be typed in.
    const bool typing = custom && BoxTakesTyping(KindOf(*pair.entry));
    for (QLineEdit* box : pair.boxes) {
        box->setEnabled(custom);
        box->setReadOnly(!typing);
    }
    for (QAbstractButton* button : pair.buttons)
        button->setEnabled(custom);
}

void InstallCustomPairRule(QObject& context, const QList<FormFields::Pair>& pairs)
{
    for (const FormFields::Pair& pair : pairs) {
        // Every pair starts as not custom. The lambda holds its own copy of the pair.
        ApplyPairState(pair, false);
        // Element 1 changes whenever the user moves the pair's selection, by mouse or keyboard.
        QObject::connect(pair.custom, &QAbstractButton::toggled, &context,
                         [pair](bool checked) { ApplyPairState(pair, checked); });
    }
}

} // namespace vbc
