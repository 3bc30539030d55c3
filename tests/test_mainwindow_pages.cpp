// The main window made in two steps, as the program starts it once the size of its face is kept: the page
// on show before the window is first drawn, the others once it has been. Whichever way it was made, and
// whatever the user reaches for first, the window must be the same one.
#include "core/presets.h"
#include "mainwindowsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <memory>

using namespace vbc;
using namespace vbc::test;

namespace {

using Pages = MainWindow::PagesMade;

// A program folder whose window has been started once (so the size of its face is kept), with a paths
// file naming real places, which the Paths page is filled from.
struct StartedFolder
{
    Fixture fixture;

    StartedFolder()
    {
        fixture.writeFile("game/hl.exe");
        const QString maps = fixture.makeFolder("maps");
        fixture.writeFile("paths.dat", QStringLiteral("-dev\r\n%1\r\n%2\r\n%2\r\n%2\r\n")
                                           .arg(fixture.path("game/hl.exe"), maps)
                                           .toUtf8());
        MainWindow first(fixture.services, TestFaceFolders());
    }

    std::unique_ptr<MainWindow> window(Pages pages)
    {
        return std::make_unique<MainWindow>(fixture.services, TestFaceFolders(), nullptr, pages);
    }
};

bool PagesFilled(MainWindow& form)
{
    return !Page(form, QStringLiteral("Paths"))->findChildren<QLineEdit*>().isEmpty();
}

// The state of every widget of the window, beyond its place (see Placements).
QStringList States(MainWindow& form)
{
    QStringList described;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        QString path;
        for (const QWidget* at = w; at && at != &form; at = at->parentWidget())
            path.prepend(at->objectName() + QLatin1Char('/'));
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        const auto* box = qobject_cast<const QLineEdit*>(w);
        described << QStringLiteral("%1 %2 '%3' shown %4 enabled %5 checked %6 readonly %7 tip '%8'")
                         .arg(path, QLatin1String(w->metaObject()->className()),
                              box ? box->text() : QString())
                         .arg(w->isVisibleTo(&form))
                         .arg(w->isEnabled())
                         .arg(button && button->isChecked())
                         .arg(box && box->isReadOnly())
                         .arg(w->toolTip());
    }
    described.sort();
    return described;
}

// The control that has the keys once the window is shown and active.
QString FirstFocus(MainWindow& form)
{
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return QStringLiteral("(the window did not become active)");
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() + QLatin1Char(' ') + QLatin1String(focus->metaObject()->className())
                 : QStringLiteral("(none)");
}

// The controls that the Tab key goes through, in its order, from the main tabs on, by name and place.
QStringList TabOrder(MainWindow& form)
{
    QStringList order;
    QWidget* first = Find<QTabWidget>(form, QStringLiteral("SSTab1"))->tabBar();
    QWidget* w = first;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order << QStringLiteral("%1 %2,%3").arg(w->objectName()).arg(w->x()).arg(w->y());
        w = w->nextInFocusChain();
    } while (w != first);
    return order;
}

// The window drawn with each page on show in turn, the pages of the tabs within tabs too, as the active
// window (whose focused control some styles mark).
QList<QImage> EveryPage(MainWindow& form)
{
    QList<QImage> frames;
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return frames;
    auto* tabs = Find<QTabWidget>(form, QStringLiteral("SSTab1"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QTabWidget* inner = tabs->widget(i)->findChild<QTabWidget*>();
        for (int j = 0; j < (inner ? inner->count() : 1); ++j) {
            if (inner)
                inner->setCurrentIndex(j);
            QCoreApplication::processEvents();
            frames << form.grab().toImage();
        }
    }
    tabs->setCurrentIndex(0);
    return frames;
}

// The controls that hold the record, as recorded, by name.
QStringList Recorded(MainWindow& form)
{
    const FormFields& fields = form.fields();
    QStringList names;
    for (const auto& [field, check] : fields.flags)
        names << check->objectName();
    for (const FormFields::Text& text : fields.texts)
        names << text.box->objectName();
    for (const FormFields::Pair& pair : fields.pairs)
        names << pair.custom->objectName();
    return names;
}

} // namespace

class TestMainWindowPages : public QObject
{
    Q_OBJECT

private slots:
    void hiddenPagesFollowTheFirstPaint()
    {
        StartedFolder folder;
        const std::unique_ptr<MainWindow> whole = folder.window(Pages::AtOnce);
        const std::unique_ptr<MainWindow> later = folder.window(Pages::AfterFirstPaint);
        QVERIFY(!PagesFilled(*later));

        // The first frame is drawn before the hidden pages are made, and is the frame of the whole window.
        QCOMPARE(later->grab().toImage(), whole->grab().toImage());
        QVERIFY(!PagesFilled(*later));

        // Each window shown and made active in turn gives the keys to the same control first.
        const QString wholeFocus = FirstFocus(*whole);
        const QString laterFocus = FirstFocus(*later);
        QCOMPARE(laterFocus, wholeFocus);
        QTRY_VERIFY(PagesFilled(*later));
        // Some styles mark the control under the mouse: the pictures are taken with the mouse away.
        QCursor::setPos(0, 0);
        QTRY_VERIFY(!later->underMouse() && !whole->underMouse());
        const QList<QImage> laterPages = EveryPage(*later);
        QCOMPARE(laterPages.size(), 7);
        QCOMPARE(laterPages, EveryPage(*whole));
        QCOMPARE(Placements(*later), Placements(*whole));
        QCOMPARE(States(*later), States(*whole));
        QCOMPARE(TabOrder(*later), TabOrder(*whole));
        QCOMPARE(Recorded(*later), Recorded(*whole));
        QCOMPARE(ValuesOf(later->settings()), ValuesOf(whole->settings()));
        QCOMPARE(Find<QLineEdit>(*later, QStringLiteral("Text8"))->text(), folder.fixture.path("maps"));
    }

    // What a user may do before the window has been drawn finds every page made and filled.
    void firstInputFindsThePagesMade_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("a key") << "key";
        QTest::newRow("a click on a tab") << "tab";
        QTest::newRow("the close box") << "close";
        QTest::newRow("the tools answering") << "tools";
    }

    void firstInputFindsThePagesMade()
    {
        QFETCH(QString, input);
        StartedFolder folder;
        const QByteArray pathsFile = readAll(folder.fixture.path("paths.dat"));
        const std::unique_ptr<MainWindow> form = folder.window(Pages::AfterFirstPaint);
        form->show(); // not yet drawn: no events were handled
        QVERIFY(!PagesFilled(*form));

        if (input == "key") {
            QTest::keyClick(form.get(), Qt::Key_Tab);
        } else if (input == "tab") {
            FIND(tabs, QTabWidget, *form, "SSTab1");
            QTabBar* bar = tabs->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            QCOMPARE(tabs->currentIndex(), 1);
        } else if (input == "close") {
            QVERIFY(form->close());
            // Saved from the boxes as loaded: not from boxes not yet made.
            QCOMPARE(readAll(folder.fixture.path("paths.dat")), pathsFile);
        } else {
            emit form->installedTools().answered(Tool::Csg);
        }
        QVERIFY(PagesFilled(*form));
        QCOMPARE(Find<QLineEdit>(*form, QStringLiteral("Text8"))->text(), folder.fixture.path("maps"));
    }
};

QTEST_MAIN(TestMainWindowPages)
#include "test_mainwindow_pages.moc"
