/*
 * Qt Test suite that drives the main window's file pickers, map name, wad list, folder picker and
 * editor buttons, checking what each one shows and which boxes it changes. init builds a Fixture
 * and a MainWindow on the fixture's services before each test function, and cleanup destroys them
 * and restores the process's current folder, which several tests change with QDir::setCurrent.
 * File dialogs are answered from the fixture's queue of answers and each showing is recorded with
 * its filter and folder. Tests queue an answer before clicking a "..." button (an empty one
 * cancels), then read back what the dialog was shown with. The folder picker opens as its own
 * top-level window; tests find it through openFolderPicker and use a QPointer to wait until it is
 * deleted.
 */
#include "core/commandline.h"
#include "core/runmap.h"
#include "core/toollines.h"
#include "platform/systemdialogs.h"
#include "testsupport.h"
#include "ui/filedialog.h"
#include "ui/folderpicker.h"
#include "ui/mainwindow.h"
#include "ui/pickers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

using namespace vbc;
using vbc::test::Fixture;
using vbc::test::RecordingFileDialogs;

namespace {

// Collects each row's text in row order; an empty list gives an empty QStringList, which the
// wadList rows with no titles compare against.
QStringList texts(const QListWidget& list)
{
    QStringList lines;
    for (int row = 0; row < list.count(); ++row)
        lines << list.item(row)->text();
    return lines;
}

// Scans the top-level windows for a visible FolderPicker and returns the first one, or null when
// none is open; a hidden picker does not count.
FolderPicker* openFolderPicker()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* picker = qobject_cast<FolderPicker*>(window); picker && picker->isVisible())
            return picker;
    }
    return nullptr;
}

} // namespace

// Each *_data slot supplies the rows for the test slot of the same name, which reads them back
// with QFETCH in the column order given there.
class TestPickers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void singleFilePickers_data();
    void singleFilePickers();
    void mapName_data();
    void mapName();
    void initialFolder_data();
    void initialFolder();
    void initialFolderNeverCleared();
    void nameFilters_data();
    void nameFilters();
    void realDialog_data();
    void realDialog();
    void wadList_data();
    void wadList();
    void dropOnTheWindow_data();
    void dropOnTheWindow();

    void folderPickerOk_data();
    void folderPickerOk();
    void folderPickerMoved();
    void folderRows_data();
    void folderRows();
    void folderPickerAnswer_data();
    void folderPickerAnswer();
    void folderPickerDismissed_data();
    void folderPickerDismissed();

    void editorButtons_data();
    void editorButtons();
    void editorLaunchFailureIsShown();

private:
    // Looks up a child of the main window by object name and type through test::Find; the tests
    // treat a null result as a missing control.
    template <typename T> T* control(const QString& name);
    // Fails the test with the button's name when no such button exists. QVERIFY2 returns only from
    // this helper, so the calling test keeps running after the failure is recorded.
    void click(const QString& button);

    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<MainWindow> m_form;
    // The process's current folder as it was when init ran, put back by cleanup.
    QString m_startFolder;
};

void TestPickers::init()
{
    // Taken before anything else so that any later QDir::setCurrent can be undone in cleanup.
    m_startFolder = QDir::currentPath();
    m_fixture = std::make_unique<Fixture>();
    m_form = std::make_unique<MainWindow>(m_fixture->services);
}

void TestPickers::cleanup()
{
    // Torn down in reverse order of creation, so the window goes while the services it was built
    // on still exist.
    m_form.reset();
    m_fixture.reset();
    // Without this, a test that moved the current folder into the fixture's folders would change
    // where the next test's folder picker starts.
    QDir::setCurrent(m_startFolder);
}

template <typename T> T* TestPickers::control(const QString& name)
{
    return test::Find<T>(*m_form, name);
}

void TestPickers::click(const QString& button)
{
    auto* found = control<QAbstractButton>(button);
    QVERIFY2(found, qPrintable(button));
    found->click();
}

// Each row names a "..." button, the box it fills and the filter its dialog must be given, written
// as description, a bar, then patterns separated by semicolons.
void TestPickers::singleFilePickers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("filter");

    QTest::newRow("source map") << "Command2"
                                << "Text1"
                                << "Map File(*.map)|*.map";
    QTest::newRow("hull file") << "Command15"
                               << "Text11"
                               << "*.*";
    QTest::newRow("null file") << "Command16"
                               << "Text12"
                               << "*.*";
    QTest::newRow("wad.cfg") << "Command17"
                             << "Text14"
                             << "wad cfg file (wad.cfg)|wad.cfg";
    QTest::newRow("lights.rad") << "Command56"
                                << "Text37"
                                << "lights rad file (lights.rad)|lights.rad";
    // Windows keeps its game; elsewhere the native game's launchers are offered too.
#ifdef Q_OS_WIN
    QTest::newRow("game") << "Command3"
                          << "Text6"
                          << "Game Executable (hl.exe)|hl.exe";
#else
    // Away from Windows the game picker also offers the native launchers, so three patterns follow
    // the bar.
    QTest::newRow("game") << "Command3"
                          << "Text6"
                          << "Game Executable (hl.exe hl_linux hl.sh)|hl.exe;hl_linux;hl.sh";
#endif
}

void TestPickers::singleFilePickers()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, filter);

    auto* target = control<QLineEdit>(box);
    auto* mapName = control<QLabel>("Label33");
    QVERIFY(target && mapName);
    // The box is filled first so that a cancelled pick can be shown to leave it as it was.
    target->setText("typed before");

    // The empty answer is taken by the next dialog shown and stands for the user pressing Cancel.
    m_fixture->fileDialogs.answers << QString(); // cancel
    click(button);
    QCOMPARE(m_fixture->fileDialogs.shown.size(), 1);
    QCOMPARE(m_fixture->fileDialogs.shown[0].filter, filter);
    QCOMPARE(target->text(), QStringLiteral("typed before"));
    // Only the source map button feeds Label33. Setting the source box's text already made the
    // label follow it ("typed before" has no .map to strip), while every other button leaves the
    // label's initial text "Label33".
    QCOMPARE(mapName->text(),
             button == "Command2" ? QStringLiteral("typed before") : QStringLiteral("Label33"));

    // The folder and file names contain blanks, so the box and the map name must keep them whole.
    const QString chosen = m_fixture->writeFile("in a folder/chosen file.map");
    // The dialog answers with forward slashes, while the box is expected to hold the path exactly
    // as writeFile returned it.
    m_fixture->fileDialogs.answers << QDir::fromNativeSeparators(chosen);
    click(button);
    QCOMPARE(target->text(), chosen);
    // "chosen file.map" loses only its extension, giving "chosen file".
    QCOMPARE(mapName->text(),
             button == "Command2" ? QStringLiteral("chosen file") : QStringLiteral("Label33"));
}

// The rows show that ".map" is stripped in any case ("Arena.MAP" gives "Arena"), that any other
// extension is kept ("box.rmf"), and that a name shorter than ".map" such as "a.m" is kept whole.
void TestPickers::mapName_data()
{
    QTest::addColumn<QString>("how"); // how the path reaches the source box: picked, typed, pasted, dropped
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    QTest::newRow("picked") << "picked"
                            << "maps/de_test.map"
                            << "de_test";
    QTest::newRow("picked, upper-case extension") << "picked"
                                                  << "maps/Arena.MAP"
                                                  << "Arena";
    QTest::newRow("typed") << "typed"
                           << "my maps/de dust.map"
                           << "de dust";
    QTest::newRow("typed, another extension stays") << "typed"
                                                    << "maps/box.rmf"
                                                    << "box.rmf";
    QTest::newRow("pasted") << "pasted"
                            << "maps/big.map"
                            << "big";
    QTest::newRow("pasted, shorter than its extension") << "pasted"
                                                        << "maps/a.m"
                                                        << "a.m";
    QTest::newRow("dropped") << "dropped"
                             << "maps/de_drop.map"
                             << "de_drop";
}

// The map's name follows the path in the source box however it got there, after an earlier pick too:
// the compile and "Run Map" take it.
void TestPickers::mapName()
{
    QFETCH(QString, how);
    QFETCH(QString, file);
    QFETCH(QString, expected);

    FIND(source, QLineEdit, *m_form, "Text1");
    FIND(mapName, QLabel, *m_form, "Label33");
    // A first pick sets the map name, so each row must show that the later path replaces a name
    // that came from a pick.
    m_fixture->fileDialogs.answers << QDir::fromNativeSeparators(
        m_fixture->writeFile("earlier/picked first.map"));
    click("Command2");
    QCOMPARE(mapName->text(), QStringLiteral("picked first"));

    const QString path = m_fixture->writeFile(file);
    if (how == u"picked") {
        m_fixture->fileDialogs.answers << QDir::fromNativeSeparators(path);
        click("Command2");
    } else if (how == u"typed") {
        // The box is emptied and typed into key by key, so the name is updated from each partial
        // text and must end on the full path.
        source->clear();
        QTest::keyClicks(source, path);
    } else if (how == u"pasted") {
        QApplication::clipboard()->setText(path);
        // Selecting everything first makes the paste replace the old path rather than insert into
        // it.
        source->selectAll();
        source->paste();
    } else {
        // A drag-enter followed by a drop, both sent straight to the window at an arbitrary point
        // inside it.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QDir::fromNativeSeparators(path))});
        QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &enter);
        QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &drop);
    }
    QCOMPARE(source->text(), path);
    QCOMPARE(mapName->text(), expected);

    // The settings read back from the form must carry the same map name that the label shows.
    CompileSettings settings = m_form->settings();
    QCOMPARE(settings.MapName, expected);
    // The CSG command line ends with a blank and the script form of the map's file name, e.g.
    // "de_test" gives ScriptName("de_test.map").
    QVERIFY(ComposeToolLines(settings).CsgLine.endsWith(QLatin1Char(' ') + ScriptName(expected + ".map")));
    // "Run Map" looks for the compiled map of that name.
    settings.GameExecutable = m_fixture->writeFile("game/hl.exe");
    settings.CompiledMapsFolder = m_fixture->makeFolder("compiled");
    RunMap(settings, m_fixture->services);
    QCOMPARE(
        m_fixture->messages.shown,
        QStringList{
            QStringLiteral("Map %1.bsp No Found In Folder %2").arg(expected, settings.CompiledMapsFolder)});
}

// Rows with an empty map name must be refused: a file that is not a map, more than one file, and a
// folder whose name ends in .map.
void TestPickers::dropOnTheWindow_data()
{
    QTest::addColumn<QStringList>("files"); // written in the temporary folder; a name ending in / is a folder
    QTest::addColumn<QString>("mapName");   // empty: the drop is refused
    QTest::newRow("a map") << QStringList{"maps/de_drop.map"} << "de_drop";
    QTest::newRow("upper-case extension") << QStringList{"maps/Arena.MAP"} << "Arena";
    QTest::newRow("a text file") << QStringList{"maps/notes.txt"} << "";
    QTest::newRow("two maps") << QStringList{"maps/a.map", "maps/b.map"} << "";
    QTest::newRow("a folder named as a map") << QStringList{"maps/folder.map/"} << "";
}

// A map dropped on the window does what picking it with the source map's "..." does: the same box, the
// same map name, and the same start folder for the next pick. Anything else changes nothing.
void TestPickers::dropOnTheWindow()
{
    QFETCH(QStringList, files);
    QFETCH(QString, mapName);
    QList<QUrl> urls;
    for (const QString& file : files) {
        // A trailing slash makes the entry a folder instead of a file.
        const QString path = file.endsWith('/') ? m_fixture->makeFolder(file) : m_fixture->writeFile(file);
        urls << QUrl::fromLocalFile(QDir::fromNativeSeparators(path));
    }
    const QString mapFolder = m_fixture->makeFolder("map folder");
    // The map folder box is reached through the settings member it edits rather than by object
    // name.
    QLineEdit* mapFolderBox = m_form->fields().box(&CompileSettings::MapFilesFolder);
    mapFolderBox->setText(mapFolder);
    FIND(source, QLineEdit, *m_form, "Text1");
    FIND(name, QLabel, *m_form, "Label33");
    // The source box starts as "before", and the map name label follows it, which is why the
    // refused case expects "before" in both.
    source->setText("before");

    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A new event starts out accepted, so it is ignored first; afterwards isAccepted tells only
    // what the window's handler decided.
    enter.ignore();
    QApplication::sendEvent(m_form.get(), &enter);
    QCOMPARE(enter.isAccepted(), !mapName.isEmpty());
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even after a refused enter, showing that the drop alone changes nothing.
    QApplication::sendEvent(m_form.get(), &drop);

    if (mapName.isEmpty()) {
        QCOMPARE(source->text(), QStringLiteral("before"));
        QCOMPARE(name->text(), QStringLiteral("before"));
        return;
    }
    QCOMPARE(source->text(), m_fixture->path(files.constFirst()));
    QCOMPARE(name->text(), mapName);
    // The next pick starts where a pick of the map would have left it, with the map folder.
    mapFolderBox->clear();
    // No answer is queued, so this dialog is cancelled.
    click("Command2");
    QCOMPARE(m_fixture->fileDialogs.shown.size(), 1);
    QCOMPARE(m_fixture->fileDialogs.shown.constFirst().folder, mapFolder);
    QCOMPARE(source->text(), m_fixture->path(files.constFirst())); // that pick was cancelled
}

// Text7 is the map folder box and Text8 the wad folder box; the buttons are clicked in order and
// each shown dialog's folder is compared. The source map pick takes Text7 untrimmed and a blank
// one sets nothing; wad Add (Command18) takes Text8; pickers in between inherit whatever was last
// set. In the last row the dialogs show /maps, /wads, /wads, then /maps again.
void TestPickers::initialFolder_data()
{
    QTest::addColumn<QString>("mapFolder");
    QTest::addColumn<QString>("wadFolder");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("expected");

    const QStringList sourceThenHull{"Command2", "Command15"};
    QTest::newRow("map folder carried to the hull picker")
        << "/maps"
        << "" << sourceThenHull << QStringList{"/maps", "/maps"};
    QTest::newRow("blank map folder sets none") << "   "
                                                << "" << sourceThenHull << QStringList{"", ""};
    QTest::newRow("map folder taken untrimmed") << " /maps "
                                                << "" << sourceThenHull << QStringList{" /maps ", " /maps "};
    QTest::newRow("hull picker first has none")
        << "/maps"
        << "" << QStringList{"Command15", "Command2"} << QStringList{"", "/maps"};
    QTest::newRow("wad Add sets the wad folder")
        << ""
        << "/wads" << QStringList{"Command18", "Command16", "Command3"}
        << QStringList{"/wads", "/wads", "/wads"};
    QTest::newRow("the later setter wins")
        << "/maps"
        << "/wads" << QStringList{"Command2", "Command18", "Command17", "Command2"}
        << QStringList{"/maps", "/wads", "/wads", "/maps"};
}

void TestPickers::initialFolder()
{
    QFETCH(QString, mapFolder);
    QFETCH(QString, wadFolder);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, expected);

    FIND(mapFolderBox, QLineEdit, *m_form, "Text7");
    FIND(wadFolderBox, QLineEdit, *m_form, "Text8");
    mapFolderBox->setText(mapFolder);
    wadFolderBox->setText(wadFolder);
    // Nothing is queued, so each dialog is cancelled, yet its initial folder is still recorded.
    for (const QString& button : buttons)
        click(button); // every dialog cancelled
    QStringList folders;
    for (const RecordingFileDialogs::Showing& showing : m_fixture->fileDialogs.shown)
        folders << showing.folder;
    QCOMPARE(folders, expected);
}

// Once a pick has set the shared start folder, an emptied map folder box does not reset it: both
// the second source pick and the hull pick still open in /maps.
void TestPickers::initialFolderNeverCleared()
{
    auto* mapFolder = control<QLineEdit>("Text7");
    QVERIFY(mapFolder);
    mapFolder->setText("/maps");
    click("Command2");
    mapFolder->setText("");
    click("Command2");
    click("Command15");
    QCOMPARE(m_fixture->fileDialogs.shown.size(), 3);
    QCOMPARE(m_fixture->fileDialogs.shown[1].folder, QStringLiteral("/maps"));
    QCOMPARE(m_fixture->fileDialogs.shown[2].folder, QStringLiteral("/maps"));
}

// NameFilters turns "description|patterns" into Qt name filters. A description that already shows
// its patterns is kept as it is; otherwise the patterns follow it in parentheses, separated by
// blanks instead of semicolons. A bare "*.*" becomes "All Files (*)".
void TestPickers::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("description with its pattern")
        << "Map File(*.map)|*.map" << QStringList{"Map File(*.map)"};
    QTest::newRow("one file") << "wad cfg file (wad.cfg)|wad.cfg" << QStringList{"wad cfg file (wad.cfg)"};
    QTest::newRow("bare *.* offers all files") << "*.*" << QStringList{"All Files (*)"};
    QTest::newRow("description without its pattern") << "Maps|*.map" << QStringList{"Maps (*.map)"};
    QTest::newRow("several patterns") << "Game Executable (hl.exe hl_linux hl.sh)|hl.exe;hl_linux;hl.sh"
                                      << QStringList{"Game Executable (hl.exe hl_linux hl.sh)"};
    QTest::newRow("several patterns, not described")
        << "Game|hl.exe;hl.sh" << QStringList{"Game (hl.exe hl.sh)"};
}

void TestPickers::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(NameFilters(filter), expected);
}

// The system's dialog is a real one; the test plays the user on it.
void TestPickers::realDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestPickers::realDialog()
{
    QFETCH(bool, accept);
#ifdef Q_OS_WIN
    // The native Windows dialog cannot be reached as a QFileDialog, so this test runs only
    // elsewhere.
    QSKIP("the native Windows file dialog cannot be answered from the test");
#endif

    const QString folder = m_fixture->makeFolder("maps");
    const QString file = m_fixture->writeFile("maps/de_real.map");
    // SystemFileDialogs opens real dialogs, unlike the fixture's recording ones.
    SystemFileDialogs system;
    FileDialog dialog(system);
    dialog.setInitialFolder(folder);
    dialog.setFilter("Map File(*.map)|*.map");

    QStringList filters;
    QString directory;
    // showOpen runs the dialog's own modal loop, and this zero timer fires inside it; it finds the
    // dialog as the active modal widget, copies its filters and folder, then answers it. If no
    // QFileDialog is found, the copies stay empty and the comparisons below fail.
    QTimer::singleShot(0, this, [&]() {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        filters = shown->nameFilters();
        // Native separators make the folder comparable with the path makeFolder returned.
        directory = QDir::toNativeSeparators(shown->directory().absolutePath());
        if (!accept) {
            shown->reject();
            return;
        }
        shown->selectFile(file);
        static_cast<QDialog*>(shown)->accept();
    });
    dialog.showOpen();

    QCOMPARE(filters, QStringList{"Map File(*.map)"});
    QCOMPARE(directory, folder);
    // A cancelled dialog leaves the file name empty; a chosen one gives the full path and, as the
    // title, the name with its extension.
    QCOMPARE(dialog.fileName(), accept ? file : QString());
    if (accept)
        QCOMPARE(dialog.fileTitle(), QStringLiteral("de_real.map"));
}

// Command18 adds a wad, Command19 removes the selected one and Command20 clears the list. List1
// holds titles and List2 the matching full paths, row for row. A title already in the list is not
// added again, so the first folder's path stays; titles are compared case-sensitively.
void TestPickers::wadList_data()
{
    QTest::addColumn<QStringList>("added"); // files under the temporary folder; "" cancels the dialog
    QTest::addColumn<int>("selectRow");     // -1: nothing selected
    QTest::addColumn<QString>("button");    // pressed after the adds, or empty
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("one wad") << QStringList{"a/halflife.wad"} << -1 << "" << QStringList{"halflife.wad"}
                             << QStringList{"a/halflife.wad"};
    QTest::newRow("cancel adds nothing") << QStringList{""} << -1 << "" << QStringList{} << QStringList{};
    QTest::newRow("same title from two folders")
        << QStringList{"a/halflife.wad", "b/halflife.wad"} << -1 << "" << QStringList{"halflife.wad"}
        << QStringList{"a/halflife.wad"};
    QTest::newRow("titles are case-sensitive")
        << QStringList{"a/halflife.wad", "b/Halflife.wad"} << -1 << ""
        << QStringList{"halflife.wad", "Halflife.wad"} << QStringList{"a/halflife.wad", "b/Halflife.wad"};
    QTest::newRow("remove the middle of three")
        << QStringList{"a/one.wad", "b/two.wad", "c/three.wad"} << 1 << "Command19"
        << QStringList{"one.wad", "three.wad"} << QStringList{"a/one.wad", "c/three.wad"};
    QTest::newRow("remove the last") << QStringList{"a/one.wad", "b/two.wad"} << 1 << "Command19"
                                     << QStringList{"one.wad"} << QStringList{"a/one.wad"};
    QTest::newRow("remove with nothing selected")
        << QStringList{"a/one.wad", "b/two.wad"} << -1 << "Command19" << QStringList{"one.wad", "two.wad"}
        << QStringList{"a/one.wad", "b/two.wad"};
    QTest::newRow("remove on an empty list")
        << QStringList{} << -1 << "Command19" << QStringList{} << QStringList{};
    QTest::newRow("clear") << QStringList{"a/one.wad", "b/two.wad"} << 0 << "Command20" << QStringList{}
                           << QStringList{};
}

void TestPickers::wadList()
{
    QFETCH(QStringList, added);
    QFETCH(int, selectRow);
    QFETCH(QString, button);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, paths);

    auto* list1 = control<QListWidget>("List1");
    auto* list2 = control<QListWidget>("List2");
    QVERIFY(list1 && list2);
    for (const QString& file : added) {
        // An empty entry queues a cancel and writes no file.
        m_fixture->fileDialogs.answers
            << (file.isEmpty() ? QString() : QDir::fromNativeSeparators(m_fixture->writeFile(file)));
        click("Command18");
    }
    // Every wad dialog shown, including a cancelled one, must use the wad filter.
    for (const RecordingFileDialogs::Showing& showing : m_fixture->fileDialogs.shown)
        QCOMPARE(showing.filter, QStringLiteral("Wad File(*.wad)|*.wad"));
    // Selection is set on List1 only; a removal must still take out the matching row of List2.
    if (selectRow >= 0)
        list1->setCurrentRow(selectRow);
    else
        list1->clearSelection();
    if (!button.isEmpty())
        click(button);

    QStringList expectedPaths;
    for (const QString& path : paths)
        expectedPaths << m_fixture->path(path);
    QCOMPARE(texts(*list1), titles);
    QCOMPARE(texts(*list2), expectedPaths);
    // After a removal nothing in List1 stays selected, even when a row remains at the removed
    // row's index.
    if (button == "Command19")
        QVERIFY(list1->selectedItems().isEmpty());
}

// Each row gives the button that opens the picker, the hidden tag text the picker must carry, its
// window title, and the box its "Ok" fills.
void TestPickers::folderPickerOk_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("box");

    QTest::newRow("map files") << "Command4"
                               << "1"
                               << "Map Files Path"
                               << "Text7";
    QTest::newRow("wad files") << "Command5"
                               << "2"
                               << "Wad Files Path"
                               << "Text8";
    QTest::newRow("compiled maps") << "Command6"
                                   << "3"
                                   << "Bsp Files Path"
                                   << "Text9";
}

// Moving nowhere, "Ok" answers the folder the list starts in: the process's current folder.
void TestPickers::folderPickerOk()
{
    QFETCH(QString, opener);
    QFETCH(QString, tag);
    QFETCH(QString, caption);
    QFETCH(QString, box);

    // The picker starts in the process's current folder, so moving there makes the expected answer
    // known.
    const QString start = m_fixture->makeFolder("start here");
    QVERIFY(QDir::setCurrent(start));
    QStringList boxes{"Text7", "Text8", "Text9"};
    // All three folder boxes start as "before", so the test can show that only the matching box
    // changes.
    for (const QString& name : boxes) {
        FIND(folderBox, QLineEdit, *m_form, name);
        folderBox->setText("before");
    }

    // The form is shown so that its enabled state while the picker is open can be checked.
    m_form->show();
    click(opener);
    QPointer<FolderPicker> picker = openFolderPicker();
    QVERIFY(picker);
    QVERIFY(!m_form->isEnabled());
    QVERIFY(picker->isEnabled());
    QCOMPARE(picker->windowTitle(), caption);
    // The picker's size is fixed at 305 by 409.
    QCOMPARE(picker->size(), QSize(305, 409));
    FIND(label1, QLabel, *picker, "Label1");
    QCOMPARE(label1->text(), tag);
    QVERIFY(!label1->isVisible());
    QVERIFY(test::Find<QTreeView>(*picker, "Dir1"));

    FIND(ok, QAbstractButton, *picker, "Command1");
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    ok->click();
    QVERIFY(m_form->isEnabled());
    // The picker is deleted later, not at once; QTRY_VERIFY keeps processing events until the
    // QPointer becomes null.
    QTRY_VERIFY(picker.isNull());
    for (const QString& name : boxes) {
        FIND(folderBox, QLineEdit, *m_form, name);
        QCOMPARE(folderBox->text(), name == box ? start : QStringLiteral("before"));
    }
}

namespace {

// The rows of the folder list from the top: each folder's name, indented two blanks a level.
QStringList rowsOf(const QTreeWidget& list)
{
    QStringList rows;
    // The iterator needs a non-const tree, hence the cast; it walks rows depth first, so each
    // parent comes before its children.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&list)); *it; ++it) {
        int depth = 0;
        // The depth is the number of parents above the row; top-level rows have none.
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            ++depth;
        rows << QString(2 * depth, QLatin1Char(' ')) + (*it)->text(0);
    }
    return rows;
}

// Returns the first row, in depth-first order, whose text equals the name, or null when there is
// none.
QTreeWidgetItem* folderRow(QTreeWidget& list, const QString& name)
{
    for (QTreeWidgetItemIterator it(&list); *it; ++it) {
        if ((*it)->text(0) == name)
            return *it;
    }
    return nullptr;
}

} // namespace

// The tree holds a/b/c, a/b/D, a/b/"e f" and a/x/y. Opening a/b expects c, D, e f, which puts
// upper-case D between lower-case names; opening a/b/c expects nothing below it.
void TestPickers::folderRows_data()
{
    QTest::addColumn<QString>("open");      // within the temporary folder
    QTest::addColumn<QStringList>("below"); // the rows after the open folder's, as indented
    QTest::newRow("nested, with sub-folders") << "a/b" << QStringList{"c", "D", "e f"};
    QTest::newRow("without sub-folders") << "a/b/c" << QStringList{};
    QTest::newRow("one level down") << "a" << QStringList{"b", "x"};
}

// The list shows the drive's root, each folder down to the open one, and the open folder's sub-folders
// in name order; no sibling of a folder above, and no file.
void TestPickers::folderRows()
{
    QFETCH(QString, open);
    QFETCH(QStringList, below);
    // The file written under a/b must not appear as a row.
    for (const char* folder : {"a/b/c", "a/b/D", "a/b/e f", "a/x/y"})
        m_fixture->makeFolder(folder);
    m_fixture->writeFile("a/b/file.txt");
    QVERIFY(QDir::setCurrent(m_fixture->path(open)));
    click("Command4");
    FolderPicker* picker = openFolderPicker();
    QVERIFY(picker);
    FIND(list, QTreeWidget, *picker, "Dir1");

    QStringList expected;
    QStringList chain;
    // Walks from the open folder up to the root. The root has an empty file name, so its full
    // native path is shown instead; every other level shows just its name.
    QDir up(QDir::fromNativeSeparators(m_fixture->path(open)));
    do
        chain.prepend(QFileInfo(up.absolutePath()).fileName().isEmpty()
                          ? QDir::toNativeSeparators(up.absolutePath())
                          : QFileInfo(up.absolutePath()).fileName());
    while (up.cdUp());
    // Each folder on the chain is indented two blanks per level, and the sub-folders sit one level
    // below the last one.
    for (int i = 0; i < chain.size(); ++i)
        expected << QString(2 * i, QLatin1Char(' ')) + chain[i];
    for (const QString& folder : below)
        expected << QString(2 * chain.size(), QLatin1Char(' ')) + folder;
    QCOMPARE(rowsOf(*list), expected);
    // The open folder is the list's current row.
    QCOMPARE(list->currentItem()->text(0), chain.constLast());
    QCOMPARE(picker->currentPath(), m_fixture->path(open));
    FIND(cancel, QAbstractButton, *picker, "Command2");
    cancel->click();
}

// The list opens at a/b, which holds c and d. A click only moves the selection, a double click
// opens the row, Down moves to c and Return opens it. Up twice from b reaches the temporary folder
// itself, which an empty answer stands for.
void TestPickers::folderPickerAnswer_data()
{
    QTest::addColumn<QStringList>("actions"); // "click:row", "double:row" or "key:Down"/"key:Return"
    QTest::addColumn<QString>("answer");      // within the temporary folder
    QTest::newRow("nothing") << QStringList{} << "a/b";
    QTest::newRow("a click on a sub-folder") << QStringList{"click:c"} << "a/b";
    QTest::newRow("a click on a folder above") << QStringList{"click:a"} << "a/b";
    QTest::newRow("a double click on a sub-folder") << QStringList{"double:c"} << "a/b/c";
    QTest::newRow("a double click on a folder above") << QStringList{"double:a"} << "a";
    QTest::newRow("opened, then a click elsewhere") << QStringList{"double:c", "click:a"} << "a/b/c";
    QTest::newRow("arrow down only") << QStringList{"key:Down"} << "a/b";
    QTest::newRow("arrow down and Enter") << QStringList{"key:Down", "key:Return"} << "a/b/c";
    QTest::newRow("up twice and Enter") << QStringList{"key:Up", "key:Up", "key:Return"} << "";
}

// "Ok" answers the folder open in the list; a click only moves among the rows.
void TestPickers::folderPickerAnswer()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, answer);
    m_fixture->makeFolder("a/b/c");
    m_fixture->makeFolder("a/b/d");
    QVERIFY(QDir::setCurrent(m_fixture->path("a/b")));
    m_form->show();
    click("Command5");
    QPointer<FolderPicker> picker = openFolderPicker();
    QVERIFY(picker);
    // The window must be exposed before item rectangles are clicked, or the clicks may miss the
    // rows.
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    FIND(list, QTreeWidget, *picker, "Dir1");
    for (const QString& action : std::as_const(actions)) {
        const QString what = action.section(':', 0, 0);
        // Everything after the first colon is the argument, so a folder name may itself contain a
        // colon.
        const QString arg = action.section(':', 1);
        if (what == "key") {
            QTest::keyClick(list, arg == "Down" ? Qt::Key_Down : arg == "Up" ? Qt::Key_Up : Qt::Key_Return);
        } else {
            QTreeWidgetItem* row = folderRow(*list, arg);
            QVERIFY2(row, qPrintable(arg));
            const QPoint at = list->visualItemRect(row).center();
            // A double click is a click, then the second press that makes it double.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            if (what == "double")
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        // Lets the list finish handling this action before the next one is sent.
        QCoreApplication::processEvents();
    }
    // Up twice from the open folder reaches the folder two above it.
    const QString expected =
        answer.isEmpty() ? QDir::toNativeSeparators(QFileInfo(m_fixture->dir.path()).absoluteFilePath())
                         : m_fixture->path(answer);
    QCOMPARE(picker->currentPath(), expected);
    FIND(ok, QAbstractButton, *picker, "Command1");
    FIND(wadFolder, QLineEdit, *m_form, "Text8");
    ok->click();
    // "Ok" copies the picker's current path into the wad folder box, which Command5 fills.
    QCOMPARE(wadFolder->text(), expected);
}

void TestPickers::folderPickerMoved()
{
    QVERIFY(QDir::setCurrent(m_fixture->makeFolder("start")));
    const QString chosen = m_fixture->makeFolder("elsewhere/deeper");
    click("Command5");
    FolderPicker* picker = openFolderPicker();
    QVERIFY(picker);
    // The path is set directly, without any clicking, and "Ok" must answer exactly that.
    picker->setCurrentPath(chosen);
    FIND(ok, QAbstractButton, *picker, "Command1");
    FIND(wadFolder, QLineEdit, *m_form, "Text8");
    ok->click();
    QCOMPARE(wadFolder->text(), chosen);

    // A second opening starts afresh at the current folder, not at the box's folder.
    click("Command5");
    picker = openFolderPicker();
    QVERIFY(picker);
    QCOMPARE(picker->currentPath(), m_fixture->path("start"));
    FIND(cancel, QAbstractButton, *picker, "Command2");
    cancel->click();
    QCOMPARE(wadFolder->text(), chosen);
}

// Four ways of closing the picker without answering; each must leave the box untouched and
// re-enable the form.
void TestPickers::folderPickerDismissed_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Escape in the folder list") << "escape in list";
    QTest::newRow("close request") << "close";
}

void TestPickers::folderPickerDismissed()
{
    QFETCH(QString, how);

    FIND(box, QLineEdit, *m_form, "Text8");
    box->setText("kept");
    m_form->show();
    click("Command5");
    QPointer<FolderPicker> picker = openFolderPicker();
    QVERIFY(picker);
    QVERIFY(!m_form->isEnabled());

    if (how == "cancel") {
        FIND(cancel, QAbstractButton, *picker, "Command2");
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
    } else if (how == "escape") {
        QTest::keyClick(picker, Qt::Key_Escape);
    } else if (how == "escape in list") {
        FIND(folders, QTreeView, *picker, "Dir1");
        QTest::keyClick(folders, Qt::Key_Escape);
    } else {
        // close returns true only when the window agrees to close.
        QVERIFY(picker->close());
    }
    QVERIFY(m_form->isEnabled());
    QTRY_VERIFY(picker.isNull());
    QCOMPARE(box->text(), QStringLiteral("kept"));
}

// Each row puts a path in one of the config boxes (Text11, Text12, Text14, Text37) and presses its
// edit button. An editor starts only when the box names an existing file; an empty box, blanks, a
// missing file or a folder start nothing and show no message.
void TestPickers::editorButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text"); // %1 stands for the temporary folder
    QTest::addColumn<bool>("starts");

    QTest::newRow("hull file, blanks in its path") << "Command26"
                                                   << "Text11"
                                                   << "%1/my cfg/hulls.txt" << true;
    QTest::newRow("null file") << "Command23"
                               << "Text12"
                               << "%1/my cfg/hulls.txt" << true;
    QTest::newRow("wad.cfg") << "Command24"
                             << "Text14"
                             << "%1/my cfg/hulls.txt" << true;
    QTest::newRow("lights.rad") << "Command55"
                                << "Text37"
                                << "%1/my cfg/hulls.txt" << true;
    QTest::newRow("empty") << "Command26"
                           << "Text11"
                           << "" << false;
    QTest::newRow("blanks only") << "Command23"
                                 << "Text12"
                                 << "   " << false;
    QTest::newRow("missing file") << "Command24"
                                  << "Text14"
                                  << "%1/my cfg/missing.txt" << false;
    QTest::newRow("a folder") << "Command55"
                              << "Text37"
                              << "%1/my cfg" << false;
}

void TestPickers::editorButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, starts);

    m_fixture->writeFile("my cfg/hulls.txt");
    // inFolder puts the temporary folder in place of %1, and the result is made native as a user
    // would type it.
    const QString file = QDir::toNativeSeparators(m_fixture->inFolder(text));
    FIND(fileBox, QLineEdit, *m_form, box);
    fileBox->setText(file);
    click(button);

    QCOMPARE(m_fixture->launcher.launched.size(), starts ? 1 : 0);
    // Neither a launch nor a refused press shows any message.
    QVERIFY(m_fixture->messages.shown.isEmpty());
    if (!starts)
        return;
    const LaunchRequest& request = m_fixture->launcher.launched.constFirst();
    QCOMPARE(request.kind, LaunchKind::Editor);
    QCOMPARE(request.program, QStringLiteral("notepad"));
    // The path is passed whole as one argument despite its blanks, and the native argument string
    // is that same text.
    QCOMPARE(request.arguments, QStringList{file});
    QCOMPARE(request.nativeArguments, file);
    QCOMPARE(request.style, WindowStyle::NormalWithFocus);
}

void TestPickers::editorLaunchFailureIsShown()
{
    // Makes the fixture's launcher fail, so the press must report the failure with a single
    // message naming the program.
    m_fixture->launcher.fail = true;
    FIND(hullFile, QLineEdit, *m_form, "Text11");
    hullFile->setText(m_fixture->writeFile("hulls.txt"));
    click("Command26");
    QCOMPARE(m_fixture->messages.shown.size(), 1);
    QVERIFY(m_fixture->messages.shown[0].contains("notepad"));
}

// QTEST_MAIN creates the application and runs every slot. The moc output is included here because
// the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
