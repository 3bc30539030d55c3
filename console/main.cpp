// velmora-console: runs a compile script ("exec.bat") where the Windows command interpreter is absent.
#include "console/consoleio.h"
#include "console/scriptrun.h"
#include "platform/scriptmark.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: velmora-console <script>\n", stderr);
        return 2;
    }
    const QString script = vbc::ScriptFileNamed(QFile::decodeName(argv[1]), QDir::currentPath());
    if (script.isEmpty()) {
        std::fprintf(stderr, "The system cannot find the file %s.\n", argv[1]);
        return 1;
    }
    // The window learns from the mark that a compile still runs in the folder.
    vbc::ScriptRunMark running(script);
    vbc::TerminalIo terminal;
    return vbc::RunScriptFile(script, QDir::currentPath(), terminal, vbc::RunInTerminal,
                              [&running] { running.release(); });
}
