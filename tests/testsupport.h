#pragma once

// Stand-ins for what would open a window or start a program, shared by the tests.
#include "services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class QWidget;

namespace vbc::test {

class RecordingLauncher : public Launcher
{
public:
    QList<LaunchRequest> launched;
    bool fail = false;

    bool LaunchCommand(const LaunchRequest& request, QString* error) override
    {
        if (fail) {
            if (error)
                *error = QStringLiteral("%1 could not be started: refused by the test").arg(request.program);
            return false;
        }
        launched << request;
        return true;
    }
};

class RecordingMessages : public MessageSink
{
public:
    QStringList shown;
    void ShowMessage(const QString& text) override { shown << text; }
};

// A temporary program folder with a recording launcher and message sink.
struct Fixture
{
    QTemporaryDir dir;
    RecordingLauncher launcher;
    RecordingMessages messages;
    Services services{QDir::toNativeSeparators(dir.path()), launcher, messages};

    QString path(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }

    // Table texts write %1 for the temporary folder.
    QString inFolder(QString text) const { return text.replace(QStringLiteral("%1"), dir.path()); }

    QString writeFile(const QString& name, const QByteArray& bytes = "x") const
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return file;
    }

    QString makeFolder(const QString& name) const
    {
        QDir().mkpath(dir.filePath(name));
        return path(name);
    }
};

// Makes a written file a program: how the tests put stand-in tools in place.
inline QString makeExecutable(const QString& path)
{
    QFile::setPermissions(path,
                          QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return path;
}

// An X server on a display number it picks itself, stopped when the test ends, whatever its outcome.
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    // Starts the server and waits until it says which display it took.
    bool start(const QString& xvfb = QStringLiteral("Xvfb"))
    {
        m_server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!m_server.canReadLine() && clock.elapsed() < 10000)
            m_server.waitForReadyRead(500);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return false;
        m_name = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }

    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

inline QByteArray readAll(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Finds a control by its name below `root`; a missing one fails the test, naming it.
template <typename T = QWidget> T* Find(const QObject& root, const QString& name)
{
    T* found = root.findChild<T*>(name);
    if (!found)
        QTest::qFail(
            qPrintable(QStringLiteral("No %1 named \"%2\"").arg(T::staticMetaObject.className(), name)),
            __FILE__, __LINE__);
    return found;
}

} // namespace vbc::test

// Finds a control as Find does and leaves the test function when it is missing.
#define FIND(var, Type, root, name)                                                                          \
    auto* var = vbc::test::Find<Type>(root, name);                                                           \
    if (!var)                                                                                                \
    return
