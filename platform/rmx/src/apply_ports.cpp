// The primitive edits of a design's ports by name and type, and of the pins that follow them in the
// designs holding its instances.
#include "apply_steps.h"

namespace rmx {

using namespace applystep;

bool Db::applyPortRename(Op& op, IDesign* d, TxState* rec, std::string& why) {
    // s1 old name, s2 new name
    ITerm* port = d->findPort(op.s1.c_str());
    if (!port) return why = "no port " + op.s1, false;
    if (d->findPort(op.s2.c_str())) return why = "a port named " + op.s2 + " exists", false;
    m_portsByName(d).erase(op.s1);
    m_name(port) = op.s2;
    m_portsByName(d)[op.s2] = port;
    addRenameChange(rec, 'T', port, d, op.s1);
    return true;
}

bool Db::applyPortType(Op& op, IDesign* d, TxState* rec, std::string& why) {
    // s1 name, n0 n1 old type and direction, n2 n3 new ones
    ITerm* port = d->findPort(op.s1.c_str());
    if (!port) return why = "no port " + op.s1, false;
    if (!codesOk(op.n[2], op.n[3], why)) return false;
    if (port->termType() != op.n[0] || port->direction() != op.n[1])
        return stale("the type of port " + op.s1, why);
    m_type(port) = static_cast<ITerm::ITermType>(op.n[2]);
    m_direction(port) = op.n[3];
    addChange(rec, 'T', 8, port, d);
    return true;
}

bool Db::applyPinFollow(Op& op, IDesign* d, TxState* rec, std::string& why) {
    // s1 instance, s2 pin name before, s3 after; n0 n1 type and direction before, n2 n3 after
    IInstTerm* p = findPin(d, op.s1, op.s2, why);
    if (!p || !codesOk(op.n[2], op.n[3], why)) return false;
    if (p->termType() != op.n[0] || p->direction() != op.n[1]) return stale("the type of pin " + op.s2, why);
    IInstance* i = p->instance();
    const bool renamed = op.s2 != op.s3;
    if (renamed) {
        if (i->findInstTerm(op.s3.c_str())) return why = "pin " + op.s3 + " exists", false;
        m_pinsByName(i).erase(op.s2);
        m_name(p) = op.s3;
        m_pinsByName(i)[op.s3] = p;
    }
    m_type(p) = static_cast<ITerm::ITermType>(op.n[2]);
    m_direction(p) = op.n[3];
    // The change is the port's, as the instance's definition has it now; the pin's own when the
    // definition has no such port (the port's change taken back first).
    IDesign* master = i->master();
    ITerm* port = master ? master->findPort(op.s3.c_str()) : nullptr;
    ISchemaObject* object = port ? static_cast<ISchemaObject*>(port) : static_cast<ISchemaObject*>(p);
    if (renamed)
        addRenameChange(rec, 'T', object, d, op.s2);
    else
        addChange(rec, 'T', 8, object, d);
    return true;
}

} // namespace rmx
