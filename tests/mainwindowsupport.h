#pragma once

// What the main window's tests share: the window on a temporary program folder, and ways to reach its
// pages and controls as a user would.
#include "testsupport.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace vbc::test {

// Names the one face that a run of the layout suite is given (see test_mainwindow_faces).
inline constexpr const char* kFaceVariable = "VBC_TEST_FACE";

// The folders of faces that a window of the tests is given: none where the suite is given one face alone.
inline QStringList TestFaceFolders()
{
    return qEnvironmentVariableIsSet(kFaceVariable) ? QStringList() : UnlistedFaceFolders();
}

// The window of a test, built on a temporary program folder with recording stand-ins.
struct Window
{
    Fixture fixture;
    MainWindow form{fixture.services, TestFaceFolders()};
};

// Brings the tab and page that hold `control` to the front, as a user would before using it.
inline void Reveal(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack && qobject_cast<QTabWidget*>(stack->parentWidget()))
            qobject_cast<QTabWidget*>(stack->parentWidget())->setCurrentWidget(w);
    }
}

// The page of the window named "General", "RAD/Page 2" and so on.
inline QWidget* Page(const MainWindow& form, const QString& path)
{
    QWidget* page = nullptr;
    const QTabWidget* tabs = Find<QTabWidget>(form, QStringLiteral("SSTab1"));
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (!tabs)
            return nullptr;
        page = nullptr;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == part)
                page = tabs->widget(i);
        }
        if (!page)
            return nullptr;
        tabs = page->findChild<QTabWidget*>();
    }
    return page;
}

inline QList<QLabel*> LabelsWithText(QWidget* page, const QString& text)
{
    QList<QLabel*> found;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisibleTo(page))
            found << label;
    }
    return found;
}

inline void ClickIndicator(QAbstractButton* button)
{
    Reveal(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Clicks the indicator of a shown button through the window's event queue, where a click from the
// display waits its turn, and gives the milliseconds until the button has painted itself anew; -1 where
// it has not after `timeoutMs` (the wait ends only when the window's thread comes back to it).
inline double TimeClickRepaint(QAbstractButton& button, int timeoutMs)
{
    struct PaintWatch : QObject
    {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    button.installEventFilter(&watch);
    const QPointF at(6, button.height() / 2);
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonPress, at, button.mapToGlobal(at),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&button,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, button.mapToGlobal(at),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QTimer wake; // lets the wait below look at the clock
    wake.start(5);
    while (!watch.painted && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return watch.painted ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

// The four tool lines of the script that the last press wrote, which end with the map (a failed tool is
// asked again without it); a tool that is not run has an empty line.
inline QStringList ScriptToolLines(const Fixture& f)
{
    QStringList lines = vbc::test::ScriptLines(f.path(QStringLiteral("exec.bat")));
    lines.removeLast(); // after the last CR LF
    static const QRegularExpression toolLine(QStringLiteral("^(hl(csg|bsp|vis|rad)\\.exe .*\\.map\"?)?$"));
    return lines.filter(toolLine);
}

// Every widget of the window with a geometry a user sees, by name or, unnamed, by kind and text.
inline QMultiMap<QString, QRect> Placements(const MainWindow& form)
{
    QMultiMap<QString, QRect> placed;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        const QString key = QStringLiteral("%1 %2 %3 %4")
                                .arg(w->objectName(), QLatin1String(w->metaObject()->className()),
                                     w->property("text").toString(), w->property("title").toString());
        placed.insert(key, QRect(w->mapTo(&form, QPoint(0, 0)), w->size()));
    }
    return placed;
}

// Where a widget stands within one of its ancestors.
inline QRect RectIn(const QWidget* w, const QWidget* ancestor)
{
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

// Shows the window and waits until it can be used.
inline void ShowWindow(MainWindow& form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

} // namespace vbc::test
