/*
 * Gives a folder picker built on a file-system model rather than on a list it fills itself. The
 * model lists drives and folders, and the view shows only its name column. Whenever the current
 * row changes to a valid one, its path becomes the answer. The model loads and sorts folders after
 * the start folder is selected, so the view keeps scrolling back to that folder until the user
 * expands, collapses, presses a row or scrolls. Ok, cancel and closeEvent re-enable the main
 * window, and m_answered keeps that to one time.
 */
#include "form2.h"

#include "controls.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <QWindow>

namespace vbc {

// Without a parent: a child window would be disabled together with the main window it disables.
Form2::Form2(QWidget& mainWindow, Answer answer)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_mainWindow(mainWindow),
      m_answer(std::move(answer))
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Map Files"));
    setFixedSize(InPixels(TwipsSize{4575, 6135}));
    createGui();
    setCurrentPath(QDir::currentPath());
    // Turned on only after the first setCurrentPath, so later loads of the model scroll back to
    // the start folder until the user's first action turns it off.
    m_followStart = true;

    connect(&mainWindow, &QObject::destroyed, this, [this]() { delete this; });
    if (QWindow* main = mainWindow.windowHandle()) {
        // Creates the native window, so that windowHandle below is not null.
        winId();
        // A transient parent keeps the picker tied to the main window without making it a child
        // widget.
        windowHandle()->setTransientParent(main);
    }
    CentreOnScreen(*this, mainWindow.screen());
}

void Form2::createGui()
{
    m_model = new QFileSystemModel(this);
    // Drives and folders only: no files, and no "." or ".." entries.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path starts the model at the top of the file system, where the drives are.
    m_model->setRootPath(QString());

    m_dir1 = new QTreeView(this);
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_dir1->setModel(m_model);
    m_dir1->setHeaderHidden(true);
    // Every column after the name is hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_dir1->hideColumn(column);
    PlaceInTwips(*m_dir1, {120, 120, 4335, 5490});

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    PlaceInTwips(*cancel, {2280, 5760, 1095, 255});
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    PlaceInTwips(*ok, {3360, 5760, 1095, 255});

    m_label1 = new QLabel(QStringLiteral("Label1"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    PlaceInTwips(*m_label1, {360, 5760, 975, 375});
    m_label1->hide();

    // Any move of the current row, by mouse or by keys, sets the path; an invalid index keeps the
    // last one.
    connect(m_dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    m_path = QDir::toNativeSeparators(m_model->filePath(current));
            });
    // Activating a row opens its sub-folders in place.
    connect(m_dir1, &QTreeView::activated, m_dir1, &QTreeView::expand);
    // The model fills in and sorts its folders later: keep the start folder in view until the user acts.
    const auto followStart = [this]() {
        if (m_followStart)
            m_dir1->scrollTo(m_dir1->currentIndex(), QAbstractItemView::PositionAtCenter);
    };
    const auto stopFollowing = [this]() { m_followStart = false; };
    connect(m_model, &QFileSystemModel::directoryLoaded, this, followStart);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, followStart);
    connect(m_dir1, &QTreeView::expanded, this, stopFollowing);
    connect(m_dir1, &QTreeView::collapsed, this, stopFollowing);
    connect(m_dir1, &QTreeView::pressed, this, stopFollowing);
    connect(m_dir1->verticalScrollBar(), &QScrollBar::actionTriggered, this, stopFollowing);
    connect(ok, &QPushButton::clicked, this, &Form2::ok);
    connect(cancel, &QPushButton::clicked, this, &Form2::cancel);
}

void Form2::setTag(const QString& tag)
{
    m_label1->setText(tag);
}

void Form2::setCurrentPath(const QString& folder)
{
    // Taken as given even when the model has no index for it, so currentPath reports this folder
    // while no row is selected.
    m_path = QDir::toNativeSeparators(folder);
    const QModelIndex index = m_model->index(folder);
    if (!index.isValid())
        return;
    // Selecting the row fires currentChanged, which sets m_path again from the model's own path
    // for it.
    m_dir1->setCurrentIndex(index);
    m_dir1->expand(index);
    m_dir1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void Form2::ok()
{
    m_answer(m_label1->text(), m_path);
    // Set before close, so closeEvent does not enable the main window again.
    m_answered = true;
    m_mainWindow.setEnabled(true);
    close();
}

void Form2::cancel()
{
    m_answered = true;
    m_mainWindow.setEnabled(true);
    close();
}

void Form2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    TakeKeyboard(*this, *m_dir1);
}

// However the picker is closed, the main window must not stay disabled.
void Form2::closeEvent(QCloseEvent* event)
{
    // Only a close that neither button handled still has to enable the main window.
    if (!m_answered) {
        m_answered = true;
        m_mainWindow.setEnabled(true);
    }
    QWidget::closeEvent(event);
}

} // namespace vbc
