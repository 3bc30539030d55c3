#pragma once

// A crash in the middle of replacing a file, for the suites of the files the program keeps.
#include "platform/files.h"

#include <QString>

#include <functional>

namespace vbc::test {

// A replacement, given what to call before each of its steps.
using Replacement = std::function<bool(QString* error, const BeforeStep& beforeStep)>;

} // namespace vbc::test

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vbc::test {

// Runs a replacement in a child process killed just before the step, as a crash there would stop it;
// true once the child was killed there.
inline bool KilledBefore(ReplaceStep step, const Replacement& replace)
{
    const pid_t child = fork();
    if (child == 0) {
        replace(nullptr, [step](ReplaceStep reached) {
            if (reached == step)
                raise(SIGKILL);
        });
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

} // namespace vbc::test
#endif
