#include "persistence/presetsfile.h"

#include "platform/files.h"

#include <QHash>

#include <optional>

namespace vbc {

namespace {

const QString kFirstLine =
    QStringLiteral("; Velmora Batch Compiler presets: a [name] line starts each, key = value lines follow.");
// How the first line is told apart from a comment of the user's, should it be reworded one day.
const QString kFirstLineStart = QStringLiteral("; Velmora Batch Compiler presets:");

QString presetsFile(const QString& programFolder)
{
    return JoinPath(programFolder, QString::fromLatin1(kPresetsFileName));
}

bool holdsControl(const QString& text)
{
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// A value is written bare where reading it back, which removes the blanks around it, gives it again.
QString encodedValue(const QString& value)
{
    if (value.trimmed() == value && !value.startsWith(u'"') && !holdsControl(value))
        return value;
    QString text = QStringLiteral("\"");
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            text += QStringLiteral("\\\\");
            break;
        case '"':
            text += QStringLiteral("\\\"");
            break;
        case '\r':
            text += QStringLiteral("\\r");
            break;
        case '\n':
            text += QStringLiteral("\\n");
            break;
        case '\t':
            text += QStringLiteral("\\t");
            break;
        default:
            text += c;
        }
    }
    return text + u'"';
}

// The text of a value as it stands after the "=": bare, or in quotes with escapes; nothing when the quotes
// are broken.
std::optional<QString> decodedValue(const QString& written)
{
    const QString text = written.trimmed();
    if (!text.startsWith(u'"'))
        return text;
    QString value;
    for (qsizetype at = 1; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == u'"')
            return at == text.size() - 1 ? std::optional<QString>(value) : std::nullopt;
        if (c != u'\\') {
            value += c;
            continue;
        }
        if (++at == text.size())
            return std::nullopt;
        switch (text.at(at).unicode()) {
        case '\\':
        case '"':
            value += text.at(at);
            break;
        case 'r':
            value += u'\r';
            break;
        case 'n':
            value += u'\n';
            break;
        case 't':
            value += u'\t';
            break;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt; // never closed
}

bool isComment(const QString& line)
{
    const QString text = line.trimmed();
    return text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#');
}

// The name of the section the line starts, or nothing for another line.
std::optional<QString> sectionName(const QString& line)
{
    const QString text = line.trimmed();
    if (!text.startsWith(u'[') || !text.endsWith(u']') || text.size() < 2)
        return std::nullopt;
    const qsizetype open = line.indexOf(u'[');
    return line.sliced(open + 1, line.lastIndexOf(u']') - open - 1);
}

bool holdsLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

QString sizeOfLimit()
{
    return QStringLiteral("%1 MB").arg(kPresetsFileReadLimit >> 20);
}

} // namespace

PresetsFile LoadPresets(const QString& programFolder)
{
    PresetsFile file;
    const QString path = presetsFile(programFolder);
    if (!FileExists(path))
        return file;
    bool whole = true;
    QString error;
    const std::optional<QByteArray> bytes = ReadBytesHead(path, kPresetsFileReadLimit, &whole, &error);
    if (!bytes) {
        file.problems
            << QStringLiteral("%1 could not be read: %2").arg(QString::fromLatin1(kPresetsFileName), error);
        file.readWhole = false;
        file.readError = error;
        return file;
    }
    file.readWhole = whole;
    QByteArrayView text = *bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // A line cut by the limit is not read. The lines are cut apart before they are read as UTF-8, so that
    // those kept as they stand keep bytes that are no UTF-8.
    QByteArrayList lines = SplitByteLines(text, whole);
    if (!lines.isEmpty() && lines.first().startsWith(kFirstLineStart.toUtf8()))
        lines.first().clear();

    Preset head;
    QHash<QString, qsizetype> named; // each preset's index, by its name without the blanks around it
    // The preset that takes the values: none before the first section, nor in a section not offered; and
    // the one that keeps the lines not read, the head where none does.
    qsizetype current = -1;
    qsizetype keeper = -1;
    bool inSection = false;
    const auto kept = [&]() -> QByteArrayList& {
        return keeper < 0 ? head.unknownLines : file.presets[keeper].unknownLines;
    };
    const auto problem = [&file](qsizetype index, const QString& what) {
        file.problems << QStringLiteral("%1, line %2: %3")
                             .arg(QString::fromLatin1(kPresetsFileName))
                             .arg(index + 1)
                             .arg(what);
    };
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QByteArray& bytesOfLine = lines[index];
        const QString line = QString::fromUtf8(bytesOfLine);
        if (const std::optional<QString> name = sectionName(line)) {
            inSection = true;
            const QString why = PresetNameProblem(*name, Wording::Reason);
            const auto earlier = named.constFind(name->trimmed());
            if (why.isEmpty() && earlier == named.cend()) {
                named.insert(name->trimmed(), file.presets.size());
                file.presets.append({*name, {}, {}});
                current = keeper = file.presets.size() - 1;
                continue;
            }
            // A section named as an earlier one stays with it, behind it: were it written before it, it
            // would take its place at the next reading, and were it left where it stands, it would come
            // back when the earlier one is deleted.
            problem(index, QStringLiteral("[%1] is not loaded: %2.")
                               .arg(ShownInMessage(*name),
                                    why.isEmpty() ? QStringLiteral("an earlier preset has that name") : why));
            current = -1;
            keeper = why.isEmpty() ? *earlier : -1;
            kept() << bytesOfLine;
            continue;
        }
        if (isComment(line)) {
            if (!line.trimmed().isEmpty())
                kept() << bytesOfLine;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        const QString key = equals < 0 ? QString() : line.first(equals).trimmed();
        const std::optional<QString> value =
            key.isEmpty() ? std::nullopt : decodedValue(line.sliced(equals + 1));
        if (!value) {
            problem(index, QStringLiteral("\"%1\" is neither a [name] nor a key = value line; left out.")
                               .arg(ShownInMessage(line.trimmed())));
            kept() << bytesOfLine;
        } else if (!inSection) {
            problem(index, QStringLiteral("\"%1\" stands before the first [name]; left out.")
                               .arg(ShownInMessage(line.trimmed())));
            kept() << bytesOfLine;
        } else if (current < 0) {
            kept() << bytesOfLine; // of a section not offered
        } else {
            file.presets[current].values.append({key, *value});
            if (!IsOptionKey(key))
                kept() << bytesOfLine;
        }
    }

    if (!whole) {
        const QString name = QString::fromLatin1(kPresetsFileName);
        if (current >= 0) {
            // The preset the limit cuts may lack some of its values: loaded, it would set fewer options
            // than it holds.
            file.problems << QStringLiteral("%1 is larger than %2: \"%3\" and the presets after it are not "
                                            "loaded.")
                                 .arg(name, sizeOfLimit(), ShownInMessage(file.presets[current].name));
            file.presets.removeAt(current);
        } else {
            file.problems << QStringLiteral("%1 is larger than %2: the presets after line %3 are not loaded.")
                                 .arg(name, sizeOfLimit())
                                 .arg(lines.size());
        }
    }
    if (!head.unknownLines.isEmpty())
        file.presets.prepend(head);
    return file;
}

bool SavePresets(const QString& programFolder, const QList<Preset>& presets, QString* error,
                 const BeforeStep& beforeStep)
{
    const QString path = presetsFile(programFolder);
    QByteArray text = kFirstLine.toUtf8() + "\r\n";
    const auto add = [&text](const QByteArray& line) { text += line + "\r\n"; };
    for (const Preset& preset : presets) {
        if (!preset.name.isEmpty())
            continue;
        for (const QByteArray& line : preset.unknownLines)
            add(line);
    }
    for (const Preset& preset : presets) {
        if (preset.name.isEmpty())
            continue;
        if (holdsLineBreak(preset.name)) {
            if (error)
                *error = QStringLiteral("%1: the preset name \"%2\" holds a line break")
                             .arg(path, QString(preset.name).replace(u'\r', u' ').replace(u'\n', u' '));
            return false;
        }
        add({});
        add('[' + preset.name.toUtf8() + ']');
        for (const auto& [key, value] : preset.values) {
            if (IsOptionKey(key))
                add((value.isEmpty() ? key + QStringLiteral(" =")
                                     : key + QStringLiteral(" = ") + encodedValue(value))
                        .toUtf8());
        }
        for (const QByteArray& line : preset.unknownLines)
            add(line);
    }
    return WriteFileBytes(path, text, error, Sync::ToDisk, beforeStep);
}

void PutPreset(QList<Preset>& presets, const QString& name, const PresetValues& values)
{
    if (!PresetNameProblem(name).isEmpty())
        return;
    for (Preset& preset : presets) {
        if (!preset.name.isEmpty() && SamePresetName(preset.name, name)) {
            preset.values = values;
            return;
        }
    }
    presets.append({name, values, {}});
}

bool RemovePreset(QList<Preset>& presets, const QString& name)
{
    if (!PresetNameProblem(name).isEmpty())
        return false;
    for (qsizetype i = 0; i < presets.size(); ++i) {
        if (!presets[i].name.isEmpty() && SamePresetName(presets[i].name, name)) {
            presets.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace vbc
