/*
 * Reads a row's pin bits, or a pair row's lanes, into KXRowBit and KXRowLane records through the
 * associated-component API. The row's termination questions are then answered from those records
 * alone, and the terminations they list can be deleted. OfBits and OfLanes move the API's current
 * inst-term bit onto each bit or lane to ask for its termination. They put back the bit that was
 * current before, so the caller's place in the API is unchanged. The counting and first-found
 * queries walk the bits before the lanes, each in stored order.
 */
#include "grid/KXRowReading.h"

#include "kxassoccomp/CKXAssocCompAPI.h"
#include "kxcommon/KXGenUtils.h"
#include "kxsmall/ISysObjectServer.h"

#include <algorithm>

namespace {

constexpr int kTermination = CKXAssocCompAPI::TERMINATION;

// Whether the system-object server knows the pin bit's kind (no server: every kind is known).
bool KindKnown(const CInstanceContext& instance, const CInstTermBit& bit) {
    ISysObjectServer* server = ISysObjectServer::GetSysObjectServer();
    if (!server || !instance || !bit) return true;
    const CInstTermBitContext context = instance.instTerm(bit.instTerm()->id()).bitContext(bit.bit());
    if (!context) return true;
    char* name = server->GetSysObjectName(context);
    const bool known = name && *name;
    if (name) server->FreeName(name);
    return known;
}

// Moves the API's current bit, so each caller restores it afterwards.
IDTInstance* BitTermination(CKXAssocCompAPI& api, const CInstTermBit& bit) {
    api.setInstTermBit(bit);
    return api.getAssociatedInstance(kTermination);
}

CInstTermBit FirstLeg(const IDPInstTerm* lane) {
    return lane->positive() ? lane->positive()->bit(lane->positiveBit()) : CInstTermBit();
}

CInstTermBit SecondLeg(const IDPInstTerm* lane) {
    return lane->negative() ? lane->negative()->bit(lane->negativeBit()) : CInstTermBit();
}

} // namespace

// Only the first schema object of type 'R' is looked at. The search ends there whether or not it
// is a pair pin with a connection lane. The answer is the associated instance whose lane equals
// that lane.
IDTInstance* KXPairTerminationOfLeg(const CInstTermBit& bit) {
    for (ISchemaObject* object : bit.beginSchemaObject()) {
        if (object->objectType() != 'R') continue;
        auto* pair = dynamic_cast<IDPInstTerm*>(object);
        // A member of a vector pair pin is terminated on its lane of the pair pin's connection.
        const CDPConnLane at = pair ? pair->connLane() : CDPConnLane();
        if (!at) return nullptr;
        for (IDTInstance* dt : at.conn->beginAssociatedDTInstance())
            if (dt->dpConnLane() == at.lane) return dt;
        return nullptr;
    }
    return nullptr;
}

KXRowReading KXRowReading::OfBits(CKXAssocCompAPI& api, const CInstanceContext& instance,
                                  const std::vector<CInstTermBit>& bits) {
    KXRowReading row;
    // The current bit is saved because BitTermination moves it for each bit; it is set back after
    // the loop. Empty bits are skipped, so the reading may hold fewer bits than were passed.
    const CInstTermBit saved = api.getInstTermBit();
    row.m_bits.reserve(bits.size());
    for (const CInstTermBit& bit : bits) {
        if (!bit) continue;
        KXRowBit read;
        read.bit = bit;
        read.net = bit.netbitOuter();
        read.noConnect = read.net && CKXGenUtils::IsNC(CString(read.net.net()->name()));
        read.kindKnown = KindKnown(instance, bit);
        read.termination = BitTermination(api, bit);
        read.pairTermination = KXPairTerminationOfLeg(bit);
        row.m_bits.push_back(read);
    }
    api.setInstTermBit(saved);
    return row;
}

KXRowReading KXRowReading::OfLanes(CKXAssocCompAPI& api, const CInstanceContext& instance,
                                   const std::vector<IDPInstTerm*>& lanes) {
    KXRowReading row;
    const CInstTermBit saved = api.getInstTermBit();
    for (IDPInstTerm* lane : lanes) {
        if (!lane) continue;
        KXRowLane read;
        read.lane = lane;
        api.setDPInstTermBit(lane);
        read.termination = api.getAssociatedInstance(kTermination);
        // The leg termination is the first leg's, or the second leg's when the first is empty or
        // has none. The kind comes from the first leg only; a lane without a first leg keeps
        // kindKnown true.
        for (const CInstTermBit& leg : {FirstLeg(lane), SecondLeg(lane)})
            if (leg && !read.legTermination) read.legTermination = BitTermination(api, leg);
        if (const CInstTermBit first = FirstLeg(lane)) read.kindKnown = KindKnown(instance, first);
        row.m_lanes.push_back(read);
    }
    api.setInstTermBit(saved);
    return row;
}

// Counts the bits and lanes that carry a termination. Example: a 4-bit bus with 2 terminated bits
// gives 2 against Count() 4, so PartlyTerminated holds.
int KXRowReading::Terminated() const {
    const auto bits = std::count_if(m_bits.begin(), m_bits.end(), [](const KXRowBit& b) { return b.termination; });
    const auto lanes =
        std::count_if(m_lanes.begin(), m_lanes.end(), [](const KXRowLane& l) { return l.termination; });
    return static_cast<int>(bits + lanes);
}

bool KXRowReading::AnyConnected() const {
    return IsPair() || std::any_of(m_bits.begin(), m_bits.end(), [](const KXRowBit& b) { return b.Connected(); });
}

IDTInstance* KXRowReading::FirstTermination() const {
    for (const KXRowBit& b : m_bits)
        if (b.termination) return b.termination;
    for (const KXRowLane& l : m_lanes)
        if (l.termination) return l.termination;
    return nullptr;
}

IDTInstance* KXRowReading::LegTermination() const {
    for (const KXRowLane& l : m_lanes)
        if (l.legTermination) return l.legTermination;
    return nullptr;
}

IDTInstance* KXRowReading::PairTermination() const {
    for (const KXRowBit& b : m_bits)
        if (b.pairTermination) return b.pairTermination;
    return nullptr;
}

// Only a bit or lane without a termination can count as of unknown kind; one already terminated
// never does.
bool KXRowReading::HasUnknownKind() const {
    return std::any_of(m_bits.begin(), m_bits.end(), [](const KXRowBit& b) { return !b.kindKnown && !b.termination; }) ||
           std::any_of(m_lanes.begin(), m_lanes.end(),
                       [](const KXRowLane& l) { return !l.kindKnown && !l.termination; });
}

// Each termination is looked up again at its bit or lane before it is deleted, so one removed
// since the reading was taken is not counted. The API's current bit stays on the last one visited.
int KXDeleteRowTerminations(CKXAssocCompAPI& api, const KXRowReading& row) {
    int deleted = 0;
    for (const KXRowBit& b : row.Bits()) {
        if (!b.termination) continue;
        api.setInstTermBit(b.bit);
        if (api.getAssociatedInstance(kTermination) && api.deleteAssocCompInstance(kTermination)) ++deleted;
    }
    for (const KXRowLane& l : row.Lanes()) {
        if (!l.termination) continue;
        api.setDPInstTermBit(l.lane);
        if (api.getAssociatedInstance(kTermination) && api.deleteAssocCompInstance(kTermination)) ++deleted;
    }
    return deleted;
}
