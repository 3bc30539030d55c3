// Times the main window's repaint after a click while the tools in its program folder flood it with
// output when asked (see WriteFloodingTools), on the current display; prints the median and the slowest
// repaint, how long the asking took and the window's peak resident memory.
#include "tests/mainwindowsupport.h"

#include <QApplication>
#include <QCheckBox>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vbc::test::Window w;
    vbc::test::WriteFloodingTools(w.fixture);
    auto* chart = w.form.findChild<QCheckBox*>(QStringLiteral("Check1(0)"));
    w.form.show();
    if (!chart || !QTest::qWaitForWindowExposed(&w.form)) {
        std::fprintf(stderr, "bench-asker: the window did not show\n");
        return 1;
    }
    std::vector<double> repaints;
    QElapsedTimer clock;
    clock.start();
    while (w.form.installedTools().asking() && clock.elapsed() < 120000) {
        repaints.push_back(vbc::test::TimeClickRepaint(*chart, 60000));
        QTest::qWait(20);
    }
    const double asking = double(clock.elapsed()) / 1000;
    if (repaints.empty() || std::count(repaints.begin(), repaints.end(), -1.0) > 0) {
        std::fprintf(stderr, "bench-asker: a click went unanswered\n");
        return 1;
    }
    std::sort(repaints.begin(), repaints.end());
    std::printf("window repaint after a click while the tools flood their answers, %zu clicks (aim under "
                "100 ms): median %.1f ms, slowest %.1f ms; asking took %.1f s; peak resident memory %ld MB\n",
                repaints.size(), repaints[repaints.size() / 2], repaints.back(), asking,
                vbc::test::ResidentKiB(0, "VmHWM:") / 1024);
    return 0;
}
