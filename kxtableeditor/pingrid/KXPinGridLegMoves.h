// The leg pins of a pair pin that a connect moves: for each leg, the bits that leave the net they are on
// now. A pair connect carries the kept pull-ups of those nets over, and the retain question asks about
// them before the first pin changes.
#pragma once

#include "rmx/schema.h"

#include <utility>
#include <vector>

class KXPinGridLegMoves {
public:
    // The bits one leg pin of a pair leaves, with the net bit each is on now.
    struct LegMove {
        IInstTerm* pin = nullptr;
        std::vector<std::pair<int, CNetBit>> moved;
    };
    // The leg pins' bits that are on a net other than the leg nets of net (any net, when net is null).
    static std::vector<LegMove> PairLegMoves(const IDPInstTerm* pin, const IDPNet* net);
};
