#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

namespace vbc {

// How a program that the console started came to its end.
struct ToolEnd
{
    enum class Kind { Exited, Signalled, NotStarted };
    Kind kind = Kind::NotStarted;
    int code = 0;   // the exit status, or the signal
    QString reason; // why it could not be started
};

// Runs a program in `folder`, in a terminal of its own, whose output is handed to `output` as it comes,
// and waits for it. A program writes to a terminal line by line, as it would in the console's own window,
// where into a pipe it would hold its output back; the console still sees every byte and can pick lines
// out.
ToolEnd RunInTerminal(const QString& program, const QStringList& arguments, const QString& folder,
                      const std::function<void(QByteArrayView)>& output);

// How the console runs a program and waits for it: RunInTerminal.
using ProgramStart =
    std::function<ToolEnd(const QString& program, const QStringList& arguments, const QString& folder,
                          const std::function<void(QByteArrayView)>& output)>;

} // namespace vbc
