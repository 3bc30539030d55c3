/*
 * Tests two command-line helpers with table rows. SplitWindowsCommandLine splits on blanks and
 * tabs, with double quotes grouping text. ScriptName leaves plain paths alone, and quotes names
 * holding a blank or characters such as &, %, ( or !, doubling each %.
 */
#include "core/commandline.h"

#include <QTest>

using namespace vbc;

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void splitCommandLine_data();
    void splitCommandLine();
    void scriptName_data();
    void scriptName();
};

void TestCommandLine::splitCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("blanks") << "-console  -dev\t-game cstrike"
                            << QStringList{"-console", "-dev", "-game", "cstrike"};
    QTest::newRow("quotes group") << "-game \"my mod\" -x" << QStringList{"-game", "my mod", "-x"};
    // The quotes are dropped and the blank inside them is kept, so a"b c"d is one argument.
    QTest::newRow("quotes inside a word") << "a\"b c\"d" << QStringList{"ab cd"};
    // Empty quotes still make an empty argument, while a line of blanks makes none.
    QTest::newRow("empty quotes") << "\"\" x" << QStringList{"", "x"};
    QTest::newRow("nothing") << "   " << QStringList{};
}

void TestCommandLine::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, arguments);
    QCOMPARE(SplitWindowsCommandLine(line), arguments);
}

void TestCommandLine::scriptName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "mymap.map"
                           << "mymap.map";
    QTest::newRow("folder") << "C:\\Tools\\Map-Compiler_2"
                            << "C:\\Tools\\Map-Compiler_2";
    QTest::newRow("posix folder") << "/tmp/vbc.x1"
                                  << "/tmp/vbc.x1";
    QTest::newRow("blank") << "my map.map"
                           << "\"my map.map\"";
    // Inside the quotes the percent sign is doubled, while the ampersand stays single.
    QTest::newRow("ampersand and percent") << "a&b%c.map"
                                           << "\"a&b%%c.map\"";
    QTest::newRow("parentheses") << "x(1).map"
                                 << "\"x(1).map\"";
    QTest::newRow("exclamation") << "go!.bsp"
                                 << "\"go!.bsp\"";
}

void TestCommandLine::scriptName()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QCOMPARE(ScriptName(name), written);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
