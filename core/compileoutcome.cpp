#include "core/compileoutcome.h"

#include "core/toolfailure.h"
#include "platform/files.h"

#include <QFileInfo>

namespace vbc {
namespace {

// A work file is a few KB, but a log grows with every compile: this much of its end holds the last one.
constexpr qint64 kMostRead = 1 << 20;

QByteArray headOf(const QString& path)
{
    return ReadBytesHead(path, kMostRead).value_or(QByteArray());
}

// The log of the last compile only: what follows the last start of hlcsg in its end.
QByteArray lastCompileOf(const QString& log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > kMostRead)
        file.seek(file.size() - kMostRead);
    const QByteArray tail = file.read(kMostRead);
    const qsizetype start = tail.lastIndexOf("BEGIN  hlcsg");
    return start < 0 ? tail : tail.mid(start);
}

// The error file's lines as the tool printed them: the file puts the tool's name before each
// ("hlcsg: Error: ...").
QByteArray withoutToolNames(const QByteArray& errors)
{
    QByteArray lines;
    for (QByteArray line : errors.split('\n')) {
        for (Tool tool : kTools) {
            const QByteArray name = ToolName(tool).toLatin1() + ": ";
            if (line.startsWith(name))
                line.remove(0, name.size());
        }
        lines += line + '\n';
    }
    return lines;
}

} // namespace

FailureCause FailureFromWorkFiles(const CompilePlan& plan, Tool tool)
{
    Q_UNUSED(tool); // the work files are the map's, whichever tool wrote them
    ToolFailureReader reader;
    reader.addOutput(headOf(plan.workFile(WorkFile::Answer)));
    reader.endOutput();
    // Without an error file no tool of this compile wrote one, and the log may be an earlier compile's.
    const QString errors = plan.workFile(WorkFile::Errors);
    if (QFileInfo(errors).isFile()) {
        reader.addOutput(withoutToolNames(headOf(errors)));
        reader.endOutput();
        if (QFileInfo(plan.workFile(WorkFile::Pointfile)).isFile()) {
            reader.addOutput(lastCompileOf(plan.workFile(WorkFile::Log)));
            reader.endOutput();
        }
    }
    FailureCause cause;
    if (reader.leaks()) {
        const bool beside = !plan.pointfileCopy.isEmpty() && QFileInfo(plan.pointfileCopy).isFile();
        cause.pointfile = beside ? plan.pointfileCopy : plan.workFile(WorkFile::Pointfile);
    }
    cause.headline = reader.headline();
    cause.lines = reader.causeLines(cause.pointfile, plan.programFolder);
    return cause;
}

} // namespace vbc
