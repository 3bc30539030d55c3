#pragma once

#include "core/outputlines.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace vbc {

// What a mapper can do about one of the compile tools' fatal messages, in one line; empty for a
// message that the table does not know. `message` is the tool's text after "Error: ", `toolFolder` the
// folder the tool ran in, where it looks for the files a map names without their folder.
QString FailureHint(const QString& message, const QString& toolFolder = {});

// What a mapper does about a leak whose pointfile the tool wrote at `pointfile`, in one line.
QString LeakAdvice(const QString& pointfile);

// Whether the fix a tool prints under its message ("Howto Fix: ...") is one a mapper can follow: not
// "self explanitory", not a request to write to an e-mail address, not a web page to read.
bool IsUsableFix(const QString& fix);

// Reads a compile tool's output, line by line as it comes, and keeps only what tells why the tool
// failed: the first "Unknown option", the first leak with its entity, the first error with the title
// and fix of the tools' message table, or an earlier tool's error file that made it refuse to run.
// What it keeps is a few lines, each at most OutputLines::kLineLimit bytes long, whatever it is given.
class ToolFailureReader
{
public:
    // The output's bytes as they come, in the local 8-bit encoding, in pieces of any size; then
    // endOutput() for a last line that no line end closed.
    void addOutput(QByteArrayView bytes);
    void endOutput();

    bool leaks() const { return m_leak; }
    // Whether the tool said anything of its own about a failure.
    bool hasCause() const;
    // The cause in a mapper's words, one text per line; `pointfile` is the full path of the leak's
    // pointfile where the tool wrote one, `toolFolder` the folder the tool ran in.
    QStringList causeLines(const QString& pointfile = {}, const QString& toolFolder = {}) const;
    // The cause in a few words, for a line of its own: "the map leaks near Entity light @ (40 8 200)";
    // empty where the tool said nothing of it.
    QString headline() const;

private:
    void addOutputLine(QByteArrayView line);
    void addOne(const QString& text);

    OutputLines m_lines;

    QString m_unknownOption;
    bool m_leak = false;
    bool m_leakEntityNext = false;
    QString m_leakEntity;
    bool m_errorNext = false; // an "Error:" line alone: its text comes on the next line
    QString m_error;
    QString m_lastError; // the text of the latest "Error:" line, the title of a "Description:" after it
    QString m_title;
    QString m_fix;
    bool m_refused = false;
};

} // namespace vbc
