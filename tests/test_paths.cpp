#include "pathsfile.h"
#include "testsupport.h"

#include <QTest>

using namespace vbc;

class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
