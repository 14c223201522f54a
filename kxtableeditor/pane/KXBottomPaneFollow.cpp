// The connectivity pane keeps the grids it shows side by side in step (sorts,
// the list panes' flag, instance rows) and, in the physical view, follows the
// committed property changes that rename a part or a physical net or change a
// signal model: the grids that show them are told.
#include "pane/KXBottomPaneContainerView.h"

#include "grid/KXGridScopes.h"
#include "physgrids/KXPhysNetDetailsGridWnd.h"
#include "physgrids/KXPhysPartDetailsGridWnd.h"
#include "pingrid/KXPinGrid.h"

#include "kxcommon/KXShareGlobalData.h"
#include "kxinstsigpane/KXListPanes.h"
#include "rmx/context.h"
#include "rmx/schemautil.h"
#include "rmx/packaging.h"
#include "rmx/schema.h"
#include "rmx/server.h"
#include "rmx/transaction.h"

#include <algorithm>
#include <memory>

namespace {

// Properties whose changes the physical view follows.
constexpr const char* kRefDes = "LOCATION";
constexpr const char* kPhysNetName = "PHYS_NET_NAME";
constexpr const char* kSignalModel = "SIGNAL_MODEL";
// A carrier with this property has a reference designator in error: its part is not renamed.
constexpr const char* kRefDesError = "ZRV_ERR_LOCATION";

// The object a property change names: its path is rooted in the design ("@U1") or canonical.
ISchemaObject* ObjectAt(IServer& server, const CDesignContext& design, const CString& path) {
    return path.Left(1) == "@" ? server.findObject(design, path.GetString()) : server.findObject(path.GetString());
}

bool HasProperty(const ISchemaObject& object, const char* name) {
    std::unique_ptr<CPQPropertyData> p(object.findProperty(name));
    return p != nullptr;
}

} // namespace

// ------------------------------------------------------------------ grids side by side

void CKXBottomPaneContainerView::SortColumnsInOtherGrids(CGXGridCore* grid, int col, BOOL ascending) {
    for (CKXGridWnd* g : m_shownGrids) {
        IKXPinGrid* pins = PinGridOf(g);
        if (!pins || g == grid) continue;
        {
            kxgrid::LockUpdateScope lock(*g);
            pins->SortLike(col, ascending);
        }
        g->Redraw(GX_INVALIDATE, TRUE);
    }
}

void CKXBottomPaneContainerView::SetPinGridsFlag(int value) {
    for (CKXGridWnd* g : m_shownGrids)
        if (IKXPinGrid* pins = PinGridOf(g)) pins->SetPaneFlag(value);
}

void CKXBottomPaneContainerView::RefreshInstancesInAllGrids(CDWordArray* ids) {
    if (!ids) return;
    const CDesignContext design = PaneDesign();
    std::vector<IInstance*> instances;
    for (INT_PTR i = 0; i < ids->GetSize(); ++i)
        if (IInstance* inst = design.instance(static_cast<unsigned>(ids->GetAt(i))).instance())
            instances.push_back(inst);
    if (instances.empty()) return;
    for (CKXGridWnd* g : ComponentWindows())
        if (IKXPinGrid* pins = PinGridOf(g)) pins->RefreshInstances(&instances);
}

// ------------------------------------------------------------------ a pin the host highlights

// The pin's component is selected in the component list and shown; its row becomes current: the
// package pin's row in the physical view, the pin's row (a bus bit's row expanded) otherwise.
BOOL CKXBottomPaneContainerView::HighlightPin(const CInstTermBitContext& pin) {
    const CInstanceContext owner = pin.instance();
    auto* list = dynamic_cast<CKXInstancePaneContainerView*>(m_pInstancePane);
    if (!owner || !list) return FALSE;
    const bool physical = GetViewMode() == eOpenModePhysical;
    CKXListPaneGrid* grid = physical ? static_cast<CKXListPaneGrid*>(list->GetPhysPartGrid())
                                     : static_cast<CKXListPaneGrid*>(list->GetInstancePaneGrid());
    if (!grid->IsInitialized()) list->FillData();
    grid->RemoveSelection();
    if (!grid->SelectObject(physical ? owner.spath().GetString() : owner.name().GetString(), TRUE)) return FALSE;
    grid->OnSelectionFollowUp();
    for (CKXGridWnd* g : m_shownGrids) {
        if (CKXPhysPartDetailsGridWnd* part = physical ? PhysPartGridOf(g) : nullptr) {
            part->SelectPinRow(pin.physicalPinName());
            return TRUE;
        }
        if (IKXPinGrid* pins = physical ? nullptr : PinGridOf(g)) {
            // The row is found by the pin, not by the name it shows (a pin file may name it otherwise).
            const IInstTerm* term = pin.instTerm();
            if (!term) return FALSE;
            pins->ExpandPinBit(term, term->msb() >= 0 && pin.bit() >= 0 ? pin.bit() : -1);
            return TRUE;
        }
    }
    return TRUE; // the list selects the pin's component; no grid of its kind is shown
}

// ------------------------------------------------------------------ renamed components and parts

std::vector<CKXPhysPartDetailsGridWnd*> CKXBottomPaneContainerView::PartGridsShowing(const CString& refDes) const {
    std::vector<CKXPhysPartDetailsGridWnd*> grids;
    for (const auto& g : m_grids)
        if (CKXPhysPartDetailsGridWnd* part = PhysPartGridOf(g.get()); part && part->ShowsPart(refDes))
            grids.push_back(part);
    return grids;
}

void CKXBottomPaneContainerView::RenameComponent(IInstance* instance, CString oldName) {
    if (!instance || !instance->name()) return;
    RenameComponent(CString(instance->name()), oldName, CString(instance->cellName()));
}

void CKXBottomPaneContainerView::RenameComponent(const CString& newName, const CString& oldName,
                                                 const CString& cellName) {
    if (newName.IsEmpty() || newName == oldName) return;
    const CDesignContext design = PaneDesign();
    std::unique_ptr<IPhysPartInst> still(getPhysPartInst(&design, oldName.GetString()));
    if (still) {
        // Another section still carries the old reference designator: its window stays, with fewer pins.
        ReloadPartGrids(oldName);
    } else if (cellName.IsEmpty()) {
        MovePartName(newName, oldName);
        return;
    } else {
        RemoveComponent(oldName);
    }
    if (GetComponentId(newName) >= 0) {
        ReloadPartGrids(newName);
        return;
    }
    if (cellName.IsEmpty())
        AddOrRefreshPart(newName);
    else
        AddComponentNamed(newName);
}

void CKXBottomPaneContainerView::ReloadPartGrids(const CString& refDes) {
    for (CKXPhysPartDetailsGridWnd* grid : PartGridsShowing(refDes))
        grid->ReloadPartPins(refDes);
}

void CKXBottomPaneContainerView::MovePartName(const CString& newRefDes, const CString& oldRefDes) {
    // The registry keeps the part's id under its new name.
    auto it = m_compNameToId.find(oldRefDes.str());
    if (it != m_compNameToId.end() && !m_compNameToId.count(newRefDes.str())) {
        const int id = it->second;
        m_compNameToId.erase(it);
        m_compNameToId[newRefDes.str()] = id;
        m_compIdToName[id] = newRefDes;
        RenameRegisteredInInfo(id, 0, newRefDes);
    }
    // The grid that showed the part under its old name shows it under the new one, and so does the
    // pane's list of the parts it shows.
    for (CKXPhysPartDetailsGridWnd* grid : PartGridsShowing(oldRefDes))
        grid->FollowPartRename(newRefDes, oldRefDes);
    if (m_nLastKind == 0)
        std::replace(m_shown.begin(), m_shown.end(), oldRefDes, newRefDes);
}

void CKXBottomPaneContainerView::AddOrRefreshPart(const CString& refDes) {
    std::vector<CKXPhysPartDetailsGridWnd*> grids = PartGridsShowing(refDes);
    for (CKXPhysPartDetailsGridWnd* grid : grids)
        grid->ReloadPartPins(refDes);
    if (GetComponentId(refDes) >= 0 || !grids.empty()) return;
    const CDesignContext design = PaneDesign();
    std::unique_ptr<IPhysPartInst> part(getPhysPartInst(&design, refDes.GetString()));
    if (part) AddComponentNamed(refDes);
}

// The registry keeps the physical net's id under its new name; with `rows`, the part grids' rows show the
// new name where they showed the old one.
void CKXBottomPaneContainerView::OnPhysNetRenamed(const CString& newName, const CString& oldName, bool rows) {
    if (newName.IsEmpty() || newName == oldName) return;
    // The id's entry goes under the new name, unless another id has that name.
    if (auto it = m_netNameToId.find(oldName.str()); it != m_netNameToId.end()) {
        auto entry = m_netNameToId.extract(it);
        entry.key() = newName.str();
        auto moved = m_netNameToId.insert(std::move(entry));
        if (moved.inserted) {
            const int id = moved.position->second;
            m_netIdToName[id] = newName;
            RenameRegisteredInInfo(id, 1, newName);
        } else {
            moved.node.key() = oldName.str();
            m_netNameToId.insert(std::move(moved.node));
        }
    }
    // The part grids show the physical net names in their signal cells.
    if (!rows) return;
    for (const auto& g : m_grids)
        if (CKXPhysPartDetailsGridWnd* part = PhysPartGridOf(g.get())) part->RenameSignalInRows(newName, oldName);
}

// A net renamed in the design gives its physical net the new name where no physical name of its own
// was set: the registry keeps the net's id under it, as for a physical name changed. The part grids
// follow the rename in their rows from the commit themselves.
void CKXBottomPaneContainerView::FollowPhysNetOfRenamedNet(INet& net, const CString& oldName) {
    if (GetViewMode() != eOpenModePhysical || !net.isScalar() || oldName.IsEmpty()) return;
    const CString physical = PaneDesign().net(&net).bitContext(-1).physicalNetName();
    if (physical == net.name()) OnPhysNetRenamed(physical, oldName, false);
}

void CKXBottomPaneContainerView::RefreshPackageRows(const CString& value, const CString& path) {
    (void)value; // the rows are read again from the design
    IServer* server = CKXShareGlobalData::m_pServer;
    ISchemaObject* object = server ? ObjectAt(*server, PaneDesign(), path) : nullptr;
    if (!object || object->objectType() != 'I') return;
    const char* package = static_cast<IInstance*>(object)->physicalPackageName();
    if (!package || !*package) return;
    for (const auto& g : m_grids)
        if (PhysPartGridOf(g.get()) || PhysNetGridOf(g.get())) g->RefreshRowsByName(package);
}

// ------------------------------------------------------------------ committed property changes

bool CKXBottomPaneContainerView::FollowPropertyChange(IChange& change) {
    IServer* server = CKXShareGlobalData::m_pServer;
    if (GetViewMode() != eOpenModePhysical || !server) return false;
    CString path, name, oldValue, newValue;
    if (!server->decodePropertyChange(&change, path, name, oldValue, newValue)) return false;
    const int kind = change.changeKind();
    if (kind == rmx::ChangeKind::ValueChanged) {
        if (oldValue.IsEmpty() || newValue.IsEmpty() || oldValue.CompareNoCase(newValue) == 0) return false;
        if (name.CompareNoCase(kRefDes) == 0) {
            const CDesignContext design = PaneDesign();
            std::unique_ptr<IPhysPartInst> part(getPhysPartInst(&design, newValue.GetString()));
            ISchemaObject* carrier = part ? ObjectAt(*server, design, path) : nullptr;
            if (!carrier || carrier->objectType() != 'I' || HasProperty(*carrier, kRefDesError)) return false;
            RenameComponent(newValue, oldValue, CString()); // a part has no cell
        } else if (name.CompareNoCase(kPhysNetName) == 0) {
            OnPhysNetRenamed(newValue, oldValue);
        } else if (name.CompareNoCase(kSignalModel) == 0) {
            RefreshPackageRows(newValue, path);
        } else {
            return false;
        }
        return true;
    }
    if (kind != rmx::ChangeKind::Added && kind != rmx::ChangeKind::Removed) return false;
    // An added property has its value as the new one, a removed one as the old one.
    const CString value = kind == rmx::ChangeKind::Added ? newValue : oldValue;
    if (name.CompareNoCase(kSignalModel) == 0) {
        RefreshPackageRows(kind == rmx::ChangeKind::Added ? value : CString(), path);
        return true;
    }
    if (name.CompareNoCase(kPhysNetName) == 0) {
        // A net's own physical name given or taken away: it was, or becomes, named after the net.
        ISchemaObject* object = value.IsEmpty() ? nullptr : ObjectAt(*server, PaneDesign(), path);
        if (!object || object->objectType() != 'N' || !static_cast<INet*>(object)->isScalar()) return false;
        const CString own = static_cast<INet*>(object)->name();
        if (kind == rmx::ChangeKind::Added)
            OnPhysNetRenamed(value, own);
        else
            OnPhysNetRenamed(own, value);
        return true;
    }
    if (name.CompareNoCase(kRefDes) != 0 || value.IsEmpty()) return false;
    const CDesignContext design = PaneDesign();
    std::unique_ptr<IPhysPartInst> part(getPhysPartInst(&design, value.GetString()));
    if (part)
        AddOrRefreshPart(value);
    else
        RemoveComponent(value);
    return true;
}
