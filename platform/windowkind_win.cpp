#include "platform/windowkind.h"

namespace vbc {

// Windows draws each kind from the window styles that the toolkit makes of its flags.
void AskWindowManager(QWidget&, WindowKind) {}

} // namespace vbc
