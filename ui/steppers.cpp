#include "steppers.h"

#include "controls.h"

#include "form1.h"
#include "textnumber.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

namespace vbc {

const QList<ValueStepper>& ValueSteppers()
{
    static const QList<ValueStepper> steppers = {
        {"Threads", "Text2", "Option2", "Command7", "Command8", 1, 1, 999, false},
        {"LightData", "Text3", "Option4", "Command9", "Command10", 1, 1, 16, false},
        {"TexData", "Text4", "Option5", "Command11", "Command12", 1024, 1024, 4096, false},
        {"BrushUnion", "Text10", "Option6", "Command13", "Command14", 5, 0, 100, false},
        {"MaxNodeSize", "Text16", "Option9", "Command31", "Command30", 16, 64, 8192, false},
        {"SubDivide", "Text17", "Option10", "Command33", "Command32", 16, 64, 512, false},
        {"Bounce", "Text20", "Option14", "Command28", "Command27", 1, 0, 999, false},
        {"Chop", "Text19", "Option15", "Command29", "Command25", 16, 16, 256, false},
        {"DScale", "Text22", "Option18", "Command35", "Command34", 1, 0, 4, false},
        {"Gamma", "Text25", "Option16", "Command38", "Command36", 0.1, 0, 5, true},
        {"MaxLight", "Text26", "Option21", "Command40", "Command39", 1, 0, 255, false},
        {"Scale", "Text27", "Option22", "Command41", "Command42", 0.1, 0, 5, true},
        {"TexChop", "Text28", "Option23", "Command43", "Command44", 16, 16, 128, false},
        {"Sky", "Text29", "Option24", "Command45", "Command46", 0.1, 0, 5, true},
        {"Smooth", "Text30", "Option25", "Command47", "Command48", 1, 0, 359, false},
    };
    return steppers;
}

namespace {

enum class Direction { Down, Up };

QAbstractButton* customAlternative(Form1& form, const char* pair)
{
    return FindControl<QAbstractButton>(form, ElementName(pair, 1));
}

void normaliseSeparator(QLineEdit& box)
{
    QString text = box.text();
    box.setText(text.replace(QLatin1Char(','), QLatin1Char('.')));
}

// The stepper keeps no state: each click tests the pair and reads the box afresh, and nothing is clamped,
// so a typed number off the grid may step past a bound.
void step(const ValueStepper& stepper, QLineEdit& box, const QAbstractButton& custom, Direction direction)
{
    if (stepper.decimal)
        normaliseSeparator(box);
    if (!custom.isChecked())
        return;
    const double number = TextToNumber(box.text());
    if (direction == Direction::Down ? !(number > stepper.lowerBound) : !(number < stepper.upperBound))
        return;
    const double result = direction == Direction::Down ? number - stepper.step : number + stepper.step;
    box.setText(NumberToText(result));
    if (stepper.decimal)
        normaliseSeparator(box);
}

void installStepper(Form1& form, const ValueStepper& stepper)
{
    QPointer<QLineEdit> box = FindControl<QLineEdit>(form, QLatin1String(stepper.box));
    QPointer<QAbstractButton> custom = customAlternative(form, stepper.pair);
    auto* minus = FindControl<QAbstractButton>(form, QLatin1String(stepper.minusButton));
    auto* plus = FindControl<QAbstractButton>(form, QLatin1String(stepper.plusButton));
    if (!box || !custom || !minus || !plus) {
        qWarning("Value stepper %s: a control is missing", stepper.field);
        return;
    }
    const auto connectButton = [&](QAbstractButton* button, Direction direction) {
        QObject::connect(button, &QAbstractButton::clicked, &form, [stepper, box, custom, direction]() {
            if (box && custom)
                step(stepper, *box, *custom, direction);
        });
    };
    connectButton(minus, Direction::Down);
    connectButton(plus, Direction::Up);
}

void installFallOffToggle(Form1& form)
{
    QPointer<QLineEdit> box = FindControl<QLineEdit>(form, QStringLiteral("Text24"));
    QPointer<QAbstractButton> custom = customAlternative(form, "Option20");
    auto* toggle = FindControl<QAbstractButton>(form, QStringLiteral("Command37"));
    if (!box || !custom || !toggle) {
        qWarning("FallOff toggle: a control is missing");
        return;
    }
    QObject::connect(toggle, &QAbstractButton::clicked, &form, [box, custom]() {
        if (!box || !custom || !custom->isChecked())
            return;
        box->setText(box->text() == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("2"));
    });
}

} // namespace

void InstallValueSteppers(Form1& form)
{
    for (const ValueStepper& stepper : ValueSteppers())
        installStepper(form, stepper);
    installFallOffToggle(form);
}

} // namespace vbc
