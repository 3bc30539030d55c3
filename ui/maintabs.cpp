#include "ui/maintabs.h"

#include "ui/pathlines.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>

#include <optional>

namespace vbc {

namespace {

using S = CompileSettings;

// clang-format off
// Captions are kept whole, blanks included: runs of two or more blanks part a caption into the name,
// description and default that its column lines up.
const CheckLine kGeneralChecks[] = {
    {"Check1(0)", "Chart           (Display bsp statitics)                                      (Default Off)", &S::Chart},
    {"Check1(1)", "Estimate      (Display estimated time during compile)          (Default On)", &S::Estimate},
    {"Check1(2)", "Verbose      (Compile with verbose messages)                   (Default Off)", &S::Verbose},
    {"Check1(3)", "NoInfo        (Do not show tool configuration information)   (Default Off)", &S::NoInfo},
    {"Check1(4)", "NoLog        (Don't generate the compile logfiles)               (Default Off)", &S::NoLog},
};

const CheckLine kCsgChecks[] = {
    {"Check2(0)", "NoClip                    (Don't create clipping hull)                                              (Default Off)", &S::CsgNoClip},
    {"Check2(1)", "NoClipEconomy     (Disables redundant clipnode stripping)                          (Default Off)", &S::NoClipEconomy},
    {"Check2(2)", "NoNullTex             (Disables NULL texture stripping)                                    (Default Off)", &S::CsgNoNullTex},
    {"Check2(3)", "NoSkyClip             (Disable automatic clipping of SKY brushes)                   (Default Off)", &S::NoSkyClip},
    {"Check2(4)", "NoWadTextures    (Include all used textures into bsp)                                 (Default Off)", &S::NoWadTextures},
    {"Check2(5)", "OnlyEnts               (Do an entity update from .map to .bsp)                          (Default Off)", &S::OnlyEnts},
    {"Check2(6)", "WadAutoDetect    (Enable automatic wad detection)                                  (Default On)", &S::WadAutoDetect},
};

const CheckLine kBspChecks[] = {
    {"Check3(0)", "LeakOnly         (Run BSP only enough to check for LEAKs)                             (Default Off)", &S::LeakOnly},
    {"Check3(1)", "NoOpt             (Skip plane optimization on output)                                             (Default Off)", &S::NoOpt},
    {"Check3(2)", "NoClip             (Don't process the clipping hull (not for final runs))                      (Default Off)", &S::BspNoClip},
    {"Check3(3)", "NoFill               (Don't fill outside (will mask LEAKs) (not for final runs))               (Default Off)", &S::NoFill},
    {"Check3(4)", "NoNullTex       (Disables NULL texture stripping)                                               (Default Off)", &S::BspNoNullTex},
    {"Check3(5)", "NoTJunc         (Don't break edges on t-junctions (not for final runs))                 (Default Off)", &S::NoTJunc},
};

const CheckLine kRadChecks[] = {
    {"Check6(0)", "Circus                      (Enable 'circus' mode for locating unlit lightmaps)               (Default Off)", &S::Circus},
    {"Check6(1)", "CustomShadow       (Enable custom shadows for bounced light)                       (Default Off)", &S::CustomShadow},
    {"Check6(2)", "Dump                      (Dumps light patches to a file for hlrad debugging info)       (Default Off)", &S::Dump},
    {"Check6(3)", "Incremental             (Use or create an incremental transfer list file)                     (Default Off)", &S::Incremental},
    {"Check6(4)", "NoDiffuse                (Disables light_environment diffuse hack)                           (Default Off)", &S::NoDiffuse},
    {"Check6(5)", "NoDynBounce        (Turn off bounces for dyanmic lights)                                  (Default Off)", &S::NoDynBounce},
    {"Check6(6)", "NoLerp                    (Disable three multi-point interpolation for blending)            (Default Off)", &S::NoLerp},
    {"Check6(7)", "NoMatrix                  (Disable usage of vismatrix entirely)                                    (Default Off)", &S::NoMatrix},
    {"Check6(8)", "NoOpaque              (Disable all entities using zhlt_lightflags 2 to block light)      (Default Off)", &S::NoOpaque},
    {"Check6(9)", "NoSkyFix                (Disable light_environment being global)                             (Default Off)", &S::NoSkyFix},
    {"Check6(10)", "NoSpotPoints          (Disables light_spot spherical point sources)                       (Default Off)", &S::NoSpotPoints},
    {"Check6(11)", "RGBTransfers         (Enables RGB Transfers (for custom shadows))                  (Default Off)", &S::RGBTransfers},
    {"Check6(12)", "Sparse                    (Enable low memory vismatrix algorithm)                              (Default Off)", &S::Sparse},
    {"Check6(13)", "NoTexScale:          (Do not scale radiosity patches with texture scale)              (Default Off)", &S::NoTexScale},
};

// clang-format on

constexpr int kFrameMargin = 4;
constexpr int kPathBoxWidth = 300;
constexpr int kBrowseWidth = 28;
constexpr int kEditWidth = 20;

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

// A tab control whose pages have their size before it is first shown, so that what they hold can be
// sized to them and checked: the toolkit lays a tab control out only once it is shown.
class TabControl : public QTabWidget
{
public:
    TabControl(QWidget* parent, const char* name, const QRect& place, const QStringList& titles)
        : QTabWidget(parent)
    {
        setObjectName(QLatin1String(name));
        setGeometry(place);
        for (const QString& title : titles)
            addTab(new QWidget(this), title);
        // Where the control puts its pages once shown.
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        const QRect pages = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
        for (int i = 0; i < count(); ++i)
            widget(i)->setGeometry(QRect(QPoint(), pages.size()));
        setCurrentIndex(0);
    }
};

// A frame that fills a page but for a small margin.
QGroupBox* FillingFrame(FormBuilder& b, QWidget* page, QSize pageSize, int margin, const QString& title)
{
    return b.frame(page, QRect(QPoint(margin, margin), pageSize - QSize(2 * margin, 2 * margin)), title);
}

// The Default/Custom pairs of `fields`, one under the other.
void Pairs(Column& column, std::initializer_list<CustomValue S::*> fields)
{
    for (CustomValue S::*field : fields)
        column.pair(field);
}

// A path row: the box, its "..." picker and its "E" editor button.
void FileRow(Column& column, const char* box, QString S::*field, const char* browse, const char* edit)
{
    column.strip()
        .box(box, kPathBoxWidth, field)
        .button(browse, QStringLiteral("..."), kBrowseWidth, BoxButton::Picker)
        .button(edit, QStringLiteral("E"), kEditWidth, BoxButton::Editor);
}

void BuildGeneral(FormBuilder& b, QWidget* page, QSize pageSize)
{
    QGroupBox* files = b.frame(page, QRect(kFrameMargin, 4, pageSize.width() - 2 * kFrameMargin, 50),
                               QStringLiteral("Files"));
    b.label(files, 12, 24, QStringLiteral("Source File:"));
    b.box(files, QRect(80, 21, 716, 20), "Text1", &S::SourceMapPath);
    b.button(files, QRect(802, 21, 40, 20), "Command2", QStringLiteral("..."), BoxButton::Picker);

    QGroupBox* options = b.frame(page, QRect(kFrameMargin, 60, files->width(), 330),
                                 QStringLiteral("General Compiling Options"));
    Column column(b, options, 10, 24);
    for (const CheckLine& line : kGeneralChecks)
        column.check(line);
    column.caption(QStringLiteral("Priority Level:"),
                   QStringLiteral(" (Run program an altered priority level)            (Default Normal)"));
    column.strip().choice("Option1",
                          {QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")},
                          ChoiceOf<&S::Priority>());
    column.caption(QStringLiteral("Developer Msg:"),
                   QStringLiteral("(Compile with developer message)             (Default Off)"));
    column.strip().choice("Option3",
                          {QStringLiteral("Off"), QStringLiteral("Error"), QStringLiteral("Warning"),
                           QStringLiteral("Info"), QStringLiteral("Fluff"), QStringLiteral("Spam"),
                           QStringLiteral("MegaSpam")},
                          ChoiceOf<&S::DeveloperLevel>());
    Pairs(column, {&S::Threads, &S::LightData, &S::TexData});

    // Below the options, in the room they leave.
    const int presetsTop = options->geometry().bottom() + 6;
    QGroupBox* presets = b.frame(
        page, QRect(kFrameMargin, presetsTop, files->width(), pageSize.height() - presetsTop - kFrameMargin),
        QStringLiteral("Presets"));
    FormFields::Presets& fields = b.fields().presets;
    fields.list = new QListWidget(presets);
    fields.list->setObjectName(QStringLiteral("PresetList"));
    fields.list->setGeometry(10, 20, 300, presets->height() - 30);
    fields.load = b.button(presets, QRect(320, 20, 80, 24), "PresetLoad", QStringLiteral("Load"));
    fields.save = b.button(presets, QRect(320, 48, 80, 24), "PresetSave", QStringLiteral("Save..."));
    fields.remove = b.button(presets, QRect(320, 90, 80, 24), "PresetDelete", QStringLiteral("Delete"));
    fields.loaded = b.label(presets, 420, 24, QString());
    fields.loaded->setObjectName(QStringLiteral("PresetLoaded"));
    fields.loaded->resize(presets->width() - 430, fields.loaded->height());
    QCheckBox* run = b.check(
        presets, 420, 50, {"RunMapAfterCompile", "Run the map after a good compile", &S::RunMapAfterCompile});
    run->setToolTip(
        QStringLiteral("Runs the game on the map once every tool succeeded and the map was copied, "
                       "as \"Run Map\" does"));
}

void BuildCsg(FormBuilder& b, QWidget* page, QSize pageSize)
{
    QGroupBox* frame = FillingFrame(b, page, pageSize, 4, QStringLiteral("CSG Compiling Options"));
    Column left(b, frame, 10, 24);
    QList<QWidget*> checks;
    for (const CheckLine& line : kCsgChecks)
        checks << left.check(line);

    left.pair(&S::BrushUnion);
    left.caption(Text("ClipType:                    (Select the clip hull generation method)"));
    left.strip().choice("Option7",
                        {QStringLiteral("Legacy (Default)"), QStringLiteral("Smallest"),
                         QStringLiteral("Normalized"), QStringLiteral("Simple"), QStringLiteral("Precise")},
                        ChoiceOf<&S::ClipType>());
    left.pair(&S::Tiny);
    left.caption(Text("HullFile:                      (Load a custom hullfile)"));
    FileRow(left, "Text11", &S::HullFile, "Command15", "Command26");
    left.caption(
        Text("NullFile:                      (Specify a file containing a list of entities to retexture "
             "with the NULL texture)"));
    FileRow(left, "Text12", &S::NullFile, "Command16", "Command23");
    left.caption(Text("WadCfgFile:              (Manually specifies the path to the wad.cfg file)"));
    FileRow(left, "Text14", &S::WadCfgFile, "Command17", "Command24");
    left.caption(Text("WadConfig:              (Use a custom wad configuration in the wad.cfg custom wad "
                      "configuration file)"));
    left.strip().label(QStringLiteral("Name:")).box("Text15", 200, &S::WadConfig);
    left.align();

    // The wad include list stands in the right-hand column, level with the first check box, right of
    // the check boxes; the lines below them reach under it.
    int rightX = 0;
    for (const QWidget* check : std::as_const(checks))
        rightX = std::max(rightX, check->geometry().right() + 10);
    Column right(b, frame, rightX, 24);
    right.caption(Text("WadInclude       (Place textures used from wad specified into bsp)"));
    QGroupBox* wads = b.frame(frame, QRect(rightX, right.y() + 2, 330, 176));
    auto* list1 = new QListWidget(wads);
    list1->setObjectName(QStringLiteral("List1"));
    list1->setGeometry(8, 10, 226, 158);
    FormFields::WadList& wadList = b.fields().wadList;
    wadList.titles = list1;
    wadList.add = b.button(wads, QRect(242, 10, 80, 24), "Command18", QStringLiteral("Add"));
    wadList.remove = b.button(wads, QRect(242, 38, 80, 24), "Command19", QStringLiteral("Remove"));
    wadList.clear = b.button(wads, QRect(242, 80, 80, 24), "Command20", QStringLiteral("Clear"));
    auto* list2 = new QListWidget(frame);
    list2->setObjectName(QStringLiteral("List2"));
    list2->setGeometry(rightX, wads->geometry().bottom() + 4, 226, 20);
    list2->hide();
    wadList.paths = list2;
}

void BuildBsp(FormBuilder& b, QWidget* page, QSize pageSize)
{
    QGroupBox* frame = FillingFrame(b, page, pageSize, 4, QStringLiteral("BSP Compiling Options"));
    Column column(b, frame, 10, 24);
    for (const CheckLine& line : kBspChecks)
        column.check(line);
    Pairs(column, {&S::MaxNodeSize, &S::SubDivide});
}

void BuildVis(FormBuilder& b, QWidget* page, QSize pageSize)
{
    b.check(page, 10, 8, {"Check4", "Perform Vis", &S::PerformVis});
    QGroupBox* frame = b.frame(page, QRect(kFrameMargin, 32, pageSize.width() - 2 * kFrameMargin, 120),
                               QStringLiteral("VIS Compiling Options"));
    Column column(b, frame, 10, 24);
    column.caption(
        Text("Compiling Level:     (Fast and Normal For Testing Purposes, Full For Final Releases)"));
    column.strip().choice("Option11",
                          {QStringLiteral("Fast"), QStringLiteral("Normal"), QStringLiteral("Full")},
                          ChoiceOf<&S::VisLevel>());
    column.pair(&S::MaxDistance);
}

// The widest page: its two columns need nearly all of its width.
void BuildRadPage1(FormBuilder& b, QWidget* page, QSize pageSize)
{
    QGroupBox* frame = FillingFrame(b, page, pageSize, 1, QString());
    Column left(b, frame, 4, 10);
    for (const CheckLine& line : kRadChecks)
        left.check(line);
    left.caption(Text("Compiling Quality:     (Normal For Testing Purposes, Extra For Final Releases)"));
    left.strip().choice("Option13", {QStringLiteral("Normal"), QStringLiteral("Extra")},
                        ChoiceOf<&S::RadQuality>());
    Pairs(left, {&S::Bounce, &S::Chop});

    Column right(b, frame, left.right() + 4, 10);
    Pairs(right, {&S::DLight, &S::DScale, &S::Fade, &S::FallOff, &S::Gamma, &S::MaxLight, &S::Scale,
                  &S::TexChop, &S::Sky, &S::Smooth});
}

void BuildRadPage2(FormBuilder& b, QWidget* page, QSize pageSize)
{
    QGroupBox* frame = FillingFrame(b, page, pageSize, 1, QString());
    Column column(b, frame, 4, 10);
    Pairs(column, {&S::Ambient, &S::ColourGamma, &S::ColourJitter, &S::ColourScale, &S::Jitter, &S::SoftLight,
                   &S::Coring});
    column.caption(Text("Lights:                (Manually specify a lights.rad file to use)"));
    FileRow(column, "Text37", &S::LightsFile, "Command56", "Command55");
}

// The RAD tab's own tab control, under its "Perform Rad" box.
QRect RadPagesPlace(QSize pageSize)
{
    return QRect(2, 28, pageSize.width() - 4, pageSize.height() - 30);
}

void BuildRad(FormBuilder& b, QWidget* page, QSize pageSize)
{
    b.check(page, 10, 6, {"Check5", "Perform Rad", &S::PerformRad});
    auto* pages = new TabControl(page, "SSTab2", RadPagesPlace(pageSize),
                                 {QStringLiteral("Page 1"), QStringLiteral("Page 2")});
    BuildRadPage1(b, pages->widget(0), pages->widget(0)->size());
    BuildRadPage2(b, pages->widget(1), pages->widget(1)->size());
}

void BuildPaths(FormBuilder& b, QWidget* page, QSize)
{
    constexpr int kFrameWidth = 720;
    constexpr int kLineStep = 28;
    QGroupBox* frames[] = {b.frame(page, QRect(8, 8, kFrameWidth, 3 * kLineStep + 12)),
                           b.frame(page, QRect(8, 8 + 3 * kLineStep + 20, kFrameWidth, 2 * kLineStep + 12))};
    int lines[] = {0, 0};
    for (const PathLine& line : PathLines()) {
        QGroupBox* frame = frames[line.frame];
        const int y = 10 + kLineStep * lines[line.frame]++;
        b.label(frame, 10 + line.indent, y + 3, Text(line.caption));
        b.box(frame, QRect(150 + line.indent, y, 520 - line.indent, 20), line.box, line.field);
        if (line.button)
            b.button(frame, QRect(676, y, 32, 20), line.button, QStringLiteral("..."), BoxButton::Picker);
    }
}

using Build = void (*)(FormBuilder&, QWidget*, QSize);

// The tabs in their order, and the tool whose options each holds.
struct Tab
{
    const char* title;
    Build build;
    std::optional<Tool> tool;
};

const Tab kTabs[] = {
    {"General", BuildGeneral, std::nullopt},
    {"CSG", BuildCsg, Tool::Csg},
    {"BSP", BuildBsp, Tool::Bsp},
    {"VIS", BuildVis, Tool::Vis},
    {"RAD", BuildRad, Tool::Rad},
    {"Paths", BuildPaths, std::nullopt},
};

} // namespace

int TabOf(Tool tool)
{
    for (int i = 0; i < int(std::size(kTabs)); ++i) {
        if (kTabs[i].tool == tool)
            return i;
    }
    return -1;
}

QTabWidget* MakeTabs(QWidget& window, FormFields& fields)
{
    // Every control has a fixed place, so none moves when the window is resized.
    constexpr QRect kTabsPlace(2, 2, 881, 610);
    QStringList titles;
    for (const Tab& tab : kTabs)
        titles << QLatin1String(tab.title);
    auto* tabs = new TabControl(&window, "SSTab1", kTabsPlace, titles);
    FormBuilder builder(fields, window.font());
    for (int i = 0; i < tabs->count(); ++i)
        kTabs[i].build(builder, tabs->widget(i), tabs->widget(i)->size());
    return tabs;
}

} // namespace vbc
