#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace vbc {

// The main window's one file-open dialog. Its settings outlive each showing, so a picker that sets no
// initial folder opens wherever the last one that did set it pointed.
class FileDialog : public QObject
{
    Q_OBJECT
public:
    explicit FileDialog(QObject* parent = nullptr);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    // The chosen file's name without its folder.
    QString fileTitle() const { return m_fileTitle; }
    // "description|pattern", or a bare pattern.
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    QString initialFolder() const { return m_initialFolder; }
    void setInitialFolder(const QString& folder) { m_initialFolder = folder; }

    // Shows the dialog modally over the parent and waits; afterwards the file name is empty when the user
    // cancelled, else the chosen path in native form.
    void showOpen(QWidget* parent);
    // Takes a file the user chose some other way, such as by dropping it, as if chosen in the dialog.
    void choose(const QString& path);

    // Stands in for the user: receives the dialog as it is about to be shown and returns the chosen path,
    // or an empty text to cancel. While set, no real dialog opens.
    using Answerer = std::function<QString(const FileDialog&)>;
    static void setAnswerer(Answerer answerer);

private:
    QString m_fileName;
    QString m_fileTitle;
    QString m_filter;
    QString m_initialFolder;
};

// The filter as name filters of a Qt file dialog: "Map File(*.map)|*.map" keeps its description with its
// pattern; a bare "*.*" offers all files; "a;b" are two patterns.
QStringList NameFilters(const QString& filter);

} // namespace vbc
