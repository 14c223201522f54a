// Packaging server and pin-name generator.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_set>

#include "apply_steps.h"
#include "db.h"
#include "rmx/physchanges.h"

using rmx::Db;

// ---- interning

namespace rmx {
const char* intern(const std::string& s) {
    static std::mutex mu;
    static std::unordered_set<std::string>* pool = new std::unordered_set<std::string>();  // lives for the process
    std::lock_guard<std::mutex> lock(mu);
    return pool->insert(s).first->c_str();
}
}  // namespace rmx

struct hmtGen_ {
    std::vector<const rmx::PartPin*> pins;
    size_t pos = 0;
};

namespace rmx {
HMTGEN makeGen(std::vector<const PartPin*> pins) {
    auto* g = new hmtGen_;  // released by hmtStopGen: the C interface hands ownership to the caller
    g->pins = std::move(pins);
    return g;
}
}  // namespace rmx

extern "C" {

const char* hmtHashSaveStrng(const char* text) { return text ? rmx::intern(text) : nullptr; }

HMTGEN hmtStartGenPins(HMTPART part, int) {
    if (!part) return nullptr;
    auto* defn = reinterpret_cast<const rmx::PartDefn*>(part);
    std::vector<const rmx::PartPin*> pins;
    for (auto& p : defn->pins) pins.push_back(&p);
    return rmx::makeGen(std::move(pins));
}

HMTGEN hmtStartGenParentSectionPins(HMTPIN pin) {
    if (!pin) return nullptr;
    auto* p = reinterpret_cast<const rmx::PartPin*>(pin);
    std::vector<const rmx::PartPin*> pins;
    for (auto& q : p->defn->pins)
        if (q.section == p->section) pins.push_back(&q);
    return rmx::makeGen(std::move(pins));
}

HMTPIN hmtGenPins(HMTGEN gen) {
    if (!gen || gen->pos >= gen->pins.size()) return nullptr;
    return reinterpret_cast<HMTPIN>(const_cast<rmx::PartPin*>(gen->pins[gen->pos++]));
}

void hmtResetGen(HMTGEN gen) {
    if (gen) gen->pos = 0;
}

void hmtStopGen(HMTGEN gen) { delete gen; }

const char* hmtPinName(HMTPIN pin) { return pin ? reinterpret_cast<const rmx::PartPin*>(pin)->number : nullptr; }
const char* hmtLogPinName(HMTPIN pin) { return pin ? reinterpret_cast<const rmx::PartPin*>(pin)->logical : nullptr; }
const char* hmtGetSectionPinParentSection(HMTPIN pin) {
    return pin ? reinterpret_cast<const rmx::PartPin*>(pin)->section : nullptr;
}

}  // extern "C"

// ---- the physical view

namespace {

// The physical net of a logical net bit; made when the view has none of that name yet.
int netIndexOf(rmx::PhysView& v, const CNetBitContext& nb) {
    CNetBitContext base = nb.base();
    std::string name = base.physicalNetName().str();
    const auto [it, made] = v.netByName.try_emplace(name, static_cast<int>(v.nets.size()));
    if (!made) return it->second;
    const int idx = it->second;
    rmx::PhysNetData n;
    n.name = name;
    n.logical = rmx::bitName(base.net()->name(), base.net()->isScalar() ? -1 : base.bit());
    n.bit = base;
    v.nets.push_back(std::move(n));
    return idx;
}

// The physical net on a package pin: the net of its first connected logical pin bit.
int netOfPin(rmx::PhysView& v, const rmx::PhysPin& pin) {
    for (const CInstTermBitContext& bc : pin.bits)
        if (CNetBitContext nb = bc.netbitOuter(); nb) return netIndexOf(v, nb);
    return -1;
}

// Every leaf instance of the hierarchy under top, parts grouped by LOCATION.
void groupLeafParts(rmx::PhysView& v, IServer* server, const CDesignContext& top) {
    std::vector<CInstanceContext> leaves;
    std::vector<CDesignContext> todo{top};
    for (size_t k = 0; k < todo.size(); ++k) {
        v.designs.insert(todo[k].design());
        for (const CInstanceContext& i : todo[k].instances()) {
            CDesignContext inner = i.containedDesign();
            if (inner) todo.push_back(inner);
            else if (i.physicalPackageName()) leaves.push_back(i);
        }
    }
    for (const CInstanceContext& i : leaves) {
        std::string ref = i.physicalPackageName();
        auto it = v.partByName.find(ref);
        int idx;
        if (it == v.partByName.end()) {
            idx = static_cast<int>(v.parts.size());
            v.partByName[ref] = idx;
            v.parts.emplace_back();
            v.parts.back().refdes = ref;
            v.parts.back().defn = server->db()->findPart(i.instance()->partName().str());
        } else {
            idx = it->second;
        }
        v.parts[static_cast<size_t>(idx)].insts.push_back(i);
    }
}

// The logical pin bits of a part's instances by their pin numbers; each pin's place among its instance's.
std::map<std::string, std::vector<CInstTermBitContext>> bitsByNumber(rmx::PhysPart& part) {
    // Logical pin bits by their PN.
    std::map<std::string, std::vector<CInstTermBitContext>> byNumber;
    for (const CInstanceContext& i : part.insts) {
        size_t termAt = 0;
        for (IInstTerm* p : i.instance()->beginInstTerm()) {
            part.termAt.emplace(p, termAt++);
            CInstTermContext pc = i.instTerm(p);
            for (int b : p->bits()) {
                CInstTermBitContext bc = pc.bitContext(b);
                CString pn = bc.physicalPinName();
                if (!pn.IsEmpty()) byNumber[pn.str()].push_back(bc);
            }
        }
    }
    return byNumber;
}

// A part's package pins, functions (sections) and power pins, and the nets they are on.
void buildPart(rmx::PhysView& v, size_t pi) {
    rmx::PhysPart& part = v.parts[pi];
    const std::map<std::string, std::vector<CInstTermBitContext>> byNumber = bitsByNumber(part);
    for (const CInstanceContext& i : part.insts) v.partsOfInst[i.instance()].push_back(static_cast<int>(pi));
    if (part.defn) {
        for (auto& def : part.defn->pins) {
            rmx::PhysPin pin;
            pin.def = &def;
            auto it = byNumber.find(def.number);
            if (it != byNumber.end()) pin.bits = it->second;
            pin.net = netOfPin(v, pin);
            const int k = static_cast<int>(part.pins.size());
            part.pinByNumber.emplace(def.number, k);
            for (const CInstTermBitContext& bc : pin.bits) part.pinOfBit[{bc.instTerm(), bc.bit()}] = k;
            part.pins.push_back(std::move(pin));
        }
        if (part.defn->sections.empty()) {
            part.functions.push_back("");
            std::vector<int> all(part.pins.size());
            for (size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
            part.functionPins.push_back(all);
        } else {
            for (auto& s : part.defn->sections) {
                part.functions.push_back(s);
                std::vector<int> pins;
                for (size_t k = 0; k < part.pins.size(); ++k)
                    if (part.pins[k].def->section && s == part.pins[k].def->section) pins.push_back(static_cast<int>(k));
                part.functionPins.push_back(pins);
            }
        }
        // Implicit power pins of the first logical instance (its own net choices).
        if (!part.insts.empty())
            for (auto& pw : part.insts.front().instance()->implicitPowerPins()) {
                rmx::PhysPower p{pw.pinName.str(), pw.pinNumber.str(), pw.netName.str(), pw.typeText.str(), -1};
                part.power.push_back(p);
            }
    }
    for (size_t k = 0; k < part.pins.size(); ++k)
        if (part.pins[k].net >= 0) v.nets[static_cast<size_t>(part.pins[k].net)].pins.emplace_back(static_cast<int>(pi), static_cast<int>(k));
}

// Power pins join the physical net of their name, made when no logical net carries it.
void joinPowerNets(rmx::PhysView& v, const CDesignContext& top) {
    for (size_t pi = 0; pi < v.parts.size(); ++pi)
        for (size_t k = 0; k < v.parts[pi].power.size(); ++k) {
            auto& pw = v.parts[pi].power[k];
            auto it = v.netByName.find(pw.net);
            int idx;
            if (it == v.netByName.end()) {
                idx = static_cast<int>(v.nets.size());
                v.netByName[pw.net] = idx;
                rmx::PhysNetData n;
                n.name = pw.net;
                n.logical = pw.net;
                CNetContext logical = top.net(pw.net.c_str());
                if (logical) n.bit = logical.bitContext(logical.net()->isScalar() ? -1 : logical.net()->lsb());
                v.nets.push_back(std::move(n));
            } else {
                idx = it->second;
            }
            pw.netIndex = idx;
            v.nets[static_cast<size_t>(idx)].power.emplace_back(static_cast<int>(pi), static_cast<int>(k));
        }
}

// Never the same twice in the process: a reader of a view's changes tells views apart by it.
std::uint64_t newViewSerial() {
    static std::atomic<std::uint64_t> made{0};
    return ++made;
}

std::shared_ptr<rmx::PhysView> build(IServer* server, IDesign* root) {
    auto v = std::make_shared<rmx::PhysView>();
    v->server = server;
    v->serial = newViewSerial();
    CDesignContext top(server, root);
    groupLeafParts(*v, server, top);
    for (size_t pi = 0; pi < v->parts.size(); ++pi) buildPart(*v, pi);
    joinPowerNets(*v, top);
    return v;
}

std::shared_ptr<const rmx::PhysView> viewOf(const CDesignContext* d) {
    if (!d || !*d || !d->server()) return nullptr;
    return d->server()->db()->physView(d->design());
}

template <class T, class F>
CPhysIterator<T>* iter(size_t n, F make) {
    std::vector<std::unique_ptr<T>> items;
    for (size_t k = 0; k < n; ++k) items.emplace_back(make(static_cast<int>(k)));
    return new CPhysIterator<T>(std::move(items));
}

}  // namespace

namespace {

// Where a fresh view lists a logical pin bit among the bits of its package pin: by the place of its
// instance among the part's instances, then of its pin among the instance's pins, then of its bit
// among the pin's bits. The first bit names the package pin's physical net, so a kept view must
// list a pin's bits as a fresh one does. A kept view's instances keep their pins (any other change
// makes a fresh view), so the pins' places are those the view noted when it was made.
std::array<size_t, 3> freshPlace(const rmx::PhysPart& part, const CInstTermBitContext& bc) {
    IInstTerm* term = bc.instTerm();
    const CInstanceContext inst = bc.instance();
    const auto instAt = std::find(part.insts.begin(), part.insts.end(), inst);
    const auto termAt = part.termAt.find(term);
    const int bitAt = rmx::bitIndex(term->msb(), term->lsb(), bc.bit());
    return {static_cast<size_t>(instAt - part.insts.begin()),
            termAt == part.termAt.end() ? part.termAt.size() : termAt->second,
            static_cast<size_t>(bitAt < 0 ? term->width() : bitAt)};
}

// Moves one logical pin bit of a part to the package pin of its pin number now, among that pin's
// bits where a fresh view has it; returns the pins whose bits changed.
void moveBit(rmx::PhysPart& part, IInstTerm* term, int bit, std::vector<int>& changed) {
    const std::pair<const IInstTerm*, int> key{term, bit};
    if (auto old = part.pinOfBit.find(key); old != part.pinOfBit.end()) {
        auto& bits = part.pins[static_cast<size_t>(old->second)].bits;
        bits.erase(std::remove_if(bits.begin(), bits.end(),
                                  [&](const CInstTermBitContext& b) { return b.instTerm() == term && b.bit() == bit; }),
                   bits.end());
        changed.push_back(old->second);
        part.pinOfBit.erase(old);
    }
    for (const CInstanceContext& inst : part.insts) {
        if (inst.instance() != term->instance()) continue;
        const CInstTermBitContext bc = inst.instTerm(term).bitContext(bit);
        const CString number = bc.physicalPinName();
        auto to = number.IsEmpty() ? part.pinByNumber.end() : part.pinByNumber.find(number.str());
        if (to == part.pinByNumber.end()) continue;
        auto& bits = part.pins[static_cast<size_t>(to->second)].bits;
        auto at = bits.end(); // a package pin has mostly one logical pin bit: no place to look for
        if (!bits.empty()) {
            const std::array<size_t, 3> place = freshPlace(part, bc);
            at = std::find_if(bits.begin(), bits.end(),
                              [&](const CInstTermBitContext& b) { return place < freshPlace(part, b); });
        }
        bits.insert(at, bc);
        part.pinOfBit[key] = to->second;
        changed.push_back(to->second);
    }
}

// A fresh view takes a net's logical bit from its first package pin (in part and pin order), the
// one that made it; a renamed or reconnected logical net may have been that.
void nameAfterFirstPin(rmx::PhysView& v, rmx::PhysNetData& net) {
    if (net.pins.empty()) return;
    const auto [pi, k] = net.pins.front();
    for (const CInstTermBitContext& bc : v.parts[static_cast<size_t>(pi)].pins[static_cast<size_t>(k)].bits)
        if (CNetBitContext nb = bc.netbitOuter(); nb) {
            net.bit = nb.base();
            net.logical = rmx::bitName(net.bit.net()->name(), net.bit.net()->isScalar() ? -1 : net.bit.bit());
            return;
        }
}

// A package pin whose bits changed takes the net of its bits now; the nets' pin lists stay in
// (part, pin) order as a fresh view has them.
void renet(rmx::PhysView& v, int pi, int k) {
    rmx::PhysPin& pin = v.parts[static_cast<size_t>(pi)].pins[static_cast<size_t>(k)];
    const std::pair<int, int> entry{pi, k};
    if (pin.net >= 0) {
        rmx::PhysNetData& net = v.nets[static_cast<size_t>(pin.net)];
        v.changedNets.push_back(net.name);
        auto it = std::lower_bound(net.pins.begin(), net.pins.end(), entry);
        if (it != net.pins.end() && *it == entry) net.pins.erase(it);
        // A fresh view has no net without pins: the name goes, the slot stays for the objects holding it.
        if (net.pins.empty() && net.power.empty()) {
            if (auto named = v.netByName.find(net.name); named != v.netByName.end() && named->second == pin.net)
                v.netByName.erase(named);
        } else {
            nameAfterFirstPin(v, net);
        }
    }
    pin.net = netOfPin(v, pin);
    if (pin.net >= 0) {
        rmx::PhysNetData& net = v.nets[static_cast<size_t>(pin.net)];
        net.pins.insert(std::lower_bound(net.pins.begin(), net.pins.end(), entry), entry);
        v.changedNets.push_back(net.name);
        nameAfterFirstPin(v, net);
    }
}

void moveBits(rmx::PhysView& v, const std::vector<std::pair<IInstTerm*, int>>& moved) {
    for (const auto& [term, bit] : moved) {
        auto parts = v.partsOfInst.find(term->instance());
        if (parts == v.partsOfInst.end()) continue;
        for (int pi : parts->second) {
            std::vector<int> changed;
            moveBit(v.parts[static_cast<size_t>(pi)], term, bit, changed);
            for (int k : changed) renet(v, pi, k);
        }
    }
}

}  // namespace

std::shared_ptr<const rmx::PhysView> rmx::Db::physView(IDesign* root) {
    PhysSlot& slot = m_physCache[root];
    if (!slot.view || slot.gen != m_physGen) {
        slot.view = build(m_srv, root);
        slot.gen = m_physGen;
    } else if (!slot.movedBits.empty()) {
        // Past this many names a reader of the changes reads the nets whole as cheaply.
        constexpr size_t kMostChangedNets = 1 << 16;
        moveBits(*slot.view, slot.movedBits);
        if (slot.view->changedNets.size() > kMostChangedNets) {
            slot.view->changedNets.clear();
            slot.view->serial = newViewSerial();
        }
    }
    slot.movedBits.clear();
    return slot.view;
}

bool isPhysicalPartProperty(const char* name) {
    static const char* const kPart[] = {"LOCATION", "CHIPS_PART_NAME", "PACK_TYPE", "PART_NAME"};
    return name && std::any_of(std::begin(kPart), std::end(kPart), [&](const char* n) { return std::strcmp(name, n) == 0; });
}

bool isPhysicalViewProperty(const char* name) {
    return isPhysicalPartProperty(name) ||
           (name && (std::strcmp(name, "PHYS_NET_NAME") == 0 || std::strcmp(name, "PN") == 0));
}

bool physViewMayHold(const CDesignContext* design, const IDesign* changed) {
    return !design || !*design || !design->server() || design->server()->db()->physViewMayHold(design->design(), changed);
}

bool rmx::Db::physViewMayHold(IDesign* root, const IDesign* changed) const {
    if (root == changed) return true;
    const auto slot = m_physCache.find(root);
    return slot == m_physCache.end() || !slot->second.view || slot->second.view->designs.count(changed) > 0;
}

void rmx::Db::notePhysChange(const Op& op) {
    // Any property but those the physical view reads leaves the views as they are.
    if (op.code == OpCode::Prop && !isPhysicalViewProperty(op.s2.c_str())) return;
    // A net made or removed carries no connection: only a view holding a net of its name may differ.
    if ((op.code == OpCode::NetCreate || op.code == OpCode::NetDelete) && !physViewsHaveNet(op.s1)) return;
    std::vector<std::pair<IInstTerm*, int>> bits;
    if (m_physCache.empty() || !physBitsOf(op, bits)) {
        ++m_physGen;
        return;
    }
    constexpr size_t kMostMoves = 4096; // past that a fresh view is cheaper
    for (auto& [design, slot] : m_physCache) {
        if (slot.movedBits.size() + bits.size() <= kMostMoves)
            slot.movedBits.insert(slot.movedBits.end(), bits.begin(), bits.end());
        else slot.gen = 0;
    }
}

bool rmx::Db::physViewsHaveNet(const std::string& name) const {
    for (const auto& [design, slot] : m_physCache)
        if (slot.view && slot.view->netByName.count(name)) return true;
    return false;
}

bool rmx::Db::physNetHasPower(const std::string& name) const {
    for (const auto& [design, slot] : m_physCache) {
        if (!slot.view) continue;
        auto it = slot.view->netByName.find(name);
        if (it != slot.view->netByName.end() && !slot.view->nets[static_cast<size_t>(it->second)].power.empty())
            return true;
    }
    return false;
}

bool rmx::Db::physBitsOf(const Op& op, std::vector<std::pair<IInstTerm*, int>>& bits) const {
    IDesign* d = findDesign(op.design);
    if (!d) return false;
    std::string why;
    // A leaf pin's bits: a block's pin reaches the pins inside it, which only a fresh view follows.
    auto pinBits = [&](IInstTerm* term, const std::vector<int>& of) {
        if (!term || term->instance()->isBlock()) return false;
        for (int b : of) bits.emplace_back(term, b);
        return true;
    };
    switch (op.code) {
    case OpCode::Prop: {
        if (op.s2 != "PN") return false;
        int bit = -1;
        auto* term = dynamic_cast<IInstTerm*>(resolve(d, op.kind, op.s1, bit));
        // A whole bus pin's number reaches its bits by inheritance, which only a fresh view follows.
        return term && (bit != -1 || term->isScalar()) && pinBits(term, {bit});
    }
    case OpCode::Conn:
    case OpCode::Disconn: return pinBits(applystep::findPin(d, op.s2, op.s3, why), applystep::rangeBits(op.n[2], op.n[3]));
    case OpCode::Move: return pinBits(applystep::findPin(d, op.s2, op.s3, why), {op.n[0]});
    case OpCode::PinRename: {
        IInstTerm* term = applystep::findPin(d, op.s1, op.s3, why);
        return term && pinBits(term, term->bits());
    }
    case OpCode::NetRename: return renamedNetBits(d, op, bits);
    default: return false;
    }
}

bool rmx::Db::renamedNetBits(IDesign* d, const Op& op, std::vector<std::pair<IInstTerm*, int>>& bits) const {
    std::string why;
    INet* n = applystep::findNet(d, op.s2, why);
    // A port's net reaches the pins outside, an alias joins another net's name.
    constexpr int kMostBitsFollowed = 4096; // past that a fresh view is cheaper
    if (!n || n->port() || !m_aliases(n).empty() || n->width() > kMostBitsFollowed) return false;
    // The new name joining a physical net the views hold (power pins join a net by its name, bus or not),
    // or the old one leaving power pins, changes more than the pins of this net.
    if (physViewsHaveNet(op.s2) || physNetHasPower(op.s1)) return false;
    // (A scalar net's one bit is named as the net, looked at above.)
    for (int b : n->isScalar() ? std::vector<int>{} : n->bits())
        if (physViewsHaveNet(bitName(op.s2, b)) || physNetHasPower(bitName(op.s1, b))) return false;
    for (auto& [index, data] : m_bits(n)) {
        for (const CInstTermBit& pin : data.pins) {
            if (pin.instterm()->instance()->isBlock()) return false;
            bits.emplace_back(pin.instterm(), pin.bit());
        }
    }
    return true;
}

// ---- IPhysPartDefn

const char* IPhysPartDefn::name() const { return m_defn ? m_defn->name.c_str() : ""; }
int IPhysPartDefn::pinCount() const { return m_defn ? static_cast<int>(m_defn->pins.size()) : 0; }
std::vector<CString> IPhysPartDefn::sections() const {
    std::vector<CString> out;
    if (m_defn)
        for (auto& s : m_defn->sections) out.emplace_back(s.c_str());
    return out;
}
HMTPART IPhysPartDefn::handle() const { return reinterpret_cast<HMTPART>(const_cast<rmx::PartDefn*>(m_defn)); }
std::vector<CImplicitPowerPin> IPhysPartDefn::implicitPowerPins() const {
    std::vector<CImplicitPowerPin> out;
    if (m_defn)
        for (auto& p : m_defn->power)
            out.push_back({p.name.c_str(), p.number.c_str(), p.net.c_str(), p.ground ? "Ground" : "Power", p.net.c_str()});
    return out;
}
std::vector<CString> IPhysPartDefn::signalModels() const {
    std::vector<CString> out;
    if (m_defn)
        for (auto& m : m_defn->models) out.emplace_back(m.c_str());
    return out;
}

// ---- IPhysPartInst

const char* IPhysPartInst::name() const { return m_view->parts[static_cast<size_t>(m_part)].refdes.c_str(); }

const char* IPhysPartInst::getProperty(const char* name, bool) const {
    if (!name) return nullptr;
    for (const CInstanceContext& i : m_view->parts[static_cast<size_t>(m_part)].insts) {
        std::unique_ptr<CPQPropertyData> p(i.findProperty(name));
        if (p) return rmx::intern(p->value());
    }
    return nullptr;
}

IPhysPartDefn* IPhysPartInst::partDefn() const {
    const rmx::PartDefn* d = m_view->parts[static_cast<size_t>(m_part)].defn;
    return d ? new IPhysPartDefn(d) : nullptr;
}

int IPhysPartInst::functionCount() const {
    return static_cast<int>(m_view->parts[static_cast<size_t>(m_part)].functions.size());
}

CPhysIterator<IPhysFunction>* IPhysPartInst::beginFunction() const {
    auto v = m_view;
    int part = m_part;
    return iter<IPhysFunction>(static_cast<size_t>(functionCount()), [&](int k) { return new IPhysFunction(v, part, k); });
}

CPhysIterator<IPhysPin>* IPhysPartInst::beginPin() const {
    auto v = m_view;
    int part = m_part;
    return iter<IPhysPin>(m_view->parts[static_cast<size_t>(m_part)].pins.size(), [&](int k) { return new IPhysPin(v, part, k); });
}

IPhysPin* IPhysPartInst::getPhysPin(const char* number) const {
    if (!number) return nullptr;
    // The first package pin of the number, as the part definition lists them.
    const auto& byNumber = m_view->parts[static_cast<size_t>(m_part)].pinByNumber;
    const auto it = byNumber.find(number);
    return it == byNumber.end() ? nullptr : new IPhysPin(m_view, m_part, it->second);
}

std::vector<CInstanceContext> IPhysPartInst::logicalInstances() const { return m_view->parts[static_cast<size_t>(m_part)].insts; }

// ---- IPhysFunction

const char* IPhysFunction::name() const {
    return m_view->parts[static_cast<size_t>(m_part)].functions[static_cast<size_t>(m_function)].c_str();
}

CPhysIterator<IPhysPin>* IPhysFunction::beginPin() const {
    auto& pins = m_view->parts[static_cast<size_t>(m_part)].functionPins[static_cast<size_t>(m_function)];
    auto v = m_view;
    int part = m_part;
    return iter<IPhysPin>(pins.size(), [&](int k) { return new IPhysPin(v, part, pins[static_cast<size_t>(k)]); });
}

// ---- IPhysPin

namespace {
const rmx::PhysPin& pinOf(const rmx::PhysView& v, int part, int pin) {
    return v.parts[static_cast<size_t>(part)].pins[static_cast<size_t>(pin)];
}
}  // namespace

const char* IPhysPin::pinNumber() const { return pinOf(*m_view, m_part, m_pin).def->number; }
const char* IPhysPin::logicalName() const { return pinOf(*m_view, m_part, m_pin).def->logical; }
const char* IPhysPin::sectionName() const {
    const char* s = pinOf(*m_view, m_part, m_pin).def->section;
    return s ? s : "";
}
IPhysPartInst* IPhysPin::partInst() const { return new IPhysPartInst(m_view, m_part); }
IPhysNet* IPhysPin::physNet(int) const {
    int n = pinOf(*m_view, m_part, m_pin).net;
    return n < 0 ? nullptr : new IPhysNet(m_view, n);
}
bool IPhysPin::logicalPinBit(CInstTermBitContext& out) const {
    auto& bits = pinOf(*m_view, m_part, m_pin).bits;
    if (bits.empty()) return false;
    out = bits.front();
    return true;
}
std::vector<CInstTermBitContext> IPhysPin::logicalPinBits() const { return pinOf(*m_view, m_part, m_pin).bits; }
int IPhysPin::typeCode() const { return pinOf(*m_view, m_part, m_pin).def->type; }
int IPhysPin::direction() const {
    switch (typeCode()) {
    case ITerm::eTermInput: return ITerm::eDirInput;
    case ITerm::eTermOutput: return ITerm::eDirOutput;
    default: return ITerm::eDirInout;
    }
}
int IPhysPin::kind() const {
    size_t n = pinOf(*m_view, m_part, m_pin).bits.size();
    return n == 0 ? eUnused : (n == 1 ? eSingle : eShared);
}
CString IPhysPin::getProperty(const char* name, int) const {
    auto& bits = pinOf(*m_view, m_part, m_pin).bits;
    if (bits.empty() || !name) return CString();
    std::unique_ptr<CPQPropertyData> p(bits.front().findProperty(name));
    return p ? CString(p->value()) : CString();
}

// ---- IPhysPowerPin

namespace {
const rmx::PhysPower& powerOf(const rmx::PhysView& v, int part, int k) {
    return v.parts[static_cast<size_t>(part)].power[static_cast<size_t>(k)];
}
}  // namespace

const char* IPhysPowerPin::pinName() const { return powerOf(*m_view, m_part, m_power).name.c_str(); }
const char* IPhysPowerPin::pinNumber() const { return powerOf(*m_view, m_part, m_power).number.c_str(); }
const char* IPhysPowerPin::typeText() const { return powerOf(*m_view, m_part, m_power).type.c_str(); }
const char* IPhysPowerPin::location() const { return m_view->parts[static_cast<size_t>(m_part)].refdes.c_str(); }
IPhysNet* IPhysPowerPin::net() const {
    int n = powerOf(*m_view, m_part, m_power).netIndex;
    return n < 0 ? nullptr : new IPhysNet(m_view, n);
}

// ---- IPhysNet

const char* IPhysNet::name() const { return m_view->nets[static_cast<size_t>(m_net)].name.c_str(); }
const char* IPhysNet::logicalName() const { return m_view->nets[static_cast<size_t>(m_net)].logical.c_str(); }
CNetBitContext IPhysNet::netBitContext() const { return m_view->nets[static_cast<size_t>(m_net)].bit; }
CNetBit IPhysNet::netBit() const { return m_view->nets[static_cast<size_t>(m_net)].bit.netBit(); }
CPQPropertyData* IPhysNet::findProperty(const char* name, bool inherited) const {
    const CNetBitContext& b = m_view->nets[static_cast<size_t>(m_net)].bit;
    return b ? b.findPropertyIncludingAliases(name, inherited) : nullptr;
}
CPhysIterator<IPhysPin>* IPhysNet::beginPin() const {
    auto& pins = m_view->nets[static_cast<size_t>(m_net)].pins;
    auto v = m_view;
    return iter<IPhysPin>(pins.size(), [&](int k) {
        return new IPhysPin(v, pins[static_cast<size_t>(k)].first, pins[static_cast<size_t>(k)].second);
    });
}
CPhysIterator<IPhysPowerPin>* IPhysNet::beginPowerPin() const {
    auto& pins = m_view->nets[static_cast<size_t>(m_net)].power;
    auto v = m_view;
    return iter<IPhysPowerPin>(pins.size(), [&](int k) {
        return new IPhysPowerPin(v, pins[static_cast<size_t>(k)].first, pins[static_cast<size_t>(k)].second);
    });
}

// ---- look-ups

IPhysPartInst* getPhysPartInst(const CDesignContext* design, const char* ref) {
    auto v = viewOf(design);
    if (!v || !ref) return nullptr;
    auto it = v->partByName.find(ref);
    return it == v->partByName.end() ? nullptr : new IPhysPartInst(v, it->second);
}

IPhysPartInst* getPhysPartInst(const CDesignContext* design, const CInstanceContext* inst) {
    if (!inst || !*inst || !inst->physicalPackageName()) return nullptr;
    return getPhysPartInst(design, inst->physicalPackageName());
}

IPhysPartDefn* getPartDefn(const CInstanceContext* inst) {
    IInstance* object = inst ? inst->instance() : nullptr;
    IServer* server = object && object->design() ? object->design()->server() : nullptr;
    const rmx::PartDefn* defn = server ? server->db()->findPart(object->partName().str()) : nullptr;
    return defn ? new IPhysPartDefn(defn) : nullptr;
}

IPhysNet* getPhysNet(const CDesignContext* design, const char* name) {
    auto v = viewOf(design);
    if (!v || !name) return nullptr;
    auto it = v->netByName.find(name);
    return it == v->netByName.end() ? nullptr : new IPhysNet(v, it->second);
}

IPhysPin* getPhysPinInst(const CDesignContext* design, const CInstTermBitContext* bit) {
    auto v = viewOf(design);
    if (!v || !bit || !*bit) return nullptr;
    for (size_t p = 0; p < v->parts.size(); ++p)
        for (size_t k = 0; k < v->parts[p].pins.size(); ++k)
            for (auto& b : v->parts[p].pins[k].bits)
                if (b.instTermBit() == bit->instTermBit() && b.hierarchy() == bit->hierarchy())
                    return new IPhysPin(v, static_cast<int>(p), static_cast<int>(k));
    return nullptr;
}

std::vector<CString> getPhysPartNames(const CDesignContext* design) {
    std::vector<CString> out;
    if (auto v = viewOf(design))
        for (auto& [n, i] : v->partByName) out.emplace_back(n.c_str());
    return out;
}

bool getPhysNetChanges(const CDesignContext* design, CPhysViewMark& mark, std::vector<CString>& names) {
    names.clear();
    const auto v = viewOf(design);
    if (!v) return false;
    const bool same = mark.view == v->serial && mark.seen <= v->changedNets.size();
    if (same) {
        std::set<std::string> once(v->changedNets.begin() + static_cast<std::ptrdiff_t>(mark.seen), v->changedNets.end());
        for (const std::string& name : once) names.emplace_back(name.c_str());
    }
    mark = {v->serial, v->changedNets.size()};
    return same;
}

std::vector<CString> getPhysNetNames(const CDesignContext* design) {
    std::vector<CString> out;
    if (auto v = viewOf(design))
        for (auto& [n, i] : v->netByName) out.emplace_back(n.c_str());
    return out;
}
