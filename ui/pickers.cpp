#include "ui/pickers.h"

#include "core/textnumber.h"
#include "platform/files.h"
#include "platform/gamefilter.h"
#include "ui/controls.h"
#include "ui/filedialog.h"
#include "ui/folderpicker.h"
#include "ui/pathlines.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace vbc {

namespace {

using S = CompileSettings;

// A "..." button that fills its box from the file dialog.
struct FilePicker
{
    QString S::*field;
    const char* filter;
    QString S::*initialFolder; // null: the dialog keeps whatever initial folder it last had
    bool setsMapName;
};

const FilePicker kFilePickers[] = {
    {&S::SourceMapPath, "Map File(*.map)|*.map", &S::MapFilesFolder, true},
    {&S::HullFile, "*.*", nullptr, false},
    {&S::NullFile, "*.*", nullptr, false},
    {&S::WadCfgFile, "wad cfg file (wad.cfg)|wad.cfg", nullptr, false},
    {&S::LightsFile, "lights rad file (lights.rad)|lights.rad", nullptr, false},
    {&S::GameExecutable, kGameExecutableFilter, nullptr, false},
};

void setInitialFolderFrom(FileDialog& dialog, const QLineEdit& box)
{
    if (IsFilledIn(box.text()))
        dialog.setInitialFolder(box.text());
}

// Shows the dialog with the given filter; false when the user cancelled.
bool pickFile(FileDialog& dialog, const char* filter)
{
    dialog.setFileName(QString());
    dialog.setFilter(QLatin1String(filter));
    dialog.showOpen();
    return !dialog.fileName().isEmpty();
}

// Returns what dropping a map on the window does when the picker takes maps, else nothing.
std::function<void(const QString&)> installFilePicker(const WindowParts& parts, FileDialog& dialog,
                                                      const FilePicker& picker)
{
    const FormFields& fields = parts.fields;
    const FormFields::Text& text = fields.text(picker.field);
    QLineEdit* initialFolder = picker.initialFolder ? fields.box(picker.initialFolder) : nullptr;
    const auto take = [&dialog, box = text.box]() { box->setText(dialog.fileName()); };
    const auto prepare = [&dialog, initialFolder]() {
        if (initialFolder)
            setInitialFolderFrom(dialog, *initialFolder);
    };
    OnClick(parts.window, text.picker, [&dialog, picker, prepare, take]() {
        prepare();
        if (pickFile(dialog, picker.filter))
            take();
    });
    if (!picker.setsMapName)
        return {};
    // The map's name follows the path in the box, picked, typed, pasted or dropped alike: the tools, the
    // map copy and the compiled map take it.
    if (QLabel* mapName = fields.mapName) {
        QObject::connect(text.box, &QLineEdit::textChanged, mapName,
                         [mapName](const QString& path) { mapName->setText(MapNameOf(path)); });
    }
    // A map dropped on the window is taken as if picked here, leaving the dialog as that pick would.
    return [&dialog, picker, prepare, take](const QString& map) {
        prepare();
        dialog.setFilter(QLatin1String(picker.filter));
        dialog.choose(map);
        take();
    };
}

// List1 shows the titles and List2 holds the full paths, row for row; every change keeps them in step.
void installWadList(const WindowParts& parts, FileDialog& dialog)
{
    QWidget& window = parts.window;
    const FormFields::WadList& list = parts.fields.wadList;
    QListWidget* titles = list.titles;
    QListWidget* paths = list.paths;
    QLineEdit* wadFolder = parts.fields.box(&S::WadFilesFolder);

    OnClick(window, list.add, [&dialog, titles, paths, wadFolder]() {
        setInitialFolderFrom(dialog, *wadFolder);
        if (!pickFile(dialog, "Wad File(*.wad)|*.wad"))
            return;
        if (ListContains(*titles, dialog.fileTitle()))
            return;
        titles->addItem(dialog.fileTitle());
        paths->addItem(dialog.fileName());
    });
    OnClick(window, list.remove, [titles, paths]() {
        if (titles->count() == 0)
            return;
        const QList<QListWidgetItem*> selected = titles->selectedItems();
        if (selected.isEmpty())
            return;
        const int row = titles->row(selected.constFirst());
        delete paths->takeItem(row);
        delete titles->takeItem(row);
        titles->clearSelection();
        titles->setCurrentItem(nullptr);
    });
    OnClick(window, list.clear, [titles, paths]() {
        titles->clear();
        paths->clear();
    });
}

void installFolderPickers(const WindowParts& parts)
{
    // "Ok" answers with the tag of the line that opened the picker.
    const FolderPicker::Answer answer = [fields = &parts.fields](const QString& tag, const QString& folder) {
        for (const PathLine& line : PathLines()) {
            if (line.folderTag && tag == QLatin1String(line.folderTag))
                fields->box(line.field)->setText(folder);
        }
    };
    QWidget& window = parts.window;
    auto picker = QSharedPointer<QPointer<FolderPicker>>::create();
    for (const PathLine& line : PathLines()) {
        if (!line.folderTag)
            continue;
        OnClick(window, parts.fields.text(line.field).picker, [&window, picker, answer, line]() {
            // A picker already closed may still await its deletion: open a fresh one.
            if (!*picker || !(*picker)->isVisible())
                *picker = new FolderPicker(window, answer);
            FolderPicker* opened = *picker;
            opened->setEnabled(true);
            opened->show();
            window.setEnabled(false);
            opened->setTag(QLatin1String(line.folderTag));
            opened->setWindowTitle(QLatin1String(line.folderCaption));
        });
    }
}

void openInEditor(Services& services, const QString& file)
{
    if (!IsFilledIn(file) || !FileExists(file))
        return;
    LaunchRequest request;
    request.kind = LaunchKind::Editor;
    request.program = QStringLiteral("notepad");
    request.arguments = {file};
    request.nativeArguments = file;
    request.style = WindowStyle::NormalWithFocus;
    QString error;
    if (!services.launcher.LaunchCommand(request, &error))
        services.messages.ShowMessage(error);
}

void installEditorButtons(const WindowParts& parts)
{
    for (const FormFields::Text& text : parts.fields.texts) {
        if (!text.editor)
            continue;
        OnClick(parts.window, text.editor,
                [services = &parts.services, box = text.box]() { openInEditor(*services, box->text()); });
    }
}

} // namespace

QString DroppedMap(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    const QFileInfo file(urls.constFirst().toLocalFile());
    if (!file.isFile() || file.suffix().compare(QLatin1String("map"), Qt::CaseInsensitive) != 0)
        return {};
    return file.absoluteFilePath();
}

bool ListContains(const QListWidget& list, const QString& text)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->text() == text)
            return true;
    }
    return false;
}

std::function<void(const QString&)> InstallPickers(const WindowParts& parts)
{
    // One dialog for every picker, so that each opens where the last one left off.
    auto* dialog = new FileDialog(parts.services.fileDialogs, &parts.window);
    std::function<void(const QString&)> mapDrop;
    for (const FilePicker& picker : kFilePickers) {
        if (auto drop = installFilePicker(parts, *dialog, picker))
            mapDrop = std::move(drop);
    }
    installWadList(parts, *dialog);
    installFolderPickers(parts);
    installEditorButtons(parts);
    return mapDrop;
}

} // namespace vbc
