#pragma once

#include "ui/formbuilder.h"

#include <QList>

class QObject;

namespace vbc {

// Wires the fifteen value steppers and the FallOff toggle to the pairs that have a step rule; the
// connections live as long as `context`.
void InstallValueSteppers(QObject& context, const QList<FormFields::Pair>& pairs);

} // namespace vbc
