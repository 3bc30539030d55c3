#include "console/toolrun.h"

#include <QFile>

#include <chrono>
#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace vbc {
namespace {

ToolEnd notStarted(int error)
{
    return {ToolEnd::Kind::NotStarted, 0, QString::fromLocal8Bit(std::strerror(error))};
}

ToolEnd endOf(int status)
{
    if (WIFSIGNALED(status))
        return {ToolEnd::Kind::Signalled, WTERMSIG(status), {}};
    return {ToolEnd::Kind::Exited, WEXITSTATUS(status), {}};
}

// A terminal hands on at most a few KB per read, whatever the room given.
constexpr std::size_t kReadSize = 16384;

// Hands on what the terminal holds now, without waiting for more.
void drain(int terminal, const std::function<void(QByteArrayView)>& output)
{
    char buffer[kReadSize];
    pollfd ready{terminal, POLLIN, 0};
    while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0)
            return;
        output(QByteArrayView(buffer, n));
    }
}

} // namespace

ToolEnd RunInTerminal(const QString& program, const QStringList& arguments, const QString& folder,
                      const std::function<void(QByteArrayView)>& output)
{
    // Everything the child needs is made before the fork.
    const QByteArray folderName = QFile::encodeName(folder);
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The console's own terminal settings and size, where it has a terminal.
    termios settings{};
    const bool haveSettings = tcgetattr(STDIN_FILENO, &settings) == 0;
    winsize size{};
    const bool haveSize = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0;

    // Tells the console why the program could not be started: closed unwritten once it starts.
    int startPipe[2];
    if (pipe2(startPipe, O_CLOEXEC) != 0)
        return notStarted(errno);

    int terminal = -1;
    const pid_t child =
        forkpty(&terminal, nullptr, haveSettings ? &settings : nullptr, haveSize ? &size : nullptr);
    if (child < 0) {
        const int error = errno;
        close(startPipe[0]);
        close(startPipe[1]);
        return notStarted(error);
    }
    if (child == 0) {
        // Line ends pass as the program writes them; the console's own terminal turns them into its own.
        termios own{};
        if (tcgetattr(STDOUT_FILENO, &own) == 0) {
            own.c_oflag &= ~tcflag_t(ONLCR);
            tcsetattr(STDOUT_FILENO, TCSANOW, &own);
        }
        close(startPipe[0]);
        if (chdir(folderName.constData()) == 0)
            execv(argv[0], argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(startPipe[1], &error, sizeof error);
        _exit(127);
    }

    close(startPipe[1]);
    int startError = 0;
    ssize_t got = 0;
    while ((got = read(startPipe[0], &startError, sizeof startError)) < 0 && errno == EINTR) {
    }
    close(startPipe[0]);

    // Output is read until the program has ended and its terminal is empty. While output flows the
    // terminal is read without waiting, and whether the program has ended is asked now and then; once it
    // is empty the console waits for more a while at most, so that a program left running in the
    // background by the one that ended does not hold it up.
    fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
    int status = 0;
    char buffer[kReadSize];
    auto asked = std::chrono::steady_clock::now();
    for (;;) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0) {
            output(QByteArrayView(buffer, n));
            if (std::chrono::steady_clock::now() - asked < std::chrono::milliseconds(50))
                continue;
        }
        const bool empty = n < 0 && (errno == EAGAIN || errno == EINTR);
        const bool closed = n == 0 || (n < 0 && !empty); // the program's side of the terminal is gone
        if (empty) {
            pollfd ready{terminal, POLLIN, 0};
            poll(&ready, 1, 100);
        }
        asked = std::chrono::steady_clock::now();
        const pid_t done = waitpid(child, &status, closed ? 0 : WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) {
            drain(terminal, output);
            break;
        }
    }
    close(terminal);

    if (got == sizeof startError)
        return notStarted(startError);
    return endOf(status);
}

} // namespace vbc
