/*
 * Serves the message, question, text and file-open requests through modal Qt dialogs parented to
 * whatever window is active. It also turns a Windows-style "description|pattern" filter into the
 * name-filter strings the Qt file dialog reads.
 */
#include "platform/systemdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace vbc {

void MessageBoxSink::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool MessageBoxSink::askYesNo(const QString& question, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? QString::fromLatin1(kApplicationTitle) : title,
                    question, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> MessageBoxSink::askText(const QString& title, const QString& label,
                                               const QString& suggested)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), title, label, QLineEdit::Normal, suggested, &ok);
    // ok stays false when the user cancels, so a cancelled dialog gives nullopt, while an accepted
    // empty line gives an empty string.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QString SystemFileDialogs::askFileToOpen(const QString& filter, const QString& folder)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the user type a name that does not exist yet, and that name is returned as
    // typed.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters(filter));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList NameFilters(const QString& filter)
{
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    const QString description = bar < 0 ? QString() : filter.left(bar);
    // Several patterns stand apart by ";", as in a Windows filter; Qt parts them by blanks.
    const QString pattern =
        QString(bar < 0 ? filter : filter.mid(bar + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
    // An empty pattern, "*.*" or "*" becomes "(*)", so "Maps|*.*" gives "Maps (*)" and a bare
    // "*.*" gives "All Files (*)".
    if (pattern.isEmpty() || pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return {description.isEmpty() ? QStringLiteral("All Files (*)")
                                      : description + QStringLiteral(" (*)")};
    if (description.isEmpty())
        return {pattern};
    // Qt takes the patterns from the parentheses that end a name filter.
    if (description.endsWith(QStringLiteral("(%1)").arg(pattern)))
        return {description};
    // For "Maps|*.map;*.rmf", the result is "Maps (*.map *.rmf)".
    return {QStringLiteral("%1 (%2)").arg(description, pattern)};
}

} // namespace vbc
