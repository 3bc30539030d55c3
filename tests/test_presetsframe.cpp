#include "core/presets.h"
#include "mainwindowsupport.h"
#include "persistence/presetsfile.h"
#include "ui/presetsframe.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

using namespace vbc;
using namespace vbc::test;

namespace {

bool Select(MainWindow& form, const QString& name)
{
    auto* list = Find<QListWidget>(form, QStringLiteral("PresetList"));
    const QList<QListWidgetItem*> found =
        list ? list->findItems(name, Qt::MatchExactly) : QList<QListWidgetItem*>();
    if (found.isEmpty())
        return false;
    list->setCurrentItem(found.constFirst());
    return true;
}

void Click(MainWindow& form, const char* name)
{
    if (auto* button = Find<QAbstractButton>(form, QLatin1String(name)))
        button->click();
}

bool LoadPreset(MainWindow& form, const QString& name)
{
    if (!Select(form, name))
        return false;
    Click(form, "PresetLoad");
    return true;
}

QStringList PresetNames(const MainWindow& form)
{
    QStringList names;
    if (auto* list = Find<QListWidget>(form, QStringLiteral("PresetList"))) {
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
    }
    return names;
}

// What stands at a path, to tell whether it was written: a file's bytes, or what else is there.
QByteArray Standing(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return "a link to " + info.symLinkTarget().toUtf8();
    if (info.isDir())
        return "a folder";
    if (!info.exists())
        return "nothing";
    if (!info.isFile())
        return "something that is not a file";
    return readAll(path);
}

// A presets file that cannot be read, as long as the test runs: on Windows one held open by another
// program that lets no one else read it; elsewhere a link to a file that fails when read, as a damaged disk
// does (reading a process's memory where nothing is mapped).
class UnreadableFile
{
public:
    explicit UnreadableFile(const QString& path)
    {
#ifdef Q_OS_WIN
        m_held = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_WRITE, 0, nullptr,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        QFile::link(QStringLiteral("/proc/self/mem"), path);
#endif
    }
    ~UnreadableFile()
    {
#ifdef Q_OS_WIN
        if (m_held != INVALID_HANDLE_VALUE)
            CloseHandle(m_held);
#endif
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
#ifdef Q_OS_WIN
    HANDLE m_held = INVALID_HANDLE_VALUE;
#endif
};

} // namespace

// The presets frame of the General tab: what Save keeps, Load gives back as a user's changes would, and
// what Delete and a hand-edited file do.
class TestPresetsFrame : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void finalPreset();
    void deleteAsksFirst();
    void skippedLinesAreNamed();
    void builtInNamesAreRefused();
    void failurePaths_data();
    void failurePaths();
};

void TestPresetsFrame::roundTrip_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("flag ticked") << "click" << QStringList{"Check2(0)"};
    QTest::newRow("flag cleared, on at start") << "click" << QStringList{"Check1(1)"};
    QTest::newRow("the box of the frame") << "click" << QStringList{"RunMapAfterCompile"};
    QTest::newRow("choice") << "click" << QStringList{"Option11(2)"};
    QTest::newRow("choice of many") << "click" << QStringList{"Option3(6)"};
    QTest::newRow("custom value, typed") << "custom" << QStringList{"Option14", "Text20", "7"};
    QTest::newRow("custom value, stepped") << "custom" << QStringList{"Option2", "Text2", "4"};
    QTest::newRow("blanks and a comma kept") << "custom" << QStringList{"Option6", "Text10", " 9,5 "};
    QTest::newRow("text kept on Default") << "default" << QStringList{"Option17", "Text21", "30"};
    QTest::newRow("colour row of three")
        << "custom" << QStringList{"Option26", "Text31(0)", "0.1", "Text31(1)", "0.2", "Text31(2)", "0.3"};
    QTest::newRow("colour row of four")
        << "custom"
        << QStringList{"Option31", "Text36(0)", "1", "Text36(1)", "2", "Text36(2)", "3", "Text36(3)", "4"};
    QTest::newRow("file") << "type" << QStringList{"Text11", "%1/hull files/h\u00e9.txt"};
    QTest::newRow("lights file") << "type" << QStringList{"Text37", "%1/lights.rad"};
    QTest::newRow("wad configuration") << "type" << QStringList{"Text15", " my = config "};
    QTest::newRow("wad include list") << "wads" << QStringList{"%1/a.wad", "%1/b b.wad"};
}

void TestPresetsFrame::roundTrip()
{
    QFETCH(QString, action);
    QFETCH(QStringList, arguments);
    Window w;
    const QString name = QStringLiteral("Mine \u00e9=");
    w.fixture.messages.texts << name;
    for (QString& argument : arguments)
        argument = w.fixture.inFolder(argument);

    if (action == u"click") {
        FIND(button, QAbstractButton, w.form, arguments[0]);
        Reveal(button);
        button->click();
    } else if (action == u"custom" || action == u"default") {
        FIND(custom, QRadioButton, w.form, arguments[0] + QStringLiteral("(1)"));
        custom->click();
        for (int i = 1; i + 1 < arguments.size(); i += 2) {
            FIND(box, QLineEdit, w.form, arguments[i]);
            box->setText(arguments[i + 1]);
        }
        if (action == u"default") {
            FIND(standard, QRadioButton, w.form, arguments[0] + QStringLiteral("(0)"));
            standard->click();
        }
    } else if (action == u"type") {
        FIND(box, QLineEdit, w.form, arguments[0]);
        box->setText(arguments[1]);
    } else if (action == u"wads") {
        for (const QString& wad : std::as_const(arguments)) {
            w.fixture.writeFile(QFileInfo(wad).fileName());
            w.fixture.fileDialogs.answers << QDir::toNativeSeparators(wad);
            Click(w.form, "Command18");
        }
    }
    const CompileSettings changed = w.form.settings();
    QVERIFY(ValuesOf(changed) != ValuesOf(CompileSettings()));

    Click(w.form, "PresetSave");
    QCOMPARE(w.fixture.messages.shown, QStringList());
    QVERIFY(PresetNames(w.form).contains(name));

    QVERIFY(LoadPreset(w.form, QStringLiteral("Start values")));
    QCOMPARE(ValuesOf(w.form.settings()), ValuesOf(CompileSettings()));

    // A new run of the program finds the preset in the file beside it.
    MainWindow again(w.fixture.services);
    QVERIFY(LoadPreset(again, name));
    QCOMPARE(w.fixture.messages.shown, QStringList());
    QCOMPARE(ValuesOf(again.settings()), ValuesOf(changed));
    FIND(loaded, QLabel, again, QStringLiteral("PresetLoaded"));
    QVERIFY2(loaded->text().contains(name), qPrintable(loaded->text()));

    // The window's rules follow a Load as they follow a click: a pair's boxes are usable while its
    // custom alternative is chosen.
    for (const FormFields::Pair& pair : again.fields().pairs) {
        for (const QLineEdit* box : pair.boxes)
            QCOMPARE(box->isEnabled(), pair.custom->isChecked());
    }
}

void TestPresetsFrame::finalPreset()
{
    Window w;
    FIND(bounce, QRadioButton, w.form, QStringLiteral("Option14(1)"));
    bounce->click();
    QVERIFY(LoadPreset(w.form, QStringLiteral("Final")));
    FIND(full, QRadioButton, w.form, QStringLiteral("Option11(2)"));
    FIND(extra, QRadioButton, w.form, QStringLiteral("Option13(1)"));
    QVERIFY(full->isChecked());
    QVERIFY(extra->isChecked());
    CompileSettings expected;
    expected.VisLevel = VisLevel::Full;
    expected.RadQuality = RadQuality::Extra;
    QCOMPARE(ValuesOf(w.form.settings()), ValuesOf(expected));
    QVERIFY(!bounce->isChecked());
}

void TestPresetsFrame::deleteAsksFirst()
{
    Window w;
    w.fixture.messages.texts << QStringLiteral("Quick");
    Click(w.form, "PresetSave");
    FIND(remove, QPushButton, w.form, QStringLiteral("PresetDelete"));

    // The presets that come with the program cannot be deleted.
    QVERIFY(Select(w.form, QStringLiteral("Start values")));
    QVERIFY(!remove->isEnabled());
    QVERIFY(Select(w.form, QStringLiteral("Final")));
    QVERIFY(!remove->isEnabled());

    QVERIFY(Select(w.form, QStringLiteral("Quick")));
    QVERIFY(remove->isEnabled());
    w.fixture.messages.asked.clear();
    w.fixture.messages.answers << false;
    remove->click();
    QCOMPARE(w.fixture.messages.asked, QStringList{QStringLiteral("Delete the preset \"Quick\"?")});
    QVERIFY(PresetNames(w.form).contains(QStringLiteral("Quick")));

    w.fixture.messages.answers << true;
    remove->click();
    QVERIFY(!PresetNames(w.form).contains(QStringLiteral("Quick")));
    MainWindow again(w.fixture.services);
    QCOMPARE(PresetNames(again), QStringList({QStringLiteral("Start values"), QStringLiteral("Final")}));
    QCOMPARE(w.fixture.messages.shown, QStringList());
}

// A file edited by hand or written by a newer version: what can be used is loaded, the rest is named.
void TestPresetsFrame::skippedLinesAreNamed()
{
    Window w;
    w.fixture.writeFile(QStringLiteral("presets.ini"),
                        "[Edited]\r\nGeneral.Chart = On\r\nGeneral.Sparkle = On\r\n"
                        "RAD.Bounce = Maybe\r\n");
    MainWindow form(w.fixture.services);
    QVERIFY(LoadPreset(form, QStringLiteral("Edited")));
    FIND(chart, QCheckBox, form, QStringLiteral("Check1(0)"));
    QVERIFY(chart->isChecked());
    QCOMPARE(w.fixture.messages.shown.size(), 1);
    const QString& message = w.fixture.messages.shown.constFirst();
    QVERIFY2(message.contains(QStringLiteral("General.Sparkle")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("RAD.Bounce")), qPrintable(message));
}

void TestPresetsFrame::builtInNamesAreRefused()
{
    Window w;
    for (const QString& name : {QStringLiteral("Final"), QStringLiteral("  "), QStringLiteral("a\nb"),
                                QStringLiteral("Final\u200B")}) {
        w.fixture.messages.texts << name;
        w.fixture.messages.shown.clear();
        Click(w.form, "PresetSave");
        QCOMPARE(w.fixture.messages.shown.size(), 1);
    }
    QVERIFY(!QFileInfo::exists(w.fixture.path(QStringLiteral("presets.ini"))));
}

void TestPresetsFrame::failurePaths_data()
{
    QTest::addColumn<QString>("setUp");        // what stands in the place of presets.ini
    QTest::addColumn<QStringList>("steps");    // "select <name>", "load", "save" or "delete", in turn
    QTest::addColumn<QString>("name");         // the name given to Save...
    QTest::addColumn<bool>("yes");             // the answer to "Replace the preset?" and "Delete the preset?"
    QTest::addColumn<QStringList>("messages"); // %P for the file's path, <reason> for the system's words
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("listed"); // the user's presets then, in a new window too

    const QString tooLarge =
        QStringLiteral("presets.ini is too large to be read whole; it was left as it is.");
    QTest::newRow("Save over a file too large")
        << "too large" << QStringList{"save"} << "New" << true
        << QStringList{"Some lines of presets.ini were skipped:\npresets.ini is larger than 4 MB: \"Long\" "
                       "and "
                       "the presets after it are not loaded.",
                       tooLarge}
        << false << QStringList{"First"};
    QTest::newRow("Delete in a file too large")
        << "too large" << QStringList{"select First", "delete"} << "" << true << QStringList{tooLarge}
        << false << QStringList{"First"};
    QTest::newRow("Save over a file that cannot be read")
        << "unreadable" << QStringList{"save"} << "New" << true
        << QStringList{"presets.ini could not be read: %P: <reason>",
                       "presets.ini could not be read, so it was left as it is: %P: <reason>"}
        << false << QStringList{};
#ifndef Q_OS_WIN
    QTest::newRow("Save over a named pipe")
        << "named pipe" << QStringList{"save"} << "New" << true
        << QStringList{"presets.ini could not be read: %P: a named pipe, not a regular file",
                       "presets.ini could not be read, so it was left as it is: %P: a named pipe, not a "
                       "regular file"}
        << false << QStringList{};
#endif
    QTest::newRow("The presets were not saved")
        << "folder" << QStringList{"save"} << "New" << true
        << QStringList{"The presets were not saved: %P: a folder, not a file"} << false << QStringList{};
    QTest::newRow("No to Replace the preset?")
        << "Mine" << QStringList{"save"} << "Mine" << false << QStringList{} << false << QStringList{"Mine"};
    QTest::newRow("No to Replace the preset?, its name written with blanks around it")
        << " Mine " << QStringList{"save"} << "Mine" << false << QStringList{} << false
        << QStringList{" Mine "};
    QTest::newRow("Yes to Replace the preset?") << " Mine " << QStringList{"save"} << "Mine" << true
                                                << QStringList{} << true << QStringList{" Mine "};
    QTest::newRow("skipped lines are told once")
        << "junk" << QStringList{"select Mine", "load", "load", "save", "load", "select Final", "load"}
        << "Mine" << true
        << QStringList{"Some lines of presets.ini were skipped:\npresets.ini, line 3: \"junk\" is neither a "
                       "[name] nor a key = value line; left out."}
        << true << QStringList{"Mine"};
    QStringList again;
    for (int line = 2; line <= 11; ++line)
        again << QStringLiteral("presets.ini, line %1: [x] is not loaded: an earlier preset has that name.")
                     .arg(line);
    QTest::newRow("a thousand sections of one name")
        << "x a thousand times" << QStringList{"select x", "load"} << "" << true
        << QStringList{"Some lines of presets.ini were skipped:\n" + again.join(u'\n') +
                       "\n... and 990 more."}
        << false << QStringList{"x"};
    QTest::newRow("Delete takes a section of the name again with it")
        << "x, y, x" << QStringList{"select x", "delete"} << "" << true << QStringList{} << true
        << QStringList{"y"};
}

// What the frame does where the file is not as it should be, or the user says no: a file read in part or
// not at all is never saved over, and each message says what happened.
void TestPresetsFrame::failurePaths()
{
    QFETCH(QString, setUp);
    QFETCH(QStringList, steps);
    QFETCH(QString, name);
    QFETCH(bool, yes);
    QFETCH(QStringList, messages);
    QFETCH(bool, written);
    QFETCH(QStringList, listed);

    Fixture f;
    const QString path = f.path(QString::fromLatin1(kPresetsFileName));
    std::unique_ptr<UnreadableFile> unreadable;
    if (setUp == u"too large") {
        QByteArray bytes = "[First]\r\nGeneral.Chart = On\r\n[Long]\r\n";
        bytes += QByteArray(kPresetsFileReadLimit, ';') + "\r\n[Last]\r\n";
        f.writeFile(QString::fromLatin1(kPresetsFileName), bytes);
    } else if (setUp == u"unreadable") {
        unreadable = std::make_unique<UnreadableFile>(path);
    } else if (setUp == u"named pipe") {
#ifndef Q_OS_WIN
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    } else if (setUp == u"folder") {
        f.makeFolder(QString::fromLatin1(kPresetsFileName));
    } else if (setUp == u"junk") {
        f.writeFile(QString::fromLatin1(kPresetsFileName), "[Mine]\r\nGeneral.Chart = On\r\njunk\r\n");
    } else if (setUp == u"x a thousand times") {
        f.writeFile(QString::fromLatin1(kPresetsFileName), "[x]\r\n" + QByteArray("[x]\r\n").repeated(1000));
    } else if (setUp == u"x, y, x") {
        f.writeFile(QString::fromLatin1(kPresetsFileName),
                    "[x]\r\nGeneral.Chart = On\r\n[y]\r\n[x]\r\nGeneral.Chart = Off\r\n");
    } else {
        f.writeFile(QString::fromLatin1(kPresetsFileName),
                    "[" + setUp.toUtf8() + "]\r\nGeneral.Chart = On\r\n");
    }
    const QByteArray before = Standing(path);

    MainWindow form(f.services);
    for (qsizetype i = 0; i < steps.size(); ++i) { // a name and an answer for each step that asks
        f.messages.texts << name;
        f.messages.answers << yes;
    }
    for (const QString& step : std::as_const(steps)) {
        if (step.startsWith(u"select "))
            QVERIFY2(Select(form, step.sliced(7)), qPrintable(step));
        else
            Click(form, qPrintable(QStringLiteral("Preset") + step.at(0).toUpper() + step.sliced(1)));
    }

    QCOMPARE(f.messages.shown.size(), messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        QStringList parts =
            QString(messages[i]).replace(QStringLiteral("%P"), path).split(QStringLiteral("<reason>"));
        for (QString& part : parts)
            part = QRegularExpression::escape(part);
        const QString pattern = parts.join(QStringLiteral(".+"));
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern))
                     .match(f.messages.shown[i])
                     .hasMatch(),
                 qPrintable(f.messages.shown[i]));
    }
    QCOMPARE(Standing(path) != before, written);
    const QStringList builtIn{QStringLiteral("Start values"), QStringLiteral("Final")};
    QCOMPARE(PresetNames(form), builtIn + listed);
    unreadable.reset();
    if (!written || setUp == u"folder")
        return;
    MainWindow again(f.services);
    QCOMPARE(PresetNames(again), builtIn + listed);
}

QTEST_MAIN(TestPresetsFrame)
#include "test_presetsframe.moc"
