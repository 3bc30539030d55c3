/*
 * Provides a tool window in which the user walks the folder tree and hands one folder back through
 * a callback. Each time setCurrentPath accepts a folder, fill rebuilds the list from scratch:
 * first the chain from the drive root down to the open folder, then that folder's sub-folders.
 * Each row keeps its full path in its user data. A double click and Enter both open a row's folder
 * through a queued call. Ok, cancel and closeEvent each re-enable the main window, and m_answered
 * keeps that to one time per picker.
 */
#include "ui/folderpicker.h"

#include "platform/windowkind.h"
#include "ui/controls.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

namespace vbc {

// Without a parent: a child window would be disabled together with the main window it disables.
FolderPicker::FolderPicker(QWidget& mainWindow, Answer answer)
    : QWidget(nullptr), m_mainWindow(mainWindow), m_answer(std::move(answer))
{
    SetWindowKind(*this, WindowKind::Tool);
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Map Files"));
    setFixedSize(InPixels(TwipsSize{4575, 6135}));
    createGui();
    // Runs fill, so it must come after createGui has made the list being filled.
    setCurrentPath(QDir::currentPath());

    // Having no parent, the picker is deleted here when the main window is destroyed.
    connect(&mainWindow, &QObject::destroyed, this, [this]() { delete this; });
    OwnedBy(*this, mainWindow);
    CentreOnScreen(*this, mainWindow.screen());
}

void FolderPicker::createGui()
{
    // A tree only for its indenting: every row is shown, and none folds away.
    m_folders = new QTreeWidget(this);
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_folders->setHeaderHidden(true);
    m_folders->setColumnCount(1);
    m_folders->setRootIsDecorated(false);
    m_folders->setItemsExpandable(false);
    // Hides branch lines and arrows, leaving only the indent to show depth.
    m_folders->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
    m_folders->setUniformRowHeights(true);
    // Enter on the list is caught in eventFilter before the view handles the key itself.
    m_folders->installEventFilter(this);
    PlaceInTwips(*m_folders, {120, 120, 4335, 5490});

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    PlaceInTwips(*cancel, {2280, 5760, 1095, 255});
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    PlaceInTwips(*ok, {3360, 5760, 1095, 255});

    m_tag = new QLabel(QStringLiteral("Label1"), this);
    m_tag->setObjectName(QStringLiteral("Label1"));
    PlaceInTwips(*m_tag, {360, 5760, 975, 375});
    // Never shown: the label only carries the tag that ok hands to the answer.
    m_tag->hide();

    // Opening refills the list, so it waits until the view is done with the row that asked for it.
    connect(
        m_folders, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { open(row); },
        Qt::QueuedConnection);
    connect(ok, &QPushButton::clicked, this, &FolderPicker::ok);
    connect(cancel, &QPushButton::clicked, this, &FolderPicker::cancel);
}

bool FolderPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_folders && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The path is read now, before the queued call runs; with no current row, the empty
            // path makes setCurrentPath do nothing.
            const QString folder = m_folders->currentItem()
                                       ? m_folders->currentItem()->data(0, Qt::UserRole).toString()
                                       : QString();
            QMetaObject::invokeMethod(
                this, [this, folder]() { setCurrentPath(folder); }, Qt::QueuedConnection);
            // Consumed, so neither the view nor the window acts on this Enter as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FolderPicker::setTag(const QString& tag)
{
    m_tag->setText(tag);
}

void FolderPicker::open(const QTreeWidgetItem* row)
{
    // A null row is ignored.
    if (row)
        setCurrentPath(row->data(0, Qt::UserRole).toString());
}

void FolderPicker::setCurrentPath(const QString& folder)
{
    // An empty path or one that is not a folder leaves the open folder and the list as they are.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Stored absolute, without "." or ".." parts, in native separators; e.g. on Windows
    // C:/maps/../tools becomes C:\tools.
    m_path = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    fill();
}

void FolderPicker::fill()
{
    m_folders->clear();
    // The open folder and each folder above it, up to the root of its drive.
    QStringList chain;
    QDir up(QDir::fromNativeSeparators(m_path));
    // cdUp fails at the root, so the loop always runs at least once and the chain always reaches
    // the root; e.g. /home/me/maps gives /, /home, /home/me, /home/me/maps.
    do
        chain.prepend(up.absolutePath());
    while (up.cdUp());

    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* row = nullptr;
    for (const QString& folder : std::as_const(chain)) {
        const QString name = QFileInfo(folder).fileName();
        // Each folder of the chain is a child of the one before it, so its depth shows as indent.
        row = row ? new QTreeWidgetItem(row) : new QTreeWidgetItem(m_folders);
        // A root has no file name, so its row shows its native path, such as / or C:\.
        row->setText(0, name.isEmpty() ? QDir::toNativeSeparators(folder) : name);
        row->setData(0, Qt::UserRole, folder);
        row->setIcon(0, openIcon);
    }
    // The last row of the chain is the open folder; its sub-folders go under it, sorted by name
    // regardless of case.
    QTreeWidgetItem* openRow = row;
    const QDir open(chain.constLast());
    for (const QString& name : open.entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                              QDir::Name | QDir::IgnoreCase | QDir::LocaleAware)) {
        auto* sub = new QTreeWidgetItem(openRow);
        sub->setText(0, name);
        sub->setData(0, Qt::UserRole, open.filePath(name));
        sub->setIcon(0, closedIcon);
    }
    // Expanded here because the user cannot expand or fold rows, so every row stays visible.
    m_folders->expandAll();
    m_folders->setCurrentItem(openRow);
    m_folders->scrollToItem(openRow, QAbstractItemView::PositionAtCenter);
}

void FolderPicker::ok()
{
    m_answer(m_tag->text(), m_path);
    // Set after the answer is handed over but before close, so closeEvent does not enable the main
    // window a second time.
    m_answered = true;
    m_mainWindow.setEnabled(true);
    close();
}

void FolderPicker::cancel()
{
    m_answered = true;
    m_mainWindow.setEnabled(true);
    close();
}

void FolderPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FolderPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    TakeKeyboard(*this, *m_folders);
}

// However the picker is closed, the main window must not stay disabled.
void FolderPicker::closeEvent(QCloseEvent* event)
{
    // A close that neither button handled, such as one from the title bar, still has to enable the
    // main window.
    if (!m_answered) {
        m_answered = true;
        m_mainWindow.setEnabled(true);
    }
    QWidget::closeEvent(event);
}

} // namespace vbc
