#include "form1.h"

namespace vbc {

Form1::Form1(Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velmora Batch Compiler Tool"));
    setFixedSize(885, 653);
}

} // namespace vbc
