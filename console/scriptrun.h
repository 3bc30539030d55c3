#pragma once

#include "console/toolrun.h"

#include <QString>

#include <functional>

namespace vbc {

class ConsoleIo;

// The script file that the console is given by `name`, in `folder` where the name has none; empty where
// no such file is there.
QString ScriptFileNamed(const QString& name, const QString& folder);

// Runs a script file as the console does, from `folder`, and gives the status it ends with. The whole
// script is read first: a compile started meanwhile rewrites the file, not this run. The plan beside it
// is read for the summary where it was written for these lines. `whenDone` is called once the script has
// nothing more to run than its wait for a key.
int RunScriptFile(const QString& script, const QString& folder, ConsoleIo& console,
                  const ProgramStart& start = RunInTerminal, std::function<void()> whenDone = {});

} // namespace vbc
