#pragma once

#include "platform/services.h"
#include "ui/formfields.h"

class QWidget;

namespace vbc {

// What the installers of the main window's behaviour need of it: the window as a parent and as the one
// to disable while a dialog is open, the controls its builder made, and the services. Copied into the
// handlers they connect, which the window outlives.
struct WindowParts
{
    QWidget& window;
    const FormFields& fields;
    Services& services;
};

} // namespace vbc
