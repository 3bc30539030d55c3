#pragma once

#include "core/compileplan.h"

#include <QString>
#include <QStringList>

namespace vbc {

// Why a tool of a compile failed, as the files the compile left in the program folder tell: its answer
// when the script asked it again with its switches alone, the error file, and for a leak the pointfile
// and the log. The script's own failure lines read the same files.
struct FailureCause
{
    QString headline;  // in a few words: "the map leaks near Entity light @ (40 8 200)"
    QStringList lines; // in a mapper's words, with what to do
    QString pointfile; // the leak's pointfile to load, beside the map where it was put there
};

FailureCause FailureFromWorkFiles(const CompilePlan& plan, Tool tool);

} // namespace vbc
