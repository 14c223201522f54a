// What the connectivity pane knows of the design's nets and offers in its signal lists: the registered
// nets with the bit range each had when last seen, the text each net is offered by in the signal drop
// list and the Attach Signal combo, the pairs the lists offer, and the nets of the list panes' fill
// that wait for the signal lists' first use. The pane owns one and keeps its lists in step with it.
#pragma once

#include "afx/afx.h"
#include "rmx/schema.h"

#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class KXPaneSignalOffers {
public:
    // The bit range a registered net had when last seen (both -1 for a scalar net).
    struct NetRange {
        int msb = -1;
        int lsb = -1;
        bool IsVector() const { return msb != lsb; }
    };
    struct RegisteredNet {
        INet* net = nullptr;
        NetRange range;
    };
    using Registry = std::map<unsigned, RegisteredNet>;

    // The registry: one entry per net, so that the list panes' fill of a large design registers its
    // nets at the cost of one map entry each. Register keeps the range of a net known already and
    // answers whether the net was new.
    bool Register(INet* net) {
        return m_registered.try_emplace(net->id(), RegisteredNet{net, RangeOf(*net)}).second;
    }
    bool IsRegistered(unsigned id) const { return m_registered.count(id) != 0; }
    void Forget(unsigned id) { m_registered.erase(id); }
    const Registry& Registered() const { return m_registered; }
    const RegisteredNet* Find(unsigned id) const {
        const auto entry = m_registered.find(id);
        return entry == m_registered.end() ? nullptr : &entry->second;
    }
    // A registered net's range becomes now; the range it had, or nothing for a net not registered.
    std::optional<NetRange> MoveRange(unsigned id, NetRange now) {
        const auto entry = m_registered.find(id);
        if (entry == m_registered.end()) return std::nullopt;
        return std::exchange(entry->second.range, now);
    }
    static NetRange RangeOf(const INet& net) { return {net.msb(), net.lsb()}; }

    // Nets of the list panes' fill whose entries wait for the signal lists' first use.
    void Wait(const std::vector<INet*>& nets) { m_waiting.insert(m_waiting.end(), nets.begin(), nets.end()); }
    bool NoneWaiting() const { return m_waiting.empty(); }
    std::vector<INet*> TakeWaiting() { return std::exchange(m_waiting, {}); }

    // Net id -> the text of its entry in the signal drop list and the Attach Signal combo.
    using OfferedTexts = std::unordered_map<DWORD_PTR, CString>;
    void Offered(DWORD_PTR netId, const CString& text) { m_offeredText[netId] = text; }
    const CString* OfferedText(DWORD_PTR netId) const {
        const auto offered = m_offeredText.find(netId);
        return offered == m_offeredText.end() ? nullptr : &offered->second;
    }
    void ForgetOffered(DWORD_PTR netId) { m_offeredText.erase(netId); }
    const OfferedTexts& Texts() const { return m_offeredText; }

    // The pairs the lists offer, by id.
    void OfferedPair(DWORD_PTR id) { m_offeredPairs.insert(id); }
    void ForgetPair(DWORD_PTR id) { m_offeredPairs.erase(id); }
    bool IsPairOffered(DWORD_PTR id) const { return m_offeredPairs.count(id) != 0; }

    // The lists start again: nothing offered, nothing waiting; the registry stays.
    void ClearOffers() {
        m_waiting.clear();
        m_offeredText.clear();
        m_offeredPairs.clear();
    }

private:
    Registry m_registered;
    OfferedTexts m_offeredText;
    std::set<DWORD_PTR> m_offeredPairs;
    std::vector<INet*> m_waiting;
};
