#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vbc {

// The folder picker: a list of the folders of one drive, from its root down to the open folder, then the
// open folder's sub-folders; it starts with the process's current folder open. A double click, or Enter,
// opens the folder of a row; a single click or the arrow keys only move among the rows. "Ok" hands the
// open folder and the tag in Label1 to `answer`, which puts it into the box the tag stands for; any way
// of closing enables the main window again and discards the picker.
class FolderPicker : public QWidget
{
    Q_OBJECT
public:
    using Answer = std::function<void(const QString& tag, const QString& folder)>;
    FolderPicker(QWidget& mainWindow, Answer answer);

    // The tag of the box the picker answers to.
    void setTag(const QString& tag);

    // The folder open in the list, in native form.
    QString currentPath() const { return m_path; }
    // Opens the folder in the list, as the user would.
    void setCurrentPath(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createGui();
    void fill();
    void open(const QTreeWidgetItem* row);
    void ok();
    void cancel();

    QWidget& m_mainWindow;
    Answer m_answer;
    QTreeWidget* m_folders = nullptr;
    QLabel* m_tag = nullptr;
    QString m_path;
    bool m_answered = false;
};

} // namespace vbc
