/*
 * Finds layout faults on each page of a tab control and of the tab controls nested in it.
 * CheckTabs walks the pages, builds a path such as "RAD/Page 1" and passes each page to CheckPage,
 * which appends its faults to one shared list. OwningPage decides the page a widget belongs to, so
 * each widget is checked only on its nearest page.
 */
#include "ui/layoutcheck.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

namespace vbc {

namespace {

bool InsideTabBar(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QTabBar*>(w))
            return true;
    }
    return false;
}

// Controls a user sees and uses; containers, frames and the tab controls' own parts excluded.
bool IsControl(const QWidget* w)
{
    // Widgets whose object name starts with "Shape1(" count as controls, whatever their class.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QListWidget*>(w) ||
           w->objectName().startsWith(QLatin1String("Shape1("));
}

// The width a control's caption needs; 0 for a control without one.
int TextWidthNeeded(const QWidget* w)
{
    // Push buttons are tested first because check boxes and option buttons are buttons too; a push
    // button needs its text's width plus 6 pixels.
    if (const auto* button = qobject_cast<const QPushButton*>(w))
        return button->text().isEmpty() ? 0 : button->fontMetrics().horizontalAdvance(button->text()) + 6;
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
        qobject_cast<const QRadioButton*>(w))
        return w->sizeHint().width();
    return 0;
}

QRect RectIn(const QWidget* w, const QWidget* ancestor)
{
    // Maps the widget's origin into the ancestor's coordinates, so that controls with different
    // parents can be compared.
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

QString Named(const QWidget* w)
{
    return QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->property("text").toString().left(24));
}

void CheckPage(const QWidget& page, const QString& path, QStringList& faults)
{
    QList<const QWidget*> controls;
    // findChildren reaches every descendant, so widgets on nested tab pages are skipped here and
    // checked with their own page.
    for (const QWidget* child : page.findChildren<QWidget*>()) {
        if (OwningPage(child) != &page || !child->isVisibleTo(&page) || InsideTabBar(child))
            continue;
        // Each widget within its parent, so that nothing is cut off.
        if (!child->parentWidget()->rect().contains(child->geometry()))
            faults << QStringLiteral("%1: %2 sticks out").arg(path, Named(child));
        // Containers are tested only for sticking out, and the parts inside a line edit are left
        // out of the caption and overlap tests.
        if (!IsControl(child) || qobject_cast<const QLineEdit*>(child->parentWidget()))
            continue;
        if (const int needed = TextWidthNeeded(child); needed > child->width())
            faults << QStringLiteral("%1: %2 cuts its caption (%3 px of %4)")
                          .arg(path, Named(child))
                          .arg(child->width())
                          .arg(needed);
        controls << child;
    }
    // Each pair is compared once, with j after i, in page coordinates.
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (RectIn(controls[i], &page).intersects(RectIn(controls[j], &page)))
                faults
                    << QStringLiteral("%1: %2 overlaps %3").arg(path, Named(controls[i]), Named(controls[j]));
        }
    }
}

void CheckTabs(const QTabWidget& tabs, const QString& prefix, QStringList& faults)
{
    for (int i = 0; i < tabs.count(); ++i) {
        const QWidget* page = tabs.widget(i);
        const QString path = prefix + tabs.tabText(i);
        CheckPage(*page, path, faults);
        // Only tab controls whose nearest page is this one recurse from here; deeper ones are
        // reached through their own pages, so none is checked twice.
        for (const QTabWidget* inner : page->findChildren<QTabWidget*>()) {
            if (OwningPage(inner) == page)
                CheckTabs(*inner, path + QLatin1Char('/'), faults);
        }
    }
}

} // namespace

QWidget* OwningPage(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        // The page is the widget whose parent is the stack inside a QTabWidget, so a page passed
        // in returns itself.
        const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
        if (stack && qobject_cast<const QTabWidget*>(stack->parentWidget()))
            return const_cast<QWidget*>(w);
    }
    return nullptr;
}

// (Every control counts, shown or not: the window is checked before it is first shown.)
QStringList LayoutFaults(const QTabWidget& tabs)
{
    QStringList faults;
    CheckTabs(tabs, QString(), faults);
    return faults;
}

} // namespace vbc
