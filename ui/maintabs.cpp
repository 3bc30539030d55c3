/*
 * Builds the six pages of the main tab control. Each tab has a builder function that lays out
 * frames, labels, boxes, buttons and columns of option rows through one FormBuilder, which records
 * every control in the form's fields. MainTabs makes the empty control at once and fills its pages
 * on request, counting the pages filled so that each is built once and in tab order, whether all
 * together or the first alone and the rest later. TabControl gives every page its final size
 * before it is shown, so the builders can size their frames to it.
 */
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

namespace vbc {

namespace {

using S = CompileSettings;

// The gap between a page's edge and the frames that span it, on the General and VIS pages.
constexpr int kFrameMargin = 4;

// Converts the UTF-8 captions of the shared tables, where fixed captions here use QStringLiteral.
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
        // The style computes the contents rectangle from the same options the control uses when it
        // is laid out, so each page gets the size it will have once shown.
        initStyleOption(&option);
        const QRect pages = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
        for (int i = 0; i < count(); ++i)
            widget(i)->setGeometry(QRect(QPoint(), pages.size()));
        // The first page is on show, as the window's first page.
        setCurrentIndex(0);
    }
};

// A frame that fills a page but for a small margin.
QGroupBox* FillingFrame(FormBuilder& b, QWidget* page, QSize pageSize, int margin, const QString& title)
{
    // The frame starts at (margin, margin) and is twice the margin smaller each way: a 870 by 580
    // page with margin 4 gets a frame at (4, 4) of 862 by 572.
    return b.frame(page, QRect(QPoint(margin, margin), pageSize - QSize(2 * margin, 2 * margin)), title);
}

void BuildGeneral(FormBuilder& b, QWidget* page, QSize pageSize)
{
    // The Files frame spans the page less both margins; the options and presets frames take its
    // width.
    QGroupBox* files = b.frame(page, QRect(kFrameMargin, 4, pageSize.width() - 2 * kFrameMargin, 50),
                               QStringLiteral("Files"));
    b.label(files, 12, 24, QStringLiteral("Source File:"));
    // The member pointer binds the box to the setting it holds, so the fields read it into that
    // setting.
    b.box(files, QRect(80, 21, 716, 20), "Text1", &S::SourceMapPath);
    b.button(files, QRect(802, 21, 40, 20), "Command2", QStringLiteral("..."), BoxButton::Picker);

    QGroupBox* options = b.frame(page, QRect(kFrameMargin, 60, files->width(), 330),
                                 QStringLiteral("General Compiling Options"));
    Column column(b, options, 10, 24);
    column.rows({Tab::General});

    // Below the options, in the room they leave.
    const int presetsTop = options->geometry().bottom() + 6;
    // The presets frame takes whatever height is left: with the options ending at 389, its top is
    // 395, and a 580 high page leaves it 580 minus 395 minus 4, which is 181.
    QGroupBox* presets = b.frame(
        page, QRect(kFrameMargin, presetsTop, files->width(), pageSize.height() - presetsTop - kFrameMargin),
        QStringLiteral("Presets"));
    FormFields::Presets& fields = b.fields().presets;
    fields.list = new QListWidget(presets);
    fields.list->setObjectName(QStringLiteral("PresetList"));
    // The list stands 20 px below the frame's top and ends 10 px above its bottom.
    fields.list->setGeometry(10, 20, 300, presets->height() - 30);
    fields.load = b.button(presets, QRect(320, 20, 80, 24), "PresetLoad", QStringLiteral("Load"));
    fields.save = b.button(presets, QRect(320, 48, 80, 24), "PresetSave", QStringLiteral("Save..."));
    fields.remove = b.button(presets, QRect(320, 90, 80, 24), "PresetDelete", QStringLiteral("Delete"));
    fields.loaded = b.label(presets, 420, 24, QString());
    fields.loaded->setObjectName(QStringLiteral("PresetLoaded"));
    // The label is stretched from x 420 to 10 px short of the frame's right edge.
    fields.loaded->resize(presets->width() - 430, fields.loaded->height());
    QCheckBox* run = b.check(
        presets, 420, 50, {&S::RunMapAfterCompile, "RunMapAfterCompile", "Run the map after a good compile"});
    run->setToolTip(
        QStringLiteral("Runs the game on the map once every tool succeeded and the map was copied, "
                       "as \"Run Map\" does"));
}

void BuildCsg(FormBuilder& b, QWidget* page, QSize pageSize)
{
    QGroupBox* frame = FillingFrame(b, page, pageSize, 4, QStringLiteral("CSG Compiling Options"));
    Column left(b, frame, 10, 24);
    const QList<QCheckBox*> checks = left.rows({Tab::Csg});
    left.align();

    // The wad include list stands in the right-hand column, level with the first check box, right of
    // the check boxes; the lines below them reach under it.
    int rightX = 0;
    // rightX ends 10 px right of the widest check box; with no check boxes it stays 0.
    for (const QCheckBox* check : checks)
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
    // The second list is made on the frame, not inside the wad frame, and stays hidden; it is
    // recorded as the paths beside the visible list's titles.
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
    column.rows({Tab::Bsp});
}

void BuildVis(FormBuilder& b, QWidget* page, QSize pageSize)
{
    b.check(page, 10, 8, {&S::PerformVis, "Check4", "Perform Vis"});
    QGroupBox* frame = b.frame(page, QRect(kFrameMargin, 32, pageSize.width() - 2 * kFrameMargin, 120),
                               QStringLiteral("VIS Compiling Options"));
    Column column(b, frame, 10, 24);
    column.rows({Tab::Vis});
}

// The widest page: its two columns need nearly all of its width.
void BuildRadPage1(FormBuilder& b, QWidget* page, QSize pageSize)
{
    // A margin of 1 and no title leave the two columns the most room.
    QGroupBox* frame = FillingFrame(b, page, pageSize, 1, QString());
    Column left(b, frame, 4, 10);
    left.rows({Tab::Rad, 0, 0});

    // The right column starts 4 px right of the left column's right edge, so it follows however
    // wide the left column came out.
    Column right(b, frame, left.right() + 4, 10);
    right.rows({Tab::Rad, 0, 1});
}

void BuildRadPage2(FormBuilder& b, QWidget* page, QSize pageSize)
{
    QGroupBox* frame = FillingFrame(b, page, pageSize, 1, QString());
    Column column(b, frame, 4, 10);
    column.rows({Tab::Rad, 1, 0});
}

// The RAD tab's own tab control, under its "Perform Rad" box.
QRect RadPagesPlace(QSize pageSize)
{
    // Starts below the Perform Rad check box at y 6 and keeps 2 px at each side: a 870 by 580 page
    // gives a control of 866 by 550.
    return QRect(2, 28, pageSize.width() - 4, pageSize.height() - 30);
}

void BuildRad(FormBuilder& b, QWidget* page, QSize pageSize)
{
    b.check(page, 10, 6, {&S::PerformRad, "Check5", "Perform Rad"});
    auto* pages = new TabControl(page, "SSTab2", RadPagesPlace(pageSize),
                                 {QStringLiteral("Page 1"), QStringLiteral("Page 2")});
    // The inner pages already have their size, set by TabControl, so they can be built before the
    // RAD tab is shown.
    BuildRadPage1(b, pages->widget(0), pages->widget(0)->size());
    BuildRadPage2(b, pages->widget(1), pages->widget(1)->size());
}

void BuildPaths(FormBuilder& b, QWidget* page, QSize)
{
    constexpr int kFrameWidth = 720;
    constexpr int kLineStep = 28;
    // The first frame holds three lines, 3 times 28 plus 12, so 96 high; the second starts at 8
    // plus 84 plus 20, so 112, and holds two lines in 68.
    QGroupBox* frames[] = {b.frame(page, QRect(8, 8, kFrameWidth, 3 * kLineStep + 12)),
                           b.frame(page, QRect(8, 8 + 3 * kLineStep + 20, kFrameWidth, 2 * kLineStep + 12))};
    int lines[] = {0, 0};
    for (const PathLine& line : PathLines()) {
        QGroupBox* frame = frames[line.frame];
        // Each frame counts its own lines, so its first line stands at y 10, the second at 38, the
        // third at 66.
        const int y = 10 + kLineStep * lines[line.frame]++;
        b.label(frame, 10 + line.indent, y + 3, Text(line.caption));
        // The indent moves the caption and the box right and shortens the box by as much, so every
        // box ends at x 670, left of the button column at 676.
        b.box(frame, QRect(150 + line.indent, y, 520 - line.indent, 20), line.box, line.field);
        if (line.button)
            b.button(frame, QRect(676, y, 32, 20), line.button, QStringLiteral("..."), BoxButton::Picker);
    }
}

using Build = void (*)(FormBuilder&, QWidget*, QSize);

// What builds each tab's page, in the order of the tabs.
const std::pair<Tab, Build> kBuilds[] = {
    {Tab::General, BuildGeneral}, {Tab::Csg, BuildCsg}, {Tab::Bsp, BuildBsp},
    {Tab::Vis, BuildVis},         {Tab::Rad, BuildRad}, {Tab::Paths, BuildPaths},
};

} // namespace

MainTabs::MainTabs(QWidget& window, FormFields& fields) : m_builder(fields, window.font())
{
    // Every control has a fixed place, so none moves when the window is resized.
    constexpr QRect kTabsPlace(2, 2, 881, 610);
    QStringList titles;
    // The titles come from kBuilds, so the tab at each index is the one its builder expects.
    for (const auto& [tab, build] : kBuilds)
        titles << TabName(tab);
    m_tabs = new TabControl(&window, "SSTab1", kTabsPlace, titles);
}

void MainTabs::fillPages(int count)
{
    // The loop starts at the pages already filled and stops at count or the number of tabs,
    // whichever is smaller: fillPages(1) then fillPages(6) builds page 0, then pages 1 to 5, and a
    // repeated call builds nothing.
    for (; m_filled < std::min(count, m_tabs->count()); ++m_filled) {
        QWidget* page = m_tabs->widget(m_filled);
        // Each page is built at the size TabControl gave it.
        kBuilds[m_filled].second(m_builder, page, page->size());
    }
}

void MainTabs::fillAllPages()
{
    fillPages(m_tabs->count());
}

bool MainTabs::filled() const
{
    // True only once every tab has been built.
    return m_filled == m_tabs->count();
}

} // namespace vbc
