#pragma once

#include <QWidget>

class QFrame;
class QTimer;

namespace vbc {

// The credits window shown after the main window has closed. It asks for the program's end at the
// first tick of its timer, at a click anywhere on it, or when it is closed.
class CreditsWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTimerInterval = 5000;

    explicit CreditsWindow(QWidget* parent = nullptr);

    // Switches on the timer whose first tick ends the program.
    void startEndTimer();

signals:
    void endRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createGui();
    void requestEnd();

    QFrame* m_frame = nullptr;
    QTimer* m_timer = nullptr;
    bool m_endRequested = false;
};

} // namespace vbc
