// One reading of a grid row for its terminations: the pin bits it holds (highest first) and the nets
// they are on, or the lanes of a pair row and the legs of each, and which of them carry a termination.
// Every grid kind reads a row's state through it, whatever road (dialog, word, automation, paste,
// Delete, edit, copy) then works on the row, so that a bus row some of whose bits are terminated, moved
// or open, and a pair row with a lane or a leg terminated, read the same on every road.
#pragma once

#include "rmx/context.h"
#include "rmx/schema.h"

#include <vector>

class CKXAssocCompAPI;

struct KXRowBit {
    CInstTermBit bit;
    CNetBit net;                         // the net bit it is joined to; empty when open
    bool noConnect = false;              // joined to a no-connect net
    bool kindKnown = true;               // the bit has a system object
    IDTInstance* termination = nullptr;  // the one it carries
    IDTInstance* pairTermination = nullptr; // the one of the pair pin (its lane) the bit is a leg of
    bool Connected() const { return net && !noConnect; }
};

struct KXRowLane {
    IDPInstTerm* lane = nullptr;
    IDTInstance* termination = nullptr;     // on the lane (pair pin) itself
    IDTInstance* legTermination = nullptr;  // on one of its legs' pin bits
    bool kindKnown = true;                  // its first leg's pin bit has a system object
};

class KXRowReading {
public:
    // A row of pin bits; the instance context (may be empty) tells each bit's kind.
    static KXRowReading OfBits(CKXAssocCompAPI& api, const CInstanceContext& instance,
                               const std::vector<CInstTermBit>& bits);
    // A pair row: its lanes (the pair pin itself for a scalar pair).
    static KXRowReading OfLanes(CKXAssocCompAPI& api, const CInstanceContext& instance,
                                const std::vector<IDPInstTerm*>& lanes);

    const std::vector<KXRowBit>& Bits() const { return m_bits; }
    const std::vector<KXRowLane>& Lanes() const { return m_lanes; }
    bool IsPair() const { return !m_lanes.empty(); }
    bool Empty() const { return m_bits.empty() && m_lanes.empty(); }

    // Whether a bit (a lane) carries a termination; every one does; some do and others not.
    bool AnyTerminated() const { return Terminated() > 0; }
    bool AllTerminated() const { return !Empty() && Terminated() == Count(); }
    bool PartlyTerminated() const { return AnyTerminated() && !AllTerminated(); }
    // A bit on a net that is no no-connect (a pair row: always, its lanes are its connection).
    bool AnyConnected() const;
    // The first termination of the row's bits or lanes, highest first; nullptr when none.
    IDTInstance* FirstTermination() const;
    // The first termination on a leg of a pair row's lanes; nullptr when none.
    IDTInstance* LegTermination() const;
    // The first termination of a pair pin that one of the row's bits is a leg of: the leg takes none of
    // its own over its pair's. nullptr when none.
    IDTInstance* PairTermination() const;
    // A bit (a lane's first leg) of no known kind that carries no termination: it takes none.
    bool HasUnknownKind() const;

private:
    int Count() const { return static_cast<int>(m_bits.size() + m_lanes.size()); }
    int Terminated() const;

    std::vector<KXRowBit> m_bits;
    std::vector<KXRowLane> m_lanes;
};

// The termination on the lane of the pair pin whose leg the pin bit is; nullptr when the bit is no leg
// or its pair's lane carries none.
IDTInstance* KXPairTerminationOfLeg(const CInstTermBit& bit);

// Deletes every termination the reading found on the row, in its order, in the library's transaction;
// the number deleted.
int KXDeleteRowTerminations(CKXAssocCompAPI& api, const KXRowReading& row);
