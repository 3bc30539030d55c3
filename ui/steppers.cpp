#include "steppers.h"

#include "form1.h"

namespace vbc {

void InstallValueSteppers(Form1& form)
{
    Q_UNUSED(form);
}

} // namespace vbc
