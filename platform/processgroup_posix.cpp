#include "platform/processgroup.h"

#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace vbc {

struct ProcessGroup::Group
{
    pid_t leader = 0;
};

ProcessGroup::ProcessGroup(QProcess& process) : m_group(std::make_unique<Group>())
{
    process.setChildProcessModifier([] { setpgid(0, 0); });
}

ProcessGroup::~ProcessGroup()
{
    end();
}

void ProcessGroup::started(const QProcess& process)
{
    m_group->leader = pid_t(process.processId());
    // The parent sets the group too, so that it stands before the child has come to do so itself and an
    // end at once reaches it; once the child has started the program, this fails and changes nothing.
    if (m_group->leader > 0)
        setpgid(m_group->leader, m_group->leader);
}

void ProcessGroup::end()
{
    if (m_group->leader > 0)
        kill(-m_group->leader, SIGKILL);
    m_group->leader = 0;
}

} // namespace vbc
