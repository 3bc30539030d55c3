// The window on a real display while the tools in its program folder flood it when asked: printing
// 200 MB, or printing without end, with line breaks and without. Each click is answered and painted
// within a bound that a loaded machine meets, and the window's memory stays small.
#include "mainwindowsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QStandardPaths>
#include <QTest>

using namespace vbc;

namespace {

// Where Xvfb is not installed the suite is skipped; where it is installed but does not start, it fails.
QString g_missing;
QString g_fault;

} // namespace

class TestToolFlood : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowAnswersWhileToolsFlood();
};

void TestToolFlood::initTestCase()
{
    if (!g_missing.isEmpty())
        QSKIP(qPrintable(g_missing));
    if (!g_fault.isEmpty())
        QFAIL(qPrintable(g_fault));
}

void TestToolFlood::windowAnswersWhileToolsFlood()
{
    test::Window w;
    test::WriteFloodingTools(w.fixture);
    FIND(chart, QCheckBox, w.form, "Check1(0)");
    test::ShowWindow(w.form);
    const InstalledTools& tools = w.form.installedTools();
    QVERIFY(tools.asking());

    int clicksWhileAsking = 0;
    QElapsedTimer clock;
    clock.start();
    while (tools.asking() && clock.elapsed() < 120000) {
        const bool checked = chart->isChecked();
        const double repaint = test::TimeClickRepaint(*chart, 2000);
        QVERIFY2(repaint >= 0 && repaint < 2000,
                 qPrintable(QStringLiteral("a click answered after %1 ms").arg(repaint)));
        QCOMPARE(chart->isChecked(), !checked);
        ++clicksWhileAsking;
        QTest::qWait(20);
    }
    QVERIFY2(!tools.asking(), "the tools were still asked after 2 minutes");
    QVERIFY(clicksWhileAsking > 1);

    // The address sanitizer keeps freed memory aside and shadows all of it: the bound is the program's.
#ifndef __SANITIZE_ADDRESS__
    const long peakKiB = test::ResidentKiB(0, "VmHWM:");
    QVERIFY2(peakKiB > 0 && peakKiB < 100 * 1024, qPrintable(QStringLiteral("peak %1 KiB").arg(peakKiB)));
#endif
    // Output past a usage's size is no usage; hlrad's tries, stopped in their flood, refused nothing.
    for (Tool tool : {Tool::Csg, Tool::Bsp, Tool::Vis})
        QCOMPARE(tools.answer(tool).state, InstalledTools::State::Unreadable);
    QCOMPARE(tools.answer(Tool::Rad).state, InstalledTools::State::Read);
    QVERIFY(tools.answer(Tool::Rad).refused.isEmpty());
}

// The window needs a display of its own, which must be up before the application.
int main(int argc, char* argv[])
{
    test::VirtualDisplay display;
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        g_missing = QStringLiteral("Xvfb is not installed (bash scripts/deps --test installs it)");
    else if (!display.startForThisProcess())
        g_fault = QStringLiteral("Xvfb is installed but did not start a display");
    if (!g_missing.isEmpty() || !g_fault.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen"); // to say why, with no display to open
    QApplication app(argc, argv);
    TestToolFlood test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_toolflood.moc"
