#pragma once

#include "core/compilefollower.h"
#include "platform/services.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>

class QPlainTextEdit;

namespace vbc {

// The line at the foot of the main window, left of "Run Map", that follows the compile last started from
// the window: while it runs, the map, the tool and the time; at its end how it ended. An end other than a
// good one is a link to its whole account; a good one offers to run the map. Where the compile ends while
// the user is in another window, a notice tells them.
class CompileStatusLine : public QLabel
{
    Q_OBJECT
public:
    CompileStatusLine(Services& services, std::function<void()> runMap, QWidget* parent);
    ~CompileStatusLine() override;

    // Follows the compile of the plan, which has just been started; an earlier one is no longer followed.
    void follow(const CompilePlan& plan);
    const CompileFollower* follower() const { return m_follower.get(); }
    // The window with the account of the compile, while it is open.
    QWidget* summaryWindow() const { return m_summary; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showStatus();
    void compileEnded();
    void openLink(const QString& link);
    void showSummary();

    Services& m_services;
    std::function<void()> m_runMap;
    std::unique_ptr<CompileFollower> m_follower;
    QPointer<QWidget> m_summary;
    QPointer<QPlainTextEdit> m_summaryText;
};

} // namespace vbc
