#pragma once

#include <QStringList>

namespace vbc {

// The message that refuses a compile script which the console's code page cannot carry, naming the
// first name concerned and its letter; empty when every line can be written.
QString UnwritableScriptMessage(const QStringList& lines);

} // namespace vbc
