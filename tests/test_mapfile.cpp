// What changed in a map since its last compile, as an entity update sees it: small maps in the standard
// and the Valve 220 form, each changed the way a mapper changes one.
#include "core/mapfile.h"

#include <QFile>
#include <QTest>

using namespace vbc;

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(VBC_TEST_MAPS "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestMapFile : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void changes_data();
    void changes();
};

void TestMapFile::reads_data()
{
    QTest::addColumn<QString>("map");
    QTest::newRow("standard") << "standard.map";
    QTest::newRow("Valve 220") << "valve220.map";
}

// Comments, quoted keys with blanks and a texture whose name begins with "{" are read as the tools read
// them.
void TestMapFile::reads()
{
    QFETCH(QString, map);
    const std::optional<QList<MapEntity>> entities = ParseMap(fixture(map));
    QVERIFY(entities);
    QCOMPARE(entities->size(), 8);
    QCOMPARE(entities->at(0).classname(), QStringLiteral("worldspawn"));
    QCOMPARE(entities->at(0).brushes.size(), 2);
    QCOMPARE(entities->at(1).value(QStringLiteral("targetname")), QStringLiteral("wall 1"));
    QVERIFY(entities->at(1).brushes.value(0).contains(" {BLUE "));
    QCOMPARE(entities->at(6).value(QStringLiteral("origin")), QStringLiteral("32 -64 36"));
}

void TestMapFile::changes_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<QByteArray>("was"); // replaced in the map
    QTest::addColumn<QByteArray>("by");
    QTest::addColumn<bool>("entitiesOnly");
    QTest::addColumn<QStringList>("changed");

    for (const char* map : {"standard.map", "valve220.map"}) {
        const auto row = [map](const char* what) -> QTestData& {
            return QTest::addRow("%s: %s", map, what) << QString::fromLatin1(map);
        };
        // An entity update carries these.
        row("a moved monster") << QByteArray("\"origin\" \"32 -64 36\"")
                               << QByteArray("\"origin\" \"96 -64 36\"") << true
                               << QStringList{"monster_zombie (zombie1)"};
        row("a renamed target") << QByteArray("\"target\" \"door1\"") << QByteArray("\"target\" \"door2\"")
                                << true << QStringList{"trigger_once"};
        row("a new point entity")
            << QByteArray("{\n\"classname\" \"info_player_start\"")
            << QByteArray("{\n\"classname\" \"info_player_deathmatch\"\n\"origin\" \"8 8 36\"\n}\n"
                          "{\n\"classname\" \"info_player_start\"")
            << true << QStringList{"info_player_deathmatch at (8 8 36)"};
        row("a removed point entity")
            << QByteArray("{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 36\"\n\"angles\" \"0 90 "
                          "0\"\n}\n")
            << QByteArray() << true << QStringList{"info_player_start at (0 0 36), removed"};
        row("a comment") << QByteArray("// entity 1") << QByteArray("// the wall") << true << QStringList{};
        // A full compile needs these.
        row("a moved light") << QByteArray("\"origin\" \"0 0 128\"") << QByteArray("\"origin\" \"0 16 128\"")
                             << false << QStringList{};
        row("a changed _light") << QByteArray("\"255 255 128 200\"") << QByteArray("\"255 0 0 200\"") << false
                                << QStringList{};
        row("a moved spot's aim") << QByteArray("\"origin\" \"64 0 0\"")
                                  << QByteArray("\"origin\" \"64 32 0\"") << false << QStringList{};
        row("a changed zhlt_ key") << QByteArray("\"zhlt_lightflags\" \"0\"")
                                   << QByteArray("\"zhlt_lightflags\" \"2\"") << false << QStringList{};
        row("a moved brush") << QByteArray("( 256 256 0 )") << QByteArray("( 256 256 8 )") << false
                             << QStringList{};
        row("a changed texture") << QByteArray("{BLUE") << QByteArray("{RED") << false << QStringList{};
        row("a new brush entity")
            << QByteArray("{\n\"classname\" \"light\"")
            << QByteArray(
                   "{\n\"classname\" \"func_illusionary\"\n{\n( 0 0 0 ) ( 0 1 0 ) ( 0 0 1 ) A 0 0 0 1 1\n"
                   "( 8 8 8 ) ( 8 8 9 ) ( 8 9 8 ) A 0 0 0 1 1\n( 0 0 0 ) ( 0 0 1 ) ( 1 0 0 ) A 0 0 0 1 1\n"
                   "( 8 8 8 ) ( 9 8 8 ) ( 8 8 9 ) A 0 0 0 1 1\n}\n}\n{\n\"classname\" \"light\"")
            << false << QStringList{};
        row("a changed world key") << QByteArray("/wads/halflife.wad") << QByteArray("/wads/other.wad")
                                   << false << QStringList{};
        row("a damaged map") << QByteArray("\"classname\" \"monster_zombie\"")
                             << QByteArray("\"classname\" \"monster") << false << QStringList{};
    }
}

void TestMapFile::changes()
{
    QFETCH(QString, map);
    QFETCH(QByteArray, was);
    QFETCH(QByteArray, by);
    QFETCH(bool, entitiesOnly);
    QFETCH(QStringList, changed);
    const QByteArray before = fixture(map);
    QVERIFY(before.contains(was));
    const MapChanges changes = CompareMaps(before, QByteArray(before).replace(was, by));
    QCOMPARE(changes.entitiesOnly, entitiesOnly);
    QCOMPARE(changes.changed, changed);
}

QTEST_GUILESS_MAIN(TestMapFile)
#include "test_mapfile.moc"
