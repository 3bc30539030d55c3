/*
 * Marks a script as running by holding an exclusive flock on its file through an open descriptor,
 * and tests for that mark by trying a non-blocking shared lock on a fresh descriptor of the same
 * file.
 */
#include "platform/scriptmark.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vbc {
namespace {

int openScript(const QString& script)
{
    return open(QFile::encodeName(script).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

} // namespace

ScriptRunMark::ScriptRunMark(const QString& script) : m_file(openScript(script))
{
    if (m_file >= 0 && flock(m_file, LOCK_EX | LOCK_NB) != 0)
        release(); // held by another console: the mark tells of that one
}

ScriptRunMark::~ScriptRunMark()
{
    release();
}

void ScriptRunMark::release()
{
    if (m_file >= 0)
        close(m_file);
    m_file = -1;
}

bool ScriptRunMarked(const QString& script)
{
    const int file = openScript(script);
    if (file < 0)
        return false;
    // Only a refusal caused by a lock held elsewhere counts as marked; a granted shared lock or
    // any other failure reads as unmarked, and close() drops a granted lock at once.
    const bool held = flock(file, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(file);
    return held;
}

} // namespace vbc
