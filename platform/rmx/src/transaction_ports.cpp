// CTransaction: a design's ports renamed or retyped, and the pins of its instances following them.
#include "db.h"
#include "txfront.h"

using rmx::Db;
using rmx::Op;
using rmx::OpCode;
using rmx::TxState;
using namespace rmx::txfront;

namespace {
// A port counts only when its design still returns that very port for its name, so a null port, a
// port with no design, or one its design no longer maps to is refused.
bool LivePort(const ITerm* port) {
    return port && port->design() && port->design()->findPort(port->name()) == port;
}

// The bit of the range msb..lsb a pin bit becomes when the pin takes that range: the same bit, the lsb bit
// for a scalar pin's one bit and the reverse; kNoBit when the range lacks it.
constexpr int kNoBit = -2;
int BitInRange(const IInstTerm& pin, int bit, int msb, int lsb) {
    const bool wasScalar = pin.isScalar(), isScalar = msb < 0;
    if (wasScalar && !isScalar) return lsb;
    if (!wasScalar && isScalar) return bit == pin.lsb() ? -1 : kNoBit;
    return rmx::bitIndex(msb, lsb, bit) >= 0 ? bit : kNoBit;
}
} // namespace

bool CTransaction::renamePort(const ITerm* port, const char* newName) {
    TxState* st = m_state.get();
    // Each failed check records its reason through fail; a name equal to the current one succeeds
    // without recording any op.
    if (!checkTx(st)) return false;
    if (!LivePort(port)) return fail(st, "no port");
    if (!validName(newName)) return fail(st, "invalid port name");
    if (std::string(newName) == port->name()) return true;
    Ctx c = front(this, m_state);
    Op op = makeOp(OpCode::PortRename, port);
    // The op keeps both the old and the new name, so its text holds both sides of the change.
    op.s1 = port->name();
    op.s2 = newName;
    return c.run(op);
}

bool CTransaction::changePortType(const ITerm* port, ITerm::ITermType type, int direction) {
    TxState* st = m_state.get();
    if (!checkTx(st)) return false;
    if (!LivePort(port)) return fail(st, "no port");
    if (type < ITerm::eTermTypeUnknown || type > ITerm::eTermGround) return fail(st, "bad port type");
    if (direction < ITerm::eDirNone || direction > ITerm::eDirInout) return fail(st, "bad direction");
    if (port->termType() == type && port->direction() == direction) return true;
    Ctx c = front(this, m_state);
    Op op = makeOp(OpCode::PortType, port);
    op.s1 = port->name();
    // n[0] and n[1] hold the port's current type and direction, n[2] and n[3] the new ones.
    op.n[0] = port->termType();
    op.n[1] = port->direction();
    op.n[2] = type;
    op.n[3] = direction;
    return c.run(op);
}

bool CTransaction::followPort(const IInstance* instance, const ITerm* port, const char* oldName) {
    TxState* st = m_state.get();
    if (!checkTx(st)) return false;
    if (!instance || !instance->isAlive() || !LivePort(port) || instance->master() != port->design())
        return fail(st, "no instance of the port's design");
    // A non-null oldName finds a pin still under a name the port has left, as after renamePort;
    // otherwise the pin must already carry the port's name.
    const IInstTerm* pin = instance->findInstTerm(oldName ? oldName : port->name());
    if (!pin) return fail(st, "no pin");
    if (std::string(pin->name()) == port->name() && pin->termType() == port->termType() &&
        pin->direction() == port->direction())
        return true;
    Ctx c = front(this, m_state);
    Op op = makeOp(OpCode::PinFollow, pin);
    op.s1 = instance->name();
    op.s2 = pin->name();
    op.s3 = port->name();
    op.n[0] = pin->termType();
    op.n[1] = pin->direction();
    op.n[2] = port->termType();
    op.n[3] = port->direction();
    return c.run(op);
}

bool CTransaction::followPortWidth(const IInstance* instance, const ITerm* port) {
    TxState* st = m_state.get();
    if (!checkTx(st)) return false;
    if (!instance || !instance->isAlive() || !LivePort(port) || instance->master() != port->design())
        return fail(st, "no instance of the port's design");
    // The pin is looked up by the port's current name only, so a pin not yet brought to that name,
    // as followPort does, fails here with no pin.
    const IInstTerm* pin = instance->findInstTerm(port->name());
    if (!pin) return fail(st, "no pin");
    if (pin->msb() == port->msb() && pin->lsb() == port->lsb()) return true;
    struct Joined {
        INet* net;
        int netBit, pinBit;
    };
    // kept lives outside the lambda: it fills while the old connections are removed and is read
    // after the width change.
    std::vector<Joined> kept;
    Ctx c = front(this, m_state);
    return c.atomic([&]() -> bool {
        // The pin is parted from its nets, takes the new range, and is joined again where its bits stay.
        for (int bit : pin->bits()) {
            const CNetBit joined = pin->netBit(bit);
            if (!joined) continue;
            // Each connection is removed while the pin still has its old range, so the bits named
            // exist; a false from any step ends the lambda with false.
            if (!disconnectRun(c, CConn(joined.net(), joined.bit(), pin, bit))) return false;
            if (const int to = BitInRange(*pin, bit, port->msb(), port->lsb()); to != kNoBit)
                kept.push_back({joined.net(), joined.bit(), to});
        }
        if (!changeInstTermWidth(pin, port->msb(), port->lsb())) return false;
        for (const Joined& j : kept)
            if (!disconnectRun(c, CConn(j.net, j.netBit, pin, j.pinBit), OpCode::Conn)) return false;
        return true;
    });
}
