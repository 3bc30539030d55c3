#pragma once

#include <QString>

namespace vbc {

// Runs the lines of a compile script one at a time, the way the Windows command interpreter runs a
// batch file: the few commands the script uses are built in, every other line starts a program found
// in the current folder. Each line runs whatever the one before did.
class ScriptConsole
{
public:
    void RunLine(const QString& line);

private:
    void changeFolder(const QString& argument);
    void echo(const QString& argument);
    void copyFile(const QString& arguments);
    void pause();
    void runProgram(const QString& line);

    bool m_echo = true;
};

} // namespace vbc
