// The grids of the connectivity pane: the one factory that makes a grid of any
// kind (the only place of the pane that knows the grid classes), the typed views
// the pane takes of a grid after a Kind() check, and the site interface through
// which the grids reach the pane and the design window's document.
#include "pane/KXBottomPaneContainerView.h"
#include "pane/KXObjectInfoWnd.h"

#include "physgrids/KXPhysNetDetailsGridWnd.h"
#include "physgrids/KXPhysPartDetailsGridWnd.h"
#include "matrix/KXMatrixGridWnd.h"
#include "pingrid/KXInstanceDetailsGridWnd.h"
#include "signalgrid/KXSignalDetailsGridWnd.h"
#include "shell/KXTableChildFrm.h"
#include "shell/KXTableDoc.h"

#include "kxinstsigpane/KXListPanes.h"
#include "kxnotes/CComments.h"

#include <algorithm>

namespace {

// The window of a new grid: a hidden child of the pane until it is shown.
template <class Grid> std::unique_ptr<Grid> MakeWindow(CWnd* pane, UINT id) {
    // The grid object is built first and only becomes a window through Create; if Create fails, a
    // null pointer comes back and CreateGrid stores nothing.
    auto grid = std::make_unique<Grid>();
    // The rectangle has zero width and height and WS_VISIBLE is not set, so the window stays
    // hidden and empty until the pane sizes and shows it.
    if (!grid->Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(200, 200, 200, 200), pane, id)) return nullptr;
    return grid;
}

} // namespace

// Every kind except None is available, which is exactly the set of kinds that CreateGrid builds.
BOOL CKXBottomPaneContainerView::IsGridKindAvailable(KXGridKind kind) {
    return kind == KXGridKind::Pin || kind == KXGridKind::Signal || kind == KXGridKind::PhysPart ||
           kind == KXGridKind::PhysNet || kind == KXGridKind::Matrix;
}

// Each kind is created as a hidden child window and initialised with what it needs. The pin grid
// also gets the connect-dialog value, and the signal and physical grids get the child frame. The
// pane owns the grid in m_grids, and the returned pointer stays valid until DestroyGrid erases it.
CKXGridWnd* CKXBottomPaneContainerView::CreateGrid(KXGridKind kind, int inConnectDialog) {
    std::unique_ptr<CKXGridWnd> made;
    switch (kind) {
    case KXGridKind::Pin:
        // m_nNextGridId is post-incremented before MakeWindow runs, so an id is used up even when
        // Create fails.
        if (auto grid = MakeWindow<CKXInstanceDetailsGridWnd>(this, m_nNextGridId++)) {
            grid->SetSite(this);
            grid->InitializeGrid(this, PaneDesign(), PaneMasterDesign(), inConnectDialog);
            made = std::move(grid);
        }
        break;
    case KXGridKind::Signal:
        if (auto grid = MakeWindow<CKXSignalDetailsGridWnd>(this, m_nNextGridId++)) {
            grid->SetSite(this);
            grid->InitializeGrid(this, PaneDesign(), PaneMasterDesign());
            grid->SetParentFrame(m_pChildFrame);
            made = std::move(grid);
        }
        break;
    case KXGridKind::PhysPart:
        if (auto grid = MakeWindow<CKXPhysPartDetailsGridWnd>(this, m_nNextGridId++)) {
            grid->SetSite(this);
            grid->InitializeGrid(this, PaneDesign());
            grid->SetParentFrame(m_pChildFrame);
            made = std::move(grid);
        }
        break;
    case KXGridKind::PhysNet:
        if (auto grid = MakeWindow<CKXPhysNetDetailsGridWnd>(this, m_nNextGridId++)) {
            grid->SetSite(this);
            grid->InitializeGrid(this, PaneDesign());
            grid->SetParentFrame(m_pChildFrame);
            made = std::move(grid);
        }
        break;
    case KXGridKind::Matrix:
        if (auto grid = MakeWindow<CKXMatrixGridWnd>(this, m_nNextGridId++)) {
            // The matrix grid is not given a site; it is set up through SetupGrid with 0 and
            // SetChildFrame instead.
            grid->SetupGrid(this, PaneDesign(), PaneMasterDesign(), 0);
            grid->SetChildFrame(m_pChildFrame);
            made = std::move(grid);
        }
        break;
    case KXGridKind::None:
        // Not available in this library: the caller reports it.
        return nullptr;
    }
    // A failed Create leaves made empty, and nothing is added to m_grids.
    if (!made) return nullptr;
    m_grids.push_back(std::move(made));
    return m_grids.back().get();
}

namespace {

// The first grid of a kind (as the view gives it) keeps the column customisation of its kind.
template <class View, class Save>
void SaveWithFirst(const std::vector<std::unique_ptr<CKXGridWnd>>& grids, View view, Save save) {
    // m_grids keeps the grids in creation order, so the oldest grid of the kind is saved. The
    // return stops later grids of the same kind from saving over it. If no grid of the kind
    // exists, save is never called.
    for (const auto& g : grids)
        if (auto* grid = view(g.get())) {
            save(*grid);
            return;
        }
}

} // namespace

// Each of the five kinds is saved at most once, by its oldest grid, with TRUE passed to that
// kind's call.
void CKXBottomPaneContainerView::SaveColumnCustomizations() {
    SaveWithFirst(m_grids, PinGridOf, [](IKXPinGrid& g) { g.LoadCustomPropertyColumns(TRUE); });
    SaveWithFirst(m_grids, SignalGridOf, [](CKXSignalDetailsGridWnd& g) { g.SaveColumnCustomization(TRUE); });
    SaveWithFirst(m_grids, MatrixGridOf, [](CKXMatrixGridWnd& g) { g.LoadCustomization(TRUE); });
    SaveWithFirst(m_grids, PhysPartGridOf, [](CKXPhysPartDetailsGridWnd& g) { g.SaveColumnCustomization(TRUE); });
    SaveWithFirst(m_grids, PhysNetGridOf, [](CKXPhysNetDetailsGridWnd& g) { g.SaveColumnCustomization(true); });
}

// A null grid is ignored. The history, the shown list and the object info window drop the pointer
// before erase_if destroys the grid through its unique_ptr, so none of them is left holding a
// destroyed window. A grid the pane does not own is still removed from those lists.
void CKXBottomPaneContainerView::DestroyGrid(CKXGridWnd* grid) {
    if (!grid) return;
    ForgetGridInHistory(grid);
    std::erase(m_shownGrids, grid);
    if (m_pObjectInfo) m_pObjectInfo->ForgetWindow(grid);
    std::erase_if(m_grids, [grid](const std::unique_ptr<CKXGridWnd>& g) { return g.get() == grid; });
}

// Counts every owned grid of the kind, whether shown or hidden.
int CKXBottomPaneContainerView::GetGridCount(KXGridKind kind) const {
    return static_cast<int>(std::count_if(m_grids.begin(), m_grids.end(),
                                          [kind](const std::unique_ptr<CKXGridWnd>& g) { return g->Kind() == kind; }));
}

// The Kind() check is what makes the static_cast valid. A null grid or a grid of another kind
// gives null, so callers such as SaveWithFirst can use the result as a test.
IKXPinGrid* CKXBottomPaneContainerView::PinGridOf(CKXGridWnd* grid) {
    return grid && grid->Kind() == KXGridKind::Pin ? static_cast<CKXInstanceDetailsGridWnd*>(grid) : nullptr;
}

CKXSignalDetailsGridWnd* CKXBottomPaneContainerView::SignalGridOf(CKXGridWnd* grid) {
    return grid && grid->Kind() == KXGridKind::Signal ? static_cast<CKXSignalDetailsGridWnd*>(grid) : nullptr;
}

CKXPhysNetDetailsGridWnd* CKXBottomPaneContainerView::PhysNetGridOf(CKXGridWnd* grid) {
    return grid && grid->Kind() == KXGridKind::PhysNet ? static_cast<CKXPhysNetDetailsGridWnd*>(grid) : nullptr;
}

CKXMatrixGridWnd* CKXBottomPaneContainerView::MatrixGridOf(CKXGridWnd* grid) {
    return grid && grid->Kind() == KXGridKind::Matrix ? static_cast<CKXMatrixGridWnd*>(grid) : nullptr;
}

CKXPhysPartDetailsGridWnd* CKXBottomPaneContainerView::PhysPartGridOf(CKXGridWnd* grid) {
    return grid && grid->Kind() == KXGridKind::PhysPart ? static_cast<CKXPhysPartDetailsGridWnd*>(grid) : nullptr;
}

// ------------------------------------------------------------------ the grids' site

CComments* CKXBottomPaneContainerView::CommentStore() {
    return GetCommentStore();
}

void CKXBottomPaneContainerView::MarkModified() {
    // Without a child frame or a document, nothing is marked.
    if (CKXTableDoc* doc = m_pChildFrame ? m_pChildFrame->GetTableDoc() : nullptr) doc->SetModified(TRUE);
}

BOOL CKXBottomPaneContainerView::IsDocumentModified() const {
    const CKXTableDoc* doc = m_pChildFrame ? m_pChildFrame->GetTableDoc() : nullptr;
    // Reports only the document's own design modification, and gives FALSE when there is no
    // document.
    return doc && doc->IsOwnDesignModified() ? TRUE : FALSE;
}

// Puts back a modified state saved before an edit; without a document it does nothing.
void CKXBottomPaneContainerView::RestoreDocumentModified(BOOL bModified) {
    CKXTableDoc* doc = m_pChildFrame ? m_pChildFrame->GetTableDoc() : nullptr;
    if (!doc) return;
    doc->SetModified(bModified);
    // The mark a comment change put on the window, apart from its design's, stays while the comments
    // differ from their file: an edit refused after it takes back no comment.
    const CComments* comments = doc->GetComments();
    if (!bModified && comments && comments->hasChangesToSave()) doc->SetModifiedFlag(TRUE);
}

CString CKXBottomPaneContainerView::DocumentJournalHandle() {
    CKXTableDoc* doc = m_pChildFrame ? m_pChildFrame->GetTableDoc() : nullptr;
    // Gives an empty handle when there is no frame or no document.
    return doc ? doc->GetJournalHandle() : CString();
}

EOpenMode CKXBottomPaneContainerView::OpenMode() const {
    CKXTableDoc* doc = m_pChildFrame ? m_pChildFrame->GetTableDoc() : nullptr;
    // Without a document, the mode falls back to eOpenModeNoSwitch.
    return doc ? doc->GetOpenMode() : eOpenModeNoSwitch;
}

CCommonInterface* CKXBottomPaneContainerView::UndoSink() {
    // The pane itself is the sink for the grids' undo calls.
    return this;
}

BOOL CKXBottomPaneContainerView::IsSiteBusy() const {
    // Forwards to the pane's own IsBusy.
    return IsBusy();
}

CCommonInterface* CKXBottomPaneContainerView::InstanceListPane() {
    return m_pInstancePane;
}

CCommonInterface* CKXBottomPaneContainerView::SignalListPane() {
    return m_pSignalPane;
}

CKXListComboBox* CKXBottomPaneContainerView::SignalDropList() const {
    return GetSignalDropList();
}

CKXListComboBox* CKXBottomPaneContainerView::DiffPairDropList() const {
    return GetDiffPairDropList();
}

void CKXBottomPaneContainerView::RunPaneCommand(UINT commandId) {
    // SendMessage dispatches synchronously, so the command's handler has run by the time this
    // returns.
    SendMessage(WM_COMMAND, commandId, 0);
}

BOOL CKXBottomPaneContainerView::AssignPowerInListPane(const std::vector<CImplicitPin*>& pins,
                                                       CStringArray* names) {
    CKXInstancePaneContainerView* pane = m_pChildFrame ? m_pChildFrame->GetInstancePaneView() : nullptr;
    // Returns FALSE, with nothing assigned, when the frame, the instance pane view or its grid is
    // missing.
    if (!pane || !pane->GetInstancePaneGrid()) return FALSE;
    return pane->GetInstancePaneGrid()->AssignPower(pins, names);
}

void CKXBottomPaneContainerView::FlagDocumentModified() {
    // Sets the flag through SetModifiedFlag rather than SetModified, which MarkModified uses.
    if (CKXTableDoc* doc = m_pChildFrame ? m_pChildFrame->GetTableDoc() : nullptr) doc->SetModifiedFlag(TRUE);
}

void CKXBottomPaneContainerView::ActivateSiteView() {
    // Makes the pane the frame's active view; without a child frame it does nothing.
    if (m_pChildFrame) m_pChildFrame->SetActiveView(this, TRUE);
}

CString CKXBottomPaneContainerView::NewSignalAutoName() {
    CKXSignalPaneContainerView* view = m_pChildFrame ? m_pChildFrame->GetSignalPaneView() : nullptr;
    // Gives an empty name when the frame or the signal pane view is missing.
    return view ? view->GetSignalGridWnd()->GetNewAutoName() : CString();
}

// which picks one of the four pin name and number prefix or suffix texts; any other value is
// ignored.
void CKXBottomPaneContainerView::SetConnectRuleText(int which, const CString& text) {
    switch (which) {
    case kRulePrefixPinName: SetPrefixPinNameText(text); break;
    case kRuleSuffixPinName: SetSuffixPinNameText(text); break;
    case kRulePrefixPinNumber: SetPrefixPinNumberText(text); break;
    case kRuleSuffixPinNumber: SetSuffixPinNumberText(text); break;
    default: break;
    }
}
