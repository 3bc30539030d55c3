/*
 * Runs the presets frame. Every handler shares one state: the parsed presets file, and whether its
 * problems were told. The list shows the built-in presets first, then the file's named ones. Load
 * copies a preset over what the window shows. Save and Delete first read the file again, then
 * change its presets and save them. They then read the file once more and refill the list, so the
 * list shows what the file now holds.
 */
#include "ui/presetsframe.h"

#include "core/presets.h"
#include "persistence/presetsfile.h"
#include "ui/controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>

#include <memory>
#include <optional>

namespace vbc {

namespace {

// Gives nothing when the question is cancelled, which save takes as leaving everything unchanged.
std::optional<QString> askName(const WindowParts& parts, const QString& suggested)
{
    return parts.services.messages.askText(
        QStringLiteral("Save Preset"),
        QStringLiteral("Save the options of General, CSG, BSP, VIS and RAD as the preset:"), suggested);
}

bool askYesNo(const WindowParts& parts, const QString& question)
{
    return parts.services.messages.askYesNo(question, QStringLiteral("Presets"));
}

// The presets as the list shows them, and what is known of the file.
struct PresetsState
{
    // Replaced whole at each read, so it never keeps edits made to an older reading of the file.
    PresetsFile file;
    // Set once the problems are told, and never cleared, so they are told at most once per window.
    bool problemsShown = false;
};

QString quotedName(const QString& name)
{
    return QStringLiteral("\"%1\"").arg(name);
}

void fillList(const FormFields::Presets& frame, const PresetsState& state, const QString& selected)
{
    frame.list->clear();
    for (const auto& [name, values] : BuiltInPresets())
        frame.list->addItem(name);
    // The file's nameless part holds what cannot be offered (lines before the first preset, a preset
    // named like one of the program's); it is kept, not listed.
    for (const Preset& preset : state.file.presets) {
        if (!preset.name.isEmpty() && !IsBuiltInPreset(preset.name))
            frame.list->addItem(preset.name);
    }
    QListWidgetItem* found = nullptr;
    // An empty selection matches nothing, so the list is left with no current item.
    for (int i = 0; i < frame.list->count() && !found && !selected.isEmpty(); ++i) {
        // Built-in names come first in the list, so a match among them wins over a file preset
        // with the same name.
        if (SamePresetName(frame.list->item(i)->text(), selected))
            found = frame.list->item(i);
    }
    frame.list->setCurrentItem(found);
}

const PresetValues* valuesNamed(const PresetsState& state, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    // Built-in names must match exactly. File names go through SamePresetName, and nameless file
    // parts are never offered.
    for (const auto& [builtIn, values] : BuiltInPresets()) {
        if (builtIn == name)
            return &values;
    }
    for (const Preset& preset : state.file.presets) {
        if (!preset.name.isEmpty() && SamePresetName(preset.name, name))
            return &preset.values;
    }
    return nullptr;
}

// What is wrong in the file is told once, at the first use of the frame: a file that could not be read
// at all, or the first few of the lines skipped and how many more.
void tellFileProblems(const WindowParts& parts, PresetsState& state)
{
    // The same readError test as refresh tells apart a file that could not be read from one whose
    // lines were skipped.
    if (state.problemsShown || state.file.problems.isEmpty())
        return;
    state.problemsShown = true;
    parts.services.messages.ShowMessage(
        state.file.readError.isEmpty()
            ? QStringLiteral("Some lines of %1 were skipped:\n").arg(kPresetsFileName) +
                  FirstLinesOf(state.file.problems)
            : state.file.problems.constFirst());
}

QString selectedName(const FormFields::Presets& frame)
{
    const QListWidgetItem* item = frame.list->currentItem();
    return item ? item->text() : QString();
}

void load(const WindowParts& parts, PresetsState& state)
{
    const FormFields::Presets& frame = parts.fields.presets;
    tellFileProblems(parts, state);
    const QString name = selectedName(frame);
    const PresetValues* values = valuesNamed(state, name);
    if (!values)
        return;
    // Starts from what the window shows, so whatever ApplyValues leaves untouched is written back
    // unchanged. The names of the lines it could not use are returned, to be told.
    CompileSettings settings;
    parts.fields.read(settings);
    const QStringList skipped = ApplyValues(*values, settings);
    parts.fields.write(settings);
    frame.loaded->setText(QStringLiteral("Loaded: ") + name);
    if (!skipped.isEmpty())
        parts.services.messages.ShowMessage(
            QStringLiteral("The preset %1 was loaded without these lines, which this version does not "
                           "know or cannot use:\n")
                .arg(quotedName(name)) +
            FirstLinesOf(skipped));
}

// Reads the file again, so that a change is made to what it holds now; false, with the message told,
// where saving over it would lose part of it or all of it.
bool refresh(const WindowParts& parts, PresetsState& state)
{
    state.file = LoadPresets(parts.services.programFolder);
    // A file not read whole is either too large (readError empty) or unreadable. Saving only the
    // part that was read would lose the rest.
    if (state.file.readWhole)
        return true;
    parts.services.messages.ShowMessage(
        state.file.readError.isEmpty()
            ? QStringLiteral("%1 is too large to be read whole; it was left as it is.").arg(kPresetsFileName)
            : QStringLiteral("%1 could not be read, so it was left as it is: %2")
                  .arg(kPresetsFileName, state.file.readError));
    return false;
}

void write(const WindowParts& parts, PresetsState& state, const QString& selected)
{
    QString error;
    // On failure the message is told, but the file is still read again, so the list matches the
    // disk either way.
    if (!SavePresets(parts.services.programFolder, state.file.presets, &error))
        parts.services.messages.ShowMessage(QStringLiteral("The presets were not saved: %1").arg(error));
    state.file = LoadPresets(parts.services.programFolder);
    fillList(parts.fields.presets, state, selected);
}

void save(const WindowParts& parts, PresetsState& state)
{
    tellFileProblems(parts, state);
    const QString selected = selectedName(parts.fields.presets);
    // A built-in name is not offered as the suggestion. Any other selected name is, so saving over
    // it is the quick path.
    const std::optional<QString> asked = askName(parts, IsBuiltInPreset(selected) ? QString() : selected);
    if (!asked)
        return;
    // Blanks around the typed name are dropped before it is checked or compared.
    const QString name = asked->trimmed();
    // The name is checked before the file is read, so a rejected name costs no read.
    if (const QString problem = PresetNameProblem(name); !problem.isEmpty()) {
        parts.services.messages.ShowMessage(problem);
        return;
    }
    // The file is read just before the replace question, so presets added to it since the last
    // read are seen and kept.
    if (!refresh(parts, state))
        return;
    if (valuesNamed(state, name) &&
        !askYesNo(parts, QStringLiteral("Replace the preset %1?").arg(quotedName(name))))
        return;
    CompileSettings settings;
    parts.fields.read(settings);
    // The settings are taken from the window only after the user has confirmed, so the preset
    // holds what the window shows at that moment.
    PutPreset(state.file.presets, name, ValuesOf(settings));
    // The saved name becomes the selection once the list is refilled.
    write(parts, state, name);
}

void remove(const WindowParts& parts, PresetsState& state)
{
    const QString name = selectedName(parts.fields.presets);
    if (name.isEmpty())
        return;
    // The Delete button is already disabled for built-in names, and this check holds even without
    // that.
    if (IsBuiltInPreset(name)) {
        parts.services.messages.ShowMessage(
            QStringLiteral("The preset %1 comes with the program and cannot be deleted.")
                .arg(quotedName(name)));
        return;
    }
    if (!askYesNo(parts, QStringLiteral("Delete the preset %1?").arg(quotedName(name))))
        return;
    // The file is read only after the user confirms, so the removal applies to what the file holds
    // then.
    if (!refresh(parts, state))
        return;
    RemovePreset(state.file.presets, name);
    write(parts, state, QString());
}

} // namespace

void InstallPresets(const WindowParts& parts)
{
    const FormFields::Presets& frame = parts.fields.presets;
    // Every handler holds a copy of this pointer, so all of them read and change the same state.
    auto state = std::make_shared<PresetsState>();
    state->file = LoadPresets(parts.services.programFolder);
    fillList(frame, *state, QString());

    QWidget& window = parts.window;
    OnClick(window, frame.load, [parts, state]() { load(parts, *state); });
    OnClick(window, frame.save, [parts, state]() { save(parts, *state); });
    OnClick(window, frame.remove, [parts, state]() { remove(parts, *state); });
    QObject::connect(frame.list, &QListWidget::itemDoubleClicked, &window,
                     [parts, state]() { load(parts, *state); });
    // "Delete" serves only the presets of the file.
    QObject::connect(frame.list, &QListWidget::currentTextChanged, &window,
                     [remove = frame.remove](const QString& name) {
                         // With nothing selected, or a built-in selected, Delete stays off.
                         remove->setEnabled(!name.isEmpty() && !IsBuiltInPreset(name));
                     });
    // The selection above was made before this connection existed, so the button's first state is
    // set here by hand.
    frame.remove->setEnabled(false);
}

} // namespace vbc
