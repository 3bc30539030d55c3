// Times the script console passing a tool's output, with line breaks and without (progress dots that run
// on for minutes), against `cat` passing the same bytes. Both read the tool through a terminal, as the
// console must so that the tool writes line by line, and both write into a pipe that this program
// empties. Prints, per kind of output, the medians in seconds and their ratio.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool writeRepeated(const QString& path, const QByteArray& unit, qint64 bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    while (block.size() < (1 << 20))
        block += unit;
    for (qint64 left = bytes; left > 0; left -= block.size())
        out.write(block.constData(), qMin<qint64>(left, block.size()));
    return true;
}

// Starts `argv` in `folder` with the given standard input and output, others closed; returns its id.
pid_t start(const std::vector<const char*>& argv, const char* folder, int input, int output,
            int terminal = -1)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    if (terminal >= 0) { // the tool: a session of its own on the terminal, as the console starts it
        setsid();
        ioctl(terminal, TIOCSCTTY, 0);
    }
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    for (int fd = 3; fd < 256; ++fd)
        close(fd);
    if (chdir(folder) != 0)
        _exit(127);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
}

// Reads `from` to its end; gives the bytes read.
qint64 empty(int from)
{
    static char buffer[1 << 16];
    qint64 total = 0;
    for (ssize_t n = 0; (n = read(from, buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            total += n;
    }
    return total;
}

struct Run
{
    double seconds = 0;
    qint64 bytes = 0;
};

// Times the programs that `startAll` starts, given the end of a pipe to write into and an empty input,
// until the pipe has been emptied and they have ended.
Run timed(const std::function<std::vector<pid_t>(int output, int input)>& startAll)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const int null = open("/dev/null", O_RDONLY);
    QElapsedTimer clock;
    clock.start();
    const std::vector<pid_t> children = startAll(pipeEnds[1], null);
    close(pipeEnds[1]);
    close(null);
    const qint64 bytes = empty(pipeEnds[0]);
    for (const pid_t child : children)
        waitpid(child, nullptr, 0);
    close(pipeEnds[0]);
    return {double(clock.nsecsElapsed()) / 1e9, bytes};
}

// The console running a script whose one line is the tool.
Run throughConsole(const char* console, const QString& folder, const QString& script)
{
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray scriptName = QFile::encodeName(script);
    return timed([&](int output, int input) {
        return std::vector<pid_t>{
            start({console, scriptName.constData(), nullptr}, folderName.constData(), input, output)};
    });
}

// The tool on a terminal, and `cat` reading that terminal.
Run throughCat(const QString& folder, const QString& toolOutput)
{
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return {};
    termios settings{};
    tcgetattr(slave, &settings);
    settings.c_oflag &= ~tcflag_t(ONLCR); // as the console sets its tools' terminal
    tcsetattr(slave, TCSANOW, &settings);
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray outputName = QFile::encodeName(toolOutput);
    return timed([&](int output, int input) {
        const std::vector<pid_t> children{
            start({"./hlcsg", outputName.constData(), nullptr}, folderName.constData(), input, slave, slave),
            start({"cat", nullptr}, folderName.constData(), master, output)};
        close(slave);
        close(master);
        return children;
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-console CONSOLE [MEGABYTES] [RUNS]\n");
        return 2;
    }
    const QByteArray consolePath =
        QFile::encodeName(QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath());
    const char* console = consolePath.constData();
    const qint64 megabytes = argc > 2 ? std::atoll(argv[2]) : 200;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

    QTemporaryDir dir;
    const QString folder = dir.path();
    QFile tool(dir.filePath(QStringLiteral("hlcsg")));
    if (!tool.open(QIODevice::WriteOnly) ||
        tool.write("#!/bin/sh\n# A native build is given -threads first: the file is the last word.\n"
                   "for last; do :; done\nexec cat \"$last\"\n") < 0)
        return 1;
    tool.close();
    tool.setPermissions(tool.permissions() | QFile::ExeOwner);

    struct Kind
    {
        const char* name;
        QByteArray unit;
    };
    const Kind kinds[] = {
        {"with line breaks", "Processing brushes: 1234 / 5678 faces, 42 planes (0.12 seconds)\n"},
        {"without line breaks", "10%...20%...30%...40%...50%...60%...70%...80%...90%..."},
    };
    for (const Kind& kind : kinds) {
        const QString output = QStringLiteral("output.txt");
        const QString script = dir.filePath(QStringLiteral("exec.bat"));
        QFile lines(script);
        if (!writeRepeated(dir.filePath(output), kind.unit, megabytes << 20) ||
            !lines.open(QIODevice::WriteOnly) || lines.write("@echo off\r\nhlcsg.exe output.txt\r\n") < 0)
            return 1;
        lines.close();

        std::vector<double> cat, passed;
        for (int run = 0; run <= runs; ++run) {
            const Run byCat = throughCat(folder, output);
            const Run byConsole = throughConsole(console, folder, script);
            if (byCat.bytes != megabytes << 20 || byConsole.bytes < megabytes << 20) {
                std::fprintf(stderr, "bench-console: bytes lost: cat %lld, console %lld of %lld\n",
                             byCat.bytes, byConsole.bytes, megabytes << 20);
                return 1;
            }
            if (run == 0)
                continue; // the first round fills the caches
            cat.push_back(byCat.seconds);
            passed.push_back(byConsole.seconds);
        }
        std::printf("console passing %lld MB %s, median of %d (target at most 1.5): cat %.2f s, console "
                    "%.2f s, ratio %.2f\n",
                    megabytes, kind.name, runs, median(cat), median(passed), median(passed) / median(cat));
        std::fflush(stdout);
    }
    return 0;
}
