#include "pickers.h"

#include "controls.h"
#include "filedialog.h"
#include "files.h"
#include "form1.h"
#include "form2.h"
#include "gamefilter.h"
#include "pathlines.h"
#include "textnumber.h"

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

constexpr qsizetype kMapExtensionLength = 4; // ".map"

template <typename Handler> void onClick(Form1& form, QAbstractButton* button, Handler handler)
{
    if (!button)
        TableFault("Pickers", "a picker's button was not made");
    QObject::connect(button, &QAbstractButton::clicked, &form, handler);
}

void setInitialFolderFrom(FileDialog& dialog, const QLineEdit& box)
{
    if (IsFilledIn(box.text()))
        dialog.setInitialFolder(box.text());
}

// Shows the dialog with the given filter; false when the user cancelled.
bool pickFile(FileDialog& dialog, Form1& form, const char* filter)
{
    dialog.setFileName(QString());
    dialog.setFilter(QLatin1String(filter));
    dialog.ShowOpen(&form);
    return !dialog.fileName().isEmpty();
}

QString mapNameOf(const QString& fileTitle)
{
    // A title too short to hold ".map" is taken whole rather than cut to nothing or beyond.
    if (fileTitle.size() < kMapExtensionLength)
        return fileTitle;
    return fileTitle.chopped(kMapExtensionLength);
}

void installFilePicker(Form1& form, FileDialog& dialog, const FilePicker& picker)
{
    const FormFields& fields = form.fields();
    const FormFields::Text& text = fields.text(picker.field);
    QLineEdit* initialFolder = picker.initialFolder ? fields.box(picker.initialFolder) : nullptr;
    QLabel* mapName = picker.setsMapName ? fields.mapName : nullptr;
    const auto take = [&dialog, box = text.box, mapName]() {
        box->setText(dialog.fileName());
        if (mapName)
            mapName->setText(mapNameOf(dialog.fileTitle()));
    };
    const auto prepare = [&dialog, initialFolder]() {
        if (initialFolder)
            setInitialFolderFrom(dialog, *initialFolder);
    };
    onClick(form, text.picker, [&form, &dialog, picker, prepare, take]() {
        prepare();
        if (pickFile(dialog, form, picker.filter))
            take();
    });
    // A map dropped on the window is taken as if picked here, leaving the dialog as that pick would.
    if (picker.setsMapName) {
        form.setMapDrop([&dialog, picker, prepare, take](const QString& map) {
            prepare();
            dialog.setFilter(QLatin1String(picker.filter));
            dialog.Choose(map);
            take();
        });
    }
}

// List1 shows the titles and List2 holds the full paths, row for row; every change keeps them in step.
void installWadList(Form1& form, FileDialog& dialog)
{
    const FormFields::WadList& list = form.fields().wadList;
    QListWidget* titles = list.titles;
    QListWidget* paths = list.paths;
    QLineEdit* wadFolder = form.fields().box(&S::WadFilesFolder);

    onClick(form, list.add, [&form, &dialog, titles, paths, wadFolder]() {
        setInitialFolderFrom(dialog, *wadFolder);
        if (!pickFile(dialog, form, "Wad File(*.wad)|*.wad"))
            return;
        if (ListContains(*titles, dialog.fileTitle()))
            return;
        titles->addItem(dialog.fileTitle());
        paths->addItem(dialog.fileName());
    });
    onClick(form, list.remove, [titles, paths]() {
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
    onClick(form, list.clear, [titles, paths]() {
        titles->clear();
        paths->clear();
    });
}

void installFolderPickers(Form1& form)
{
    // "Ok" answers with the tag of the line that opened the picker.
    const Form2::Answer answer = [&form](const QString& tag, const QString& folder) {
        for (const PathLine& line : PathLines()) {
            if (line.folderTag && tag == QLatin1String(line.folderTag))
                form.fields().box(line.field)->setText(folder);
        }
    };
    auto picker = QSharedPointer<QPointer<Form2>>::create();
    for (const PathLine& line : PathLines()) {
        if (!line.folderTag)
            continue;
        onClick(form, form.fields().text(line.field).picker, [&form, picker, answer, line]() {
            // A picker already closed may still await its deletion: open a fresh one.
            if (!*picker || !(*picker)->isVisible())
                *picker = new Form2(form, answer);
            Form2* form2 = *picker;
            form2->setEnabled(true);
            form2->show();
            form.setEnabled(false);
            form2->setTag(QLatin1String(line.folderTag));
            form2->setWindowTitle(QLatin1String(line.folderCaption));
        });
    }
}

void openInEditor(Form1& form, const QString& file)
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
    if (!form.services().launcher.LaunchCommand(request, &error))
        form.services().messages.ShowMessage(error);
}

void installEditorButtons(Form1& form)
{
    for (const FormFields::Text& text : form.fields().texts) {
        if (!text.editor)
            continue;
        onClick(form, text.editor, [&form, box = text.box]() { openInEditor(form, box->text()); });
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

void InstallPickers(Form1& form)
{
    // One dialog for every picker, so that each opens where the last one left off.
    auto* dialog = new FileDialog(&form);
    for (const FilePicker& picker : kFilePickers)
        installFilePicker(form, *dialog, picker);
    installWadList(form, *dialog);
    installFolderPickers(form);
    installEditorButtons(form);
}

} // namespace vbc
