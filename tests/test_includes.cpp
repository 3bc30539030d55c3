// The project's own include graph: within each source folder, no unit (a header with its source) includes
// one that includes it back, directly or around a loop. A loop ties the units together, so that neither
// can be read, built or tested alone.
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
using Files = QMap<QString, QByteArray>; // name and text

// The units of `folder` and, for each, the other units of the folder that its header or source includes.
Graph includeGraph(const QString& folder)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"/]+)\\.h\""),
                                            QRegularExpression::MultilineOption);
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
    Graph graph;
    for (const QString& file : files)
        graph[QFileInfo(file).completeBaseName()];
    for (const QString& file : files) {
        QFile source(dir.filePath(file));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QString unit = QFileInfo(file).completeBaseName();
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString included = match.next().captured(1);
            if (included != unit && graph.contains(included))
                graph[unit].insert(included);
        }
    }
    return graph;
}

// A loop of the graph as "a -> b -> a", or empty when there is none.
QString firstLoop(const Graph& graph)
{
    enum class State { New, Open, Done };
    QMap<QString, State> state;
    QStringList path;
    std::function<QString(const QString&)> visit = [&](const QString& unit) -> QString {
        state[unit] = State::Open;
        path.append(unit);
        for (const QString& next : graph.value(unit)) {
            if (state.value(next) == State::Open)
                return (path.mid(path.indexOf(next)) << next).join(QStringLiteral(" -> "));
            if (state.value(next) == State::New) {
                const QString loop = visit(next);
                if (!loop.isEmpty())
                    return loop;
            }
        }
        path.removeLast();
        state[unit] = State::Done;
        return {};
    };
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
    void noLoopInTheProject_data();
    void noLoopInTheProject();
};

void TestIncludes::findsLoops_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("loop");

    QTest::newRow("a source including the header that includes it back")
        << Files{{"a.h", "#include \"b.h\"\n"}, {"b.h", ""}, {"b.cpp", "#include \"a.h\"\n"}}
        << "a -> b -> a";
    QTest::newRow("around three units") << Files{{"a.cpp", "#include \"b.h\"\n"},
                                                 {"b.cpp", "  #  include \"c.h\"\n"},
                                                 {"c.h", "#include \"a.h\"\n"},
                                                 {"a.h", ""}}
                                        << "a -> b -> c -> a";
    QTest::newRow("a chain, a unit's own header and names from elsewhere")
        << Files{{"a.cpp", "#include \"a.h\"\n#include \"b.h\"\n#include <QWidget>\n"},
                 {"a.h", "#include \"core.h\"\n"},
                 {"b.h", "#include \"c.h\"\n// #include \"a.h\" said in a comment\n"},
                 {"c.h", ""}}
        << "";
}

void TestIncludes::findsLoops()
{
    QFETCH(Files, files);
    QFETCH(QString, loop);
    QTemporaryDir folder;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        write(folder.filePath(it.key()), it.value());
    QCOMPARE(firstLoop(includeGraph(folder.path())), loop);
}

void TestIncludes::noLoopInTheProject_data()
{
    QTest::addColumn<QString>("folder");
    for (const char* folder : {"core", "persistence", "platform", "ui", "console"})
        QTest::newRow(folder) << QStringLiteral(VBC_SOURCE_ROOT "/%1").arg(QLatin1String(folder));
}

void TestIncludes::noLoopInTheProject()
{
    QFETCH(QString, folder);
    const Graph graph = includeGraph(folder);
    QVERIFY2(!graph.isEmpty(), qPrintable(folder + QStringLiteral(": no sources found")));
    const QString loop = firstLoop(graph);
    QVERIFY2(loop.isEmpty(),
             qPrintable(QStringLiteral("%1: the units include each other: %2").arg(folder, loop)));
}

QTEST_GUILESS_MAIN(TestIncludes)
#include "test_includes.moc"
