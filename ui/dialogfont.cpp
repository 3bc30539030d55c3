#include "ui/dialogfont.h"

#include "platform/systemface.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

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
constexpr int kSampleSize = 11;

QStringList& FaceFolders()
{
    static QStringList folders = UnlistedFaceFolders();
    return folders;
}

void AddFacesFromFolders()
{
    for (const QString& folder : std::as_const(FaceFolders())) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("tahoma*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(dir.filePath(file));
    }
}

bool Installed(const QString& face)
{
    return QFontDatabase::hasFamily(face) && QFontDatabase::isSmoothlyScalable(face);
}

qreal SampleWidth(const QString& face)
{
    QFont font(face);
    font.setPixelSize(kSampleSize);
    return QFontMetricsF(font).horizontalAdvance(QLatin1String(kSample));
}

QString ChooseFace()
{
    const QString system = SystemDialogFace();
    if (!system.isEmpty() && Installed(system))
        return system;
    AddFacesFromFolders();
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
        if (narrowest.isEmpty() || width < narrowestWidth) {
            narrowest = name;
            narrowestWidth = width;
        }
    }
    return narrowest.isEmpty() ? QGuiApplication::font().family() : narrowest;
}

} // namespace

QString DialogFace()
{
    static const QString face = ChooseFace();
    return face;
}

QFont DialogFont(int pixelSize)
{
    QFont font(DialogFace());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QFont DialogFontInPoints(qreal pointSize)
{
    return DialogFont(int(std::lround(pointSize * 96 / 72)));
}

void SetFaceFolders(const QStringList& folders)
{
    FaceFolders() = folders;
}

} // namespace vbc
