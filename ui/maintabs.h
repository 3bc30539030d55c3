#pragma once

#include "ui/formbuilder.h"

class QTabWidget;

namespace vbc {

// The main tab control `SSTab1` on the window, at its place, with its six tabs. Their pages are filled in
// the order of the tabs, in the window's font, and their controls recorded in `fields`: all of them at
// once, or the first alone and the others later, so that the window can be shown before its hidden pages
// are made. Either way the controls are made, recorded and named in the same order.
class MainTabs
{
public:
    MainTabs(QWidget& window, FormFields& fields);

    QTabWidget& control() const { return *m_tabs; }
    // Fills the pages not yet filled, up to the first `count`.
    void fillPages(int count);
    void fillAllPages();
    bool filled() const;

private:
    QTabWidget* m_tabs;
    FormBuilder m_builder;
    int m_filled = 0;
};

} // namespace vbc
