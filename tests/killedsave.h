#pragma once

// A crash in the middle of replacing a file, for the suites of the files the program keeps.
#include "platform/files.h"

#include <QString>

#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vbc::test {

// Runs a replacement in a child process killed just before the step, as a crash there would stop it;
// true once the child was killed there.
inline bool KilledBefore(ReplaceStep step, const std::function<bool(QString*)>& replace)
{
    static ReplaceStep stopStep;
    const pid_t child = fork();
    if (child == 0) {
        stopStep = step;
        SetReplaceStepHook([](ReplaceStep reached) {
            if (reached == stopStep)
                raise(SIGKILL);
        });
        replace(nullptr);
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

} // namespace vbc::test
#endif
