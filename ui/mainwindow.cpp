#include "ui/mainwindow.h"

#include "core/compileaction.h"
#include "core/runmap.h"
#include "persistence/fontsizefile.h"
#include "platform/windowkind.h"
#include "ui/colouropeners.h"
#include "ui/compilestatusline.h"
#include "ui/controls.h"
#include "ui/custompairs.h"
#include "ui/dialogfont.h"
#include "ui/layoutcheck.h"
#include "ui/lifecycle.h"
#include "ui/maintabs.h"
#include "ui/pickers.h"
#include "ui/presetsframe.h"
#include "ui/steppers.h"
#include "ui/switchtips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace vbc {

namespace {

constexpr TwipsSize kClientSize{13275, 9795};

// The dialog face as large as every page leaves room for: 11 px is the classic dialog face at 96 dpi,
// and a wider face than that one gets a smaller size.
constexpr int kLargestPixelSize = 11;
constexpr int kSmallestPixelSize = 8;

} // namespace

MainWindow::MainWindow(Services& services, const QStringList& faceFolders, QWidget* parent, PagesMade pages)
    : QWidget(parent), m_services(services), m_installedTools(services.programFolder)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velmora Batch Compiler Tool"));
    SetWindowKind(*this, WindowKind::Main);
    resize(InPixels(kClientSize));
    setAcceptDrops(true);
    createGui(ChooseDialogFace(faceFolders), pages);

    installPairRules();
    InstallPresets(parts());
    connect(&m_installedTools, &InstalledTools::answered, this, [this] {
        finishPages();
        m_switchTips->show(m_installedTools);
    });
    if (m_tabs->filled())
        finishPages();
    else
        qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    if (!m_finished)
        qApp->removeEventFilter(this);
}

// The rules of the Default/Custom pairs made since the last call. They set the pairs' first state, so
// those of the page on show get theirs before it is first drawn.
void MainWindow::installPairRules()
{
    const QList<FormFields::Pair> pairs = m_fields.pairs.mid(m_pairsWithRules);
    m_pairsWithRules = m_fields.pairs.size();
    InstallCustomPairRule(*this, pairs);
    InstallValueSteppers(*this, pairs);
    InstallColourDialogs(*this, pairs);
}

// Fills the pages not yet filled and gives the window the behaviour that needs every page. Called once
// the window has been drawn, or at once by whatever reaches for the controls first.
void MainWindow::finishPages()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_tabs->filled()) {
        qApp->removeEventFilter(this);
        m_tabs->fillAllPages();
    }
    installPairRules();
    m_switchTips = std::make_unique<SwitchTips>(m_fields, m_tabs->control());
    m_mapDrop = InstallPickers(parts());
    LoadPathsIntoWindow(parts());
}

// The size chosen for the face at an earlier start, where the face still measures as it did then.
std::optional<int> MainWindow::keptSize(const QString& face, const QString& key) const
{
    const std::optional<KeptSize> kept = LoadKeptSize(m_services.programFolder, key);
    if (!kept || kept->pixelSize < kSmallestPixelSize || kept->pixelSize > kLargestPixelSize ||
        SampleLineWidth(DialogFont(face, kept->pixelSize)) != kept->sampleWidth)
        return std::nullopt;
    return kept->pixelSize;
}

void MainWindow::createGui(const QString& face, PagesMade pages)
{
    // The pages are made at the largest size and checked whole; where a page does not pass, the next size
    // down is made, and so on. The size chosen is kept beside the program, so that a later start of the
    // same build, on a screen of the same scale, makes the pages once and need not check them.
    const QString key = FontSizeKey(*this, face);
    const std::optional<int> kept = keptSize(face, key);
    if (kept && pages == PagesMade::AfterFirstPaint) {
        // The page on show alone, the others once the window is up. Controls made later join the end of
        // the Tab order, which is a ring: the controls below the tabs are made first, so that the Tab key
        // still goes from the pages to them and on to the tabs, as in a window made at once.
        useFont(DialogFont(face, *kept));
        createBottomControls();
        m_tabs = std::make_unique<MainTabs>(*this, m_fields);
        m_tabs->fillPages(1);
        // The keys go first to the tabs, as in a window made at once, where they lead the Tab order.
        m_tabs->control().setFocus();
        return;
    }
    for (int size = kept.value_or(kLargestPixelSize);; --size) {
        useFont(DialogFont(face, size));
        m_fields = FormFields();
        m_tabs = std::make_unique<MainTabs>(*this, m_fields);
        m_tabs->fillAllPages();
        if (kept || size == kSmallestPixelSize || LayoutFaults(m_tabs->control()).isEmpty())
            break;
        delete &m_tabs->control();
    }
    if (!kept)
        SaveKeptSize(m_services.programFolder, key, {font().pixelSize(), SampleLineWidth(font())}, nullptr);
    createBottomControls();
}

void MainWindow::useFont(const QFont& font)
{
    // Every window of the program, the toolkit's own dialogs and message boxes too, takes the same font.
    // Set before the controls are made, it is the one font every control resolves to, so that the font
    // the captions were measured in is the one their controls lay out in, loaded once.
    QApplication::setFont(font);
    setFont(QApplication::font());
}

// The map's name, the two buttons and the status line, below the tabs.
void MainWindow::createBottomControls()
{
    FormBuilder builder(m_fields, font());

    auto* mapName = new QLabel(builder.start().MapName, this);
    mapName->setObjectName(QStringLiteral("Label33"));
    mapName->setGeometry(560, 624, 120, 16);
    mapName->hide();
    m_fields.mapName = mapName;

    QPushButton* runMap =
        builder.button(this, QRect(697, 618, 88, 28), "Command21", QStringLiteral("Run Map"));
    QPushButton* compile =
        builder.button(this, QRect(793, 618, 88, 28), "Command1", QStringLiteral("Compile !"));
    // The keys that level editors use to compile and to run, from whichever tab; a disabled window
    // takes neither.
    runMap->setShortcut(Qt::Key_F5);
    runMap->setToolTip(QStringLiteral("Starts the game on the compiled map (F5)"));
    compile->setShortcut(Qt::Key_F9);
    compile->setToolTip(QStringLiteral("Compiles the map (F9)"));
    connect(runMap, &QPushButton::clicked, this, [this]() { RunMap(settings(), m_services); });
    // Left of the buttons, in the room the hidden map name leaves.
    m_statusLine = new CompileStatusLine(
        m_services, [runMap] { runMap->click(); }, this);
    m_statusLine->setGeometry(8, 618, 681, 28);
    connect(compile, &QPushButton::clicked, this, [this]() {
        if (const std::optional<CompilePlan> plan =
                StartCompile(settings(), m_services, {&m_installedTools, true}))
            m_statusLine->follow(*plan);
        m_installedTools.ask(); // a tool set dropped in since is asked again, after the compile started
    });
}

const FormFields& MainWindow::fields()
{
    finishPages();
    return m_fields;
}

CompileSettings MainWindow::settings()
{
    finishPages();
    CompileSettings s;
    m_fields.read(s);
    return s;
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_finished && !m_finishQueued) {
        m_finishQueued = true;
        QMetaObject::invokeMethod(this, &MainWindow::finishPages, Qt::QueuedConnection);
    }
}

// Whatever a user does first to any window of the program finds every page filled.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::Close:
        finishPages();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        CentreOnScreen(*this, screen());
        // The tools are asked once the window is up, so that asking them never delays it.
        QTimer::singleShot(0, &m_installedTools, &InstalledTools::ask);
    }
    QWidget::showEvent(event);
}

// Only a map is taken; anything else is refused while it is dragged over the window.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_mapDrop && event->mimeData() && !DroppedMap(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString map = event->mimeData() ? DroppedMap(*event->mimeData()) : QString();
    if (!m_mapDrop || map.isEmpty())
        return;
    event->acceptProposedAction();
    m_mapDrop(map);
}

// Some window managers offer to maximise any window that can be resized, whatever it asks for; a larger
// window would only show an empty margin, so the window goes back to its size.
void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~Qt::WindowMaximized); }, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The exit sequence saves the Paths page over paths.dat: it is made first, whatever sent the close.
    finishPages();
    // While a dialog of ours is open the window is disabled and ignores its close box too.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    RunExitSequence(parts());
}

} // namespace vbc
