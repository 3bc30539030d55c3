#pragma once

#include "console/interpreter.h"
#include "console/toolrun.h"
#include "core/compileplan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vbc {

// The plan that "Compile !" left beside the script, where it was written for exactly these lines.
std::optional<CompilePlan> PlanBesideScript(const QString& script, const QStringList& lines);

// Runs the programs of a script for the interpreter, and keeps how each ended to sum them up before the
// script waits for its last key. With the compile's plan it knows which program is which tool, reads the
// tools' work files, and knows whose result decides the copy of the map; without one it tells only what
// it saw: each program's status or signal, and the cause in its own output.
class ToolRunReport : public ScriptHost
{
public:
    explicit ToolRunReport(std::optional<CompilePlan> plan, ProgramStart start = RunInTerminal,
                           Launcher& launcher = SystemLauncher());

    std::optional<int> runProgram(const ProgramCall& call, const StandardHandles& handles) override;
    bool startProgram(const LaunchRequest& request, QString* error) override;
    void copyEnded(const QString& failure) override;
    QStringList summary() override;

private:
    // How one program of the script ended, as the summary tells it.
    struct ProgramEnd
    {
        QString name;             // as the script calls it
        std::optional<Tool> tool; // which tool of the plan it is
        QString ran;              // what really ran, and for how long; empty where nothing ran
        QString outcome;
        bool ok = false;
        QStringList cause; // why it failed, from its own output and log, in a mapper's words
        QString pointfile; // the leak's pointfile that the tool wrote; empty for none
    };

    QString loadedPointfile(const QString& written) const;

    std::optional<CompilePlan> m_plan;
    ProgramStart m_start;
    Launcher& m_launcher;
    QList<ProgramEnd> m_programs;
    qsizetype m_copiedAfter = -1; // how many programs had run when a copy last succeeded
    bool m_summaryShown = false;
    bool m_estimateNoted = false;
};

} // namespace vbc
