/*
 * Keeps a label showing the state of one compile, through a CompileFollower made in follow(). The
 * follower's changed and ended signals redraw the line, and so does each resize, since the text is
 * cut to the width. Once the compile ends, the line becomes a link: "run" calls the runMap given
 * to the constructor, and "summary" opens a separate window filled from SummaryText. compileEnded
 * sends a notice through the services only when the main window is not active.
 */
#include "ui/compilestatusline.h"

#include "platform/systemdialogs.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vbc {

namespace {

// openLink compares each href with these two constants, so link() and openLink must use the same
// ones.
constexpr char kSummaryLink[] = "summary";
constexpr char kRunLink[] = "run";

QString link(const char* target, const QString& text)
{
    // Only the visible text is escaped, so a map name holding < or & shows as written while the
    // target stays a bare constant.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(QLatin1String(target), text.toHtmlEscaped());
}

} // namespace

CompileStatusLine::CompileStatusLine(Services& services, std::function<void()> runMap, QWidget* parent)
    : QLabel(parent), m_services(services), m_runMap(std::move(runMap))
{
    setObjectName(QStringLiteral("StatusLine"));
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(this, &QLabel::linkActivated, this, &CompileStatusLine::openLink);
}

CompileStatusLine::~CompileStatusLine() = default;

void CompileStatusLine::follow(const CompilePlan& plan)
{
    const QString script = plan.script();
    Launcher& launcher = m_services.launcher;
    // The launcher is captured by reference and the script by value, so the services must outlive
    // the follower. Replacing m_follower destroys the earlier follower, and its connections go
    // with it.
    m_follower = std::make_unique<CompileFollower>(
        plan, [&launcher, script] { return launcher.scriptRunning(script); });
    connect(m_follower.get(), &CompileFollower::changed, this, &CompileStatusLine::showStatus);
    connect(m_follower.get(), &CompileFollower::ended, this, &CompileStatusLine::compileEnded);
    // An open summary belongs to the earlier compile.
    if (m_summary)
        m_summary->close();
    // The connections are made before start(), so a signal sent from within it reaches the line.
    m_follower->start();
    showStatus();
}

void CompileStatusLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // The text is elided to the width, so each new width needs it cut again.
    showStatus();
}

// The text cut to the line's width, so that the links at its end stay in sight; the whole in its tip.
void CompileStatusLine::showStatus()
{
    if (!m_follower) {
        clear();
        return;
    }
    const QString status = StatusText(*m_follower);
    const CompileFollower::Result result = m_follower->outcome().result;
    const QString run = QStringLiteral("Run it (F5)");
    const bool offersRun = result == CompileFollower::Result::Copied;
    // Room for the status is the width less the run link and its two spaces. For example, 400 px
    // less 90 leaves 310. qMax keeps it at zero when the label is narrower than the link.
    const int room = width() - (offersRun ? fontMetrics().horizontalAdvance(QStringLiteral("  ") + run) : 0);
    const QString shown = fontMetrics().elidedText(status, Qt::ElideRight, qMax(room, 0));
    // While running the text is plain, a Copied end adds the run link, and any other end makes the
    // whole text the summary link.
    if (m_follower->running())
        setText(shown.toHtmlEscaped());
    else if (offersRun)
        setText(shown.toHtmlEscaped() + QStringLiteral("&nbsp;&nbsp;") + link(kRunLink, run));
    else
        setText(link(kSummaryLink, shown));
    // The tip holds the uncut status, with the click hint only where the line is a summary link.
    setToolTip(m_follower->running() || offersRun
                   ? status
                   : status + QStringLiteral("\nClick for the whole account of the compile."));
}

void CompileStatusLine::compileEnded()
{
    showStatus();
    // There is no notice while the user is already looking at the window.
    if (window()->isActiveWindow())
        return;
    // The notice may be clicked after the window is gone.
    const QPointer<QWidget> mainWindow = window();
    m_services.notify({QString::fromLatin1(kApplicationTitle), NoticeText(*m_follower), [mainWindow] {
                           if (!mainWindow)
                               return;
                           // showNormal brings a minimised window back before it is raised and
                           // activated.
                           mainWindow->showNormal();
                           mainWindow->raise();
                           mainWindow->activateWindow();
                       }});
}

void CompileStatusLine::openLink(const QString& target)
{
    // With no runMap given, the run link does nothing.
    if (target == QLatin1String(kRunLink) && m_runMap)
        m_runMap();
    else if (target == QLatin1String(kSummaryLink))
        showSummary();
}

// A window of its own that the user may keep open beside the main window, its text selectable for
// copying into a question on a forum.
void CompileStatusLine::showSummary()
{
    if (!m_follower)
        return;
    // The window deletes itself on close, which nulls m_summary, so the next click builds it
    // afresh.
    if (!m_summary) {
        auto* summary = new QWidget(window(), Qt::Window);
        summary->setObjectName(QStringLiteral("CompileSummary"));
        summary->setAttribute(Qt::WA_DeleteOnClose);
        auto* text = new QPlainTextEdit(summary);
        text->setObjectName(QStringLiteral("CompileSummaryText"));
        text->setReadOnly(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, summary);
        connect(buttons, &QDialogButtonBox::rejected, summary, &QWidget::close);
        auto* layout = new QVBoxLayout(summary);
        layout->addWidget(text);
        layout->addWidget(buttons);
        summary->resize(680, 360);
        m_summary = summary;
        m_summaryText = text;
    }
    // The title and text are set on every call, so a reused window shows the current follower.
    m_summary->setWindowTitle(QStringLiteral("%1: how the compile ended").arg(m_follower->plan().mapName));
    m_summaryText->setPlainText(SummaryText(*m_follower));
    m_summary->show();
    m_summary->raise();
    m_summary->activateWindow();
}

} // namespace vbc
