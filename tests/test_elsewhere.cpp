// Stands in for a suite that only makes sense on another system, and says here why it is skipped.
#include <QTest>

class TestElsewhere : public QObject
{
    Q_OBJECT
private slots:
    void skipped() { QSKIP(VBC_SKIP_REASON); }
};

QTEST_APPLESS_MAIN(TestElsewhere)
#include "test_elsewhere.moc"
