#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vbc {

// A map source file as the compile tools read it: entities of quoted keys and values, some with brushes.
// Faces are kept as the text that gives them, blanks run together, in the standard form
// "( x y z ) ( x y z ) ( x y z ) TEXTURE x y rotation sx sy" or the Valve 220 form with "[ ux uy uz u ]
// [ vx vy vz v ]" in place of the first two numbers; "//" starts a comment that runs to the line's end.
struct MapEntity
{
    QList<std::pair<QString, QString>> keys; // in their order
    QList<QByteArray> brushes;               // each brush's faces, as one text

    QString value(const QString& key) const;
    QString classname() const { return value(QStringLiteral("classname")); }
};

// The entities of the text, in their order; nothing where it is not a map the tools could read.
std::optional<QList<MapEntity>> ParseMap(const QByteArray& text);

// What changed between the map of an earlier compile and the map now, as an entity update sees it.
struct MapChanges
{
    // Only entities that the tools do not bake into the map changed: an entity update gives the same
    // map as a full compile would.
    bool entitiesOnly = false;
    QStringList changed; // each changed entity, as a mapper knows it: "monster_zombie (zombie1)"
};

// Compares two maps. The tools bake the world's keys and brushes, every brush and the order of the
// brush entities (a model's number), the lights and whatever has a light or "zhlt_" key: a change to
// any of them needs a full compile. Keys of other entities, and point entities added, moved or removed,
// an entity update can carry. A map that cannot be read needs a full compile.
MapChanges CompareMaps(const QByteArray& before, const QByteArray& now);

} // namespace vbc
