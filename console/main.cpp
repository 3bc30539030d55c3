// velmora-console: runs a compile script ("exec.bat") where the Windows command interpreter is absent.
#include "files.h"
#include "scriptconsole.h"
#include "scriptmark.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: velmora-console <script>\n", stderr);
        return 2;
    }
    QString script = QFile::decodeName(argv[1]);
    if (script.startsWith(u':')) // a file in the current folder, not a built-in resource
        script.prepend(QStringLiteral("./"));
    if (!QFileInfo(script).isFile()) {
        std::fprintf(stderr, "The system cannot find the file %s.\n", argv[1]);
        return 1;
    }
    // The whole script is read first: a compile started meanwhile rewrites the file, not this run.
    // The window learns from the mark that a compile still runs in the folder.
    vbc::ScriptRunMark running(script);
    vbc::ScriptConsole console([&running] { running.release(); });
    return console.run(vbc::ReadTextLines(script));
}
