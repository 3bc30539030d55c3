#include "ui/creditswindow.h"

#include "platform/windowkind.h"
#include "ui/controls.h"
#include "ui/dialogfont.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace vbc {

namespace {

const QColor kCyan(0, 255, 255);
const QColor kBlue(0, 0, 255);

constexpr TwipsSize kSize{8985, 3855};
constexpr Twips kFrame{120, 0, kSize.width - 120 - 90, kSize.height - 120};

struct CreditLine
{
    const char* name;
    const char* text;
    int top; // twips
};

// Frame-relative places; the labels stretch nearly across the frame, under the banner.
constexpr CreditLine kCreditLines[] = {
    {"Label1", "Web site: https://velmora.example.org/batch-compiler", 2250},
    {"Label2", "Written by the Velmora Batch Compiler team", 2700},
    {"Label3", "Version 1.0.0, released December 2026", 3150},
};

// A stretched picture that looks the same when disabled; disabled, its clicks go to its parent.
class Picture : public QWidget
{
public:
    Picture(const QString& file, QWidget* parent) : QWidget(parent), m_pixmap(file) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

} // namespace

CreditsWindow::CreditsWindow(QWidget* parent) : QWidget(parent)
{
    SetWindowKind(*this, WindowKind::Borderless);
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Velmora Batch Compiler"));
    createGui();
    CentreOnScreen(*this);
}

void CreditsWindow::createGui()
{
    setFixedSize(InPixels(kSize));
    QPalette cyan = palette();
    cyan.setColor(QPalette::Window, kCyan);
    setPalette(cyan);
    setAutoFillBackground(true);

    // Margins of 120 twips at the left and bottom, 90 at the right, none at the top.
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    PlaceInTwips(*m_frame, kFrame);
    m_frame->setAutoFillBackground(true);
    m_frame->installEventFilter(this);

    // Disabled, so that a click on the picture is the frame's.
    auto* image = new Picture(QStringLiteral(":/vbc/banner.png"), m_frame);
    image->setObjectName(QStringLiteral("Image1"));
    PlaceInTwips(*image, {120, 150, 8520, 1905});
    image->setEnabled(false);

    QFont bold = DialogFontInPoints(9.75);
    bold.setBold(true);
    for (const CreditLine& line : kCreditLines) {
        auto* label = new QLabel(QString::fromUtf8(line.text), m_frame);
        label->setObjectName(QString::fromLatin1(line.name));
        PlaceInTwips(*label, {120, line.top, kFrame.width - 240, 360});
        label->setAlignment(Qt::AlignCenter);
        label->setFont(bold);
        QPalette blue = label->palette();
        blue.setColor(QPalette::WindowText, kBlue);
        label->setPalette(blue);
    }

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTimerInterval);
    // A coarse timer may fire up to 5% early; the credits stay the full five seconds.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &CreditsWindow::requestEnd);
}

void CreditsWindow::startEndTimer()
{
    m_timer->start();
}

void CreditsWindow::requestEnd()
{
    // The tick, a click and the close may each come; the end is asked for once.
    if (m_endRequested)
        return;
    m_endRequested = true;
    m_timer->stop();
    emit endRequested();
}

void CreditsWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        requestEnd();
}

bool CreditsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The labels and the disabled picture pass their clicks on to the frame.
    if (watched == m_frame && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_frame->rect().contains(mouse->position().toPoint())) {
            requestEnd();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CreditsWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    requestEnd();
}

} // namespace vbc
