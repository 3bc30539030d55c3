#include "colourdialogs.h"

#include "form1.h"

namespace vbc {

void InstallColourDialogs(Form1& form)
{
    Q_UNUSED(form);
}

} // namespace vbc
