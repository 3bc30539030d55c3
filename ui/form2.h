#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace vbc {

// The folder picker: a list of folders starting at the process's current folder. "Ok" hands the open
// folder and the tag in Label1 to `answer`, which puts it into the box the tag stands for; any way of
// closing enables the main window again and discards the picker.
class Form2 : public QWidget
{
    Q_OBJECT
public:
    using Answer = std::function<void(const QString& tag, const QString& folder)>;
    Form2(QWidget& mainWindow, Answer answer);

    // The tag of the box the picker answers to.
    void setTag(const QString& tag);

    // The folder open in the list, in native form.
    QString currentPath() const { return m_path; }
    // Opens the folder in the list, as the user would.
    void setCurrentPath(const QString& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createGui();
    void ok();
    void cancel();

    QWidget& m_mainWindow;
    Answer m_answer;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_dir1 = nullptr;
    QLabel* m_label1 = nullptr;
    QString m_path;
    bool m_answered = false;
    bool m_followStart = false;
};

} // namespace vbc
