// The project's own include graph. Every include of the project names the layer (the source folder) it
// comes from, "core/toollines.h", and a layer includes only itself and the layers it builds on. Within each
// layer, no unit (a header with its source) includes one that includes it back, directly or around a
// loop: a loop ties the units together, so that neither can be read, built or tested alone.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Graph = QMap<QString, QSet<QString>>;
using Files = QMap<QString, QByteArray>; // name, with its folder, and text

// The layers each layer builds on, in the order of the build.
const QMap<QString, QStringList> kBuildsOn = {
    {QStringLiteral("platform"), {}},
    {QStringLiteral("core"), {QStringLiteral("platform")}},
    {QStringLiteral("persistence"), {QStringLiteral("core"), QStringLiteral("platform")}},
    {QStringLiteral("ui"),
     {QStringLiteral("core"), QStringLiteral("persistence"), QStringLiteral("platform")}},
    {QStringLiteral("console"), {QStringLiteral("core"), QStringLiteral("platform")}},
};

// One quoted include, split at its only slash: "core/toollines.h" gives layer "core" and unit
// "toollines", while "toollines.h" gives an empty layer and the same unit.
struct Include
{
    QString layer; // empty where the include names none
    QString unit;
};

// The quoted includes of each header and source of `folder`, by file name.
QMap<QString, QList<Include>> includesIn(const QString& folder)
{
    // Anchored at each line's start by MultilineOption, so an include after "//" never matches.
    // Angle-bracket includes are never captured, and neither is any path with two slashes, since
    // neither part may hold a slash.
    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*\"(?:([^\"/]+)/)?([^\"/]+)\\.h\""),
        QRegularExpression::MultilineOption);
    const QDir dir(folder);
    QMap<QString, QList<Include>> includes;
    // Only the files directly in the folder are read, not its subfolders; a unit's header and
    // source are kept under separate keys here.
    for (const QString& file : dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile source(dir.filePath(file));
        // A file that cannot be opened is skipped silently, so its includes take part in no check.
        if (!source.open(QIODevice::ReadOnly))
            continue;
        // Taken before reading so that a file with no includes still has an entry, which gives its
        // unit a node in includeGraph.
        QList<Include>& found = includes[file];
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch next = match.next();
            found.append({next.captured(1), next.captured(2)});
        }
    }
    return includes;
}

// The units of `folder` and, for each, the other units of the folder that its header or source includes.
Graph includeGraph(const QString& folder)
{
    // The layer is the folder's last name: ".../ui" gives "ui".
    const QString layer = QFileInfo(folder).fileName();
    const QMap<QString, QList<Include>> includes = includesIn(folder);
    Graph graph;
    // This first pass gives every unit a node before any edge is added, so the test below can drop
    // includes of headers that have no file in this folder; completeBaseName merges "b.h" and
    // "b.cpp" into "b".
    for (auto it = includes.cbegin(); it != includes.cend(); ++it)
        graph[QFileInfo(it.key()).completeBaseName()];
    for (auto it = includes.cbegin(); it != includes.cend(); ++it) {
        const QString unit = QFileInfo(it.key()).completeBaseName();
        for (const Include& included : it.value()) {
            // An include that names no layer is taken as this layer's own, so it can still close a
            // loop; "b.h" from ui/a.h counts as ui/b.
            const bool here = included.layer.isEmpty() || included.layer == layer;
            // A unit's source including its own header is no edge, or every unit would be a loop
            // of one.
            if (here && included.unit != unit && graph.contains(included.unit))
                graph[unit].insert(included.unit);
        }
    }
    return graph;
}

// Each include of the layer `folder` that names no layer, or one that the layer does not build on.
QStringList layerFaults(const QString& folder)
{
    const QString layer = QFileInfo(folder).fileName();
    // A layer missing from kBuildsOn gets only itself, so every include of another layer is a
    // fault.
    const QStringList allowed = kBuildsOn.value(layer) << layer;
    const QMap<QString, QList<Include>> includes = includesIn(folder);
    QStringList faults;
    for (auto it = includes.cbegin(); it != includes.cend(); ++it) {
        for (const Include& included : it.value()) {
            const QString name = QStringLiteral("%1/%2: \"%3.h\"").arg(layer, it.key(), included.unit);
            if (included.layer.isEmpty())
                faults << name + QStringLiteral(" names no layer");
            else if (!allowed.contains(included.layer))
                faults << QStringLiteral("%1/%2: \"%3/%4.h\" is of a layer that %1 does not build on")
                              .arg(layer, it.key(), included.layer, included.unit);
        }
    }
    return faults;
}

// A loop of the graph as "a -> b -> a", or empty when there is none.
QString firstLoop(const Graph& graph)
{
    // Open marks a unit on the current search path, and Done a unit whose reach has no loop, so it
    // is never searched again.
    enum class State { New, Open, Done };
    QMap<QString, State> state;
    QStringList path;
    // A recursive depth-first search, held in a std::function so that the lambda can call itself.
    std::function<QString(const QString&)> visit = [&](const QString& unit) -> QString {
        state[unit] = State::Open;
        path.append(unit);
        for (const QString& next : graph.value(unit)) {
            // Meeting an Open unit closes a loop: with path [a, b, c] and next a, mid gives [a, b,
            // c], then a is appended, giving "a -> b -> c -> a".
            if (state.value(next) == State::Open)
                return (path.mid(path.indexOf(next)) << next).join(QStringLiteral(" -> "));
            if (state.value(next) == State::New) {
                const QString loop = visit(next);
                if (!loop.isEmpty())
                    return loop;
            }
        }
        // Reached only when no loop was found below; after a loop the search stops, so path and
        // state are left as they were.
        path.removeLast();
        state[unit] = State::Done;
        return {};
    };
    // QMap keys come sorted, so the searches start from units in name order; which loop is
    // reported when there are several also depends on the order of each QSet.
    for (auto it = graph.keyBegin(); it != graph.keyEnd(); ++it) {
        if (state.value(*it) == State::New) {
            const QString loop = visit(*it);
            if (!loop.isEmpty())
                return loop;
        }
    }
    return {};
}

void write(const QString& path, const QByteArray& text)
{
    // Creates the parent folders, so a path such as "ui/a.h" can be written into a fresh temporary
    // folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestIncludes : public QObject
{
    Q_OBJECT
private slots:
    void findsLoops_data();
    void findsLoops();
    void findsLayerFaults_data();
    void findsLayerFaults();
    void noFaultInTheProject_data();
    void noFaultInTheProject();
};

void TestIncludes::findsLoops_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("loop");

    // b.h includes nothing, but b.cpp includes a; because header and source form one unit, b still
    // reaches back to a.
    QTest::newRow("a source including the header that includes it back")
        << Files{{"ui/a.h", "#include \"ui/b.h\"\n"}, {"ui/b.h", ""}, {"ui/b.cpp", "#include \"ui/a.h\"\n"}}
        << "a -> b -> a";
    QTest::newRow("around three units") << Files{{"ui/a.cpp", "#include \"ui/b.h\"\n"},
                                                 {"ui/b.cpp", "  #  include \"ui/c.h\"\n"},
                                                 {"ui/c.h", "#include \"ui/a.h\"\n"},
                                                 {"ui/a.h", ""}}
                                        << "a -> b -> c -> a";
    QTest::newRow("a loop through an include that names no layer")
        << Files{{"ui/a.h", "#include \"b.h\"\n"}, {"ui/b.h", "#include \"ui/a.h\"\n"}} << "a -> b -> a";
    // Expects no loop: a.cpp including a.h is dropped, core/c.h is of another layer, the include
    // in a comment does not match, and <QWidget> is no quoted include.
    QTest::newRow("a chain, a unit's own header and names from elsewhere")
        << Files{{"ui/a.cpp", "#include \"ui/a.h\"\n#include \"ui/b.h\"\n#include <QWidget>\n"},
                 {"ui/a.h", "#include \"core/c.h\"\n"},
                 {"ui/b.h", "#include \"ui/c.h\"\n// #include \"ui/a.h\" said in a comment\n"},
                 {"ui/c.h", ""},
                 {"core/c.h", "#include \"core/a.h\"\n"},
                 {"core/a.h", ""}}
        << "";
}

void TestIncludes::findsLoops()
{
    QFETCH(Files, files);
    QFETCH(QString, loop);
    // A fresh folder for each row, removed when the row ends.
    QTemporaryDir folder;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        write(folder.filePath(it.key()), it.value());
    // Only the ui folder is graphed; the core files exist to show that a name shared across layers
    // is not followed.
    QCOMPARE(firstLoop(includeGraph(folder.filePath(QStringLiteral("ui")))), loop);
}

void TestIncludes::findsLayerFaults_data()
{
    QTest::addColumn<QString>("layer");
    QTest::addColumn<QByteArray>("text"); // of a source of the layer, a.cpp
    QTest::addColumn<QString>("fault");   // empty: none

    QTest::newRow("its own layer and those below")
        << "ui" << QByteArray("#include \"ui/a.h\"\n#include \"core/b.h\"\n#include \"platform/c.h\"\n")
        << "";
    QTest::newRow("names no layer") << "core" << QByteArray("#include \"toollines.h\"\n")
                                    << "core/a.cpp: \"toollines.h\" names no layer";
    QTest::newRow("a layer above")
        << "core" << QByteArray("#include \"ui/mainwindow.h\"\n")
        << "core/a.cpp: \"ui/mainwindow.h\" is of a layer that core does not build on";
    // Console builds on core and platform but not persistence; the indented "# include" also
    // checks that blanks around the hash still match.
    QTest::newRow("a layer beside")
        << "console" << QByteArray("  # include \"persistence/pathsfile.h\"\n")
        << "console/a.cpp: \"persistence/pathsfile.h\" is of a layer that console "
           "does not build on";
    QTest::newRow("names from elsewhere")
        << "platform" << QByteArray("#include <QFile>\n#include <sys/stat.h>\n") << "";
}

void TestIncludes::findsLayerFaults()
{
    QFETCH(QString, layer);
    QFETCH(QByteArray, text);
    QFETCH(QString, fault);
    QTemporaryDir folder;
    write(folder.filePath(layer + QStringLiteral("/a.cpp")), text);
    // Each row writes a single file, so at most one fault is expected.
    QCOMPARE(layerFaults(folder.filePath(layer)), fault.isEmpty() ? QStringList() : QStringList{fault});
}

void TestIncludes::noFaultInTheProject_data()
{
    QTest::addColumn<QString>("folder");
    // Each folder becomes a row, so a fault names its layer in the test output.
    for (const char* folder : {"core", "persistence", "platform", "ui", "console"})
        QTest::newRow(folder) << QStringLiteral(VBC_SOURCE_ROOT "/%1").arg(QLatin1String(folder));
}

void TestIncludes::noFaultInTheProject()
{
    QFETCH(QString, folder);
    const Graph graph = includeGraph(folder);
    // Without this, a wrong source root would give an empty graph and pass every check below.
    QVERIFY2(!graph.isEmpty(), qPrintable(folder + QStringLiteral(": no sources found")));
    const QString loop = firstLoop(graph);
    QVERIFY2(loop.isEmpty(),
             qPrintable(QStringLiteral("%1: the units include each other: %2").arg(folder, loop)));
    const QStringList faults = layerFaults(folder);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestIncludes)
#include "test_includes.moc"
