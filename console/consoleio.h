#pragma once

#include <QByteArrayView>
#include <QString>

namespace vbc {

// The console a script runs in: its output, its errors and its input, the standard handles 1, 2 and 0.
class ConsoleIo
{
public:
    virtual ~ConsoleIo() = default;
    virtual void write(int handle, QByteArrayView bytes) = 0;
    // Up to `size` bytes of input; 0 at its end.
    virtual qint64 read(char* data, qint64 size) = 0;
    // Waits for one key, any key and not only Enter; at the end of the input, for nothing.
    virtual void waitForKey() = 0;
    // The title of the console's window.
    virtual void setTitle(const QString& title) = 0;
};

// The standard handles of this process.
class TerminalIo : public ConsoleIo
{
public:
    void write(int handle, QByteArrayView bytes) override;
    qint64 read(char* data, qint64 size) override;
    void waitForKey() override;
    void setTitle(const QString& title) override;
};

} // namespace vbc
