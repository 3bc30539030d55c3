#pragma once

#include <memory>

class QProcess;

namespace vbc {

// A program started together with all that it starts, so that they can be ended together: a child that
// detaches from it would otherwise run on after it has ended, and after the window has closed. On POSIX
// the program leads a process group of its own; on Windows it runs in a job object of its own.
class ProcessGroup
{
public:
    // Makes `process`, not started yet, start in a group of its own.
    explicit ProcessGroup(QProcess& process);
    // Ends the group.
    ~ProcessGroup();
    ProcessGroup(const ProcessGroup&) = delete;
    ProcessGroup& operator=(const ProcessGroup&) = delete;

    // Called once `process` has been started; on Windows it runs from here on.
    void started(const QProcess& process);
    // Ends every process of the group that is still running, the program and what it started.
    void end();

private:
    struct Group;
    std::unique_ptr<Group> m_group;
};

} // namespace vbc
