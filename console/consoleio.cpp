#include "console/consoleio.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace vbc {

void TerminalIo::write(int handle, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(handle, bytes.data() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            return;
    }
}

qint64 TerminalIo::read(char* data, qint64 size)
{
    ssize_t n = 0;
    while ((n = ::read(STDIN_FILENO, data, size_t(size))) < 0 && errno == EINTR) {
    }
    return n < 0 ? 0 : n;
}

// A terminal is switched out of line mode for the read, so that any key counts; input that is not a
// terminal gives its next byte.
void TerminalIo::waitForKey()
{
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    char key = 0;
    read(&key, 1);
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

// The terminal's own sequence for its window's title, where the output is a terminal; control
// characters would end it early.
void TerminalIo::setTitle(const QString& title)
{
    if (!isatty(STDOUT_FILENO))
        return;
    QString text = title;
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    write(STDOUT_FILENO, "\033]0;" + text.toLocal8Bit() + "\007");
}

} // namespace vbc
