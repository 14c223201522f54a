// Matrix views in the connectivity pane: one matrix grid per opened view, the
// words and automation methods that open a view and type into its cells, and
// the pane words (sort, filterRows, dumpGrid) on an active matrix grid.
#include "pane/KXBottomPaneContainerView.h"
#include "grid/KXScriptWords.h"

#include "matrix/KXMatrixGridWnd.h"
#include "matrix/KXMatrixViewDlg.h"
#include "shell/KXShellUtil.h"
#include "grid/KXGridUndo.h"
#include "grid/KXJournalLine.h"
#include "grid/KXRefusalCauses.h"
#include "pane/KXPaneKeys.h"

#include "kxcommon/TclArgs.h"
#include "kxerrorhandler/KXErrorHandler.h"
#include "kxnotes/CComments.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// A new view's name as the user typed it: printable text on one line, as every typed name; a name that is
// not is refused with its message, and nothing is stored.
bool TakeViewName(CString& name) {
    // The mark is taken before the name is checked and handed to Answer. Only an answer of 1
    // counts as a taken name. Any other answer makes the callers return before anything is stored.
    const KXShownMark mark;
    return KXTakeNameText(name).Answer(mark) == 1;
}

// The first value of every argument, in order.
std::vector<CString> Values(CTclArgsList* args) {
    std::vector<CString> values;
    // A null list gives an empty vector, which the Tcl handlers below count as zero operands.
    if (!args) return values;
    for (auto it = args->beginArgs(); it != args->endArgs(); ++it)
        if (*it) values.push_back((*it)->GetArgCount() > 0 ? (*it)->GetValue(0) : CString());
    return values;
}

// The undo step of a change to the stored matrix views (they live with the design's comments, not
// in the design, so no design transaction can hold them): running it puts the views back as they
// were and records the opposite step.
class CKXMatrixViewUndoCmd : public CGXCommand, public IKXTouchedObjects {
public:
    using State = CKXBottomPaneContainerView::MatrixViewState;
    // Both states are taken by value, so the command keeps its own copies of the two sides of the
    // step.
    CKXMatrixViewUndoCmd(CKXBottomPaneContainerView* pane, State before, State after)
        : m_pPane(pane), m_before(std::move(before)), m_after(std::move(after)) {}
    CString GetName() override { return "Matrix View"; }
    BOOL Execute(CGXGridCore* pGrid, GXCmdType ctType) override {
        // Undo and redo both run through here. SwapMatrixViewState turns the store from m_after
        // back into m_before and may refresh m_after's index from the store. A refused swap adds
        // no command and returns FALSE.
        if (!m_pPane || !m_pPane->SwapMatrixViewState(m_after, m_before)) return FALSE;
        // The command is built after the swap, so it carries the refreshed index. Its two states
        // are exchanged and it uses the same command type, so the next undo or redo reverses this
        // one.
        m_pPane->AddUndoCommand(pGrid, new CKXMatrixViewUndoCmd(m_pPane, m_after, m_before), ctType, 0);
        return TRUE;
    }
    // A rename touches the view under both names.
    std::set<std::string> TouchedObjects() const override {
        // A creation has only m_after present and a removal only m_before. A rename to another
        // name gives two objects, and a refill under the same name gives one.
        std::set<std::string> touched;
        for (const State* state : {&m_before, &m_after})
            if (state->present) touched.insert(KXMatrixViewObject(state->name));
        return touched;
    }

private:
    // The pane is not owned. Execute refuses when it is null.
    CKXBottomPaneContainerView* m_pPane;
    State m_before, m_after;
};

} // namespace

CKXMatrixGridWnd* CKXBottomPaneContainerView::CreateMatrixGrid(const CString& viewName) {
    // When MatrixGridOf yields null for the created grid, no view is loaded and null is returned.
    CKXMatrixGridWnd* grid = MatrixGridOf(CreateGrid(KXGridKind::Matrix));
    if (grid) grid->LoadMatrixView(viewName);
    return grid;
}

CKXMatrixGridWnd* CKXBottomPaneContainerView::ActiveMatrixGrid() const {
    // In physical open mode no grid counts as a matrix, so every method that starts from here does
    // nothing there. Otherwise the result is the grid GetActiveGrid chooses, as MatrixGridOf
    // accepts it.
    return GetViewMode() == eOpenModePhysical ? nullptr : MatrixGridOf(GetActiveGrid());
}

void CKXBottomPaneContainerView::ShowMatrixView(const CDesignContext&, CString viewName) {
    if (GetViewMode() == eOpenModePhysical) {
        CKXErrorHandler::MessageBoxOk("KXPANE-178");
        return;
    }
    CKXMatrixGridWnd* grid = nullptr;
    // Every grid the pane owns is searched, not only the shown ones, so a view opened before
    // reuses its window. If two windows hold the view, the last one found is taken.
    for (const auto& g : m_grids)
        if (CKXMatrixGridWnd* matrix = MatrixGridOf(g.get()); matrix && matrix->ViewName() == viewName) grid = matrix;
    // A view without a window gets a new matrix grid, which loads that view.
    if (!grid) grid = CreateMatrixGrid(viewName);
    if (!grid) return;
    m_strMatrixViewName = viewName;
    // The title names the view; the pane goes back to components with the next show request.
    m_bMatrixFlag = TRUE;
    SetPaneTitle(kShowsComponents);
    m_bMatrixFlag = FALSE;
    // The shown state is replaced whole: the view's name is the only shown entry, no keys are
    // kept, and the last-keys text holds the view name with kind 0.
    m_shown = {viewName};
    m_shownKeys.clear();
    m_strLastKeys = viewName;
    m_nLastKind = 0;
    // The matrix grid becomes the only shown grid and the active one, so GetActiveGrid and
    // ActiveMatrixGrid both return it.
    m_shownGrids = {grid};
    m_pActiveGrid = grid;
    // ReloadMatrixIfModified reads m_shownGrids.front(), so it must come after the assignment
    // above.
    ReloadMatrixIfModified(viewName);
    // With one shown grid, the layout gives it the whole grid area.
    LayoutShownGrids();
}

// The name parameter is ignored. Only the first shown grid is reloaded, and only when it is a
// matrix.
void CKXBottomPaneContainerView::ReloadMatrixIfModified(CString) {
    if (GetViewMode() == eOpenModePhysical || m_shownGrids.empty()) return;
    if (CKXMatrixGridWnd* matrix = MatrixGridOf(m_shownGrids.front())) matrix->ReloadIfModified();
}

// A name the design has no view of yet stores an empty view first: one undo step, as a defined view is.
// A read-only window only looks: the empty view it opens is no step and leaves its document unmodified.
void CKXBottomPaneContainerView::OpenMatrixView(CString name) {
    // The name is trimmed before it is checked, stored and journalled, so " A " and "A" open the
    // same view.
    name.Trim();
    if (GetViewMode() == eOpenModePhysical) {
        CKXErrorHandler::MessageBoxOk("KXPANE-178");
        return;
    }
    CComments* store = GetCommentStore();
    // A missing comment store and an empty name both report KXPANE-402 with the name.
    if (!store || name.IsEmpty()) {
        CKXErrorHandler::MessageBoxOk("KXPANE-402", name);
        return;
    }
    CMatrixViewData* views = store->GetMatrixViewData();
    // A stored view skips creation and goes straight to being journalled and shown.
    if (!views->HasView(name)) {
        // A window that may not edit stores no view: a name the design keeps no view of opens nothing there.
        if (!MayEditStoredViews() || !TakeViewName(name)) return;
        if (!views->CreateView(name)) {
            CKXErrorHandler::MessageBoxOk("KXPANE-406", name);
            return;
        }
        // The document is marked modified before the step is recorded. The step goes from an
        // absent view to the view as stored, so undoing it removes the view.
        MarkModified();
        RecordMatrixViewStep(MatrixViewState{}, StoredMatrixViewState(name));
    }
    OpenStoredMatrixView(name);
}

// A stored view opened by the user (by its name or from the menu) is journalled, a view made for it or
// not, so that a replay shows it where the user did: the lines after it act on that view.
void CKXBottomPaneContainerView::OpenStoredMatrixView(const CString& name) {
    // The line is written before ShowMatrixView runs, whether or not the view was created by the
    // caller.
    KXJournalLines(DocumentJournalHandle())
        .Comment("Matrix View")
        .Pane("OpenMatrixView", {name})
        .End()
        .Write();
    ShowMatrixView(PaneDesign(), name);
}

BOOL CKXBottomPaneContainerView::IsInMatrixEditMode() {
    // The result is TRUE exactly when an active matrix grid exists, which is never in physical
    // mode.
    return ActiveMatrixGrid() ? TRUE : FALSE;
}

// Removes a stored view (the shown one when no name is given) and closes its window.
BOOL CKXBottomPaneContainerView::RemoveStoredMatrixView(CString name) {
    // The permission check comes first, ahead of the trimming and every message below.
    if (!MayEditStoredViews()) return FALSE;
    name.Trim();
    if (GetViewMode() == eOpenModePhysical) {
        CKXErrorHandler::MessageBoxOk("KXPANE-178");
        return FALSE;
    }
    // An empty name falls back to the view the active matrix grid shows. With none, the name stays
    // empty and the check below reports KXPANE-405.
    if (name.IsEmpty())
        if (CKXMatrixGridWnd* shown = ActiveMatrixGrid()) name = shown->ViewName();
    CComments* store = GetCommentStore();
    CMatrixViewData* views = store ? store->GetMatrixViewData() : nullptr;
    if (!views || name.IsEmpty() || !views->HasView(name)) {
        CKXErrorHandler::MessageBoxOk("KXPANE-405", name);
        return FALSE;
    }
    // The state is read before removal, because afterwards StoredMatrixViewState would find
    // nothing and the undo could not restore the view.
    const MatrixViewState before = StoredMatrixViewState(name);
    if (!views->RemoveView(name)) {
        CKXErrorHandler::MessageBoxOk("KXPANE-405", name);
        return FALSE;
    }
    // Windows are closed after the store changes, so the removed view's windows go. The step is
    // recorded from the full view to an absent one.
    CloseWindowsOfGoneMatrixViews();
    MarkModified();
    RecordMatrixViewStep(before, MatrixViewState{});
    KXJournalLines(DocumentJournalHandle()).Comment("Matrix View").Pane("RemoveMatrixView", {name}).End().Write();
    return TRUE;
}

void CKXBottomPaneContainerView::CloseMatrixWindow(CKXMatrixGridWnd* window) {
    // Whether the window is shown is read before DestroyGrid, while the pointer still names a live
    // window.
    const bool shown = std::find(m_shownGrids.begin(), m_shownGrids.end(), window) != m_shownGrids.end();
    // Clearing the pointer keeps m_pActiveGrid from holding a destroyed window. GetActiveGrid then
    // falls back to the first shown grid.
    if (m_pActiveGrid == window) m_pActiveGrid = nullptr;
    DestroyGrid(window);
    // A window that was not shown is only destroyed, and the pane's shown state and title stay.
    if (!shown) return;
    m_shown.clear();
    m_strLastKeys.Empty();
    m_strMatrixViewName.Empty();
    SetPaneTitle(kShowsComponents); // the title no longer names the closed view
    LayoutShownGrids();
}

void CKXBottomPaneContainerView::RemoveMatrixView(CString name) {
    // The result is dropped. Refusals still show their messages from RemoveStoredMatrixView.
    RemoveStoredMatrixView(name);
}

BOOL CKXBottomPaneContainerView::AutoRemoveMatrixView(LPCTSTR name) {
    // A null name becomes empty, which removes the view the active matrix grid shows.
    return RemoveStoredMatrixView(name ? name : "");
}

// Stores the shown view's components and signals under a new name and shows that view.
BOOL CKXBottomPaneContainerView::AutoSaveAsMatrixView(LPCTSTR name) {
    if (!MayEditStoredViews()) return FALSE;
    CString target = name ? name : "";
    target.Trim();
    // AutomationMatrixGrid reports KXPANE-403 when no matrix is shown.
    CKXMatrixGridWnd* shown = AutomationMatrixGrid();
    if (!shown) return FALSE;
    // The name is checked only after a source view is known, so a missing matrix reports
    // KXPANE-403 and not a name refusal.
    if (!TakeViewName(target)) return FALSE;
    CComments* store = GetCommentStore();
    CMatrixViewData* views = store ? store->GetMatrixViewData() : nullptr;
    // A missing store and a name CreateView refuses both report KXPANE-406 with the target name.
    if (!views || !views->CreateView(target)) {
        CKXErrorHandler::MessageBoxOk("KXPANE-406", target);
        return FALSE;
    }
    std::vector<CString> paths;
    // Component paths and then signal paths are copied from the shown view. The vector is cleared
    // in between so the signals do not carry the components.
    views->GetMatrixComponentList(shown->ViewName(), paths);
    for (const CString& path : paths) views->AddInstanceToMatrixView(target, path);
    paths.clear();
    views->GetMatrixSignalList(shown->ViewName(), paths);
    for (const CString& path : paths) views->AddSignalToMatrixView(target, path);
    MarkModified();
    // The step is recorded after both lists are filled, so its after-state holds the copied view
    // and undoing it removes the copy whole.
    RecordMatrixViewStep(MatrixViewState{}, StoredMatrixViewState(target));
    // The source view is journalled as opened first, so a replay's SaveAsMatrixView acts on the
    // same shown view.
    KXJournalLines(DocumentJournalHandle())
        .Comment("Matrix View")
        .Pane("OpenMatrixView", {shown->ViewName()})
        .Pane("SaveAsMatrixView", {target})
        .End()
        .Write();
    // Showing the copy makes its window the active grid.
    ShowMatrixView(PaneDesign(), target);
    return TRUE;
}

// ------------------------------------------------------------------ defining views

void CKXBottomPaneContainerView::CreateMatrixView() {
    if (!MayEditStoredViews()) return;
    if (GetViewMode() == eOpenModePhysical) {
        // This refusal goes through KXMenuAnswer, not a message box.
        KXMenuAnswer::Report(KXEditResult::Refused("KXPANE-178"));
        return;
    }
    CKXMatrixViewDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    const KXShownMark mark;
    // An empty view name makes DefineMatrixView store a new view instead of replacing one.
    const BOOL defined = DefineMatrixView(CString(), dlg.GetName(), dlg.GetComponents(), dlg.GetSignals());
    KXMenuAnswer::Report(KXEditResult::Of(defined, "KXPANE-178"), mark);
}

// The dialog opens with the shown view's name, components and signals.
void CKXBottomPaneContainerView::EditMatrixView() {
    if (!MayEditStoredViews()) return;
    CKXMatrixGridWnd* shown = ActiveMatrixGrid();
    CComments* store = GetCommentStore();
    if (!shown || !store) {
        KXMenuAnswer::Report(KXEditResult::Refused("KXPANE-403"));
        return;
    }
    kxmatrix::KXMatrixViewPaths paths;
    // The dialog shows names while the store holds paths. NamesOfViewPaths turns the paths into
    // names, and DefineMatrixView resolves the edited names back into paths.
    store->GetMatrixViewData()->GetMatrixComponentList(shown->ViewName(), paths.instances);
    store->GetMatrixViewData()->GetMatrixSignalList(shown->ViewName(), paths.signals);
    std::vector<CString> components, signals;
    kxmatrix::NamesOfViewPaths(PaneDesign(), paths, components, signals);
    CKXMatrixViewDlg dlg(this);
    dlg.SetName(shown->ViewName());
    dlg.SetComponents(components);
    dlg.SetSignals(signals);
    if (dlg.DoModal() != IDOK) return;
    const KXShownMark mark;
    // The shown view's name is passed as the view to replace, so a changed name renames that view
    // in place.
    const BOOL defined = DefineMatrixView(shown->ViewName(), dlg.GetName(), dlg.GetComponents(), dlg.GetSignals());
    KXMenuAnswer::Report(KXEditResult::Of(defined, "KXPANE-178"), mark);
}

void CKXBottomPaneContainerView::SaveAsMatrixView() {
    if (!MayEditStoredViews()) return;
    if (!ActiveMatrixGrid()) {
        KXMenuAnswer::Report(KXEditResult::Refused("KXPANE-403"));
        return;
    }
    CKXMatrixSaveAsDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    const KXShownMark mark;
    // AutoSaveAsMatrixView checks the name, records the step, journals and shows the copy. Its
    // messages appear before the result is reported here.
    const BOOL saved = AutoSaveAsMatrixView(dlg.GetName());
    KXMenuAnswer::Report(KXEditResult::Of(saved, "KXPANE-178"), mark);
}

BOOL CKXBottomPaneContainerView::AutoCreateMatrixView(LPCTSTR name, LPCTSTR components, LPCTSTR signals) {
    // Null texts become empty, and SplitNames turns each text into a list of names.
    return DefineMatrixView(CString(), name ? name : "", kxmatrix::SplitNames(components ? components : ""),
                            kxmatrix::SplitNames(signals ? signals : ""));
}

BOOL CKXBottomPaneContainerView::AutoEditMatrixView(LPCTSTR view, LPCTSTR name, LPCTSTR components,
                                                    LPCTSTR signals) {
    CString old = view ? view : "";
    old.Trim();
    // An empty view is refused here with KXPANE-410, because DefineMatrixView would read it as a
    // request to create a new view.
    if (old.IsEmpty()) {
        CKXErrorHandler::MessageBoxOk("KXPANE-410", old);
        return FALSE;
    }
    return DefineMatrixView(old, name ? name : "", kxmatrix::SplitNames(components ? components : ""),
                            kxmatrix::SplitNames(signals ? signals : ""));
}

// Stores a view as named (view empty: a new one, else the stored view of that name renamed and
// refilled in its place) and shows it. A refused definition changes nothing.
BOOL CKXBottomPaneContainerView::DefineMatrixView(const CString& view, CString name,
                                                  const std::vector<CString>& components,
                                                  const std::vector<CString>& signals) {
    name.Trim();
    if (!MayEditStoredViews()) return FALSE;
    if (GetViewMode() == eOpenModePhysical) {
        CKXErrorHandler::MessageBoxOk("KXPANE-178");
        return FALSE;
    }
    CComments* store = GetCommentStore();
    CMatrixViewData* views = store ? store->GetMatrixViewData() : nullptr;
    // Only the view operand decides between creating and editing. The name may equal it or differ
    // from it.
    const bool editing = !view.IsEmpty();
    if (!views) {
        CKXErrorHandler::MessageBoxOk("KXPANE-402", name);
        return FALSE;
    }
    if (editing && !views->HasView(view)) {
        CKXErrorHandler::MessageBoxOk("KXPANE-410", view);
        return FALSE;
    }
    // Keeping the edited view's own name is allowed. Taking another stored view's name is refused:
    // editing "A" to "A" passes, but editing "A" to "B" while "B" exists reports KXPANE-406.
    if (name.IsEmpty() || (name != view && views->HasView(name))) {
        CKXErrorHandler::MessageBoxOk("KXPANE-406", name);
        return FALSE;
    }
    // An unchanged name skips TakeViewName, so a stored view's name is not checked again.
    if (name != view && !TakeViewName(name)) return FALSE;
    kxmatrix::KXMatrixViewPaths paths, before;
    CString bad;
    // Every component and signal name must resolve to a path. On a failure, bad is filled and
    // reported with KXPANE-411, and nothing is stored.
    if (!kxmatrix::ResolveViewNames(PaneDesign(), components, signals, paths, bad)) {
        CKXErrorHandler::MessageBoxOk("KXPANE-411", name, bad);
        return FALSE;
    }
    if (editing) {
        views->GetMatrixComponentList(view, before.instances);
        views->GetMatrixSignalList(view, before.signals);
    }
    // A definition the stored view has already is no change: nothing to store, journal or show.
    if (editing && name == view && before.instances == paths.instances && before.signals == paths.signals) {
        CKXErrorHandler::MessageBoxOk("KXPANE-621", view);
        return FALSE;
    }
    {
        // The previous state is read before the store changes. For a new view it is the absent
        // state, so undo removes the view.
        const MatrixViewState previous = editing ? StoredMatrixViewState(view) : MatrixViewState{};
        // A new view is appended at index Count(). A replaced view keeps its place in the list.
        const BOOL stored = editing ? views->ReplaceView(view, name, paths.instances, paths.signals)
                                    : views->InsertView(static_cast<int>(views->Count()), name, paths.instances,
                                                        paths.signals);
        if (!stored) {
            CKXErrorHandler::MessageBoxOk("KXPANE-406", name);
            return FALSE;
        }
        MarkModified();
        // The after-state is read back from the store under the new name, so the step reflects
        // what was stored.
        RecordMatrixViewStep(previous, StoredMatrixViewState(name));
        // The journal keeps the names as typed, not the resolved paths, so a replay resolves them
        // again through the same word.
        JournalMatrixDefinition(view, name, components, signals);
        // Windows that show the old name are moved to the new one before windows of gone views
        // close. Otherwise a renamed view's window would close as if its view were gone.
        if (editing) FollowStoredMatrixView(view, name);
        CloseWindowsOfGoneMatrixViews();
    }
    ShowMatrixView(PaneDesign(), name);
    return TRUE;
}

void CKXBottomPaneContainerView::JournalMatrixDefinition(const CString& view, const CString& name,
                                                         const std::vector<CString>& components,
                                                         const std::vector<CString>& signals) {
    const CString componentText = kxmatrix::JoinNames(components), signalText = kxmatrix::JoinNames(signals);
    KXJournalLines lines(DocumentJournalHandle());
    lines.Comment("Matrix View");
    // An empty view writes CreateMatrixView with three operands. Otherwise EditMatrixView is
    // written with four, in the parameter order of AutoCreateMatrixView and AutoEditMatrixView.
    if (view.IsEmpty())
        lines.Pane("CreateMatrixView", {name, componentText, signalText});
    else
        lines.Pane("EditMatrixView", {view, name, componentText, signalText});
    lines.End().Write();
}

// ------------------------------------------------------------------ undo of stored views

CKXBottomPaneContainerView::MatrixViewState CKXBottomPaneContainerView::StoredMatrixViewState(const CString& name) {
    // An unknown name or a missing store gives the default state with present false, which undo
    // steps use as the absent side.
    MatrixViewState state;
    CComments* store = GetCommentStore();
    CMatrixViewData* views = store ? store->GetMatrixViewData() : nullptr;
    if (!views || !views->HasView(name)) return state;
    state.present = true;
    state.name = name;
    // The index is kept so that undoing a removal reinserts the view at its old place in the list.
    state.index = views->IndexOfView(name);
    views->GetMatrixComponentList(name, state.instances);
    views->GetMatrixSignalList(name, state.signals);
    return state;
}

void CKXBottomPaneContainerView::RecordMatrixViewStep(const MatrixViewState& before, const MatrixViewState& after) {
    // The command takes copies of both states and is added with gxDo against the pane's grid.
    AddUndoCommand(PaneGrid(), new CKXMatrixViewUndoCmd(this, before, after), gxDo, 0);
}

BOOL CKXBottomPaneContainerView::SwapMatrixViewState(MatrixViewState& from, const MatrixViewState& to) {
    CComments* store = GetCommentStore();
    CMatrixViewData* views = store ? store->GetMatrixViewData() : nullptr;
    if (!views) return FALSE;
    // The store must hold what the step left: a view changed since by a step of no undo of its own (a
    // drop) would lose that change, so the step is refused instead.
    if (from.present) {
        const MatrixViewState now = StoredMatrixViewState(from.name);
        if (!now.present || now.instances != from.instances || now.signals != from.signals) return FALSE;
    }
    // The target name must be free unless it is the current name. Undoing a rename of A to B is
    // refused while another view named A exists.
    if (to.present && to.name != from.name && views->HasView(to.name)) return FALSE;
    // The index is refreshed from the store, which changes the caller's state. The command built
    // after the swap keeps this index.
    if (from.present) from.index = views->IndexOfView(from.name);
    CKXMatrixGridWnd* window = nullptr;
    // The window is found before the store changes, and only when the current view is present.
    for (const auto& g : m_grids)
        if (CKXMatrixGridWnd* matrix = MatrixGridOf(g.get()); matrix && from.present && matrix->ViewName() == from.name)
            window = matrix;
    // Four cases: both present replaces in place (rename or refill), only from removes, only to
    // reinserts at its recorded index, and neither changes nothing but still marks the document
    // modified.
    if (from.present && to.present)
        views->ReplaceView(from.name, to.name, to.instances, to.signals);
    else if (from.present)
        views->RemoveView(from.name);
    else if (to.present)
        views->InsertView(to.index, to.name, to.instances, to.signals);
    MarkModified();
    // The windows follow: a view that went closes its windows (in every window of the design), one that
    // came back (or changed) is shown.
    if (window && to.present) window->LoadMatrixView(to.name);
    if (from.present && to.present) FollowStoredMatrixView(from.name, to.name);
    CloseWindowsOfGoneMatrixViews();
    if (to.present) ShowMatrixView(PaneDesign(), to.name);
    return TRUE;
}

void CKXBottomPaneContainerView::OpenMatrixView(int index) {
    CComments* store = GetCommentStore();
    std::vector<CString> names;
    if (store) store->GetMatrixViewData()->GetViewNames(names);
    // The index counts the names in GetViewNames order. A missing store gives no names, so every
    // index is refused with KXPANE-402.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
        KXMenuAnswer::Report(KXEditResult::Refused("KXPANE-402", ""));
        return;
    }
    const CString& name = names[static_cast<std::size_t>(index)];
    // The view the pane shows already stays as it is.
    if (CKXMatrixGridWnd* shown = ActiveMatrixGrid(); shown && shown->ViewName() == name) {
        KXMenuAnswer::Report(KXEditResult::Nothing("KXPANE-587", name));
        return;
    }
    OpenStoredMatrixView(name);
}

// ------------------------------------------------------------------ words and methods

BOOL CKXBottomPaneContainerView::AutoOpenMatrixView(LPCTSTR name) {
    CString view = name ? name : "";
    view.Trim();
    // OpenMatrixView returns nothing, so success is judged by whether the active matrix grid now
    // shows the trimmed name.
    OpenMatrixView(view);
    CKXMatrixGridWnd* grid = ActiveMatrixGrid();
    return grid && grid->ViewName() == view ? TRUE : FALSE;
}

BOOL CKXBottomPaneContainerView::AutoMatrixConnect(LPCTSTR signal, LPCTSTR instance, LPCTSTR column,
                                                   LPCTSTR oldText, LPCTSTR newText) {
    CKXMatrixGridWnd* grid = AutomationMatrixGrid();
    if (!grid) return FALSE;
    const KXShownMark mark;
    const BOOL done = grid->ConnectByName(signal ? signal : "", instance ? instance : "", column ? column : "",
                                          oldText ? oldText : "", newText ? newText : "");
    // The message operands are instance, signal and new text, in that order.
    return KXEditResult::Of(done, "KXPANE-471", instance ? instance : "", signal ? signal : "",
                            newText ? newText : "")
        .AnswerBool(mark);
}

BOOL CKXBottomPaneContainerView::AutoMatrixAdd(LPCTSTR kind, LPCTSTR name) {
    CKXMatrixGridWnd* grid = AutomationMatrixGrid();
    if (!grid) return FALSE;
    const CString what = kind ? kind : "";
    // The kind is compared without case. Any other kind returns FALSE without a message.
    if (what.CompareNoCase("component") == 0) return grid->DropInstance(name ? name : "");
    if (what.CompareNoCase("signal") == 0) return grid->DropSignal(name ? name : "");
    return FALSE;
}

// The matrix the automation methods act on; none shown is said (KXPANE-403).
CKXMatrixGridWnd* CKXBottomPaneContainerView::AutomationMatrixGrid() {
    // In physical mode this is always null, so every caller there gets the KXPANE-403 message.
    CKXMatrixGridWnd* grid = ActiveMatrixGrid();
    if (!grid) CKXErrorHandler::MessageBoxOk("KXPANE-403");
    return grid;
}

BOOL CKXBottomPaneContainerView::AutoMatrixSelect(LPCTSTR signal, LPCTSTR instance, LPCTSTR column, LPCTSTR pin) {
    CKXMatrixGridWnd* grid = AutomationMatrixGrid();
    if (!grid) return FALSE;
    // The key is SIGNAL:INSTANCE, with :PIN added only when a pin is given. Signal "CLK", instance
    // "U1" and pin "3" give "CLK:U1:3".
    CString key = CString(signal ? signal : "") + ":" + (instance ? instance : "");
    if (pin && *pin) key += CString(":") + pin;
    const KXShownMark mark;
    return KXEditResult::Of(grid->SelectCells({key}, column ? column : ""), "KXPANE-247", key).AnswerBool(mark);
}

BOOL CKXBottomPaneContainerView::AutoMatrixSelectRow(LPCTSTR signal, LPCTSTR index, LPCTSTR firstColumn,
                                                     LPCTSTR lastColumn, LPCTSTR add) {
    CKXMatrixGridWnd* grid = AutomationMatrixGrid();
    if (!grid) return FALSE;
    const KXShownMark mark;
    // A null index becomes -1. The add flag is TRUE only for text that atoi reads as nonzero, so
    // non-numeric text counts as FALSE.
    const BOOL done = grid->SelectSignalRow(signal ? signal : "", index ? std::atoi(index) : -1,
                                           firstColumn ? firstColumn : "", lastColumn ? lastColumn : "",
                                           add && std::atoi(add) ? TRUE : FALSE);
    return KXEditResult::Of(done, "KXPANE-589", signal ? signal : "").AnswerBool(mark);
}

namespace {

// The words of a blank-separated text.
void Words(LPCTSTR text, CStringList& into) {
    // Example: "  a  b c " gives "a", "b", "c". Only the space character splits, while whitespace
    // at both ends is trimmed off. Null or blank text adds nothing.
    CString rest = text ? text : "";
    rest.Trim();
    while (!rest.IsEmpty()) {
        const int blank = rest.Find(' ');
        into.AddTail(blank < 0 ? rest : rest.Left(blank));
        rest = blank < 0 ? CString() : rest.Mid(blank + 1);
        rest.Trim();
    }
}

} // namespace

BOOL CKXBottomPaneContainerView::AutoMatrixAddPupd(LPCTSTR type, LPCTSTR lib, LPCTSTR cell, LPCTSTR view,
                                                   LPCTSTR physName, LPCTSTR value, LPCTSTR dcNet,
                                                   LPCTSTR keyProps, LPCTSTR instProps) {
    // ActiveMatrixGrid is used here, not AutomationMatrixGrid, so a missing matrix and a matrix
    // that cannot add both report KXTABLE-219.
    CKXMatrixGridWnd* grid = ActiveMatrixGrid();
    if (!grid || !grid->CanAddPupd()) {
        CKXErrorHandler::MessageBoxOk("KXTABLE-219");
        return FALSE;
    }
    CStringList keys, insts;
    Words(keyProps, keys);
    Words(instProps, insts);
    return grid->AddPupdInstance(type, lib, cell, view, physName, value, dcNet, &keys, &insts, FALSE);
}

BOOL CKXBottomPaneContainerView::AutoMatrixDeletePupd(LPCTSTR names) {
    CKXMatrixGridWnd* grid = AutomationMatrixGrid();
    if (!grid) return FALSE;
    CStringList words;
    Words(names, words);
    CStringArray list;
    // The names are copied into an array in their order, and DeletePupds gets that array with an
    // empty map.
    for (POSITION pos = words.GetHeadPosition(); pos;) list.Add(words.GetNext(pos));
    CMapStringToString values;
    const KXShownMark mark;
    return KXEditResult::Of(grid->DeletePupds(&list, &values), "KXPANE-590", names ? names : "").AnswerBool(mark);
}

BOOL CKXBottomPaneContainerView::AutoMatrixPasteAssoc(LPCTSTR kind, LPCTSTR signal, LPCTSTR instance, LPCTSTR pin,
                                                     LPCTSTR type, LPCTSTR name, LPCTSTR data) {
    CKXMatrixGridWnd* grid = AutomationMatrixGrid();
    if (!grid) return FALSE;
    CKXMatrixGridWnd::AssocEntry entry;
    const CString what = kind ? kind : "";
    // "PUPD" in any case gives kind 2. Every other kind text gives 1, and the text itself is
    // passed on as well.
    entry.kind = what.CompareNoCase("PUPD") == 0 ? 2 : 1;
    entry.type = type ? type : "";
    entry.name = name ? name : "";
    entry.data = data ? data : "";
    const KXShownMark mark;
    const BOOL done = grid->PasteAssocByName(what, signal ? signal : "", instance ? instance : "", pin ? pin : "", entry);
    return KXEditResult::Of(done, "KXPANE-591", what).AnswerBool(mark);
}

namespace {

// The parts of a "|"-joined text.
void Parts(LPCTSTR text, CStringArray& into) {
    // Example: "a||b" gives "a", "", "b". Parts are not trimmed, and null or empty text gives one
    // empty part, so there is always at least one.
    CString rest = text ? text : "";
    for (int bar = rest.Find('|'); bar >= 0; bar = rest.Find('|')) {
        into.Add(rest.Left(bar));
        rest = rest.Mid(bar + 1);
    }
    into.Add(rest);
}

} // namespace

BOOL CKXBottomPaneContainerView::AutoMatrixAddTermination(LPCTSTR type, LPCTSTR libs, LPCTSTR cells, LPCTSTR views,
                                                          LPCTSTR physNames, LPCTSTR values, LPCTSTR keyProps,
                                                          LPCTSTR instProps, LPCTSTR delay, LPCTSTR high,
                                                          LPCTSTR low) {
    CKXMatrixGridWnd* grid = AutomationMatrixGrid();
    if (!grid) return FALSE;
    CStringArray libList, cellList, viewList, physList, valueList, keyTexts, instTexts;
    Parts(libs, libList);
    Parts(cells, cellList);
    Parts(views, viewList);
    Parts(physNames, physList);
    Parts(values, valueList);
    Parts(keyProps, keyTexts);
    Parts(instProps, instTexts);
    // The arrays stay owned here until the call returns, because the CObArray lists hold only
    // their raw pointers.
    std::vector<std::unique_ptr<CStringArray>> owned;
    CObArray keyLists, instLists;
    // Each "|" part of the key and instance property texts is split at spaces into its own array,
    // so keyLists and instLists get one array per part.
    for (CStringArray* texts : {&keyTexts, &instTexts})
        for (INT_PTR i = 0; i < texts->GetSize(); ++i) {
            CStringList words;
            Words(texts->GetAt(i), words);
            owned.push_back(std::make_unique<CStringArray>());
            for (POSITION pos = words.GetHeadPosition(); pos;) owned.back()->Add(words.GetNext(pos));
            (texts == &keyTexts ? keyLists : instLists).Add(owned.back().get());
        }
    // The count is the number of library parts: libs "L1|L2" gives 2.
    return grid->AddTerminationInstance(type, &libList, &cellList, &viewList, &physList, &valueList, &keyLists,
                                        &instLists, delay, high, low, static_cast<int>(libList.GetSize()));
}

KXEditResult CKXBottomPaneContainerView::OnTclMatrixAdd(CTclArgsList* args, long) {
    const std::vector<CString> values = Values(args);
    // A help word as the first operand returns help before the operand count is checked.
    if (!values.empty() && KXIsHelpArg(values[0])) return Help();
    if (values.size() != 2) return BadOperands();
    if (values[0].CompareNoCase("component") != 0 && values[0].CompareNoCase("signal") != 0) return BadOperands();
    return KXEditResult::Of(AutoMatrixAdd(values[0], values[1]), "KXPANE-470", values[1]);
}

KXEditResult CKXBottomPaneContainerView::OnTclOpenMatrixView(CTclArgsList* args, long) {
    const std::vector<CString> values = Values(args);
    if (!values.empty() && KXIsHelpArg(values[0])) return Help();
    if (values.size() != 1) return BadOperands();
    return KXEditResult::Of(AutoOpenMatrixView(values[0]), "KXPANE-402", values[0]);
}

KXEditResult CKXBottomPaneContainerView::OnTclMatrixConnect(CTclArgsList* args, long) {
    const std::vector<CString> values = Values(args);
    if (!values.empty() && KXIsHelpArg(values[0])) return Help();
    // The operands are SIGNAL INSTANCE COLUMN NEWTEXT and an optional OLDTEXT. The fourth goes in
    // as the new text, and a missing fifth passes an empty old text.
    if (values.size() < 4 || values.size() > 5) return BadOperands();
    return KXEditResult::Of(
        AutoMatrixConnect(values[0], values[1], values[2], values.size() == 5 ? values[4] : CString(), values[3]),
        "KXPANE-471", values[1], values[0], values[3]);
}

BOOL CKXBottomPaneContainerView::MatrixWord(const char* word, CTclArgsList* args, KXEditResult& result) {
    CKXMatrixGridWnd* grid = ActiveMatrixGrid();
    // FALSE tells the caller the word was not handled here, either because no matrix is active or,
    // below, because the word is not a matrix word. TRUE means result is set.
    if (!grid) return FALSE;
    const std::vector<CString> values = Values(args);
    const CString w = word;
    if (w == KXScriptWord::sort) {
        // The first operand names the column. With no operands an empty name is passed.
        result = grid->SortByColumnName(values.empty() ? CString() : values[0]) ? KXEditResult::Done() : BadOperands();
        return TRUE;
    }
    if (w == KXScriptWord::assignModel || w == KXScriptWord::removeModel) {
        // assignModel MODEL KEY ... / removeModel KEY ...: a key is a list {SIGNAL INSTANCE ?PIN?}.
        const bool assign = w == KXScriptWord::assignModel;
        // Only assignModel takes the model, from the first argument's first value. removeModel has
        // none.
        const CString model = assign && args && args->GetArg(0) ? args->GetArg(0)->GetValue(0) : CString();
        const bool first = !args || args->GetTotalArgCount() == 0;
        CStringArray read;
        // For assignModel, key reading skips the model operand. A refusal from ReadKeys is the
        // word's result.
        if (const KXEditResult keyed = ReadKeys(args, read, assign ? 1 : 0); !keyed.IsDone()) {
            result = keyed;
            return TRUE;
        }
        // A key that names no cell refuses the word whole, as in every grid.
        if (read.GetSize() > 0)
            if (const std::optional<CString> unnamed =
                    kxpane::SelectRowsOfEveryKeyIn(*grid, read, "PIN_NAME")) {
                result = KXEditResult::Refused(KXCause::kKeyNamesNoPin, *unnamed);
                return TRUE;
            }
        result = w == KXScriptWord::assignModel
                     ? KXEditResult::Of(grid->AssignModelByName(model, !first), "KXTABLE-184")
                     : KXEditResult::Of(grid->CommitModels(grid->SelectedPinCells(), ""), kKXNoModelRemoved);
        return TRUE;
    }
    if (w == KXScriptWord::dumpGrid) {
        const CString file = values.empty() ? CString() : values[0];
        // An empty file name is refused with KXPANE-249 without calling DumpMatrix.
        result = !file.IsEmpty() && grid->DumpMatrix(file) ? KXEditResult::Done() : KXEditResult::Refused("KXPANE-249", file);
        return TRUE;
    }
    return FALSE;
}
