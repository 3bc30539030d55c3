#include "pickers.h"

#include "form1.h"

namespace vbc {

void InstallPickers(Form1& form)
{
    Q_UNUSED(form);
}

} // namespace vbc
