#pragma once

#include "services.h"

#include <QWidget>

namespace vbc {

// The main window: every setting lives in one of its controls.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(Services& services, QWidget* parent = nullptr);

    Services& services() const { return m_services; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Services& m_services;
};

} // namespace vbc
