#include "pickers.h"

#include "controls.h"

#include "filedialog.h"
#include "files.h"
#include "form1.h"
#include "form2.h"
#include "textnumber.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

namespace vbc {

namespace {

struct FilePicker
{
    const char* button;
    const char* box;
    const char* filter;
    const char* initialFolderBox; // null: the dialog keeps whatever initial folder it last had
    bool setsMapName;
};

const FilePicker kFilePickers[] = {
    {"Command2", "Text1", "Map File(*.map)|*.map", "Text7", true},
    {"Command15", "Text11", "*.*", nullptr, false},
    {"Command16", "Text12", "*.*", nullptr, false},
    {"Command17", "Text14", "wad cfg file (wad.cfg)|wad.cfg", nullptr, false},
    {"Command56", "Text37", "lights rad file (lights.rad)|lights.rad", nullptr, false},
    {"Command3", "Text6", "Game Executable (hl.exe)|hl.exe", nullptr, false},
};

struct EditorButton
{
    const char* button;
    const char* box;
};

const EditorButton kEditorButtons[] = {
    {"Command26", "Text11"},
    {"Command23", "Text12"},
    {"Command24", "Text14"},
    {"Command55", "Text37"},
};

constexpr qsizetype kMapExtensionLength = 4; // ".map"

template <typename T> T* control(Form1& form, const char* name)
{
    T* found = FindControl<T>(form, QLatin1String(name));
    if (!found)
        qWarning("Pickers: no control named %s", name);
    return found;
}

template <typename Handler> void onClick(Form1& form, const char* button, Handler handler)
{
    if (auto* found = control<QAbstractButton>(form, button))
        QObject::connect(found, &QAbstractButton::clicked, &form, handler);
}

FileDialog& fileDialog(Form1& form)
{
    if (auto* existing = form.findChild<FileDialog*>(QStringLiteral("CM"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new FileDialog(&form);
}

void setInitialFolderFrom(FileDialog& dialog, Form1& form, const char* boxName)
{
    auto* box = FindControl<QLineEdit>(form, QLatin1String(boxName));
    if (box && IsFilledIn(box->text()))
        dialog.setInitialFolder(box->text());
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

void installFilePicker(Form1& form, const FilePicker& picker)
{
    FileDialog& dialog = fileDialog(form);
    onClick(form, picker.button, [&form, &dialog, picker]() {
        if (picker.initialFolderBox)
            setInitialFolderFrom(dialog, form, picker.initialFolderBox);
        if (!pickFile(dialog, form, picker.filter))
            return;
        if (auto* box = FindControl<QLineEdit>(form, QLatin1String(picker.box)))
            box->setText(dialog.fileName());
        if (picker.setsMapName) {
            if (auto* mapName = FindControl<QLabel>(form, QStringLiteral("Label33")))
                mapName->setText(mapNameOf(dialog.fileTitle()));
        }
    });
}

// List1 shows the titles and List2 holds the full paths, row for row; every change keeps them in step.
void installWadList(Form1& form)
{
    QPointer<QListWidget> titles = control<QListWidget>(form, "List1");
    QPointer<QListWidget> paths = control<QListWidget>(form, "List2");
    if (!titles || !paths)
        return;
    FileDialog& dialog = fileDialog(form);

    onClick(form, "Command18", [&form, &dialog, titles, paths]() {
        setInitialFolderFrom(dialog, form, "Text8");
        if (!pickFile(dialog, form, "Wad File(*.wad)|*.wad"))
            return;
        if (!titles || !paths || ListContains(*titles, dialog.fileTitle()))
            return;
        titles->addItem(dialog.fileTitle());
        paths->addItem(dialog.fileName());
    });
    onClick(form, "Command19", [titles, paths]() {
        if (!titles || !paths || titles->count() == 0)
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
    onClick(form, "Command20", [titles, paths]() {
        if (!titles || !paths)
            return;
        titles->clear();
        paths->clear();
    });
}

void installFolderPickers(Form1& form)
{
    auto picker = QSharedPointer<QPointer<Form2>>::create();
    for (const FolderKind& kind : FolderKinds()) {
        onClick(form, kind.opener, [&form, picker, kind]() {
            // A picker already closed may still await its deletion: open a fresh one.
            if (!*picker || !(*picker)->isVisible())
                *picker = new Form2(form);
            Form2* form2 = *picker;
            form2->setEnabled(true);
            form2->show();
            form.setEnabled(false);
            if (auto* tag = form2->findChild<QLabel*>(QStringLiteral("Label1")))
                tag->setText(QLatin1String(kind.tag));
            form2->setWindowTitle(QLatin1String(kind.caption));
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
    for (const EditorButton& editor : kEditorButtons) {
        QPointer<QLineEdit> box = control<QLineEdit>(form, editor.box);
        onClick(form, editor.button, [&form, box]() {
            if (box)
                openInEditor(form, box->text());
        });
    }
}

} // namespace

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
    fileDialog(form);
    for (const FilePicker& picker : kFilePickers)
        installFilePicker(form, picker);
    installWadList(form);
    installFolderPickers(form);
    installEditorButtons(form);
}

} // namespace vbc
