#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace vbc {

class ConsoleIo;

// One redirection of a command: "[n]<name", "[n]>name", "[n]>>name" or "[n]>&m", n being the handle.
struct Redirection
{
    int handle = 1;
    QString file;
    bool append = false;
    int sameAs = -1; // the handle whose file it takes, for ">&m"
};

// Takes the redirections out of a command, outside double quotes, as the interpreter does before it
// runs it: a digit right before the operator names the handle. Nothing where an operator has no name.
std::optional<QList<Redirection>> takeRedirections(QString& command);

// The input, output and errors of a command: the console's own, or the files its redirections named.
// Copies share the files, which close with the last copy.
class StandardHandles
{
public:
    explicit StandardHandles(ConsoleIo& console);

    // Points the handles at the files of the redirections, in their order, names without a folder being
    // in `folder`. Gives the interpreter's words where a file cannot be opened, empty where all were.
    QString redirect(const QList<Redirection>& redirections, const QString& folder);

    void write(int handle, QByteArrayView bytes) const;
    void say(const QString& text) const;      // a line on the output
    void complain(const QString& text) const; // a line on the errors
    // Up to `size` bytes of input; 0 at its end.
    qint64 read(char* data, qint64 size) const;
    void waitForKey() const;

private:
    class File;
    struct Target
    {
        int own; // the console's handle, where no file is open
        std::shared_ptr<File> file;
    };

    ConsoleIo* m_console;
    std::array<Target, 3> m_targets;
};

} // namespace vbc
