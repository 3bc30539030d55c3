#pragma once

#include "platform/services.h"

#include <QObject>
#include <QString>

namespace vbc {

// The main window's one file-open dialog, asked through the services' file dialogs. Its settings outlive
// each showing, so a picker that sets no initial folder opens wherever the last one that did set it
// pointed.
class FileDialog : public QObject
{
    Q_OBJECT
public:
    explicit FileDialog(FileDialogs& dialogs, QObject* parent = nullptr);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    // The chosen file's name without its folder.
    QString fileTitle() const { return m_fileTitle; }
    // "description|pattern", or a bare pattern.
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    QString initialFolder() const { return m_initialFolder; }
    void setInitialFolder(const QString& folder) { m_initialFolder = folder; }

    // Shows the dialog and waits; afterwards the file name is empty when the user cancelled, else the
    // chosen path in native form.
    void showOpen();
    // Takes a file the user chose some other way, such as by dropping it, as if chosen in the dialog.
    void choose(const QString& path);

private:
    FileDialogs& m_dialogs;
    QString m_fileName;
    QString m_fileTitle;
    QString m_filter;
    QString m_initialFolder;
};

} // namespace vbc
