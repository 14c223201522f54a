// CTransaction: a design's ports renamed or retyped, and the pins of its instances following them.
#include "db.h"
#include "txfront.h"

using rmx::Db;
using rmx::Op;
using rmx::OpCode;
using rmx::TxState;
using namespace rmx::txfront;

namespace {
bool LivePort(const ITerm* port) {
    return port && port->design() && port->design()->findPort(port->name()) == port;
}
} // namespace

bool CTransaction::renamePort(const ITerm* port, const char* newName) {
    TxState* st = m_state.get();
    if (!checkTx(st)) return false;
    if (!LivePort(port)) return fail(st, "no port");
    if (!validName(newName)) return fail(st, "invalid port name");
    if (std::string(newName) == port->name()) return true;
    Ctx c = front(this, m_state);
    Op op = makeOp(OpCode::PortRename, port);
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
