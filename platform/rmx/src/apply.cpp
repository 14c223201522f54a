// The primitive edits: each applies one Op forward, checks first and changes nothing when it is
// refused. Backward application is forward application of the inverted Op.
#include <cstdarg>

#include "apply_steps.h"

namespace rmx {

using namespace applystep;

// Formats printf-style text into a 512-byte stack buffer. vsnprintf cuts longer output short, so
// the returned string holds at most 511 characters.
std::string fmt(const char* f, ...) {
    va_list ap;
    va_start(ap, f);
    char buf[512];
    vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// A negative bit gives the bare name; otherwise the bit is appended in angle brackets. For
// example, ("D", 3) gives "D<3>" and ("D", -1) gives "D".
std::string bitName(const std::string& name, int bit) { return bit < 0 ? name : name + "<" + std::to_string(bit) + ">"; }

// Both lookups answer nullptr for an unknown name rather than inserting into the map.
IDesign* Db::findDesign(const std::string& name) const {
    auto it = m_designs.find(name);
    return it == m_designs.end() ? nullptr : it->second.get();
}

const PartDefn* Db::findPart(const std::string& name) const {
    auto it = m_parts.find(name);
    return it == m_parts.end() ? nullptr : it->second.get();
}


// Without a TxState nothing is recorded, so an edit applied with a null rec makes no change
// record. Each record takes a fresh serial from newChangeSerial, which Mark::lastChange relies on
// to tell records apart. The record is owned by rec->changes.
void Db::addChange(TxState* rec, char type, int kind, ISchemaObject* obj, IDesign* d) {
    if (!rec) return;
    auto c = std::make_unique<IChange>();
    m_type(c.get()) = type;
    m_kind(c.get()) = kind;
    m_object(c.get()) = obj;
    m_design(c.get()) = d;
    c->m_serial = newChangeSerial();
    rec->changes.push_back(std::move(c));
}

void Db::addRenameChange(TxState* rec, char type, ISchemaObject* obj, IDesign* d,
                         const std::string& previous) {
    // The previous name is written to back(), which is the record addChange has just pushed; the
    // same null check on rec guards both.
    addChange(rec, type, 3, obj, d);
    if (rec) rec->changes.back()->m_previousName = previous;
}

// Connection records keep copies rather than pointers to live connections. The connection and the
// optional removed and added ones are copied into rec->records, which owns them, so the record
// stays readable after the live connection is parted. Only slot 0 of the removed and added pairs
// is filled here; the record's design is the connection's own.
void Db::addConnChange(TxState* rec, int kind, const CConn& conn, const CConn* removed, const CConn* added) {
    if (!rec) return;
    auto keep = [&](const CConn* c) -> CConn* {
        if (!c) return nullptr;
        auto o = std::make_unique<CConn>(*c);
        CConn* raw = o.get();
        rec->records.push_back(std::move(o));
        return raw;
    };
    CConn* obj = keep(&conn);
    auto c = std::make_unique<IChange>();
    m_type(c.get()) = 'C';
    m_kind(c.get()) = kind;
    m_object(c.get()) = obj;
    m_design(c.get()) = conn.design();
    m_removed(c.get())[0] = keep(removed);
    m_added(c.get())[0] = keep(added);
    c->m_serial = newChangeSerial();
    rec->changes.push_back(std::move(c));
}

// For Prop ops, s2 is the property name, so only a LOCATION change counts among property edits.
// Creating, deleting, renaming or re-mastering an instance always counts.
void Db::noteInstanceChange(const Op& op) {
    switch (op.code) {
    case OpCode::InstCreate:
    case OpCode::InstDelete:
    case OpCode::InstRename:
    case OpCode::InstMaster:
        ++m_instanceGen;
        break;
    case OpCode::Prop:
        if (op.s2 == "LOCATION") ++m_instanceGen;
        break;
    default:
        break;
    }
}

// For example, "U1.REFDES" matches, but ".REFDES" alone does not, because the name must be
// strictly longer than the suffix. Component creation and deletion count here too, unlike in
// noteInstanceChange.
void Db::noteDesignatorChange(const Op& op) {
    bool changes = false;
    switch (op.code) {
    case OpCode::InstCreate:
    case OpCode::InstDelete:
    case OpCode::InstMaster:
    case OpCode::DTCreate:
    case OpCode::DTDelete:
        changes = true;
        break;
    case OpCode::Prop: {
        const std::string& name = op.s2;
        const std::string slotSuffix = ".REFDES";
        // Matches LOCATION, SLOT_COUNT, or any name ending in ".REFDES" with at least one
        // character before it.
        changes = name == "LOCATION" || name == "SLOT_COUNT" ||
                  (name.size() > slotSuffix.size() &&
                   name.compare(name.size() - slotSuffix.size(), slotSuffix.size(), slotSuffix) == 0);
        break;
    }
    default:
        break;
    }
    // The designator generation takes a new transaction-generation value, whereas the instance
    // generation is only incremented.
    if (changes) m_designatorGen = newTxGeneration();
}

// A failed edit may have changed anything before it stopped, so all three generations are
// invalidated without looking at the op.
void Db::noteApplied(const Op& op, bool ok) {
    if (ok) {
        notePhysChange(op);
        noteInstanceChange(op);
        noteDesignatorChange(op);
    } else {  // whatever an edit that failed half-way left
        ++m_physGen;
        ++m_instanceGen;
        m_designatorGen = newTxGeneration();
    }
}

bool Db::apply(Op& op, bool inverse, TxState* rec, std::string& why) {
    // The bump comes before the edit is tried, so even a refused edit marks cached views stale.
    ++m_gen;  // cached views are stale from the first pending change on; the physical ones by the edit
    if (inverse) {
        // Backward application builds the opposite op and applies that. The inverted op, not the
        // original, is passed to noteApplied, so the generation bookkeeping sees the edit that
        // actually ran.
        Op inv = invertOp(op);
        const bool ok = applyImpl(inv, rec, why);
        noteApplied(inv, ok);
        return ok;
    }
    const bool ok = applyImpl(op, rec, why);
    noteApplied(op, ok);
    return ok;
}

// Gives the path of whatever the component hangs on. It answers an empty string when the pair
// connection or pair pin pointer is null, or when the attach kind is none of the four handled.
std::string Db::attachPathOf(const IDTInstance* dt) {
    switch (dt->attachKind()) {
    case IDTInstance::eOnInstTermBit: return pathOf(dt->instTermBit().instterm(), dt->instTermBit().bit());
    case IDTInstance::eOnNetBit: return pathOf(dt->netBit().net(), dt->netBit().bit());
    // A component on one member of a vector pair pin is named by its lane ("...%Q<3>").
    case IDTInstance::eOnDPConn:
        return dt->dpConn() ? bitName(pathOf(dt->dpConn()->dpInstTerm(), -1), dt->dpConnLane()) : "";
    case IDTInstance::eOnDPInstTerm: return dt->dpInstTerm() ? pathOf(dt->dpInstTerm(), -1) : "";
    default: return "";
    }
}


// r starts as a full copy, so each case changes only the fields that differ between an edit and
// its undo. Create and delete ops swap codes, renames swap the old and new names, and width and
// type ops swap the old pair (n0, n1) with the new pair (n2, n3). For example, NetWidth with n =
// {7,0,3,0} becomes {3,0,7,0}.
Op invertOp(const Op& op) {
    Op r = op;
    auto swapOld = [&]() {
        std::swap(r.hadOld, r.hasNew);
        std::swap(r.oldP, r.newP);
    };
    switch (op.code) {
    case OpCode::NetCreate: r.code = OpCode::NetDelete; break;
    case OpCode::NetDelete: r.code = OpCode::NetCreate; break;
    case OpCode::NetRename: std::swap(r.s1, r.s2); break;
    case OpCode::NetWidth:
        std::swap(r.n[0], r.n[2]);
        std::swap(r.n[1], r.n[3]);
        break;
    case OpCode::AliasAdd: r.code = OpCode::AliasDel; break;
    case OpCode::AliasDel: r.code = OpCode::AliasAdd; break;
    // Both codes go to applyConn, which tells joining from parting by the code, so flipping the
    // code is the whole inversion.
    case OpCode::Conn: r.code = OpCode::Disconn; break;
    case OpCode::Disconn: r.code = OpCode::Conn; break;
    // Only s1 with s4 and n[1] with n[2] are exchanged; all other fields of the move are kept as
    // they are.
    case OpCode::Move:
        std::swap(r.s1, r.s4);
        std::swap(r.n[1], r.n[2]);
        break;
    // Swaps the presence flags along with the values. A property that was added (hadOld false,
    // hasNew true) inverts to a removal (hadOld true, hasNew false).
    case OpCode::Prop: swapOld(); break;
    case OpCode::InstCreate: r.code = OpCode::InstDelete; break;
    case OpCode::InstDelete: r.code = OpCode::InstCreate; break;
    case OpCode::InstRename: std::swap(r.s1, r.s2); break;
    case OpCode::InstMaster: std::swap(r.s2, r.s3); break;
    case OpCode::PinCreate: r.code = OpCode::PinDelete; break;
    case OpCode::PinDelete: r.code = OpCode::PinCreate; break;
    case OpCode::PinRename: std::swap(r.s2, r.s3); break;
    case OpCode::PortRename: std::swap(r.s1, r.s2); break;
    case OpCode::PinFollow:
        std::swap(r.s2, r.s3);
        std::swap(r.n[0], r.n[2]);
        std::swap(r.n[1], r.n[3]);
        break;
    case OpCode::PinType:
    case OpCode::PinWidth:
    case OpCode::PortWidth:
    case OpCode::PortType:
        std::swap(r.n[0], r.n[2]);
        std::swap(r.n[1], r.n[3]);
        break;
    // Swaps the two net names and the presence flags, so that a tie with no prior net inverts to a
    // release leaving no net.
    case OpCode::PowerPin:
        std::swap(r.s3, r.s4);
        std::swap(r.hadOld, r.hasNew);
        break;
    case OpCode::DPNetCreate: r.code = OpCode::DPNetDelete; break;
    case OpCode::DPNetDelete: r.code = OpCode::DPNetCreate; break;
    case OpCode::DPNetRename: std::swap(r.s1, r.s2); break;
    case OpCode::DPPinCreate: r.code = OpCode::DPPinDelete; break;
    case OpCode::DPPinDelete: r.code = OpCode::DPPinCreate; break;
    case OpCode::DPConnAdd: r.code = OpCode::DPConnDel; break;
    case OpCode::DPConnDel: r.code = OpCode::DPConnAdd; break;
    case OpCode::DTCreate: r.code = OpCode::DTDelete; break;
    case OpCode::DTDelete: r.code = OpCode::DTCreate; break;
    case OpCode::DTType: std::swap(r.s2, r.s3); break;
    // Swaps n[0] with n[1] and s2 with s3, taking the component back to the attachment named by
    // the other pair.
    case OpCode::DTAttach:
        std::swap(r.n[0], r.n[1]);
        std::swap(r.s2, r.s3);
        break;
    }
    return r;
}

// The target design is resolved first; when designOf fails, why is already set and no step runs.
// Conn/Disconn and DPConnAdd/DPConnDel each share one step.
bool Db::applyImpl(Op& op, TxState* rec, std::string& why) {
    IDesign* d = designOf(*this, op, why);
    if (!d) return false;
    switch (op.code) {
    case OpCode::NetCreate: return applyNetCreate(op, d, rec, why);
    case OpCode::NetDelete: return applyNetDelete(op, d, rec, why);
    case OpCode::NetRename: return applyNetRename(op, d, rec, why);
    case OpCode::NetWidth: return applyNetWidth(op, d, rec, why);
    case OpCode::AliasAdd: return applyAliasAdd(op, d, rec, why);
    case OpCode::AliasDel: return applyAliasDel(op, d, rec, why);
    case OpCode::Conn:
    case OpCode::Disconn: return applyConn(op, d, rec, why);
    case OpCode::Move: return applyMove(op, d, rec, why);
    case OpCode::Prop: return applyProp(op, d, rec, why);
    case OpCode::InstCreate: return applyInstCreate(op, d, rec, why);
    case OpCode::InstDelete: return applyInstDelete(op, d, rec, why);
    case OpCode::InstRename: return applyInstRename(op, d, rec, why);
    case OpCode::InstMaster: return applyInstMaster(op, d, rec, why);
    case OpCode::PinCreate: return applyPinCreate(op, d, rec, why);
    case OpCode::PinDelete: return applyPinDelete(op, d, rec, why);
    case OpCode::PinRename: return applyPinRename(op, d, rec, why);
    case OpCode::PinType: return applyPinType(op, d, rec, why);
    case OpCode::PinWidth: return applyPinWidth(op, d, rec, why);
    case OpCode::PortWidth: return applyPortWidth(op, d, rec, why);
    case OpCode::PortRename: return applyPortRename(op, d, rec, why);
    case OpCode::PortType: return applyPortType(op, d, rec, why);
    case OpCode::PinFollow: return applyPinFollow(op, d, rec, why);
    case OpCode::PowerPin: return applyPowerPin(op, d, rec, why);
    case OpCode::DPNetCreate: return applyDPNetCreate(op, d, rec, why);
    case OpCode::DPNetDelete: return applyDPNetDelete(op, d, rec, why);
    case OpCode::DPNetRename: return applyDPNetRename(op, d, rec, why);
    case OpCode::DPPinCreate: return applyDPPinCreate(op, d, rec, why);
    case OpCode::DPPinDelete: return applyDPPinDelete(op, d, rec, why);
    case OpCode::DPConnAdd:
    case OpCode::DPConnDel: return applyDPConn(op, d, rec, why);
    case OpCode::DTCreate: return applyDTCreate(op, d, rec, why);
    case OpCode::DTDelete: return applyDTDelete(op, d, rec, why);
    case OpCode::DTType: return applyDTType(op, d, rec, why);
    case OpCode::DTAttach: return applyDTAttach(op, d, rec, why);
    }
    // Reached only for a code outside every case above.
    why = "unknown change";
    return false;
}

}  // namespace rmx
