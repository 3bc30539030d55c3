#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vbc {

// What the program is asked on its command line: to compile maps without a window, to list the presets,
// or its usage or version. Empty `maps` with none of the others: the window.
struct CommandLine
{
    QStringList maps;
    QString preset;     // empty: the start values
    QString mapsFolder; // empty: the one of paths.dat
    bool run = false;
    bool yes = false;
    bool listPresets = false;
    bool help = false;
    bool version = false;
    QString error; // what was wrong with the arguments; empty where nothing
};

// Whether the arguments (the program's name left out) ask for the command line rather than the window.
bool WantsCommandLine(const QStringList& arguments);

CommandLine ParseCommandLine(const QStringList& arguments);

// Where the command line writes: what it prints and what it says is wrong.
struct CommandLineOutput
{
    std::function<void(const QString&)> print;
    std::function<void(const QString&)> complain;
};

// Runs the command line from the program folder: each map compiled in turn through the same plan,
// script and interpreter as "Compile !", its output and summary in this terminal, then a line for each
// map. Gives the program's exit status: 0 where every map was compiled and copied, 1 where one was not,
// 2 for a command line that could not be used.
int RunCommandLine(const QStringList& arguments, const QString& programFolder,
                   const CommandLineOutput& output);

// The usage, as --help prints it.
QString CommandLineUsage();

} // namespace vbc
