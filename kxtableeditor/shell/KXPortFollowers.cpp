#include "shell/KXPortFollowers.h"

#include "shell/KXDesignChangeLog.h"

#include "kxerrorhandler/KXErrorHandler.h"
#include "kxmsgsrvr/KXMsgIds.h"
#include "kxmsgsrvr/KXMsgSrvr.h"
#include "rmx/context.h"
#include "rmx/schema.h"
#include "rmx/server.h"
#include "rmx/transaction.h"

#include <map>

namespace {

// A design file that could not be written.
constexpr const char* kSaveFailed = "KXCOMMON-102";

bool SameKind(const IInstTerm* pin, const ITerm* port) {
    return std::string(pin->name()) == port->name() && pin->termType() == port->termType() &&
           pin->direction() == port->direction() && pin->msb() == port->msb() && pin->lsb() == port->lsb();
}
} // namespace

CKXPortFollowers::CKXPortFollowers(IServer* server, IDesign* block) : m_server(server), m_block(block) {
    if (!server || !block) return;
    for (IInstance* placing : block->beginParentInstance()) {
        if (!placing || placing->master() != block) continue;
        bool follows = false;
        for (IInstTerm* pin : placing->beginInstTerm()) {
            const ITerm* port = block->findPort(pin->name());
            if (!port || !SameKind(pin, port)) continue;
            m_pins.push_back({placing, pin->name(), port, port->termType(), port->direction(), port->msb(), port->lsb()});
            follows = true;
        }
        if (IDesign* parent = placing->design(); follows && !CKXDesignChangeLog::DiffersFromFile(parent))
            m_asSaved.insert(parent);
    }
}

bool CKXPortFollowers::Follows(const Pin& pin) const {
    // A port taken away, or an instance gone, leaves nothing to follow.
    if (!pin.instance->isAlive() || m_block->findPort(pin.port->name()) != pin.port) return true;
    const IInstTerm* now = pin.instance->findInstTerm(pin.name.c_str());
    return !now || SameKind(now, pin.port);
}

bool CKXPortFollowers::PortMoved(const Pin& pin) const {
    return pin.instance->isAlive() && m_block->findPort(pin.port->name()) == pin.port &&
           (pin.name != pin.port->name() || pin.type != pin.port->termType() || pin.direction != pin.port->direction() ||
            pin.msb != pin.port->msb() || pin.lsb != pin.port->lsb());
}

void CKXPortFollowers::Commit(IDesign* parent, const std::vector<const Pin*>& pins) const {
    CTransaction made(CDesignContext(m_server, parent), "follow ports");
    bool applied = true;
    for (const Pin* pin : pins)
        applied = applied && made.followPort(pin->instance, pin->port, pin->name.c_str()) &&
                  made.followPortWidth(pin->instance, pin->port);
    const CString text = made.toString();
    made.discard();
    if (!applied) return;
    // The pins follow as part of taking the ports back, which the database does not refuse: the change is
    // committed as the roll-back's own are, from its text.
    CTransaction follow(m_server, text.GetString(), true, true);
    if (!follow.isValid() || !follow.commit()) return;
    if (IKXMessageServer* ms = GetKXMsgSrvr()) ms->Broadcast(MSG_TRANSACTION_COMMITTED, 0, reinterpret_cast<LPARAM>(&follow));
}

void CKXPortFollowers::FollowAgain() const {
    std::map<IDesign*, std::vector<const Pin*>> behind;
    std::set<IDesign*> moved;
    for (const Pin& pin : m_pins) {
        if (!PortMoved(pin)) continue;
        moved.insert(pin.instance->design());
        if (!Follows(pin)) behind[pin.instance->design()].push_back(&pin);
    }
    for (const auto& [parent, pins] : behind)
        Commit(parent, pins);
    // (The roll-back moved the pins of the designs it changed along with the ports; a copy saved since
    // moved here. Either way a file written while the ports were changed names them as they were.)
    // A file that cannot be written is said, as a save that fails is: it still names the ports as they were.
    for (IDesign* parent : moved) {
        CString error;
        if (m_asSaved.count(parent) && m_server->hasChangesToSave(parent) && !m_server->saveDesign(parent, &error))
            CKXErrorHandler::MessageBoxOk(kSaveFailed, CString(parent->name()), error);
    }
}
