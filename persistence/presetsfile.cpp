#include "presetsfile.h"

#include "files.h"

#include <QSet>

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
    const std::optional<QByteArray> bytes = ReadBytesHead(path, kPresetsFileReadLimit, &whole);
    if (!bytes) {
        file.problems << QStringLiteral("%1 could not be read.").arg(QString::fromLatin1(kPresetsFileName));
        file.readWhole = false;
        return file;
    }
    file.readWhole = whole;
    QByteArrayView text = *bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // A line cut by the limit is not read.
    QStringList lines = SplitLines(QString::fromUtf8(text), whole);
    if (!lines.isEmpty() && lines.first().startsWith(kFirstLineStart))
        lines.first().clear();

    Preset head;
    QSet<QString> names;
    qsizetype current = -1; // the preset the lines go to; none for the head, and for a section not offered
    bool inSection = false;
    const auto linesOfCurrent = [&]() -> QStringList& {
        return current < 0 ? head.unknownLines : file.presets[current].unknownLines;
    };
    const auto problem = [&file](qsizetype index, const QString& what) {
        file.problems << QStringLiteral("%1, line %2: %3")
                             .arg(QString::fromLatin1(kPresetsFileName))
                             .arg(index + 1)
                             .arg(what);
    };
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        if (const std::optional<QString> name = sectionName(line)) {
            inSection = true;
            if (PresetNameProblem(*name).isEmpty() && !names.contains(*name)) {
                names.insert(*name);
                file.presets.append({*name, {}, {}});
                current = file.presets.size() - 1;
                continue;
            }
            const QString why =
                IsBuiltInPreset(*name)      ? QStringLiteral("a preset of the program has that name")
                : names.contains(*name)     ? QStringLiteral("an earlier preset has that name")
                : name->trimmed().isEmpty() ? QStringLiteral("a preset needs a name")
                                            : QStringLiteral("a preset's name must stand on one line");
            problem(index, QStringLiteral("[%1] is not loaded: %2.").arg(*name, why));
            current = -1;
            head.unknownLines << line;
            continue;
        }
        if (isComment(line)) {
            if (!line.trimmed().isEmpty())
                linesOfCurrent() << line;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        const QString key = equals < 0 ? QString() : line.first(equals).trimmed();
        const std::optional<QString> value =
            key.isEmpty() ? std::nullopt : decodedValue(line.sliced(equals + 1));
        if (!value) {
            problem(index, QStringLiteral("\"%1\" is neither a [name] nor a key = value line; left out.")
                               .arg(ShownInMessage(line.trimmed())));
            linesOfCurrent() << line;
        } else if (!inSection) {
            problem(index, QStringLiteral("\"%1\" stands before the first [name]; left out.")
                               .arg(ShownInMessage(line.trimmed())));
            linesOfCurrent() << line;
        } else if (current < 0) {
            linesOfCurrent() << line; // of a section not offered
        } else {
            file.presets[current].values.append({key, *value});
            if (!IsOptionKey(key))
                linesOfCurrent() << line;
        }
    }

    if (!whole) {
        const QString name = QString::fromLatin1(kPresetsFileName);
        if (current >= 0) {
            // The preset the limit cuts may lack some of its values: loaded, it would set fewer options
            // than it holds.
            file.problems << QStringLiteral("%1 is larger than %2: \"%3\" and the presets after it are not "
                                            "loaded.")
                                 .arg(name, sizeOfLimit(), file.presets[current].name);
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

bool SavePresets(const QString& programFolder, const QList<Preset>& presets, QString* error)
{
    const QString path = presetsFile(programFolder);
    QStringList lines{kFirstLine};
    for (const Preset& preset : presets) {
        if (preset.name.isEmpty())
            lines << preset.unknownLines;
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
        lines << QString() << QLatin1Char('[') + preset.name + QLatin1Char(']');
        for (const auto& [key, value] : preset.values) {
            if (IsOptionKey(key))
                lines << (value.isEmpty() ? key + QStringLiteral(" =")
                                          : key + QStringLiteral(" = ") + encodedValue(value));
        }
        lines << preset.unknownLines;
    }
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return WriteFileBytes(path, text.toUtf8(), error);
}

void PutPreset(QList<Preset>& presets, const QString& name, const PresetValues& values)
{
    if (!PresetNameProblem(name).isEmpty())
        return;
    for (Preset& preset : presets) {
        if (preset.name == name) {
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
        if (presets[i].name == name) {
            presets.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace vbc
