// The pins of leaf instances a commit renamed, when renaming them is all it did to pins and instances:
// a grid showing them rewrites their rows in place instead of reading their instances again.
#pragma once

#include "grid/KXChangeDigest.h"

#include "rmx/schema.h"
#include "rmx/transaction.h"

#include <vector>

// The renamed pins in `renamed`, in commit order; false (renamed left partly filled) when the commit
// changed an instance, a port or a pin otherwise, or renamed a pin of a block's instance.
inline bool KXOnlyPinRenames(const KXChangeDigest& digest, std::vector<const IInstTerm*>& renamed) {
    if (digest.Touches(rmx::ObjType::Instance)) return false;
    for (const IChange* change : digest.Of(rmx::ObjType::Term)) {
        const auto* pin = dynamic_cast<const IInstTerm*>(change->object());
        if (!pin || change->changeKind() != rmx::ChangeKind::Renamed || pin->instance()->isBlock()) return false;
        renamed.push_back(pin);
    }
    return !renamed.empty();
}
