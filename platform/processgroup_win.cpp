#include "platform/processgroup.h"

#include <QProcess>

#include <windows.h>

#include <tlhelp32.h>

namespace vbc {

namespace {

// Lets a process that was created suspended run: its one thread is resumed.
void resume(DWORD process)
{
    const HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (threads == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(threads, &entry); more; more = Thread32Next(threads, &entry)) {
        if (entry.th32OwnerProcessID != process)
            continue;
        if (const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
            ResumeThread(thread);
            CloseHandle(thread);
        }
    }
    CloseHandle(threads);
}

} // namespace

struct ProcessGroup::Group
{
    HANDLE job = nullptr;
};

// The program is created suspended and put in the job before it runs, so that whatever it starts is in
// the job too. Should the window end without ending the group, closing the job's last handle ends it.
ProcessGroup::ProcessGroup(QProcess& process) : m_group(std::make_unique<Group>())
{
    m_group->job = CreateJobObjectW(nullptr, nullptr);
    if (m_group->job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(m_group->job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* arguments) { arguments->flags |= CREATE_SUSPENDED; });
}

ProcessGroup::~ProcessGroup()
{
    end();
    if (m_group->job)
        CloseHandle(m_group->job);
}

void ProcessGroup::started(const QProcess& process)
{
    const auto id = DWORD(process.processId());
    if (id == 0)
        return;
    if (m_group->job) {
        if (const HANDLE handle = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, id)) {
            AssignProcessToJobObject(m_group->job, handle);
            CloseHandle(handle);
        }
    }
    resume(id);
}

void ProcessGroup::end()
{
    if (m_group->job)
        TerminateJobObject(m_group->job, 1);
}

} // namespace vbc
