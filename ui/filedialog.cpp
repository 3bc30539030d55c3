#include "ui/filedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace vbc {

namespace {

FileDialog::Answerer& answerer()
{
    static FileDialog::Answerer instance;
    return instance;
}

QString chooseWithDialog(const FileDialog& settings, QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters(settings.filter()));
    if (!settings.initialFolder().isEmpty())
        dialog.setDirectory(settings.initialFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

FileDialog::FileDialog(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("CM"));
}

void FileDialog::setAnswerer(Answerer answer)
{
    answerer() = std::move(answer);
}

void FileDialog::showOpen(QWidget* parent)
{
    choose(answerer() ? answerer()(*this) : chooseWithDialog(*this, parent));
}

void FileDialog::choose(const QString& chosen)
{
    m_fileName = chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen);
    if (!m_fileName.isEmpty())
        m_fileTitle = QFileInfo(chosen).fileName();
}

QStringList NameFilters(const QString& filter)
{
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    const QString description = bar < 0 ? QString() : filter.left(bar);
    // Several patterns stand apart by ";", as in a Windows filter; Qt parts them by blanks.
    const QString pattern =
        QString(bar < 0 ? filter : filter.mid(bar + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
    if (pattern.isEmpty() || pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return {description.isEmpty() ? QStringLiteral("All Files (*)")
                                      : description + QStringLiteral(" (*)")};
    if (description.isEmpty())
        return {pattern};
    // Qt takes the patterns from the parentheses that end a name filter.
    if (description.endsWith(QStringLiteral("(%1)").arg(pattern)))
        return {description};
    return {QStringLiteral("%1 (%2)").arg(description, pattern)};
}

} // namespace vbc
