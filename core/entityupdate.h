#pragma once

#include "core/compileplan.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vbc {

// What "Compile !" offers where only entities changed since the last good compile of the map: an entity
// update (OnlyEnts) for this one compile, in place of a full compile.
struct EntityUpdateOffer
{
    QStringList changed;                   // the entities, as a mapper knows them
    std::optional<qint64> fullCompileTime; // milliseconds the last full compile of the map took

    QString question() const;
};

// The offer for a full compile of the plan, where the last compile of the map in the program folder was
// good, with the same options, its map copy and its compiled map are still those it left, and the source
// map differs from that copy only in entities that the tools do not bake; nothing otherwise.
std::optional<EntityUpdateOffer> OfferEntityUpdate(const CompilePlan& plan);

} // namespace vbc
