/*
 * Finds a script file and runs it. The lines are read once, a ToolRunReport is built from the plan
 * beside the script and the given program starter, and a ScriptInterpreter runs the lines with
 * that report as its host.
 */
#include "console/scriptrun.h"

#include "console/interpreter.h"
#include "console/scripttext.h"
#include "console/toolrunreport.h"
#include "platform/files.h"

#include <QFileInfo>

#include <utility>

namespace vbc {

QString ScriptFileNamed(const QString& name, const QString& folder)
{
    const QString script = fileIn(folder, name);
    // A folder or a missing path with that name gives an empty string, so a directory is never
    // taken for a script.
    return QFileInfo(script).isFile() ? script : QString();
}

int RunScriptFile(const QString& script, const QString& folder, ConsoleIo& console, const ProgramStart& start,
                  std::function<void()> whenDone)
{
    const QStringList lines = ReadTextLines(script);
    ToolRunReport report(PlanBesideScript(script, lines), start);
    return ScriptInterpreter(console, report, folder, std::move(whenDone)).run(lines);
}

} // namespace vbc
