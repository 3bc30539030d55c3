#include "compileaction.h"
#include "testsupport.h"

#include <QTest>

using namespace vbc;

class TestCore : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
