/*
 * Writes and reads the plan file the script console uses: a line naming the format, a line with
 * the SHA-256 of the script's lines, then one "key value" line for each text of the plan, and two
 * yes/no flags. `fields` is the one list pairing keys with the plan members they fill, used by
 * both writing and reading, so the two keep the same keys. `ReadPlanFile` refuses a file whose
 * first two lines differ from what it expects, so a plan is only taken back for the script it was
 * written with.
 */
#include "core/compileplan.h"

#include "core/commandline.h"
#include "platform/files.h"

#include <QCryptographicHash>

namespace vbc {
namespace {

// A different first line makes every plan file written before it unreadable.
constexpr char kFirstLine[] = "velmora compile plan 1";

// The script the plan was written for, as its lines read.
QByteArray fingerprint(const QStringList& scriptLines)
{
    // The lines are joined with "\n", so only their texts count, not the line endings the script
    // file has.
    return QCryptographicHash::hash(scriptLines.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex();
}

// The plan's texts, each under its key, in the file's order.
QList<std::pair<QString, QString*>> fields(CompilePlan& plan)
{
    QList<std::pair<QString, QString*>> named{{"folder", &plan.programFolder},
                                              {"map", &plan.mapName},
                                              {"source", &plan.sourceMap},
                                              {"maps", &plan.compiledMapsFolder}};
    // One key per tool, named by `ToolName`, in `kTools` order.
    for (Tool tool : kTools)
        named.append({ToolName(tool), &plan.toolLines[std::size_t(tool)]});
    named << std::pair{QStringLiteral("after"), &plan.afterCopy}
          << std::pair{QStringLiteral("pointfile"), &plan.pointfileCopy}
          << std::pair{QStringLiteral("linefile"), &plan.linefileCopy};
    return named;
}

} // namespace

QString CompilePlan::workFileName(WorkFile file) const
{
    // The enum value indexes this array, so its order must follow `WorkFile`'s: `Answer` (6) gives
    // ".out".
    static const char* const endings[] = {".map", ".bsp", ".log", ".err", ".pts", ".lin", ".out"};
    return mapName + QLatin1String(endings[std::size_t(file)]);
}

QString CompilePlan::script() const
{
    return JoinPath(programFolder, QString::fromLatin1(kScriptFile));
}

QString CompilePlan::workFile(WorkFile file) const
{
    return JoinPath(programFolder, workFileName(file));
}

std::optional<Tool> CompilePlan::toolNamed(const QString& name) const
{
    for (Tool tool : kTools) {
        const QString line = toolLines[std::size_t(tool)];
        // Tools not run are skipped, and the line's first word is compared without regard to case.
        if (!line.isEmpty() && line.section(u' ', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return tool;
    }
    return std::nullopt;
}

QByteArray PlanFileBytes(const CompilePlan& plan, const QStringList& scriptLines)
{
    // `fields` hands out pointers into a plan it can write to, so it is given a copy.
    CompilePlan copy = plan;
    QString text = QLatin1String(kFirstLine) + u'\n';
    text += QStringLiteral("script ") + QString::fromLatin1(fingerprint(scriptLines)) + u'\n';
    for (const auto& [key, value] : fields(copy))
        text += key + u' ' + OnOneLine(*value) + u'\n';
    text += QStringLiteral("onlyents ") +
            (plan.updatesExistingMap ? QStringLiteral("yes") : QStringLiteral("no")) + u'\n';
    text +=
        QStringLiteral("waits ") + (plan.waitsForKey ? QStringLiteral("yes") : QStringLiteral("no")) + u'\n';
    return text.toUtf8();
}

std::optional<CompilePlan> ReadPlanFile(const QString& path, const QStringList& scriptLines)
{
    // A plan is a few KB: anything much larger is no plan of this program's.
    const std::optional<QByteArray> bytes = ReadBytesHead(path, 1 << 20);
    if (!bytes)
        return std::nullopt;
    const QStringList lines = SplitLines(QString::fromUtf8(*bytes), false);
    if (lines.size() < 2 || lines.at(0) != QLatin1String(kFirstLine) ||
        lines.at(1) != QStringLiteral("script ") + QString::fromLatin1(fingerprint(scriptLines)))
        return std::nullopt;
    CompilePlan plan;
    const QList<std::pair<QString, QString*>> named = fields(plan);
    for (const QString& line : lines.mid(2)) {
        const QString key = line.section(u' ', 0, 0);
        // The value is what follows the key and one space. For a line with no space, the key is
        // the whole line and the value is empty.
        const QStringView value = QStringView(line).sliced(qMin(line.size(), key.size() + 1));
        // Anything but "yes" reads as no. Unknown keys are ignored, and for a repeated key the
        // last line wins.
        if (key == u"onlyents")
            plan.updatesExistingMap = value == u"yes";
        if (key == u"waits")
            plan.waitsForKey = value == u"yes";
        for (const auto& [name, field] : named) {
            if (key == name)
                *field = FromOneLine(value);
        }
    }
    // A plan without a map name or a program folder could not name any work file.
    if (plan.mapName.isEmpty() || plan.programFolder.isEmpty())
        return std::nullopt;
    return plan;
}

} // namespace vbc
