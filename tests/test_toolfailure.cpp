// Why a compile tool failed, in a mapper's words, read from what the tools print: their own texts, as
// their source writes them and as they were seen to print them.
#include "core/toolfailure.h"

#include <QTest>

using namespace vbc;

class TestToolFailure : public QObject
{
    Q_OBJECT
private slots:
    void causes_data();
    void causes();
    void hints_data();
    void hints();
    void usableFixes_data();
    void usableFixes();
};

// Each row is the printed output, the pointfile path or empty, the expected cause lines and
// whether a leak is reported.
void TestToolFailure::causes_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("pointfile");
    QTest::addColumn<QStringList>("cause");
    QTest::addColumn<bool>("leaks");

    // The output holds two leaks, in hull 0 and hull 1; the rows expect only the first entity, the
    // light, to be named.
    const QString leakOutput =
        "SolidBSP [hull 0] 20 (0.00 seconds)\n"
        "Warning: === LEAK in hull 0 ===\n"
        "Entity light @ (  40,   8, 200)\n"
        "Error: \n"
        "  A LEAK is a hole in the map, where the inside of it is exposed to the\n"
        "(unwanted) outside region.  The entity listed in the error is just a helpful\n"
        "\n"
        "Leak pointfile generated\n"
        "\n"
        "SolidBSP [hull 1] 23 (0.00 seconds)\n"
        "Warning: === LEAK in hull 1 ===\n"
        "Entity info_player_start @ (  32,  16,  52)\n";
    // With a pointfile path, the hint names that file; the row below gives an empty path and gets
    // a hint that names none.
    QTest::newRow("a leak: the first entity, and the pointfile")
        << leakOutput << "/maps/hl_basic.pts"
        << QStringList{"Near: Entity light @ (  40,   8, 200)",
                       "What to do: load the pointfile /maps/hl_basic.pts in the map editor; its line runs "
                       "from "
                       "that entity out through the hole. Close the hole and compile again."}
        << true;
    QTest::newRow("a leak without a pointfile")
        << leakOutput << ""
        << QStringList{"Near: Entity light @ (  40,   8, 200)",
                       "What to do: close the hole between the inside of the map and the void around it, and "
                       "compile again."}
        << true;
    // An Error: with nothing after it takes the next line that has text, skipping the blank line,
    // and only that one line.
    QTest::newRow("an Error: line alone takes the next line of text")
        << "Error:\n\n   The map holds no entity at all.\nIt cannot be compiled.\n"
        << "" << QStringList{"The map holds no entity at all."} << false;
    // Only the first Error line becomes the cause; the second is ignored.
    QTest::newRow("the first error counts")
        << "Error: Can't open hl_basic.p0\nError: something after it\n"
        << ""
        << QStringList{"Can't open hl_basic.p0",
                       "What to do: hlbsp needs the work files that hlcsg writes in a full compile: compile "
                       "without OnlyEnts (an entity update needs hlcsg alone)."}
        << false;
    // The tool's own fix cannot say where it looked for the wad: the tools' folder, given here.
    QTest::newRow("a missing wad: its title, the path, and where the tools looked")
        << "Error: Could not open wad file gone.wad\r\nError: Could not find WAD file\r\n"
           "Description: The compile tools could not locate a wad file that the map was referencing.\r\n"
           "Howto Fix: Make sure the wad's listed in the level editor actually all exist\r\n"
        << ""
        << QStringList{"Could not find WAD file", "Could not open wad file gone.wad",
                       "What to do: The tools run in /opt/my tools and look for a wad named without its "
                       "folder "
                       "there. Give the wad's full path in the map's wad list (its worldspawn \"wad\" key, "
                       "set in "
                       "the editor's texture settings), or put the wad in that folder."}
        << false;
    // A usable Howto Fix line becomes the "What to do" line as printed, and the Description line
    // does not show.
    QTest::newRow("a message of the table with a fix of its own")
        << "Error: Exceeded MAX_MAP_MIPTEX\nDescription: Texture memory is full\n"
           "Howto Fix: Use fewer textures, or raise -texdata\n"
        << "" << QStringList{"Exceeded MAX_MAP_MIPTEX", "What to do: Use fewer textures, or raise -texdata"}
        << false;
    // A Howto Fix that only points to a web page is not usable, so the table's own hint for the
    // clip-node limit takes its place.
    QTest::newRow("a limit of the table that sends the mapper to a web page")
        << "Error: Exceeded MAX_MAP_CLIPNODES\nDescription: The map has a problem which must be fixed\n"
           "Howto Fix: Check the file http://www.zhlt.info/common-mapping-problems.html for a detailed "
           "explanation of this problem\n"
        << ""
        << QStringList{"Exceeded MAX_MAP_CLIPNODES",
                       "What to do: Too many clip nodes: cover detailed brushwork with simple CLIP brushes "
                       "and "
                       "make the details func_illusionary, or try ClipType \"Simple\" on the CSG tab."}
        << false;
    // A message with no hint in the table gives just its own line.
    QTest::newRow("a message the table does not know shows as printed")
        << "Error: Winding::Check : non-convex\n"
        << "" << QStringList{"Winding::Check : non-convex"} << false;
    // The option's text runs straight on into the usage with no line break, and the cause ends
    // after the quoted option; the later Error line is not the cause.
    QTest::newRow("an unknown switch, hlvis running its usage on")
        << "Unknown option \"-nodiffuse\"hlvis v3.4 VL34 linux (Dec 13 2026)\nError: not this\n"
        << ""
        << QStringList{"Unknown option \"-nodiffuse\"",
                       "What to do: This build of the tool does not know that switch: turn the option off "
                       "(the "
                       "window marks it in orange), or use tools that know it."}
        << false;
    // The ">> " prefix is dropped, and the hint points to the earlier tool's error.
    QTest::newRow("refused for an earlier tool's error")
        << ">> There was a problem compiling the map.\n>> Check the file hl_basic.log for the cause.\n"
        << ""
        << QStringList{"There was a problem compiling the map.",
                       "What to do: An earlier tool of this compile failed and left its error in the map's "
                       ".err "
                       "file: see that tool's line."}
        << false;
    // A lone carriage return ends a progress line, so the Error after the last one starts a line
    // of its own.
    QTest::newRow("progress lines rewritten in place")
        << "  1 / 6  (16%: est. time to completion <1 sec)\r  2 / 6\rError: Exceeded MAX_MAP_PLANES\n"
           "Description: The maximum number of plane definitions has been reached\n"
           "Howto Fix: The map has grown too complex\n"
        << "" << QStringList{"Exceeded MAX_MAP_PLANES", "What to do: The map has grown too complex"} << false;
    // A warning alone gives no cause, and hasCause reports false.
    QTest::newRow("nothing said") << "hlrad v3.4\nWarning: no lights\n"
                                  << "" << QStringList{} << false;
    // Progress dots for minutes without a line end: only the head of a line is kept.
    QTest::newRow("an error after a long line of dots")
        << QString(1 << 20, u'.') + "\nError: Exceeded MAX_MAP_PLANES"
        << ""
        << QStringList{"Exceeded MAX_MAP_PLANES",
                       "What to do: The map is too complex for the engine's limits: simplify the brushwork, "
                       "merge small brushes, and avoid large faces with tiny texture scales."}
        << false;
    // A line is kept to 4096 characters; with "Error: " taking 7 of them, 4096 - 7 = 4089 x's
    // remain.
    QTest::newRow("an error run on past the length kept")
        << "Error: " + QString(1 << 20, u'x') + "\n"
        << "" << QStringList{QString(4096 - 7, u'x')} << false;
    // An Error that does not start its line is not read as an error line.
    QTest::newRow("a line of dots that ends in an error is no error line")
        << "10%...20%...Error: Exceeded MAX_MAP_PLANES\n"
        << "" << QStringList{} << false;
}

void TestToolFailure::causes()
{
    QFETCH(QString, output);
    QFETCH(QString, pointfile);
    QFETCH(QStringList, cause);
    QFETCH(bool, leaks);
    // The same whichever pieces the output comes in.
    const QByteArray bytes = output.toLocal8Bit();
    // Pieces of 1, 7 and 4096 bytes and the whole output split lines, and even a CR LF pair, at
    // every place; the reader must carry an unfinished line from one addOutput call to the next.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096), bytes.size()}) {
        ToolFailureReader reader;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            reader.addOutput(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
        // The dots row ends without a line end, so its Error line is read only when endOutput
        // closes the output.
        reader.endOutput();
        // The second argument is the tools' folder, which the missing-wad hint names.
        QCOMPARE(reader.causeLines(pointfile, QStringLiteral("/opt/my tools")), cause);
        QCOMPARE(reader.leaks(), leaks);
        QCOMPARE(reader.hasCause(), !cause.isEmpty());
    }
}

// The tools' fatal messages as their source prints them, each with the hint it gets: a message that
// several rows could match gets the most particular one.
void TestToolFailure::hints_data()
{
    // Each row is a fatal message and the text its hint must start with.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("hint"); // the start of the hint; empty for none

    QTest::newRow("lighting") << "Exceeded MAX_MAP_LIGHTING"
                              << "Raise LightData";
    QTest::newRow("texture memory") << "Exceeded MAX_MAP_MIPTEX"
                                    << "The textures take too much memory";
    QTest::newRow("clip nodes") << "Exceeded MAX_MAP_CLIPNODES"
                                << "Too many clip nodes";
    QTest::newRow("patches") << "Exceeded MAX_PATCHES"
                             << "Too many light patches";
    QTest::newRow("entities") << "Exceeded MAX_ENGINE_ENTITIES"
                              << "The map has too many entities";
    // MAX_MAP_PLANES and MAX_INTERNAL_MAP_PLANES are two messages, and the rows expect the same
    // hint for both.
    QTest::newRow("a limit of its own") << "Exceeded MAX_MAP_PLANES"
                                        << "The map is too complex";
    QTest::newRow("planes of the tools") << "Exceeded MAX_INTERNAL_MAP_PLANES"
                                         << "The map is too complex";
    QTest::newRow("a texture not found") << "::LoadLump() texture AAATRIGGER not found!"
                                         << "A texture of the map";
    QTest::newRow("a brush outside") << "Entity 0, Brush 3: outside world(+/-32768): (0,0,0)-(1,1,1)"
                                     << "A brush lies outside";
    QTest::newRow("a coplanar face")
        << "Entity 0, Brush 2, Side 4: has a coplanar plane at (0, 0, 16), texture x"
        << "A bad brush";
    QTest::newRow("an origin brush alone") << "Entity 5, contains ONLY an origin brush near (0,0,0)"
                                           << "Give the entity a brush";
    QTest::newRow("a damaged map") << "Parsing Entity 3, Brush 0, Side 2 : Expecting '(' got 'x'"
                                   << "The .map file is damaged";
    QTest::newRow("no map to update") << "Error opening hl_basic.bsp: No such file or directory"
                                      << "A file the tool needs";
    QTest::newRow("hlbsp after an entity update") << "Can't open hl_basic.p0"
                                                  << "hlbsp needs the work files";
    QTest::newRow("hlvis without a portal file")
        << "Portal file 'hl_basic.prt' does not exist, cannot vis the map"
        << "hlvis needs the portal file";
    // An internal error the table does not know gets no hint, and the check expects an empty one.
    QTest::newRow("an internal error") << "Winding::Check : non-convex"
                                       << "";
}

void TestToolFailure::hints()
{
    QFETCH(QString, message);
    QFETCH(QString, hint);
    const QString given = FailureHint(message);
    // The hint is matched by its start only; on a failure the hint that was given is printed.
    QVERIFY2(hint.isEmpty() ? given.isEmpty() : given.startsWith(hint), qPrintable(given));
}

// Only a fix that tells the mapper what to do counts; a placeholder phrase, a request to write to
// someone, a pointer to a web page or an empty text does not.
void TestToolFailure::usableFixes_data()
{
    QTest::addColumn<QString>("fix");
    QTest::addColumn<bool>("usable");
    QTest::newRow("a fix") << "Put some lights in the map." << true;
    QTest::newRow("self explanitory") << "self explanitory" << false;
    QTest::newRow("write to an address") << "contact vluzacn@163.com concerning this issue." << false;
    QTest::newRow("a web page")
        << "Check the file http://www.zhlt.info/common-mapping-problems.html for a detailed explanation"
        << false;
    QTest::newRow("none") << "" << false;
}

void TestToolFailure::usableFixes()
{
    QFETCH(QString, fix);
    QFETCH(bool, usable);
    QCOMPARE(IsUsableFix(fix), usable);
}

// The reader and the hint functions need no application object, so none is made.
QTEST_APPLESS_MAIN(TestToolFailure)
#include "test_toolfailure.moc"
