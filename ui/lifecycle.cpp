#include "lifecycle.h"

#include "form1.h"

namespace vbc {

void LoadPathsIntoWindow(Form1& form)
{
    Q_UNUSED(form);
}

void RunExitSequence(Form1& form)
{
    Q_UNUSED(form);
}

} // namespace vbc
