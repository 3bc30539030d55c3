#include "form1.h"

#include "colourdialogs.h"
#include "lifecycle.h"
#include "pickers.h"
#include "steppers.h"

namespace vbc {

Form1::Form1(Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velmora Batch Compiler Tool"));
    setFixedSize(885, 653);

    InstallValueSteppers(*this);
    InstallPickers(*this);
    InstallColourDialogs(*this);
    LoadPathsIntoWindow(*this);
}

void Form1::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    RunExitSequence(*this);
}

} // namespace vbc
