// Starting programs on Windows: the compile script in a console window of its own, the game minimised,
// the editor in a normal window. CreateProcessW is used directly so that the window style reaches the
// new process and the program path is never split at its blanks.
#include "services.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace vbc {
namespace {

// Quotes one argument by the rules that CommandLineToArgvW and the C runtime read back.
QString quoteArgument(const QString& argument)
{
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) &&
        !argument.contains(QLatin1Char('\t')) && !argument.contains(QLatin1Char('"')))
        return argument;
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            quoted += QString(backslashes, QLatin1Char('\\'));
        backslashes = 0;
        quoted += c;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

QString systemErrorText(DWORD code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text = length ? QString::fromWCharArray(buffer, int(length)).trimmed()
                          : QStringLiteral("error %1").arg(code);
    LocalFree(buffer);
    return text;
}

QString argumentText(const LaunchRequest& request)
{
    if (!request.nativeArguments.isEmpty())
        return request.nativeArguments;
    QStringList quoted;
    for (const QString& argument : request.arguments)
        quoted << quoteArgument(argument);
    return quoted.join(QLatin1Char(' '));
}

class WindowsLauncher : public Launcher
{
public:
    bool LaunchCommand(const LaunchRequest& request, QString* error) override
    {
        QString application;
        QString commandLine;
        DWORD flags = CREATE_UNICODE_ENVIRONMENT;
        if (request.kind == LaunchKind::Script) {
            // A batch file needs the command interpreter; /s keeps the inner quotes of the path intact.
            application = qEnvironmentVariable("ComSpec", QStringLiteral("C:\\Windows\\System32\\cmd.exe"));
            commandLine = QStringLiteral("\"%1\" /d /s /c \"\"%2\"\"").arg(application, request.program);
            flags |= CREATE_NEW_CONSOLE;
        } else {
            // The editor is found on the search path; every other program is named by its full path.
            if (request.kind == LaunchKind::Program)
                application = request.program;
            // The game's path is always quoted, so that a path with blanks is never split.
            commandLine = request.kind == LaunchKind::Program
                              ? QLatin1Char('"') + request.program + QLatin1Char('"')
                              : quoteArgument(request.program);
            const QString arguments = argumentText(request);
            if (!arguments.isEmpty())
                commandLine += QLatin1Char(' ') + arguments;
        }

        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow =
            request.style == WindowStyle::MinimisedWithFocus ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
        PROCESS_INFORMATION process{};

        std::wstring app = application.toStdWString();
        std::wstring line = commandLine.toStdWString();
        std::wstring folder = request.workingFolder.toStdWString();
        const BOOL started =
            CreateProcessW(app.empty() ? nullptr : app.c_str(), line.data(), nullptr, nullptr, FALSE, flags,
                           nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process);
        if (!started) {
            if (error)
                *error = QStringLiteral("%1 could not be started: %2")
                             .arg(request.program, systemErrorText(GetLastError()));
            return false;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    }
};

} // namespace

Launcher& SystemLauncher()
{
    static WindowsLauncher launcher;
    return launcher;
}

} // namespace vbc
