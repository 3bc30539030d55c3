#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace vbc {

// Which Paths-tab box a folder picker answers to, by the tag its opener writes into the picker.
struct FolderKind
{
    const char* tag;
    const char* opener;
    const char* caption;
    const char* box;
};

const QList<FolderKind>& FolderKinds();

// The folder picker: a list of folders starting at the process's current folder. "Ok" puts the open
// folder into the main window's box named by the tag in Label1; any way of closing enables the main
// window again and discards the picker.
class Form2 : public QWidget
{
    Q_OBJECT
public:
    explicit Form2(QWidget& mainWindow);

    // The folder open in the list, in native form.
    QString currentPath() const { return m_path; }
    // Opens the folder in the list, as the user would.
    void setCurrentPath(const QString& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createGui();
    void ok();
    void cancel();

    QWidget& m_mainWindow;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_dir1 = nullptr;
    QLabel* m_label1 = nullptr;
    QString m_path;
    bool m_answered = false;
    bool m_followStart = false;
};

} // namespace vbc
