#include "shell/KXDesignChangeLog.h"

#include "shell/KXPortFollowers.h"

#include "kxmsgsrvr/KXMsgIds.h"
#include "kxmsgsrvr/KXMsgSrvr.h"
#include "rmx/server.h"
#include "rmx/schema.h"
#include "rmx/transaction.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>

CKXDesignChangeLog& CKXDesignChangeLog::Get() {
    static CKXDesignChangeLog log;
    return log;
}

void CKXDesignChangeLog::Watch(IServer* server) {
    CKXDesignChangeLog& log = Get();
    // The listener goes with the server it was given to: a server made since where that one was (a
    // second host of the process) is another, and is listened to as well.
    if (!server || (log.m_server == server && !log.m_listening.expired())) return;
    // Designs of a former server are gone with it.
    log.m_entries.clear();
    log.m_touched.clear();
    log.m_designs.clear();
    log.m_origins.clear();
    log.m_differs.clear();
    log.m_filed.clear();
    log.m_placedBy.clear();
    log.m_server = server;
    auto listening = std::make_shared<bool>(true);
    log.m_listening = listening;
    log.m_listener = server->addCommitListener([listening](CTransaction* t) { Get().OnCommitted(t); });
}

void CKXDesignChangeLog::Forget() {
    CKXDesignChangeLog& log = Get();
    log.m_server = nullptr;
    log.m_listener = 0;
    log.m_listening.reset();
    log.m_entries.clear();
    log.m_touched.clear();
    log.m_designs.clear();
    log.m_origins.clear();
    log.m_differs.clear();
    log.m_filed.clear();
    log.m_placedBy.clear();
}

CKXDesignChangeLog::Entry* CKXDesignChangeLog::Current(const IDesign* design) {
    auto it = m_entries.find(design);
    if (it == m_entries.end()) return nullptr;
    // Logged before the design's last save: the saved file holds those changes.
    if (it->second.saveCount != design->saveCount()) {
        m_entries.erase(it);
        return nullptr;
    }
    return &it->second;
}

namespace {
std::string ObjectKey(const IDesign* design, const ISchemaObject* object) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(design)) + ":" + object->objectType() + ":" +
           std::to_string(object->id());
}

// The key of an object whose existence a change does not touch but needs: a connection needs its net.
constexpr const char* kUseMark = "~";

// What one change record touched: the object, a connection's pin (and the net it needs), a property's
// owner and name.
void AddTouchedKeys(const IChange& change, std::set<std::string>& touched) {
    const ISchemaObject* object = change.object();
    if (!object) {
        touched.insert(CKXDesignChangeLog::kAnyObject);
        return;
    }
    const IDesign* design = change.design();
    switch (change.objectType()) {
    case rmx::ObjType::Conn: {
        const auto* conn = static_cast<const CConn*>(object);
        if (const INet* net = conn->net()) touched.insert(ObjectKey(design, net) + kUseMark);
        if (const IInstTerm* pin = conn->instTerm()) {
            touched.insert(ObjectKey(design, pin));
            return;
        }
        break;
    }
    case rmx::ObjType::Property: {
        const auto* property = static_cast<const CPropertyChange*>(object);
        const std::string owner = property->owner() ? ObjectKey(design, property->owner())
                                                    : std::string(property->ownerCanonicalPath());
        touched.insert(owner + "[" + std::to_string(property->ownerBit()) + "]." + property->name());
        return;
    }
    default:
        break;
    }
    touched.insert(ObjectKey(design, object));
}
} // namespace

// A transaction is logged for each design its change records changed (a part of a block changed from
// the physical view of the top design is the block's change), or for its own design when they name none.
void CKXDesignChangeLog::OnCommitted(CTransaction* transaction) {
    if (!transaction) return;
    std::set<std::string> touched;
    std::set<IDesign*> designs;
    for (auto it = transaction->beginChange(); !it.atEnd(); ++it)
        if (const IChange* change = *it) {
            AddTouchedKeys(*change, touched);
            NoteUnplaced(*change);
            if (change->design()) designs.insert(change->design());
        }
    if (designs.empty() && transaction->design()) designs.insert(transaction->design());
    // The same text touches the same objects (by their names) whenever it is committed.
    const std::string text = transaction->toString().GetString();
    m_touched[text] = std::move(touched);
    m_designs[text] = designs;
    m_origins[text] = transaction->design();
    for (IDesign* design : designs)
        ForgetFileOf(design);
    if (m_rollingBack) return;
    for (IDesign* design : designs) {
        Entry* entry = Current(design);
        if (!entry) {
            entry = &m_entries[design];
            entry->saveCount = design->saveCount();
        }
        entry->texts.push_back(text);
    }
}

void CKXDesignChangeLog::NoteUnplaced(const IChange& change) {
    // An instance deleted keeps the name of its master.
    if (change.objectType() != rmx::ObjType::Instance || change.kind() != rmx::ChangeKind::Removed) return;
    const auto* instance = static_cast<const IInstance*>(change.object());
    IDesign* block = instance ? instance->containedDesign() : nullptr;
    IDesign* placer = change.design();
    if (!block || !placer) return;
    std::vector<IDesign*>& placers = m_placedBy[block];
    if (std::find(placers.begin(), placers.end(), placer) == placers.end()) placers.push_back(placer);
}

std::vector<IDesign*> CKXDesignChangeLog::FormerPlacers(const IDesign* design) {
    const CKXDesignChangeLog& log = Get();
    const auto it = log.m_placedBy.find(design);
    return it == log.m_placedBy.end() ? std::vector<IDesign*>() : it->second;
}

std::set<std::string> CKXDesignChangeLog::TouchedBy(const std::string& transactionText) {
    const CKXDesignChangeLog& log = Get();
    auto it = log.m_touched.find(transactionText);
    if (it == log.m_touched.end()) return {kAnyObject};
    return it->second;
}

std::set<IDesign*> CKXDesignChangeLog::DesignsOf(const std::string& transactionText) {
    const CKXDesignChangeLog& log = Get();
    const auto it = log.m_designs.find(transactionText);
    return it == log.m_designs.end() ? std::set<IDesign*>() : it->second;
}

size_t CKXDesignChangeLog::PendingCount(const IDesign* design) {
    const Entry* entry = design ? Get().Current(design) : nullptr;
    return entry ? entry->texts.size() : 0;
}

std::vector<IDesign*> CKXDesignChangeLog::ChangedDesigns() {
    CKXDesignChangeLog& log = Get();
    // A design the server unloaded since its changes were logged is gone, and its changes with it: its
    // entry is known by its address alone, never read.
    std::set<const IDesign*> loaded;
    if (log.m_server)
        for (IDesign* design : log.m_server->beginDesign()) loaded.insert(design);
    std::vector<IDesign*> changed;
    for (auto it = log.m_entries.begin(); it != log.m_entries.end();) {
        auto* design = const_cast<IDesign*>(it->first);
        if (log.m_server && !loaded.count(design)) {
            log.ForgetFileOf(design);
            log.m_placedBy.erase(design);
            it = log.m_entries.erase(it);
            continue;
        }
        // Logged before the design's last save: the saved file holds those changes.
        if (it->second.saveCount != design->saveCount()) {
            it = log.m_entries.erase(it);
            continue;
        }
        changed.push_back(design);
        ++it;
    }
    return changed;
}

bool CKXDesignChangeLog::DiffersFromFile(IDesign* design) {
    CKXDesignChangeLog& log = Get();
    // A design no change was committed to since it was read or saved is as its file holds it (or, made in
    // memory, as it was made).
    if (!design || !log.m_server || !log.Current(design)) return false;
    const auto known = log.m_differs.find(design);
    if (known != log.m_differs.end() && known->second.saveCount == design->saveCount()) return known->second.differs;
    const bool differs = log.m_server->hasChangesToSave(design);
    log.m_differs[design] = {design->saveCount(), differs};
    return differs;
}

bool CKXDesignChangeLog::HasFile(IDesign* design) {
    CKXDesignChangeLog& log = Get();
    if (!design || !log.m_server) return false;
    const auto known = log.m_filed.find(design);
    if (known != log.m_filed.end() && known->second.saveCount == design->saveCount() &&
        known->second.folder == design->directory())
        return known->second.has;
    const bool has = log.m_server->hasFile(design);
    log.m_filed[design] = {design->saveCount(), design->directory(), has};
    return has;
}

void CKXDesignChangeLog::ForgetFileOf(const IDesign* design) {
    m_differs.erase(design);
    m_filed.erase(design);
}

void CKXDesignChangeLog::DropFromOtherEntries(const std::string& text, const IDesign* rolledBack) {
    const auto designs = m_designs.find(text);
    if (designs == m_designs.end()) return;
    for (IDesign* other : designs->second) {
        Entry* entry = other == rolledBack ? nullptr : Current(other);
        if (!entry) continue;
        const auto newest = std::find(entry->texts.rbegin(), entry->texts.rend(), text);
        if (newest != entry->texts.rend()) entry->texts.erase(std::next(newest).base());
    }
}

bool CKXDesignChangeLog::GoesToKept(const std::string& text, const IDesign* rolledBack,
                                    const std::function<bool(IDesign*)>& kept) const {
    const auto designs = m_designs.find(text);
    const auto origin = m_origins.find(text);
    if (!kept || designs == m_designs.end() || origin == m_origins.end() || origin->second == rolledBack) return false;
    return designs->second.count(origin->second) && kept(origin->second);
}

bool CKXDesignChangeLog::RollBack(IDesign* design, const std::function<bool(IDesign*)>& kept) {
    CKXDesignChangeLog& log = Get();
    Entry* entry = design ? log.Current(design) : nullptr;
    if (!entry || !log.m_server) return true;
    const std::vector<std::string> logged = entry->texts;
    std::vector<std::string> texts;
    std::vector<std::string> staying;
    for (std::string& text : entry->texts)
        (log.GoesToKept(text, design, kept) ? staying : texts).push_back(std::move(text));
    if (staying.empty())
        log.m_entries.erase(design);
    else
        entry->texts = std::move(staying);
    const CKXPortFollowers followers(log.m_server, design);
    log.m_rollingBack = true;
    bool ok = true;
    std::vector<std::string> left = logged;
    for (auto it = texts.rbegin(); ok && it != texts.rend(); ++it) {
        CTransaction back(log.m_server, it->c_str(), true, false);
        ok = back.isValid() && back.commit();
        if (!ok) break;
        left.erase(std::next(std::find(left.rbegin(), left.rend(), *it)).base());
        // The other designs the change went to are back as well: their logs no longer hold it.
        log.DropFromOtherEntries(*it, design);
        // The windows that show what changed follow, as after any commit.
        if (IKXMessageServer* ms = GetKXMsgSrvr())
            ms->Broadcast(MSG_TRANSACTION_COMMITTED, 0, reinterpret_cast<LPARAM>(&back));
    }
    log.m_rollingBack = false;
    if (!ok) {
        // What could not be taken back is still in the design: the log keeps it, so that the design goes
        // on differing from its file and its windows say so.
        log.m_entries[design] = {design->saveCount(), std::move(left)};
        log.ForgetFileOf(design);
    }
    // Pins that follow the design's ports where no logged change took them along (a copy saved since)
    // follow the ports as they are again.
    if (ok) followers.FollowAgain();
    return ok;
}

bool CKXDesignChangeLog::Overlap(const std::set<std::string>& a, const std::set<std::string>& b) {
    if (a.empty() || b.empty()) return false;
    if (a.count(kAnyObject) || b.count(kAnyObject)) return true;
    const std::string_view mark = kUseMark;
    // Two uses of one object leave each other alone; a use and a change of that object do not.
    const auto meets = [&mark](const std::string& key, const std::set<std::string>& other) {
        if (other.count(key)) return true;
        if (key.ends_with(mark)) return other.count(key.substr(0, key.size() - mark.size())) != 0;
        return other.count(key + kUseMark) != 0;
    };
    return std::any_of(a.begin(), a.end(), [&](const std::string& key) { return meets(key, b); });
}
