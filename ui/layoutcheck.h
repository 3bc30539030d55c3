#pragma once

#include <QStringList>

class QTabWidget;
class QWidget;

namespace vbc {

// What keeps the pages of a tab control from being usable as laid out: a control that sticks out of its
// parent and is cut off, a caption wider than its control, two controls that overlap. Each fault names
// its page ("RAD/Page 1") and control; none means that every page fits. The window's size trial and its
// tests ask this one check, so that they can never disagree.
QStringList LayoutFaults(const QTabWidget& tabs);

// The tab page a control stands on: the nearest page of a tab control above it.
QWidget* OwningPage(const QWidget* control);

} // namespace vbc
