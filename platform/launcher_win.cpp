// Starting programs on Windows: the compile script in a console window of its own, the game minimised,
// the editor in a normal window. CreateProcessW is used directly so that the window style reaches the
// new process and the program path is never split at its blanks.
#include "platform/services.h"
#include "platform/windowsprogram.h"

#include <windows.h>

#include <QFileInfo>

#include <string>

namespace vbc {
namespace {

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

// A program of the system folder (System32), by its full path.
QString systemFolderFile(const QString& name)
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    const QString path = length > 0 && length < MAX_PATH ? QString::fromWCharArray(folder, int(length))
                                                         : QStringLiteral("C:\\Windows\\System32");
    return path + QLatin1Char('\\') + name;
}

QString argumentText(const LaunchRequest& request)
{
    if (!request.nativeArguments.isEmpty())
        return request.nativeArguments;
    QStringList quoted;
    for (const QString& argument : request.arguments)
        quoted << QuoteWindowsArgument(argument);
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
            // In a console of its own, as the interpreter runs it in the terminal at hand.
            const LaunchRequest here = ScriptHere(request.program);
            application = here.program;
            commandLine = QLatin1Char('"') + application + QStringLiteral("\" ") + here.nativeArguments;
            flags |= CREATE_NEW_CONSOLE;
        } else {
            // The editor comes from the system folder, never from a search that would look in the
            // program folder and the current folder first; every other program is named by its full path.
            application = request.kind == LaunchKind::Editor
                              ? systemFolderFile(request.program + QStringLiteral(".exe"))
                              : request.program;
            // The path is always quoted, so that a path with blanks is never split.
            commandLine = QLatin1Char('"') + application + QLatin1Char('"');
            const QString arguments = argumentText(request);
            if (!arguments.isEmpty())
                commandLine += QLatin1Char(' ') + arguments;
        }

        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow =
            request.style == WindowStyle::MinimisedWithFocus ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
        // A new console takes this as its window's title; without it the title is the interpreter's path.
        std::wstring title = request.title.toStdWString();
        if (!title.empty())
            startup.lpTitle = title.data();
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
        if (request.kind == LaunchKind::Script) {
            forgetScript();
            m_script = QFileInfo(request.program).absoluteFilePath();
            m_interpreter = process.hProcess;
        } else {
            CloseHandle(process.hProcess);
        }
        return true;
    }

    bool scriptRunning(const QString& script) override
    {
        return m_interpreter &&
               QFileInfo(script).absoluteFilePath().compare(m_script, Qt::CaseInsensitive) == 0 &&
               WaitForSingleObject(m_interpreter, 0) == WAIT_TIMEOUT;
    }

    void closeFinished(const QString& script) override
    {
        if (!scriptRunning(script))
            return;
        TerminateProcess(m_interpreter, 0);
        WaitForSingleObject(m_interpreter, 5000);
        forgetScript();
    }

    ~WindowsLauncher() override { forgetScript(); }

private:
    void forgetScript()
    {
        if (m_interpreter)
            CloseHandle(m_interpreter);
        m_interpreter = nullptr;
    }

    // The interpreter of the last script started, while it may still run it.
    QString m_script;
    HANDLE m_interpreter = nullptr;
};

} // namespace

LaunchRequest ScriptHere(const QString& script)
{
    // A batch file needs the command interpreter; /s keeps the inner quotes intact. The script lies in the
    // working folder and is named from there: the interpreter expands %NAME% on its command line, and a
    // folder may hold such text. /v:off keeps a "!" in a name from being taken for delayed expansion,
    // which the registry may have turned on.
    LaunchRequest request;
    request.kind = LaunchKind::Program;
    request.program = qEnvironmentVariable("ComSpec", systemFolderFile(QStringLiteral("cmd.exe")));
    request.nativeArguments =
        QStringLiteral("/d /v:off /s /c \"\".\\%1\"\"").arg(QFileInfo(script).fileName());
    request.workingFolder = QFileInfo(script).absolutePath();
    return request;
}

Launcher& SystemLauncher()
{
    static WindowsLauncher launcher;
    return launcher;
}

} // namespace vbc
