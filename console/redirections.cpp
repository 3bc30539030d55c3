/*
 * Strips redirection operators out of a command's text and points its input, output and errors at
 * files or back at the console. StandardHandles keeps one Target per handle 0–2: either a shared
 * File that owns an open descriptor, or the console's own handle number. Its write, read and
 * waitForKey calls pick one or the other. Callers take the redirections first, then pass the list
 * to redirect in its order, because ">&m" copies whatever handle m points at in that moment.
 */
#include "console/redirections.h"

#include "console/consoleio.h"
#include "console/scripttext.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vbc {
namespace {

// "nul", the interpreter's device that takes all and gives nothing, in any case and with its colon.
bool isNullDevice(const QString& name)
{
    return name.compare(u"nul", Qt::CaseInsensitive) == 0 || name.compare(u"nul:", Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QList<Redirection>> takeRedirections(QString& command)
{
    QList<Redirection> found;
    bool quoted = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        if (c == u'"')
            quoted = !quoted;
        if (quoted || (c != u'<' && c != u'>'))
            continue;
        Redirection redirection;
        redirection.handle = c == u'<' ? 0 : 1;
        qsizetype start = i;
        // A digit right before the operator is the handle and is removed with it, so "echo 5>x"
        // writes "echo" to handle 5, not "5" to x.
        if (i > 0 && command.at(i - 1) >= u'0' && command.at(i - 1) <= u'9')
            redirection.handle = command.at(--start).digitValue();
        qsizetype end = i + 1;
        redirection.append = c == u'>' && end < command.size() && command.at(end) == u'>';
        end += redirection.append ? 1 : 0;
        while (end < command.size() && (command.at(end) == u' ' || command.at(end) == u'\t'))
            ++end;
        if (c == u'>' && end + 1 < command.size() && command.at(end) == u'&' &&
            command.at(end + 1).isDigit()) {
            redirection.sameAs = command.at(end + 1).digitValue();
            end += 2;
        } else {
            // The name ends at a blank or at the next operator, outside its quotes.
            for (bool inName = false; end < command.size(); ++end) {
                const QChar n = command.at(end);
                if (n == u'"')
                    inName = !inName;
                else if (!inName && QStringView(u" \t<>|&").contains(n))
                    break;
                redirection.file += n;
            }
            redirection.file.remove(u'"');
            // An operator with no name after it, as in "echo a >" or "a >|b", makes the whole
            // command a syntax error.
            if (redirection.file.isEmpty())
                return std::nullopt;
        }
        command.remove(start, end - start);
        // The ++i of the loop then lands on what followed the removed text, now shifted to start.
        // Blanks around it stay: "echo a >x 2>&1" leaves "echo a  ".
        i = start - 1;
        found << redirection;
    }
    return found;
}

class StandardHandles::File
{
public:
    explicit File(int descriptor) : m_descriptor(descriptor) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Because Targets share a File through shared_ptr, the descriptor closes when the last copy of
    // the handles lets go.
    ~File() { close(m_descriptor); }

    void write(QByteArrayView bytes) const
    {
        // A partial or zero-byte write continues from where it stopped, and EINTR retries; any
        // other error drops the remaining bytes.
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_descriptor, bytes.data() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EINTR)
                return;
        }
    }

    qint64 read(char* data, qint64 size) const
    {
        ssize_t n = 0;
        while ((n = ::read(m_descriptor, data, size_t(size))) < 0 && errno == EINTR) {
        }
        // A read error other than EINTR is reported like the end of input: 0.
        return n < 0 ? 0 : n;
    }

private:
    int m_descriptor;
};

// Each handle starts at the console's handle of the same number.
StandardHandles::StandardHandles(ConsoleIo& console)
    : m_console(&console), m_targets{Target{0, {}}, Target{1, {}}, Target{2, {}}}
{
}

QString StandardHandles::redirect(const QList<Redirection>& redirections, const QString& folder)
{
    for (const Redirection& r : redirections) {
        if (r.sameAs >= 0) {
            // The target is copied as it stands now: ">x 2>&1" sends both to x, while "2>&1 >x"
            // leaves errors on the console. Handles above 2 are ignored.
            if (r.handle < 3 && r.sameAs < 3)
                m_targets[r.handle] = m_targets[r.sameAs];
            continue;
        }
        const int flags = r.handle == 0 ? O_RDONLY : O_WRONLY | O_CREAT | (r.append ? O_APPEND : O_TRUNC);
        const QString name = isNullDevice(r.file) ? QStringLiteral("/dev/null") : fileIn(folder, r.file);
        // O_CLOEXEC keeps programs started later from inheriting the descriptor.
        const int opened = open(QFile::encodeName(name).constData(), flags | O_CLOEXEC, 0666);
        if (opened < 0) {
            // On a failure the redirections earlier in the list stay applied.
            if (errno != ENOENT)
                return QStringLiteral("Access is denied.");
            return r.handle == 0 ? QStringLiteral("The system cannot find the file specified.")
                                 : QStringLiteral("The system cannot find the path specified.");
        }
        auto file = std::make_shared<File>(opened);
        // A file opened for a handle above 2 is closed again as `file` goes out of scope.
        if (r.handle < 3)
            m_targets[r.handle] = Target{r.handle, std::move(file)};
    }
    return {};
}

void StandardHandles::write(int handle, QByteArrayView bytes) const
{
    // The handle must be 0, 1 or 2; the array is indexed unchecked.
    const Target& target = m_targets[handle];
    if (target.file)
        target.file->write(bytes);
    else
        m_console->write(target.own, bytes);
}

void StandardHandles::say(const QString& text) const
{
    write(1, (text + QLatin1Char('\n')).toLocal8Bit());
}

void StandardHandles::complain(const QString& text) const
{
    write(2, (text + QLatin1Char('\n')).toLocal8Bit());
}

qint64 StandardHandles::read(char* data, qint64 size) const
{
    const Target& target = m_targets[0];
    return target.file ? target.file->read(data, size) : m_console->read(data, size);
}

void StandardHandles::waitForKey() const
{
    char key = 0;
    // With redirected input the wait consumes one byte of the file instead of a key.
    if (m_targets[0].file)
        m_targets[0].file->read(&key, 1);
    else
        m_console->waitForKey();
}

} // namespace vbc
