#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>

namespace vbc {

// Cuts a program's output into lines as it comes, in pieces of any size. A line ends at a line feed or
// at a carriage return (a progress display rewrites its line with carriage returns), and only its first
// `limit` bytes are kept: output that runs on for minutes without a line end costs one scan of its
// bytes and no memory. Every line the readers look for stands at the start of a line, and the compile
// tools print no message longer than 2 KB.
class OutputLines
{
public:
    static constexpr qsizetype kLineLimit = 4096;

    explicit OutputLines(qsizetype limit = kLineLimit) : m_limit(limit) {}

    // Calls `line` with each line, without its end, that `bytes` completes.
    template <typename Line> void add(QByteArrayView bytes, Line&& line)
    {
        const char* at = bytes.data();
        const char* const end = at + bytes.size();
        // The next line feed and carriage return, each searched for once per line that it ends.
        const char* feed = nullptr;
        const char* ret = nullptr;
        while (at < end) {
            if (!feed || feed < at)
                feed = find(at, end, '\n');
            if (!ret || ret < at)
                ret = find(at, end, '\r');
            const char* const lineEnd = feed < ret ? feed : ret;
            if (lineEnd == end) {
                keep(at, end); // the line goes on in the next piece
                return;
            }
            if (m_line.isEmpty()) { // a line within the piece is handed on as it lies there
                line(QByteArrayView(at, qMin(m_limit, qsizetype(lineEnd - at))));
            } else {
                keep(at, lineEnd);
                line(QByteArrayView(m_line));
                m_line.resize(0); // keeps its room for the next line
            }
            at = lineEnd + 1;
        }
    }

    // Calls `line` with the last line, which no line end closed, if there is one.
    template <typename Line> void finish(Line&& line)
    {
        if (!m_line.isEmpty())
            line(QByteArrayView(m_line));
        m_line.resize(0);
    }

private:
    static const char* find(const char* from, const char* end, char c)
    {
        const void* found = std::memchr(from, c, std::size_t(end - from));
        return found ? static_cast<const char*>(found) : end;
    }

    void keep(const char* from, const char* to)
    {
        const qsizetype room = m_limit - m_line.size();
        if (room > 0)
            m_line.append(from, qMin(room, qsizetype(to - from)));
    }

    qsizetype m_limit;
    QByteArray m_line;
};

} // namespace vbc
