#pragma once

#include "compilesettings.h"
#include "formbuilder.h"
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

    // The record as the controls hold it at this moment.
    CompileSettings settings() const;
    // The controls that hold the record, as they were made.
    const FormFields& fields() const { return m_fields; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createGui();

    Services& m_services;
    FormFields m_fields;
    bool m_placed = false;
};

} // namespace vbc
