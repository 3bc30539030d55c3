#pragma once

#include <QIcon>

namespace vbc {

// The project's own icon, used by every window.
QIcon ApplicationIcon();

} // namespace vbc
