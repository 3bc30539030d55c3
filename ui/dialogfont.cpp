/*
 * Picks and measures the font that the program's windows are drawn in. ChooseDialogFace tries four
 * sources in order and stops at the first that gives a face. First comes the system's own dialog
 * face, then the classic face after loading matching font files from the given folders. Next is
 * whichever installed look-alike draws the sample line narrowest, and last the application font's
 * family. The other functions build fonts at a pixel or point size, measure a fixed line of
 * letters, and join the program, toolkit, style, screen scale and face into one tab-separated key.
 */
#include "ui/dialogfont.h"

#include "platform/systemface.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace vbc {

namespace {

// The face that Windows's dialog face stands for; Wine has one of its own.
const char* const kClassicFaces[] = {"Tahoma"};
// Faces of about the classic face's widths, which Debian packages.
const char* const kLookAlikes[] = {"Liberation Sans", "Arimo", "DejaVu Sans Condensed"};
// What the faces are compared on: a line of the widest page.
const char* const kSample =
    "NoOpaque  (Disable all entities using zhlt_lightflags 2 to block light)  (Default Off)";
// All look-alikes are measured at this one pixel size, so their widths compare directly.
constexpr int kSampleSize = 11;

// Each file once: the toolkit would list a face added again a second time.
void AddFacesFromFolders(const QStringList& folders)
{
    // Static, so it lasts the whole run: a folder passed again in a later call adds none of its
    // files a second time.
    static QSet<QString> added;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // Matched by hand: a name filter would compile a pattern, which costs more than the listing.
        for (const QString& file : dir.entryList(QDir::Files)) {
            // Only names starting with "tahoma" and ending in ".ttf", in either case, are loaded;
            // e.g. TAHOMA.TTF and tahomabd.ttf pass, arial.ttf does not.
            if (!file.startsWith(QLatin1String("tahoma"), Qt::CaseInsensitive) ||
                !file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive))
                continue;
            const QString path = dir.filePath(file);
            // A path is remembered only when the toolkit accepted it (a non-negative id), so a
            // file that failed to load is tried again on the next call.
            if (!added.contains(path) && QFontDatabase::addApplicationFont(path) >= 0)
                added.insert(path);
        }
    }
}

bool Installed(const QString& face)
{
    // A face must also scale smoothly, so a bitmap face that exists only in fixed sizes is passed
    // over.
    return QFontDatabase::hasFamily(face) && QFontDatabase::isSmoothlyScalable(face);
}

qreal SampleWidth(const QString& face)
{
    QFont font(face);
    font.setPixelSize(kSampleSize);
    return QFontMetricsF(font).horizontalAdvance(QLatin1String(kSample));
}

} // namespace

QString ChooseDialogFace(const QStringList& unlistedFolders)
{
    const QString system = SystemDialogFace();
    // The system's own face wins without anything being loaded from the folders.
    if (!system.isEmpty() && Installed(system))
        return system;
    // Loaded only after the system face is missing, and before the classic faces are looked up, so
    // that a face found in the folders counts as installed.
    AddFacesFromFolders(unlistedFolders);
    for (const char* face : kClassicFaces) {
        if (Installed(QLatin1String(face)))
            return QLatin1String(face);
    }
    QString narrowest;
    qreal narrowestWidth = 0;
    for (const char* face : kLookAlikes) {
        const QString name = QLatin1String(face);
        if (!Installed(name))
            continue;
        const qreal width = SampleWidth(name);
        // The first installed look-alike sets the bar; a later one replaces it only when strictly
        // narrower, so a tie keeps the earlier one in list order.
        if (narrowest.isEmpty() || width < narrowestWidth) {
            narrowest = name;
            narrowestWidth = width;
        }
    }
    // With none of the listed faces installed, the desktop's default family is used.
    return narrowest.isEmpty() ? QGuiApplication::font().family() : narrowest;
}

QFont DialogFont(const QString& face, int pixelSize)
{
    QFont font(face);
    // The hint steers the toolkit toward a sans face if the named face cannot be had.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

double SampleLineWidth(const QFont& font)
{
    QString letters;
    // Every printable ASCII character from space to tilde, plus the degree sign appended below,
    // measured as one line.
    for (char16_t c = u' '; c <= u'~'; ++c)
        letters += QChar(c);
    return QFontMetricsF(font).horizontalAdvance(letters + QStringLiteral("\u00B0"));
}

QString FontSizeKey(const QWidget& window, const QString& face)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QScreen* screen = window.screen();
    // A change in any part gives a different key; e.g. a rebuilt program with a new size or time,
    // or a screen at ratio 2 instead of 1. With no screen, 1 is used.
    return QStringList{QString::number(program.size()),
                       QString::number(program.lastModified().toMSecsSinceEpoch()),
                       QString::fromLatin1(qVersion()),
                       QGuiApplication::platformName(),
                       window.style()->name(),
                       QString::number(screen ? screen->devicePixelRatio() : 1.0),
                       face}
        .join(u'\t');
}

QFont DialogFontInPoints(qreal pointSize)
{
    QFont font = QGuiApplication::font();
    // Points to pixels at 96 dpi: 9 pt gives 9*96/72 = 12 px, and 8 pt gives 10.67, rounded to 11
    // px.
    font.setPixelSize(int(std::lround(pointSize * 96 / 72)));
    return font;
}

} // namespace vbc
