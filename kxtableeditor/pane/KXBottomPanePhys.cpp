// The connectivity pane in the physical view: the parts and physical nets the list
// panes ask for, remembered by the object window like any other object, their
// grids, and the script words and automation methods that act on them (pin
// numbers, signal models).
#include "pane/KXBottomPaneContainerView.h"
#include "pane/KXPaneKeys.h"
#include "grid/KXRefusalCauses.h"
#include "grid/KXScriptWords.h"

#include "physgrids/KXPhysNetDetailsGridWnd.h"
#include "physgrids/KXPhysPartDetailsGridWnd.h"
#include "signalgrid/KXSignalDetailsGridWnd.h"
#include "pingrid/KXPinGrid.h"
#include "shell/KXShellUtil.h"
#include "shell/KXTableChildFrm.h"

#include "kxcommon/TclArgs.h"
#include "kxerrorhandler/KXErrorHandler.h"
#include "rmx/packaging.h"

#include <climits>
#include <memory>
#include <set>

namespace {

bool AsksForHelp(CTclArgsList* args) {
    if (!args) return false;
    for (auto it = args->beginArgs(); it != args->endArgs(); ++it)
        if (CTclArgs* arg = *it)
            for (int i = 0; i < arg->GetArgCount(); ++i)
                if (KXIsHelpArg(arg->GetValue(i))) return true;
    return false;
}

} // namespace

namespace {

// A part the list pane names by its reference designator or by one of its logical instances.
std::unique_ptr<IPhysPartInst> PartNamed(const CDesignContext& design, const CString& name) {
    std::unique_ptr<IPhysPartInst> part(getPhysPartInst(&design, name.GetString()));
    if (!part) {
        const CInstanceContext inst = design.instance(name.GetString());
        if (inst) part.reset(getPhysPartInst(&design, &inst));
    }
    return part;
}

} // namespace

// The parts of the names, each once, by their reference designators; a part the registry does not
// know yet is registered, so that the object window remembers it under an id of its own.
std::vector<CString> CKXBottomPaneContainerView::PartNames(const std::vector<CString>& names) {
    const CDesignContext design = PaneDesign();
    std::vector<CString> parts;
    std::set<CString> seen;
    for (const CString& name : names) {
        const std::unique_ptr<IPhysPartInst> part = PartNamed(design, name);
        if (!part || !seen.insert(part->name()).second) continue;
        parts.push_back(part->name());
        AddComponentNamed(part->name());
    }
    return parts;
}

// The physical nets of the names, each once: a physical net by its own name, a logical net by the
// physical nets of its bits. Each is registered as a part is.
std::vector<CString> CKXBottomPaneContainerView::PhysNetNames(const std::vector<CString>& names) {
    const CDesignContext design = PaneDesign();
    std::vector<CString> nets;
    std::set<CString> seen;
    auto add = [&](const CString& name) {
        if (name.IsEmpty() || !seen.insert(name).second) return;
        nets.push_back(name);
        AddNetName(name);
    };
    for (const CString& name : names) {
        if (std::unique_ptr<IPhysNet> net(getPhysNet(&design, name.GetString())); net) {
            add(net->name());
            continue;
        }
        const CNetContext logical = design.net(name.GetString());
        if (!logical) continue;
        INet* object = logical.net();
        if (object->isScalar())
            add(logical.bitContext(-1).base().physicalNetName());
        else
            for (int b : object->bits())
                add(logical.bitContext(b).base().physicalNetName());
    }
    return nets;
}

// Nets asked for together are shown in one grid, as the logical view shows signals.
void CKXBottomPaneContainerView::ShowPhysNetsByName(const std::vector<CString>& names) {
    std::vector<ObjectKey> keys;
    std::vector<CString> shown;
    for (const CString& name : PhysNetNames(names)) {
        keys.push_back(static_cast<ObjectKey>(GetNetId(name)));
        shown.push_back(name);
    }
    if (keys.empty()) return;
    m_bGroupFlag = keys.size() > 1;
    KeepShown(keys, std::move(shown), 1);
    ShowObjectInfo(keys, 1);
}

// The grid of a remembered part or physical net (or of a group of them): filled from the names the
// registry keeps for the ids. A name the packaging no longer knows leaves the grid empty; it is
// kept like any other.
CKXGridWnd* CKXBottomPaneContainerView::CreatePhysObjectGrid(int kind, const std::string& key, BOOL group) {
    const CDesignContext design = PaneDesign();
    std::vector<CString> names;
    for (ObjectKey id : ParseKeyList(key.c_str())) {
        const int registered = id <= INT_MAX ? static_cast<int>(id) : -1;
        const CString name = kind == 0 ? GetComponentName(registered) : GetNetName(registered);
        if (!name.IsEmpty()) names.push_back(name);
    }
    if (kind != 0) {
        CKXPhysNetDetailsGridWnd* grid = PhysNetGridOf(CreateGrid(KXGridKind::PhysNet));
        if (!grid || names.empty()) return grid;
        if (group) {
            grid->LoadPhysNet(design, names);
        } else {
            // A net whose last package pin went is shown as a grid of no net.
            std::unique_ptr<IPhysNet> net(getPhysNet(&design, names.front().GetString()));
            grid->PopulatePhysNet(design, net.get(), m_strExcludedSpaths);
        }
        return grid;
    }
    CKXPhysPartDetailsGridWnd* grid = PhysPartGridOf(CreateGrid(KXGridKind::PhysPart));
    std::vector<std::unique_ptr<IPhysPartInst>> parts;
    for (const CString& name : names)
        if (std::unique_ptr<IPhysPartInst> part = PartNamed(design, name)) parts.push_back(std::move(part));
    if (!grid || parts.empty()) return grid;
    if (!group) {
        grid->PopulatePhysPart(design, parts.front().get(), m_strExcludedSpaths, FALSE);
        return grid;
    }
    std::vector<IPhysPartInst*> held;
    for (const auto& part : parts)
        held.push_back(part.get());
    grid->LoadPhysPart(design, held, m_strExcludedSpaths);
    return grid;
}

CKXPhysNetDetailsGridWnd* CKXBottomPaneContainerView::ActivePhysNetGrid() const {
    if (GetViewMode() != eOpenModePhysical) return nullptr;
    return PhysNetGridOf(GetActiveGrid());
}

CKXPhysPartDetailsGridWnd* CKXBottomPaneContainerView::ActivePhysPartGrid() const {
    if (GetViewMode() != eOpenModePhysical) return nullptr;
    return PhysPartGridOf(GetActiveGrid());
}

void CKXBottomPaneContainerView::StoreExcludedSpathList(CString list) {
    m_strExcludedSpaths = list;
    if (GetViewMode() != eOpenModePhysical) return;
    for (const auto& g : m_grids) {
        if (CKXPhysPartDetailsGridWnd* part = PhysPartGridOf(g.get()))
            part->SetExcludedSpathList(part->ShownRefDes(), list);
        else if (CKXPhysNetDetailsGridWnd* net = PhysNetGridOf(g.get()))
            net->SetExcludedSpathList(net->ShownNetName(), list);
    }
}

void CKXBottomPaneContainerView::SetPartGridsExcludedSpathList(CString refDes, CString excludedPaths) {
    SetExcludedSpathList(refDes, excludedPaths);
}

// Block filters belong to the physical view; a logical window has no physical grids to tell.
void CKXBottomPaneContainerView::SetExcludedSpathList(CString refDes, CString excludedPaths) {
    if (GetViewMode() != eOpenModePhysical) return;
    for (const auto& g : m_grids)
        if (CKXPhysPartDetailsGridWnd* part = PhysPartGridOf(g.get()))
            part->SetExcludedSpathList(refDes, excludedPaths);
}

void CKXBottomPaneContainerView::SetExcludedSpathLists(CString netName, CString excludedPaths) {
    if (GetViewMode() != eOpenModePhysical) return;
    for (const auto& g : m_grids)
        if (CKXPhysNetDetailsGridWnd* net = PhysNetGridOf(g.get())) net->SetExcludedSpathList(netName, excludedPaths);
}

// ------------------------------------------------------------------ script words

KXEditResult CKXBottomPaneContainerView::OnTclAssignPinNumber(CTclArgsList* args, long) {
    CString number;
    if (args)
        for (auto it = args->beginArgs(); it != args->endArgs(); ++it) {
            CTclArgs* arg = *it;
            if (!arg) continue;
            if (arg->GetArgCount() != 1) return BadOperands();
            const CString v = arg->GetValue(0);
            if (KXIsHelpArg(v) || v.Left(2) == "-h") return Help();
            number = v;
        }
    if (number.IsEmpty()) return BadOperands();
    // A section another instance of the package holds is exchanged only when the user agrees: declined,
    // the assignment stopped at that question.
    const KXShownMark mark;
    auto answer = [&](BOOL assigned) {
        if (!assigned && mark.QuestionDeclinedSince("KXTABLE-133")) return KXEditResult::Dialog();
        return KXEditResult::Of(assigned, "KXTABLE-198", number);
    };
    CKXPhysPartDetailsGridWnd* part = ActivePhysPartGrid();
    if (!part && GetViewMode() != eOpenModePhysical)
        if (IKXPinGrid* pin = ActivePinGrid()) {
            if (!IsEditable()) return KXEditResult::Refused(kKXReadOnlyWindow);
            return answer(pin->CommitAssignPinNumber(number));
        }
    if (!part) {
        return KXEditResult::Refused("KXPANE-178");
    }
    return answer(part->OnAssignPinNumber(number));
}

namespace {

// assignModel / removeModel on a grid of signals (signal grid, physical net grid): the keys select
// the rows and the grid commits. 0, with its message, when the keys name no row or nothing changed.
template <class Grid>
KXEditResult NetModelWord(Grid& grid, const CString& model, CStringArray& keys, bool assign) {
    if (keys.GetSize() > 0) {
        // Keys that name no row must not fall back on the current cell's row, nor some keys act alone.
        if (const std::optional<CString> unnamed = kxpane::SelectRowsOfEveryKeyIn(grid, keys, ""))
            return KXEditResult::Refused(KXCause::kKeyNamesNoPin, *unnamed);
    } else if (!grid.HasSelectionOfTheUser()) {
        return KXEditResult::Refused(assign ? KXCause::kNoModelPinChosen : KXCause::kNoModelPinChosenToRemove);
    }
    if (!assign) return KXEditResult::Of(grid.RemoveModels(), kKXNoModelRemoved);
    // A grid that refused says why; the fallback only where it said nothing.
    return KXEditResult::Of(grid.AssignModelByName(model), "KXTABLE-184");
}

} // namespace

// "assignModel MODEL KEY ..." and "removeModel KEY ...": the keys select the rows first.
KXEditResult CKXBottomPaneContainerView::OnTclAssignModel(CTclArgsList* args, long) {
    if (AsksForHelp(args)) return Help();
    if (KXEditResult matrix = KXEditResult::Done(); MatrixWord(KXScriptWord::assignModel, args, matrix)) return matrix;
    if (ActivePinGrid()) return PinGridModelCommand(args, true);
    CKXPhysPartDetailsGridWnd* part = ActivePhysPartGrid();
    if (!part) return NetGridModelCommand(args, true);
    // Without keys the word acts on the pins the user chose.
    if (!part->HasSelectionOfTheUser() && (!args || args->GetTotalArgCount() < 2))
        return KXEditResult::Refused(KXCause::kNoModelPinChosen);
    if (!args || args->GetTotalArgCount() == 0) {
        part->AssignModel(0, "");
        return KXEditResult::Dialog();
    }
    const CString model = args->GetArg(0) ? args->GetArg(0)->GetValue(0) : CString();
    CStringArray keys;
    if (const KXEditResult read = ReadKeys(args, keys, 1); !read.IsDone()) return read;
    if (keys.GetSize() > 0)
        if (const std::optional<CString> unnamed = kxpane::SelectRowsOfEveryKeyIn(*part, keys, ""))
            return KXEditResult::Refused(KXCause::kKeyNamesNoPin, *unnamed);
    if (!part->CanAssignModel()) {
        return KXEditResult::Refused("KXTABLE-184");
    }
    return KXEditResult::Of(part->CommitAssignModel(model), "KXTABLE-184");
}

KXEditResult CKXBottomPaneContainerView::OnTclRemoveModel(CTclArgsList* args, long) {
    if (AsksForHelp(args)) return Help();
    if (KXEditResult matrix = KXEditResult::Done(); MatrixWord(KXScriptWord::removeModel, args, matrix)) return matrix;
    if (ActivePinGrid()) return PinGridModelCommand(args, false);
    CKXPhysPartDetailsGridWnd* part = ActivePhysPartGrid();
    if (!part) return NetGridModelCommand(args, false);
    CStringArray keys;
    if (const KXEditResult read = ReadKeys(args, keys); !read.IsDone()) return read;
    if (keys.GetSize() > 0) {
        if (const std::optional<CString> unnamed = kxpane::SelectRowsOfEveryKeyIn(*part, keys, ""))
            return KXEditResult::Refused(KXCause::kKeyNamesNoPin, *unnamed);
    } else if (!part->HasSelectionOfTheUser())
        return KXEditResult::Refused(KXCause::kNoModelPinChosenToRemove);
    return KXEditResult::Of(part->CommitRemoveModel(), kKXNoModelRemoved);
}


// assignModel / removeModel on the grid of signals the pane shows; assignModel without operands
// opens the physical net grid's model dialog.
KXEditResult CKXBottomPaneContainerView::NetGridModelCommand(CTclArgsList* args, bool assign) {
    // The model first (assign only), then the keys of the rows.
    const CString model = assign && args && args->GetArg(0) ? args->GetArg(0)->GetValue(0) : CString();
    CStringArray keys;
    if (const KXEditResult read = ReadKeys(args, keys, assign ? 1 : 0); !read.IsDone()) return read;
    if (CKXSignalDetailsGridWnd* signal = ActiveSignalGrid())
        return NetModelWord(*signal, model, keys, assign);
    CKXPhysNetDetailsGridWnd* net = ActivePhysNetGrid();
    if (!net) return NoGridOfKind();
    if (assign && (!args || args->GetTotalArgCount() == 0)) {
        if (!net->HasSelectionOfTheUser()) return KXEditResult::Refused(KXCause::kNoModelPinChosen);
        net->AssignModel(0, "");
        return KXEditResult::Dialog();
    }
    return NetModelWord(*net, model, keys, assign);
}
