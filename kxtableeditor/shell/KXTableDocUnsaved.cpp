// What a design window holds unsaved, read from the designs themselves: a design is unsaved while it differs
// from its file, whatever changed it (a window's step, the schematic tool, the host's property editor, a
// message, another window). The windows say "modified" from that, their saves write it, and a close without
// saving takes back what no window that stays holds.
#include "shell/KXTableDoc.h"

#include "shell/KXDesignChangeLog.h"
#include "shell/KXTableChildFrm.h"
#include "shell/KXTableWindows.h"

#include "kxcommon/KXShareGlobalData.h"
#include "kxcommon/TclArgs.h"
#include "grid/KXScriptWords.h"
#include "kxerrorhandler/KXErrorHandler.h"
#include "kxmsgsrvr/KXMsgIds.h"
#include "kxnotes/CComments.h"
#include "rmx/schema.h"
#include "rmx/server.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {
// Whether the design is placed, at any depth, by an instance of the top design.
bool IsBelow(IDesign* design, const IDesign* top) {
    std::set<IDesign*> seen;
    std::vector<IDesign*> toVisit{design};
    while (!toVisit.empty()) {
        IDesign* current = toVisit.back();
        toVisit.pop_back();
        if (!current || !seen.insert(current).second) continue;
        for (IInstance* placing : current->beginParentInstance()) {
            IDesign* parent = placing ? placing->design() : nullptr;
            if (parent == top) return true;
            toVisit.push_back(parent);
        }
    }
    return false;
}

// Whether the window's own steps changed a design that differs from its file, one that another window shows
// (a block's part edited in the physical view): the window's close without saving takes them back.
bool StepsLeftUnsaved(const IKXConnectivityPane* pane) {
    if (!pane) return false;
    const std::set<IDesign*> designs = pane->UnsavedDesigns();
    return std::any_of(designs.begin(), designs.end(),
                       [](IDesign* design) { return CKXDesignChangeLog::DiffersFromFile(design); });
}

// Whether the design is the top design or placed by it, at any depth.
bool IsOrIsBelow(IDesign* design, const IDesign* top) {
    return design == top || IsBelow(design, top);
}

// Whether the design placed the block, or placed a design that placed it, by an instance since deleted.
bool FormerlyPlacedBy(const IDesign* block, const IDesign* top) {
    std::set<const IDesign*> seen{block};
    std::vector<IDesign*> toVisit = CKXDesignChangeLog::FormerPlacers(block);
    while (!toVisit.empty()) {
        IDesign* placer = toVisit.back();
        toVisit.pop_back();
        if (!seen.insert(placer).second) continue;
        if (IsOrIsBelow(placer, top)) return true;
        const std::vector<IDesign*> before = CKXDesignChangeLog::FormerPlacers(placer);
        toVisit.insert(toVisit.end(), before.begin(), before.end());
    }
    return false;
}

template <typename Visit>
void ForEachWindow(CDocTemplate* tmpl, Visit&& visit) {
    KXForEachTableDoc(tmpl, [&visit](CKXTableDoc& doc) {
        if (!doc.IsClosing()) visit(doc);
    });
}
// Whether a window of the template holds the design.
std::function<bool(IDesign*)> HeldByAWindow(CDocTemplate* tmpl) {
    return [tmpl](IDesign* design) {
        bool holds = false;
        ForEachWindow(tmpl, [&](const CKXTableDoc& doc) { holds = holds || doc.Holds(design); });
        return holds;
    };
}
} // namespace

BOOL CKXTableDoc::IsDesignModified() const {
    return const_cast<CKXTableDoc*>(this)->IsModified();
}

// The mark the window's edits put on it (its grids, a design comment) says nothing the designs, the
// comments and the window's own steps do not say, once there is a file to compare them with: an edit taken
// back by an undo, or a comment added and deleted again, leaves nothing unsaved. A design made in memory
// and never written has only the mark to say so.
BOOL CKXTableDoc::IsModified() {
    if (OwnDesignHasChanges() || !OtherDesignsEdited().empty()) return TRUE;
    IDesign* design = GetMasterDesignContext().design();
    if (!design || !CKXDesignChangeLog::HasFile(design)) return CKXDocument::IsModified();
    CKXTableChildFrm* frame = GetChildFrame();
    return StepsLeftUnsaved(frame ? frame->GetPane() : nullptr);
}

bool CKXTableDoc::OwnDesignHasChanges() const {
    IDesign* design = GetMasterDesignContext().design();
    const std::shared_ptr<CComments> comments = m_pComments ? m_pComments : design ? SharedCommentStore(design) : nullptr;
    return (design && CKXDesignChangeLog::DiffersFromFile(design)) || (comments && comments->hasChangesToSave());
}

bool CKXTableDoc::OtherWindowShows(const IDesign* design) const {
    bool shown = false;
    ForEachWindow(GetDocTemplate(), [&](const CKXTableDoc& doc) {
        shown = shown || (&doc != this && doc.GetMasterDesignContext().design() == design);
    });
    return shown;
}

bool CKXTableDoc::Holds(IDesign* design) const {
    IDesign* mine = GetMasterDesignContext().design();
    if (!design || !mine) return false;
    if (design == mine) return true;
    // A design shown by a window of its own is that window's to save or drop.
    if (OtherWindowShows(design)) return false;
    if (IsBelow(design, mine) || IsBelow(mine, design)) return true;
    // A block whose instances were deleted stays with the windows of the designs it was placed in, until
    // a window's design places it again: its changes are still theirs to save, or to drop at their close.
    return FormerlyPlacedBy(design, mine) && !PlacedByAWindow(design);
}

bool CKXTableDoc::PlacedByAWindow(IDesign* design) const {
    bool placed = false;
    ForEachWindow(GetDocTemplate(), [&](const CKXTableDoc& doc) {
        IDesign* theirs = doc.GetMasterDesignContext().design();
        placed = placed || (theirs && (IsOrIsBelow(design, theirs) || IsBelow(theirs, design)));
    });
    return placed;
}

std::vector<IDesign*> CKXTableDoc::OtherDesignsEdited() const {
    IDesign* mine = GetMasterDesignContext().design();
    std::vector<IDesign*> held;
    // Only a design changed since its save can differ from its file.
    for (IDesign* design : CKXDesignChangeLog::ChangedDesigns())
        if (design != mine && Holds(design) && CKXDesignChangeLog::DiffersFromFile(design)) held.push_back(design);
    return held;
}

std::vector<CKXTableDoc*> CKXTableDoc::OtherWindows() const {
    std::vector<CKXTableDoc*> windows;
    ForEachWindow(GetDocTemplate(), [&](CKXTableDoc& doc) {
        if (&doc != this) windows.push_back(&doc);
    });
    return windows;
}

bool CKXTableDoc::OwnStepsChangedOtherDesigns() const {
    CKXTableChildFrm* frame = GetChildFrame();
    IKXConnectivityPane* pane = frame ? frame->GetPane() : nullptr;
    if (!pane) return false;
    std::set<IDesign*> stepped = pane->UnsavedDesigns();
    stepped.erase(GetMasterDesignContext().design());
    return !stepped.empty();
}

bool CKXTableDoc::OtherWindowHolds(IDesign* design) const {
    bool held = false;
    ForEachWindow(GetDocTemplate(), [&](const CKXTableDoc& doc) { held = held || (&doc != this && doc.Holds(design)); });
    return held;
}

bool CKXTableDoc::CloseDropsChanges() const {
    // A window whose grids marked its own design asks (while it says modified: the base asks only then).
    if (IsOwnDesignModified()) return true;
    CKXTableChildFrm* frame = GetChildFrame();
    if (IKXConnectivityPane* pane = frame ? frame->GetPane() : nullptr)
        if (pane->UnsavedUndoStepCount() > 0 || pane->RedoStepsToSaved() > 0) return true;
    // What changed the design by other roads goes with its last window; another window of it keeps it.
    IDesign* mine = GetMasterDesignContext().design();
    if (mine && !OtherWindowShows(mine) && OwnDesignHasChanges()) return true;
    const std::vector<IDesign*> held = OtherDesignsEdited();
    return std::any_of(held.begin(), held.end(), [this](IDesign* design) { return !OtherWindowHolds(design); });
}

void CKXTableDoc::RollBackUnheld(CDocTemplate* tmpl, const std::vector<IDesign*>& changed) {
    const std::function<bool(IDesign*)> held = HeldByAWindow(tmpl);
    for (IDesign* design : changed)
        // A design brought back by the roll-back of another (a port and the pins that followed it) is left;
        // a change that also went to a design a staying window holds stays with it.
        if (!held(design) && CKXDesignChangeLog::DiffersFromFile(design)) CKXDesignChangeLog::RollBack(design, held);
}

BOOL CKXTableDoc::CloseWindow(bool echo) {
    EndCellEdit();
    IDesign* master = GetMasterDesignContext().design();
    // A close that drops the window's edits replays as one that does not save.
    const bool dropped = m_bSaveOnClose != 1 && IsModified();
    // While another window shows the design, or the window's steps changed other designs, the window's own
    // steps are taken back and the rest stays; what no window that stays holds goes back to its file.
    const bool shownElsewhere = master && OtherWindowShows(master);
    const bool ownStepsGoBack = master && (shownElsewhere || OwnStepsChangedOtherDesigns());
    // (When the application closes, every window goes and the last one leaves the designs as saved.)
    const bool closingAll = CKXShareAppData::m_bIsAppClosing;
    // A window that leaves its edits to the other windows of the design takes none back: the host's
    // exit closes every window so, and a replay of such a close does the same.
    const bool kept = dropped && ownStepsGoBack && (closingAll || m_bKeepEditsOnClose);
    if (dropped && ownStepsGoBack && !kept) {
        // Steps of this window that a later step of another window built on are not taken back from
        // under it: the close is refused and the window stays with its history.
        if (OwnEditsUnderLaterEdits(master)) {
            CKXErrorHandler::MessageBoxOk("KXTABLE-318");
            return FALSE;
        }
        if (!TakeBackOwnEdits()) return FALSE;
    }
    m_bClosing = TRUE;
    if (echo && !closingAll) {
        CTclArgsList list;
        list.add(KXScriptWord::closeDesign);
        list.add(m_bSaveOnClose == 1 ? "-save" : "-nosave");
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(MSG_HOST_SCRIPT_ARGS, reinterpret_cast<WPARAM>(&list), 0);
    }
    AnnounceClose(master);
    JournalClose(closingAll, dropped, kept);
    CDocTemplate* tmpl = GetDocTemplate();
    const std::vector<IDesign*> changed = CKXDesignChangeLog::ChangedDesigns();
    CKXDocument::OnCloseDocument(); // destroys the frame and this document
    // The last window of a design leaves it as saved, whichever windows above or below it stay: they hold
    // what changed it by other roads, not what was done in this one.
    if (master && !shownElsewhere && CKXDesignChangeLog::DiffersFromFile(master))
        CKXDesignChangeLog::RollBack(master, HeldByAWindow(tmpl));
    RollBackUnheld(tmpl, changed);
    return TRUE;
}

BOOL CKXTableDoc::TakeBackOwnEdits() {
    CKXTableChildFrm* frame = GetChildFrame();
    IKXConnectivityPane* pane = frame ? frame->GetPane() : nullptr;
    if (!pane) return TRUE;
    // The steps done when the design was last saved stay: their changes are in its file, and taking them
    // back would leave the other windows a design without the work saved. Those undone since the save
    // are done again, for the same reason.
    int undone = 0;
    for (; pane->UnsavedUndoStepCount() > 0; ++undone)
        if (!pane->PerformUndo()) {
            // Another window changed since what a step changed: what was taken back is done again, so
            // that the window stays as it was, with every step of its history.
            while (undone-- > 0 && pane->PerformRedo()) {
            }
            CKXErrorHandler::MessageBoxOk("KXTABLE-318");
            return FALSE;
        }
    for (int redone = 0, saved = pane->RedoStepsToSaved(); redone < saved; ++redone)
        if (!pane->PerformRedo()) {
            while (redone-- > 0 && pane->PerformUndo()) {
            }
            CKXErrorHandler::MessageBoxOk("KXTABLE-318");
            return FALSE;
        }
    return TRUE;
}

void CKXTableDoc::UndoOwnStepsOfDesign(IDesign* design) {
    CKXTableChildFrm* frame = GetChildFrame();
    IKXConnectivityPane* pane = frame ? frame->GetPane() : nullptr;
    const auto ofDesignAlone = [design](const IKXConnectivityPane::StepFootprint& step) {
        return !step.saved && step.designs.size() == 1 && *step.designs.begin() == design;
    };
    while (pane) {
        const std::vector<IKXConnectivityPane::StepFootprint> steps = pane->UndoStepFootprints();
        if (steps.empty() || !ofDesignAlone(steps.back()) || !pane->PerformUndo()) return;
    }
}

void CKXTableDoc::MarkDesignStepsSaved(IDesign* design) const {
    ForEachWindow(GetDocTemplate(), [design](CKXTableDoc& doc) {
        // The windows of the design, and those above or below it whose edits went into it, have nothing
        // unsaved of it now; what else they hold unsaved they read from their designs.
        IDesign* mine = doc.GetMasterDesignContext().design();
        if (mine == design || (mine && (IsBelow(design, mine) || IsBelow(mine, design)))) doc.SetModified(FALSE);
        CKXTableChildFrm* frame = doc.GetChildFrame();
        if (IKXConnectivityPane* pane = frame ? frame->GetPane() : nullptr) pane->MarkStepsSaved(design);
    });
}
