#pragma once

// The script console run in the test's own process: the interpreter and the tool-run report as
// velmora-console puts them together, on a console whose output the test reads.
#include "console/consoleio.h"
#include "console/scriptrun.h"
#include "testsupport.h"

#include <QScopeGuard>

#include <cstring>

namespace vbc::test {

// A console whose output and errors are kept as one, as a terminal shows them, and whose input is given.
class CapturedConsole : public ConsoleIo
{
public:
    QByteArray input;
    QByteArray output;
    QStringList titles; // each title the script gave its window

    void write(int, QByteArrayView bytes) override { output += bytes; }
    qint64 read(char* data, qint64 size) override
    {
        const qint64 n = qMin(size, input.size());
        std::memcpy(data, input.constData(), size_t(n));
        input.remove(0, n);
        return n;
    }
    void waitForKey() override
    {
        char key = 0;
        read(&key, 1);
    }
    void setTitle(const QString& title) override { titles << title; }
};

// Runs the script `name` from `folder`, as velmora-console started there would, with `path` as the
// folders where the programs it starts look for others (wine). Its input is empty, so "pause" goes on.
inline ConsoleRun RunConsoleHere(const QString& name, const QString& folder,
                                 const QString& path = qEnvironmentVariable("PATH"))
{
    const QByteArray searched = qgetenv("PATH");
    qputenv("PATH", path.toLocal8Bit());
    const auto restore = qScopeGuard([&searched] { qputenv("PATH", searched); });
    const QString script = ScriptFileNamed(name, folder);
    if (script.isEmpty())
        return {-1, QStringLiteral("no script %1 in %2").arg(name, folder)};
    CapturedConsole console;
    const int status = RunScriptFile(script, folder, console);
    return {status, QString::fromLocal8Bit(console.output)};
}

} // namespace vbc::test
