#include "core/mapfile.h"

#include <QSet>

#include <algorithm>

namespace vbc {
namespace {

// Reads a map's text a token at a time: braces, parentheses and brackets, quoted texts and bare words.
class Tokens
{
public:
    explicit Tokens(const QByteArray& text) : m_text(text) {}

    // The next token; empty at the end. A quoted text is given without its quotes, `quoted` set.
    QByteArray next(bool* quoted = nullptr)
    {
        skipBlanks();
        if (quoted)
            *quoted = false;
        if (m_at >= m_text.size())
            return {};
        const char c = m_text.at(m_at);
        if (c == '"') {
            // A quoted text ends on its line.
            const qsizetype end = m_text.indexOf('"', m_at + 1);
            const qsizetype lineEnd = m_text.indexOf('\n', m_at + 1);
            if (end < 0 || (lineEnd >= 0 && lineEnd < end)) {
                m_broken = true;
                m_at = m_text.size();
                return {};
            }
            if (quoted)
                *quoted = true;
            const QByteArray text = m_text.mid(m_at + 1, end - m_at - 1);
            m_at = end + 1;
            return text;
        }
        if (QByteArrayView("{}()[]").contains(c)) {
            ++m_at;
            return QByteArray(1, c);
        }
        return word();
    }

    // The next run of characters up to a blank, whatever they are: a texture's name may begin with "{".
    QByteArray word()
    {
        skipBlanks();
        const qsizetype start = m_at;
        while (m_at < m_text.size() && !isBlank(m_text.at(m_at)))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }

    // The next token without taking it.
    QByteArray peek()
    {
        const qsizetype at = m_at;
        const QByteArray token = next();
        m_at = at;
        return token;
    }

    bool broken() const { return m_broken; }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void skipBlanks()
    {
        for (;;) {
            while (m_at < m_text.size() && isBlank(m_text.at(m_at)))
                ++m_at;
            if (m_text.mid(m_at, 2) != "//")
                return;
            const qsizetype end = m_text.indexOf('\n', m_at);
            m_at = end < 0 ? m_text.size() : end + 1;
        }
    }

    const QByteArray& m_text;
    qsizetype m_at = 0;
    bool m_broken = false;
};

bool isNumber(const QByteArray& token)
{
    bool number = false;
    token.toDouble(&number);
    return number;
}

// A face: three points, a texture, then its alignment in either form; the first "(" is read.
std::optional<QByteArray> face(Tokens& tokens)
{
    QByteArrayList parts{"("};
    for (int point = 0; point < 3; ++point) {
        if (point > 0) {
            if (tokens.next() != "(")
                return std::nullopt;
            parts << "(";
        }
        for (int axis = 0; axis < 3; ++axis) {
            const QByteArray number = tokens.next();
            if (!isNumber(number))
                return std::nullopt;
            parts << number;
        }
        if (tokens.next() != ")")
            return std::nullopt;
        parts << ")";
    }
    const QByteArray texture = tokens.word();
    if (texture.isEmpty())
        return std::nullopt;
    parts << texture;
    // The alignment, and whatever numbers an editor adds: all up to the next face or the brush's end.
    for (QByteArray token = tokens.peek(); token != "(" && token != "}"; token = tokens.peek()) {
        tokens.next();
        if (token != "[" && token != "]" && !isNumber(token))
            return std::nullopt;
        parts << token;
    }
    return parts.join(' ');
}

std::optional<QByteArray> brush(Tokens& tokens)
{
    QByteArrayList faces;
    for (QByteArray token = tokens.next(); token != "}"; token = tokens.next()) {
        if (token != "(")
            return std::nullopt; // a patch or a brush of another game's form
        const std::optional<QByteArray> read = face(tokens);
        if (!read)
            return std::nullopt;
        faces << *read;
    }
    if (faces.size() < 4)
        return std::nullopt;
    return faces.join('\n');
}

std::optional<MapEntity> entity(Tokens& tokens)
{
    MapEntity read;
    for (;;) {
        bool quoted = false;
        const QByteArray token = tokens.next(&quoted);
        if (quoted) {
            bool valueQuoted = false;
            const QByteArray value = tokens.next(&valueQuoted);
            if (!valueQuoted)
                return std::nullopt;
            read.keys.append({QString::fromUtf8(token), QString::fromUtf8(value)});
        } else if (token == "{") {
            const std::optional<QByteArray> made = brush(tokens);
            if (!made)
                return std::nullopt;
            read.brushes << *made;
        } else if (token == "}") {
            return read;
        } else {
            return std::nullopt;
        }
    }
}

// What an entity is to a mapper: its class and its name, or where it stands.
QString described(const MapEntity& entity)
{
    const QString name = entity.value(QStringLiteral("targetname"));
    if (!name.isEmpty())
        return QStringLiteral("%1 (%2)").arg(entity.classname(), name);
    const QString origin = entity.value(QStringLiteral("origin"));
    return origin.isEmpty() ? entity.classname()
                            : QStringLiteral("%1 at (%2)").arg(entity.classname(), origin);
}

// The keys that the tools read into the map rather than pass on: a light's, and their own.
bool isBakedKey(const QString& key)
{
    return key.startsWith(u'_') || key.startsWith(QLatin1String("zhlt_"), Qt::CaseInsensitive);
}

} // namespace

QString MapEntity::value(const QString& key) const
{
    for (const auto& [name, value] : keys) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

std::optional<QList<MapEntity>> ParseMap(const QByteArray& text)
{
    Tokens tokens(text);
    QList<MapEntity> entities;
    for (QByteArray token = tokens.next(); !token.isEmpty(); token = tokens.next()) {
        if (token != "{")
            return std::nullopt;
        std::optional<MapEntity> read = entity(tokens);
        if (!read)
            return std::nullopt;
        entities << std::move(*read);
    }
    if (tokens.broken() || entities.isEmpty() ||
        entities.constFirst().classname().compare(QLatin1String("worldspawn"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return entities;
}

MapChanges CompareMaps(const QByteArray& before, const QByteArray& now)
{
    const std::optional<QList<MapEntity>> earlier = ParseMap(before);
    const std::optional<QList<MapEntity>> later = ParseMap(now);
    if (!earlier || !later)
        return {};

    // The entities the tools bake, each as all its keys and brushes, in their order; a light's target
    // gives its direction, so what it aims at is baked too.
    const auto baked = [](const QList<MapEntity>& entities) {
        QSet<QString> aimedAt;
        const auto isLight = [](const MapEntity& e) {
            const QString kind = e.classname().toLower();
            return kind.startsWith(QLatin1String("light")) || kind == u"info_texlights" ||
                   std::any_of(e.keys.cbegin(), e.keys.cend(),
                               [](const auto& key) { return isBakedKey(key.first); });
        };
        for (const MapEntity& e : entities) {
            if (isLight(e) && !e.value(QStringLiteral("target")).isEmpty())
                aimedAt << e.value(QStringLiteral("target"));
        }
        QList<QStringList> kept;
        for (qsizetype i = 0; i < entities.size(); ++i) {
            const MapEntity& e = entities.at(i);
            QStringList whole;
            if (i == 0 || !e.brushes.isEmpty()) {
                // The world and the brush entities: their brushes, their order, and their keys that the
                // tools read; a brush entity's class decides how its brushes are compiled.
                whole << e.classname() << e.value(QStringLiteral("origin"));
                for (const auto& [key, value] : e.keys) {
                    if (i == 0 || isBakedKey(key))
                        whole << key + u'=' + value;
                }
                for (const QByteArray& b : e.brushes)
                    whole << QString::fromUtf8(b);
            } else if (isLight(e) || aimedAt.contains(e.value(QStringLiteral("targetname")))) {
                for (const auto& [key, value] : e.keys)
                    whole << key + u'=' + value;
            } else {
                continue;
            }
            kept << whole;
        }
        return kept;
    };
    if (baked(*earlier) != baked(*later))
        return {};

    // The rest is carried by an entity update: the entities that differ, named.
    const auto whole = [](const MapEntity& e) {
        QStringList text;
        for (const auto& [key, value] : e.keys)
            text << key + u'=' + value;
        return text.join(u'\n');
    };
    QList<const MapEntity*> gone;
    for (const MapEntity& e : *earlier)
        gone << &e;
    QList<const MapEntity*> added;
    for (const MapEntity& e : *later) {
        const auto same =
            std::find_if(gone.begin(), gone.end(), [&](const MapEntity* g) { return whole(*g) == whole(e); });
        if (same != gone.end())
            gone.erase(same);
        else
            added << &e;
    }
    MapChanges changes;
    changes.entitiesOnly = true;
    // An entity of the same class and name on both sides was changed, or moved: it is named once.
    const auto identity = [](const MapEntity* e) {
        return e->classname() + u'\n' + e->value(QStringLiteral("targetname"));
    };
    for (const MapEntity* e : std::as_const(added)) {
        const auto was = std::find_if(gone.begin(), gone.end(),
                                      [&](const MapEntity* g) { return identity(g) == identity(e); });
        if (was != gone.end())
            gone.erase(was);
        if (!changes.changed.contains(described(*e)))
            changes.changed << described(*e);
    }
    for (const MapEntity* e : std::as_const(gone))
        changes.changed << QStringLiteral("%1, removed").arg(described(*e));
    return changes;
}

} // namespace vbc
