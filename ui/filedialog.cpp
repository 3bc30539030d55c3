/*
 * Keeps the open-file dialog's filter, folder and last choice, asks the file dialogs service, and
 * turns its answer into a native path and a bare file name.
 */
#include "ui/filedialog.h"

#include <QDir>
#include <QFileInfo>

namespace vbc {

FileDialog::FileDialog(FileDialogs& dialogs, QObject* parent) : QObject(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("CM"));
}

void FileDialog::showOpen()
{
    choose(m_dialogs.askFileToOpen(m_filter, m_initialFolder));
}

void FileDialog::choose(const QString& chosen)
{
    // An empty answer means the user cancelled and leaves the name empty.
    m_fileName = chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen);
    if (!m_fileName.isEmpty())
        m_fileTitle = QFileInfo(chosen).fileName();
}

} // namespace vbc
