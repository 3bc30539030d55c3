#include "form1.h"

#include "colourdialogs.h"
#include "compileaction.h"
#include "controls.h"
#include "custompairs.h"
#include "form1tabs.h"
#include "lifecycle.h"
#include "pickers.h"
#include "runmap.h"
#include "steppers.h"
#include "switchtips.h"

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

// The face of an ordinary dialog, as large as every tab leaves room for: 11 px is the classic dialog
// face at 96 dpi, and a wider face than that one gets a smaller size.
constexpr int kLargestPixelSize = 11;
constexpr int kSmallestPixelSize = 8;

QFont FormFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

Form1::Form1(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_installedTools(services.programFolder)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velmora Batch Compiler Tool"));
    // Sizable, with minimise and close but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(InPixels(kClientSize));
    setAcceptDrops(true);
    createGui();

    InstallCustomPairRule(*this, m_fields.pairs);
    InstallValueSteppers(*this, m_fields.pairs);
    InstallPickers(*this);
    InstallColourDialogs(*this);
    LoadPathsIntoWindow(*this);
}

Form1::~Form1() = default;

void Form1::createGui()
{
    // Every control has a fixed place, so none moves when the window is resized.
    constexpr QRect kTabsPlace(2, 2, 881, 610);
    // The widest page decides whether the largest size fits; where it does not, the next size down is made
    // and checked whole, and so on.
    const int start = WidestPageFits(FormFont(kLargestPixelSize), kTabsPlace.size()) ? kLargestPixelSize
                                                                                     : kLargestPixelSize - 1;
    QTabWidget* tabs = nullptr;
    for (int size = start;; --size) {
        setFont(FormFont(size));
        m_fields = FormFields();
        tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("SSTab1"));
        tabs->setGeometry(kTabsPlace);
        FormBuilder builder(m_fields, font());
        BuildTabs(builder, *tabs);
        if (size == kSmallestPixelSize || FitsInFrames(*tabs))
            break;
        delete tabs;
    }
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
    connect(runMap, &QPushButton::clicked, this, [this]() { RunMap(settings(), m_services); });
    connect(compile, &QPushButton::clicked, this, [this]() {
        StartCompile(settings(), m_services);
        m_installedTools.ask(); // a tool set dropped in since is asked again, after the compile started
    });

    m_switchTips = std::make_unique<SwitchTips>(m_fields, *tabs);
    connect(&m_installedTools, &InstalledTools::answered, this,
            [this] { m_switchTips->show(m_installedTools); });
}

CompileSettings Form1::settings() const
{
    CompileSettings s;
    m_fields.read(s);
    return s;
}

void Form1::showEvent(QShowEvent* event)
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
void Form1::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_mapDrop && event->mimeData() && !DroppedMap(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event)
{
    const QString map = event->mimeData() ? DroppedMap(*event->mimeData()) : QString();
    if (!m_mapDrop || map.isEmpty())
        return;
    event->acceptProposedAction();
    m_mapDrop(map);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // While a dialog of ours is open the window is disabled and ignores its close box too.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    RunExitSequence(*this);
}

} // namespace vbc
