#pragma once

#include "toollines.h"
#include "toolusage.h"

#include <QObject>
#include <QString>

#include <array>

class QProcess;
class QTimer;

namespace vbc {

// What is known of the compile tools in the program folder. Each tool is started once with no
// arguments, and its usage tells which switches it accepts; the asking runs beside the window's work,
// never holding it up, and a tool that does not answer within the time limit is stopped. A tool that is
// missing, will not start or prints no readable usage is taken to accept everything.
class InstalledTools : public QObject
{
    Q_OBJECT
public:
    enum class State { NotAsked, NotFound, Asking, Unreadable, Read };

    struct Answer
    {
        State state = State::NotAsked;
        QString program; // the file that was asked
        ToolUsage usage;
    };

    explicit InstalledTools(QString programFolder, QObject* parent = nullptr);
    ~InstalledTools() override;

    // Asks every tool whose file is new or changed since it was last asked; returns at once.
    void ask();
    void setTimeLimit(int milliseconds) { m_timeLimit = milliseconds; }

    const Answer& answer(Tool tool) const { return m_tools[std::size_t(tool)].answer; }
    // False only where the tool's usage was read and does not list the switch.
    bool accepts(Tool tool, const QString& option) const;
    bool asking() const;

signals:
    // A tool's answer came in, or a tool was found missing.
    void answered(vbc::Tool tool);

private:
    struct Asked
    {
        Answer answer;
        QString fingerprint; // of the file when it was asked
        QProcess* process = nullptr;
        QTimer* limit = nullptr;
    };

    void start(Tool tool, const QString& program, const QString& fingerprint);
    void stop(Asked& asked);
    void finish(Tool tool, State state);

    QString m_folder;
    int m_timeLimit = 20000; // Wine may take seconds to start
    std::array<Asked, 4> m_tools;
};

} // namespace vbc
