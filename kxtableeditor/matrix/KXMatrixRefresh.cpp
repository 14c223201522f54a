// Keeping the matrix in step with the design: every committed transaction,
// from any window, reaches the cells that show what it changed. The grid's own
// edits have written their cells already; connections made elsewhere (another
// grid, a script, an undo) are shown or emptied here, and renamed or removed
// nets and instances, properties, terminations and pull-ups follow.
#include "matrix/KXMatrixGridWnd.h"

#include "grid/KXGridScopes.h"
#include "matrix/KXMatrixViewDlg.h"

#include "kxinstsigpane/KXTransaction.h"
#include "kxnotes/CComments.h"
#include "kxcommon/KXShareGlobalData.h"
#include "rmx/server.h"
#include "rmx/transaction.h"

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace kxmatrix;
using kxgrid::GridWriteScope;
using kxgrid::LockUpdateScope;

namespace {

constexpr int kAdded = 1;
constexpr int kRemoved = 2;
constexpr int kChanged = 3;
constexpr int kMoved = 17;
constexpr UINT kNoUpdate = 0;

bool SameDesign(IDesign* a, IDesign* b) {
    return a && b && CString(a->name()) == CString(b->name());
}

} // namespace

LRESULT CKXMatrixGridWnd::OnTransactionCommitted(WPARAM, LPARAM lParam) {
    auto* transaction = reinterpret_cast<CTransaction*>(lParam);
    if (!transaction || !m_designContext) return 0;
    const KXChangeDigest digest(*transaction);
    GridWriteScope write(*this);
    LockUpdateScope lock(*this);
    digest.Dispatch(*this);
    return 0;
}

void CKXMatrixGridWnd::OnDigestBegin(const KXChangeDigest& digest) {
    // The grid's own edit wrote its cells; everything else (another window, an undo) is read here.
    m_bOwnCommit = m_bCommitting != 0 || CKXTransaction::GetGrid() == this;
    m_bPupdStale = digest.TouchesAny({'A'});
    m_bTerminationsStale = false;
    // An alias made or parted elsewhere changes the physical net names (and net properties) that reach a
    // net through it; alias chains reach further than the two nets named, so every signal row is read.
    m_bNamesStale = !m_bOwnCommit && digest.TouchesAny({'A'});
    m_bPinNumbersStale = false;
    m_stalePins.clear();
}

void CKXMatrixGridWnd::OnConnChange(const IChange& change, CConn& conn) {
    if (!SameDesign(change.design(), m_designContext.design())) return;
    // The grid's own edit lays its signals out once it has written its cells (FinishCellWrites).
    CConn *removed1 = nullptr, *removed2 = nullptr, *added1 = nullptr, *added2 = nullptr;
    if (change.kind() == kMoved && change.getConns(removed1, removed2, added1, added2)) {
        for (CConn* c : {removed1, removed2, added1, added2})
            if (c) NoteSignalRowsOf(*c);
    } else if (change.kind() == kRemoved || change.kind() == kAdded) {
        NoteSignalRowsOf(conn);
    }
    if (m_bOwnCommit) return;
    // A pin that leaves a net may take its termination along.
    if (IInstTerm* pin = conn.instTerm())
        for (int bit : pin->bits())
            m_stalePins.emplace_back(pin->id(), bit);
}

void CKXMatrixGridWnd::OnNetChange(const IChange& change, INet& net) {
    if (!SameDesign(change.design(), m_designContext.design())) return;
    if (change.kind() == kRemoved)
        RemoveSignalRows(net.id());
    else if (change.kind() == kChanged)
        RefreshSignalNameCell(net.id());
}

void CKXMatrixGridWnd::OnInstanceChange(const IChange& change, IInstance& instance) {
    if (!SameDesign(change.design(), m_designContext.design())) return;
    const std::string name = instance.name();
    if (change.kind() == kAdded) {
        const CInstanceContext shown = m_designContext.instance(&instance);
        const auto withdrawn = m_withdrawnGroups.find(name);
        int at = -1;
        if (withdrawn != m_withdrawnGroups.end()) {
            at = withdrawn->second;
            m_withdrawnGroups.erase(withdrawn);
        } else if (shown) {
            // A component the stored view names that the design lacked when the view was loaded.
            at = StoredGroupOf(shown);
            if (at < 0) return;
        }
        if (shown) AddInstanceColumns(shown, at);
        return;
    }
    const int group = GroupOf(instance.id());
    if (group < 0) return;
    if (change.kind() == kRemoved) {
        RemoveGroup(group);
        m_withdrawnGroups[name] = group;
    } else if (change.kind() == kChanged)
        if (const CInstanceContext shown = m_designContext.instance(&instance)) RefreshInstanceHeader(group, shown);
}

void CKXMatrixGridWnd::OnTermChange(const IChange& change, ITerm& term) {
    // A pin renamed or given another type outside the grid (the schematic tool, an undo) shows so in
    // the rows of its bits.
    if (change.kind() != rmx::ChangeKind::Renamed && change.kind() != rmx::ChangeKind::PinTypeChanged) return;
    auto* pin = dynamic_cast<IInstTerm*>(&term);
    if (!pin || !pin->instance() || !SameDesign(change.design(), m_designContext.design())) return;
    if (const int group = GroupOf(pin->instance()->id()); group >= 0) RefreshPinRows(group, *pin);
}

void CKXMatrixGridWnd::OnComponentChange(const IChange&, IDTInstance& component) {
    // The grid's own edits rewrite the cells they change.
    if (m_bOwnCommit) return;
    if (component.assocKind() == IDTInstance::ePullUpDown)
        m_bPupdStale = true;
    else
        m_bTerminationsStale = true;
}

void CKXMatrixGridWnd::OnPropertyChange(const IChange&, CPropertyChange& property) {
    if (m_bOwnCommit) return;
    const CString name = property.name();
    // A value set for the first time, changed or cleared is shown alike.
    if (name.CompareNoCase("PN") == 0 || name.CompareNoCase("SEC") == 0) m_bPinNumbersStale = true;
    if (name.CompareNoCase(PHYS_NET_NAME) == 0) m_bNamesStale = true;
    // The location of an instance of another design, or of one the same commit removes, is none of
    // the shown headers' (instance numbers are the design's own).
    if (name.CompareNoCase("LOCATION") == 0)
        if (auto* instance = dynamic_cast<IInstance*>(property.owner()))
            if (const CInstanceContext shown = m_designContext.instance(instance))
                if (const int group = GroupOf(instance->id()); group >= 0) RefreshInstanceHeader(group, shown);
    // Property columns show the values of their keys.
    for (CKXColumnInfoClass* info : Layout().m_arrSignalColumns)
        if (info->m_nPropertyType != 0 && info->m_strPropertyName == name) m_bNamesStale = true;
    for (CKXColumnInfoClass* info : Layout().m_arrInstanceColumns)
        if (info->m_nPropertyType != 0 && info->m_strPropertyName == name) m_bPinNumbersStale = true;
}

void CKXMatrixGridWnd::OnDigestEnd(const KXChangeDigest&) {
    // The grid's own edit wrote its cells where the user put them.
    if (m_bOwnCommit) m_notedSignals.clear();
    LayOutNotedSignals();
    if (m_bNamesStale) RefreshPhysNetNames();
    if (m_bPinNumbersStale) RefreshInstTermCells();
    if (m_bTerminationsStale) {
        RefreshTerminations();
    } else {
        for (const auto& [pinId, bit] : m_stalePins)
            for (ROWCOL row : m_rowIndex.Rows(KXRowKey::PinBit(pinId, bit)))
                for (int g = 0; g < GroupCount(); ++g)
                    if (RowShowsPin(row, g, pinId, bit)) SetTerminationCellText(row, ColumnOf(g, Layout().m_nTerminationOffset));
    }
    m_stalePins.clear();
    if (m_bPupdStale) RefreshPupdCells({});
}

void CKXMatrixGridWnd::ShowDesignAfterRefusal() {
    GridWriteScope write(*this);
    LockUpdateScope lock(*this);
    RefreshTerminations();
    RefreshPupdCells({});
}

// ------------------------------------------------------------------ rows of a signal

void CKXMatrixGridWnd::NoteSignalRowsOf(const CConn& conn) {
    const INet* net = conn.net();
    if (!net) return;
    const int width = std::max(1, conn.width());
    const int step = conn.netLsb() >= conn.netMsb() ? 1 : -1;
    for (int k = 0; k < width; ++k) {
        const int bit = conn.netMsb() < 0 ? -1 : conn.netMsb() + k * step;
        if (m_shownSignals.count(KXRowKey::NetBit(net->id(), bit))) m_notedSignals.emplace(net->id(), bit);
    }
}

void CKXMatrixGridWnd::LayOutNotedSignals() {
    const std::set<std::pair<unsigned, int>> noted = std::move(m_notedSignals);
    m_notedSignals.clear();
    if (noted.empty()) return;
    GridWriteScope write(*this);
    LockUpdateScope lock(*this);
    for (const auto& [netId, bit] : noted)
        LayOutSignalRows(netId, bit);
}

std::vector<std::vector<CInstTermBit>> CKXMatrixGridWnd::PinsOfSignalRows(INet* net, int bit,
                                                                         const std::vector<ROWCOL>& rows) {
    // The pins of each group on the signal bit, in the design's order.
    std::vector<std::vector<CInstTermBit>> on(static_cast<std::size_t>(GroupCount()));
    for (const CInstTermBit& pinBit : CNetBit(net, bit).beginInstTermBit())
        if (const int group = pinBit.instance() ? GroupOf(pinBit.instance()->id()) : -1; group >= 0)
            on[static_cast<std::size_t>(group)].push_back(pinBit);
    // Those the rows show stay in their order; the others follow.
    std::vector<std::vector<CInstTermBit>> pins(on.size());
    for (std::size_t g = 0; g < on.size(); ++g) {
        std::unordered_map<std::uint64_t, CInstTermBit> left;
        for (const CInstTermBit& pinBit : on[g])
            left.emplace(KXRowKey::PinBit(pinBit.id(), pinBit.bit()), pinBit);
        const ROWCOL pinCol = static_cast<ROWCOL>(ColumnOf(static_cast<int>(g), Layout().m_nPinNameOffset));
        for (ROWCOL row : rows) {
            const KXRowAttrs attrs(*this, row);
            if (!attrs.Has(pinCol, kAttrPinId) || attrs.Get(pinCol, kAttrPinId) < 0) continue;
            const auto shown = left.find(KXRowKey::PinBit(static_cast<unsigned>(attrs.Get(pinCol, kAttrPinId)),
                                                          attrs.Get(pinCol, kAttrPinBit)));
            if (shown == left.end()) continue;
            pins[g].push_back(shown->second);
            left.erase(shown);
        }
        for (const CInstTermBit& pinBit : on[g])
            if (left.count(KXRowKey::PinBit(pinBit.id(), pinBit.bit()))) pins[g].push_back(pinBit);
    }
    return pins;
}

void CKXMatrixGridWnd::LayOutSignalRows(unsigned netId, int bit) {
    std::vector<ROWCOL> rows = SignalRows(netId, bit);
    INet* net = m_designContext.design()->findNet(netId);
    if (rows.empty() || !net) return;
    const std::vector<std::vector<CInstTermBit>> pins = PinsOfSignalRows(net, bit, rows);
    std::size_t needed = 1;
    for (const auto& shown : pins)
        needed = std::max(needed, shown.size());
    while (rows.size() < needed)
        rows.push_back(InsertSignalRow(rows.back() + 1, net, bit));
    for (std::size_t j = 0; j < rows.size(); ++j)
        for (int g = 0; g < GroupCount(); ++g) {
            const std::vector<CInstTermBit>& shown = pins[static_cast<std::size_t>(g)];
            if (j >= shown.size()) {
                const KXRowAttrs attrs(*this, rows[j]);
                const ROWCOL pinCol = static_cast<ROWCOL>(ColumnOf(g, Layout().m_nPinNameOffset));
                if (attrs.Has(pinCol, kAttrPinId) && attrs.Get(pinCol, kAttrPinId) >= 0) ClearGroupCells(rows[j], g);
                continue;
            }
            const CInstTermBit& pinBit = shown[j];
            if (RowShowsPin(rows[j], g, pinBit.id(), pinBit.bit())) continue;
            const CInstTermBitContext context = GroupInstance(g).instTerm(pinBit.instTerm()).bitContext(pinBit.bit());
            WriteConnectionCells(rows[j], g, context, PinText(pinBit.instTerm(), pinBit.bit()), context.physicalPinName());
        }
    // The rows past the last pin of every group go (emptied above, so that the index forgets their pins).
    for (std::size_t j = rows.size(); j > needed; --j)
        RemoveRows(rows[j - 1], rows[j - 1], kNoUpdate, gxDo);
}

int CKXMatrixGridWnd::StoredGroupOf(const CInstanceContext& instance) const {
    if (!m_pMatrixViewData || !instance) return -1;
    std::vector<CString> paths;
    m_pMatrixViewData->GetMatrixComponentList(m_strViewName, paths);
    const CString wanted = ViewPathOf(instance, m_designContext);
    if (std::find(paths.begin(), paths.end(), wanted) == paths.end()) return -1;
    IServer* server =
        CKXShareGlobalData::m_pServer ? CKXShareGlobalData::m_pServer : m_designContext.server();
    int at = 0;
    for (const CString& path : paths) {
        if (path == wanted) break;
        std::unique_ptr<CContext> context(ViewObjectOf(server, m_designContext, path));
        const auto* stored = dynamic_cast<const CInstanceContext*>(context.get());
        if (stored && *stored && GroupOf(stored->instance()->id()) >= 0) ++at;
    }
    return at;
}

// ------------------------------------------------------------------ refreshes

void CKXMatrixGridWnd::RefreshSignalNameCell(unsigned netId) {
    INet* net = m_designContext.design()->findNet(netId);
    if (!net) return;
    for (const CKXMatrixNetData& data : m_arrNetData) {
        if (data.netId != netId) continue;
        for (ROWCOL row : SignalRows(data.netId, data.bit))
            WriteCell(row, Layout().m_nNameCol, CGXStyle().SetValue(SignalName(net, data.bit)));
    }
}

void CKXMatrixGridWnd::RefreshPhysNetNames() {
    // A physical net name (or net property) reaches a net also through its aliases: every shown
    // signal is read again, not only the one that holds the changed property.
    for (const CKXMatrixNetData& data : m_arrNetData)
        RefreshPhysNetNameCell(data);
}

void CKXMatrixGridWnd::RefreshPhysNetNameCell(const CKXMatrixNetData& signal) {
    INet* net = m_designContext.design()->findNet(signal.netId);
    if (!net) return;
    for (ROWCOL row : SignalRows(signal.netId, signal.bit))
        WriteSignalCells(row, net, signal.bit);
}

void CKXMatrixGridWnd::RefreshInstTermCells() {
    for (int g = 0; g < GroupCount(); ++g)
        RefreshPinNumberColumn(g);
}

void CKXMatrixGridWnd::RefreshPinNumberColumn(int group) {
    const CInstanceContext instance = GroupInstance(group);
    if (!instance) return;
    const int pinCol = ColumnOf(group, Layout().m_nPinNameOffset);
    for (ROWCOL row = kFirstDataRow; row <= GetRowCount(); ++row) {
        int bit = -1;
        IInstTerm* pin = GetCellInstTermBit(row, pinCol, bit);
        if (!pin) continue;
        const CInstTermBitContext context = instance.instTerm(pin).bitContext(bit);
        WriteConnectionCells(row, group, context, CellText(row, pinCol), context.physicalPinName());
    }
}

void CKXMatrixGridWnd::RefreshPinRows(int group, IInstTerm& pin) {
    const CInstTermContext context = GroupInstance(group).instTerm(&pin);
    for (int bit : pin.bits())
        for (ROWCOL row : m_rowIndex.Rows(KXRowKey::PinBit(pin.id(), bit)))
            if (RowShowsPin(row, group, pin.id(), bit)) {
                const CInstTermBitContext pinBit = context.bitContext(bit);
                WriteConnectionCells(row, group, pinBit, PinText(&pin, bit), pinBit.physicalPinName());
            }
}

void CKXMatrixGridWnd::RefreshTerminations() {
    for (ROWCOL row = kFirstDataRow; row <= GetRowCount(); ++row)
        for (int g = 0; g < GroupCount(); ++g)
            SetTerminationCellText(row, ColumnOf(g, Layout().m_nTerminationOffset));
}
