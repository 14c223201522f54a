/*
 * The shared base of the editor's grid windows. It sets up the grid library's parameter object,
 * styles map and cell controls, gives refusing defaults for the work each grid kind may do, and
 * routes undo commands to a host, the site's undo sink or the grid's own history. It keeps rules
 * for selection (data rows only, one column at a time) and carries the current cell across
 * activation through m_nSavedRow/m_nSavedCol and the flags m_bPlacedCell and m_bNoCellToRestore.
 * SetCurrentCell, InitCanPasteCallback, OnActivateGrid and GetSelectedObjectNames read and write
 * those flags in turn. InitializeGrid must run first, since the row and column rules rely on the
 * first data row and column it stores.
 */
#include "grid/KXGridWnd.h"

#include "grid/KXEditControls.h"
#include "grid/KXEditResult.h"
#include "grid/KXGridEdit.h"
#include "grid/KXGridKeys.h"
#include "grid/KXGridScopes.h"
#include "grid/KXGridSite.h"
#include "grid/KXGridUndo.h"

#include "afx/afxmenu.h"

#include "kxclipboard/CKXImpClipBoard.h"
#include "kxcontrols/KXRegistrySettings.h"
#include "kxcontrols/KXSortGrid.h"
#include "kxerrorhandler/KXErrorHandler.h"
#include "kxinstsigpane/CommonInterface.h"
#include "kxinstsigpane/KXTransaction.h"

#include "kxcontrols/KXCellControls.h"
#include "kxcontrols/KXStylesMap.h"

#include <algorithm>
#include <map>
#include <new>
#include <unordered_map>

namespace {

using kxgrid::CtrlDown;
using kxgrid::ShiftDown;
using kxgrid::kSmart;

constexpr UINT kNoScroll = GX_SMART | GX_SCROLLINVIEW; // 10: smart update, keep in view

} // namespace

// The grid's own styles map: the controls library's map under this grid's run-time class.
class CKXGridStylesMap : public CKXStylesMap {
public:
    CKXGridStylesMap() = default;
};

// Registers the class for MFC's dynamic creation, so the framework can build a CKXGridWnd from its
// run-time class.
IMPLEMENT_DYNCREATE(CKXGridWnd, CGXGridWnd)

CKXGridWnd::CKXGridWnd() : CKXGridWnd(KXGridKind::None) {}

namespace {

// Every transaction begun for a grid of a window that may not edit is refused, whoever begins it.
BOOL MayGridEdit(CGXGridCore* core) {
    // A core that is not a CKXGridWnd, where the cast yields null, may always begin a transaction;
    // otherwise MayEdit decides, and it shows its refusal as it does so.
    const CKXGridWnd* grid = dynamic_cast<const CKXGridWnd*>(core);
    return !grid || grid->MayEdit() ? TRUE : FALSE;
}

} // namespace

CKXGridWnd::CKXGridWnd(KXGridKind kind) : m_kind(kind) {
    // The guard is installed once per process: the comma expression runs SetBeginGuard while
    // initialising the function-local static, and later constructions skip it.
    static const bool guarded = (CKXTransaction::SetBeginGuard(&MayGridEdit), true);
    (void)guarded;
    // If allocation fails the pointer stays null, and InitializeGrid then attaches no map of its
    // own.
    m_pStylesMap = new (std::nothrow) CKXGridStylesMap;
    CKXRegistrySettings::OpenRegistryKey();
    // The member's current value is the default; the registry value replaces it only when the key
    // is found.
    int show = m_bShowRowNumbers;
    if (CKXRegistrySettings::GetFromRegistry("show_row_numbers", show)) m_bShowRowNumbers = show;
    // Paired with NoteGridLives(false) as the destructor's first step.
    NoteGridLives(true);
}

// A grid without a site is never read-only; only a site opened in context mode makes it so.
bool CKXGridWnd::IsReadOnlyWindow() const {
    return Site() && Site()->OpenMode() == eOpenModeContext;
}

// This is not a plain query, because a refusal also calls KXRefuseReadOnlyWindow. Call it only
// where an edit is actually attempted, not to enable menu items.
bool CKXGridWnd::MayEdit() const {
    if (!IsReadOnlyWindow()) return true;
    KXRefuseReadOnlyWindow();
    return false;
}

// The open edit is forgotten and the map is detached from the parameter object before the map is
// deleted; reversing that order would leave the parameter object holding a deleted map.
CKXGridWnd::~CKXGridWnd() {
    NoteGridLives(false);
    CKXGridEdit::ForgetGrid(*this); // an edit it held open goes with it
    // The parameter object only borrows the map; it must not see it after it is gone.
    if (CGXGridParam* pParam = GetParam()) {
        // The map is detached only while the parameter object still holds this grid's map; any
        // other map set later is left alone.
        if (pParam->GetStylesMap() == static_cast<CGXStylesMap*>(m_pStylesMap))
            pParam->SetStylesMap(nullptr, FALSE);
    }
    delete m_pStylesMap;
    m_pStylesMap = nullptr;
    m_scrollTip.DestroyWindow();
    m_excludedCommands.clear();
}

// GX_INVALID is excluded explicitly. With data from row 3, rows 1 and 2 are header rows and row 3
// onward are data.
bool CKXGridWnd::IsDataRow(ROWCOL row) const {
    return row != GX_INVALID && row >= DataRowStart();
}

// For example, a stored first data row of 0 or GX_INVALID gives 1, and a stored 4 gives 4.
ROWCOL CKXGridWnd::DataRowStart() const {
    // A grid set up without header rows has its data from row 1 on.
    return (m_nFirstDataRow == GX_INVALID || m_nFirstDataRow == 0) ? 1 : m_nFirstDataRow;
}

// ---------------------------------------------------------------------------
// Neutral defaults of the grid interface: a grid that does not do the work refuses it.

BOOL CKXGridWnd::CanRemoveModel() {
    return FALSE;
}
BOOL CKXGridWnd::CanEditPin() {
    return FALSE;
}
BOOL CKXGridWnd::CanAssignModel() {
    return FALSE;
}
BOOL CKXGridWnd::CanAddPupd() {
    return FALSE;
}
BOOL CKXGridWnd::CanAddTermination() {
    return FALSE;
}
BOOL CKXGridWnd::CanPasteSpecial() {
    return FALSE;
}
BOOL CKXGridWnd::CanDelete() {
    return FALSE;
}
BOOL CKXGridWnd::IsCurrentCellConnectable() {
    return FALSE;
}
BOOL CKXGridWnd::HasPupd() {
    return FALSE;
}
BOOL CKXGridWnd::HasTermination() {
    return FALSE;
}
BOOL CKXGridWnd::CanInsertComment() {
    return FALSE;
}
BOOL CKXGridWnd::CanEditComment() {
    return FALSE;
}
BOOL CKXGridWnd::CanDeleteComment() {
    return FALSE;
}
BOOL CKXGridWnd::CanRenameConnections() {
    return FALSE;
}
BOOL CKXGridWnd::IsUndoDisabled() {
    return m_bUndoDisabled;
}
BOOL CKXGridWnd::Paste(CString&, BOOL) {
    return FALSE;
}
BOOL CKXGridWnd::PasteFromClipboardViewer(int, int) {
    return FALSE;
}
BOOL CKXGridWnd::PasteViewerItem(int item, int param) {
    // Items are numbered from 1. With 3 viewer items, item 4 or item 0 shows the error with that
    // number and pastes nothing.
    if (item < 1 || item > CKXImpClipBoard::GetViewerItemCount()) {
        CString number;
        number.Format("%d", item);
        CKXErrorHandler::MessageBoxOk("KXPANE-451", number);
        return FALSE;
    }
    return PasteFromClipboardViewer(item, param);
}
void CKXGridWnd::EnableKeySelectionSync(BOOL bEnable) {
    m_bKeySelectionSync = bEnable;
}
void CKXGridWnd::EnableCellControlClick(BOOL bEnable) {
    m_bCellControlClick = bEnable;
}
void CKXGridWnd::OnCellControlClick(CPoint, BOOL*) {}
void CKXGridWnd::EditComment(const char*, int) {}
void CKXGridWnd::InsertComment(const char*, int) {}
void CKXGridWnd::RequestDeleteComment() {}
void CKXGridWnd::DeleteComment() {}
BOOL CKXGridWnd::ChangeCustomColumnValue(CMapStringToString&) {
    return FALSE;
}
// Sorts this grid itself (OnSortColumn is the user's request, which a grid kind may hand to the host).
void CKXGridWnd::SortColumn(int col) {
    // The class-qualified call skips virtual dispatch, so a grid kind's override that hands the
    // user's request to the host is bypassed. CKXSortUndoCmd relies on this so the recorded grid
    // sorts itself.
    CKXGridWnd::OnSortColumn(col);
}
void CKXGridWnd::NotifySelectionChanged() {}
void CKXGridWnd::ShowPropertyEditor() {}
void CKXGridWnd::UpdatePaneTitle() {}
void CKXGridWnd::ReservedHook() {}
void CKXGridWnd::OnEditCopy() {}
BOOL CKXGridWnd::DeleteSelection() {
    return FALSE;
}
void CKXGridWnd::OnKeyF4() {}
void CKXGridWnd::ActivateGridView() {}
void CKXGridWnd::RemoveListPaneSelection() {}
void CKXGridWnd::AddPupd() {}
BOOL CKXGridWnd::AddConnectionsForPupd(BOOL, BOOL) {
    return FALSE;
}
BOOL CKXGridWnd::AddPupdOnOpenPins(BOOL bScript, BOOL bShort, const std::function<BOOL()>& add) {
    // The && short-circuits, so `add` runs only after the connections were made; with the base's
    // FALSE it never runs.
    return AddConnectionsForPupd(bScript, bShort) && add();
}
void CKXGridWnd::ShowFindReplace(BOOL) {}
void CKXGridWnd::OnAddTermination() {}
void CKXGridWnd::GetSelectedObjects() {}
void CKXGridWnd::GetColumnMenuText(int, CString&, BOOL&) {}
void CKXGridWnd::SetColumnMode(BOOL, BOOL, BOOL, int) {}
BOOL CKXGridWnd::AssignModel(int, LPCTSTR) {
    return FALSE;
}
void CKXGridWnd::RefreshRowsByName(CString) {}
BOOL CKXGridWnd::RemoveModel() {
    return FALSE;
}
BOOL CKXGridWnd::EditPin(BOOL) {
    return FALSE;
}
void CKXGridWnd::SetPinComment(CString instanceKey, CString pinKey, CString, CString comment) {
    // The fourth argument is the text written, and the third is ignored here.
    // CKXCommentUndoCmd::Execute passes its old comment fourth, so running it writes that text
    // back; an empty text removes the comment.
    KXWritePinComment(Site(), instanceKey, pinKey, comment);
}
int CKXGridWnd::GetSortColumn() {
    return m_nSortCol;
}
void CKXGridWnd::SetSortColumn(int col) {
    // Only the stored state changes and no rows move. CKXSortUndoCmd sets this and the direction
    // before SortColumn, so that OnSortColumn's toggle lands on the recorded direction.
    m_nSortCol = col;
}
BOOL CKXGridWnd::IsSortAscending() {
    return m_bSortAscending;
}
BOOL CKXGridWnd::CanSwapPins() {
    return FALSE;
}
BOOL CKXGridWnd::SwapPins(int, CString) {
    return FALSE;
}
BOOL CKXGridWnd::CanSwapSignals() {
    return FALSE;
}
BOOL CKXGridWnd::SwapSignals(int, CString) {
    return FALSE;
}
void CKXGridWnd::RenameConnections() {}
void CKXGridWnd::SetAutoComplete(BOOL) {}
void CKXGridWnd::ShowSignalCombo(BOOL) {}
void CKXGridWnd::CustomizeColumns() {}
void CKXGridWnd::SelectRowsByKey(CStringArray*, CString) {}
void CKXGridWnd::SelectRowsNamedByKeys(CStringArray* pKeys, const CString& keyColumn,
                                       std::vector<bool>& named) {
    // The base cannot tell which keys matched, so any selected data row marks every key as named,
    // and no selected data row leaves `named` as it was.
    SelectRowsByKey(pKeys, keyColumn);
    if (HasSelectedDataRow()) std::fill(named.begin(), named.end(), true);
}
BOOL CKXGridWnd::DeleteConnections() {
    return FALSE;
}
BOOL CKXGridWnd::AddTerminationInstance(CString, CStringArray*, CStringArray*, CStringArray*, CStringArray*,
                                        CStringArray*, CObArray*, CObArray*, CString, CString, CString, int) {
    return FALSE;
}
BOOL CKXGridWnd::EditTermination(CStringArray*, CMapStringToString*, CMapStringToString*, CMapStringToString*,
                                 CString, CString, CString, int, int, const CMapStringToString*) {
    return FALSE;
}
BOOL CKXGridWnd::DeleteTerminations() {
    return FALSE;
}
BOOL CKXGridWnd::DeletePupds(CStringArray*, CMapStringToString*) {
    return FALSE;
}
BOOL CKXGridWnd::AddPupdInstance(CString, CString, CString, CString, CString, CString, CString, CStringList*,
                                 CStringList*, BOOL) {
    return FALSE;
}
BOOL CKXGridWnd::EditPupd(CString, CString, CString, CString, CStringList*, CStringList*, BOOL) {
    return FALSE;
}
void CKXGridWnd::GetShownObjectNames(CString&) {}
void CKXGridWnd::GetSelectionAsList(CString&) {}
void CKXGridWnd::GetDeleteScriptCommand(CString&) {}
void CKXGridWnd::CrossSelectInHost() {}
BOOL CKXGridWnd::AreColumnsKnown(CStringArray*) {
    return FALSE;
}
CKXColumnInfoClass* CKXGridWnd::GetColumnInfo(int) {
    return nullptr;
}

// ---------------------------------------------------------------------------
// Set-up and the controls every grid shares.

void CKXGridWnd::InitializeGrid(ROWCOL firstDataRow, ROWCOL firstDataCol, ROWCOL headerRow,
                                CCommonInterface* pUndoHost) {
    // The first data cell also becomes the saved cell, so the first activation lands there, and
    // GetSelectedObjectNames counts that cell as placed rather than chosen by the user.
    m_nFirstDataRow = m_nSavedRow = firstDataRow;
    m_nFirstDataCol = m_nSavedCol = firstDataCol;
    m_nHeaderRow = headerRow;
    // While this is set, AddCommand sends every command to the host instead of the grid's own
    // history.
    m_pUndoHost = pUndoHost;

    // A parameter object is created, and owned by the grid, only when none was set before.
    if (!GetParam()) SetParam(new CGXGridParam, TRUE);
    CGXGridParam* pParam = GetParam();
    // Recording stays off through the whole set-up, so the row count and header style changes
    // below leave no undo steps; it is turned on again at the end.
    pParam->EnableUndo(FALSE);
    // The map is attached without passing ownership; the destructor detaches and deletes it.
    if (m_pStylesMap) pParam->SetStylesMap(m_pStylesMap, FALSE);
    if (pParam->GetStylesMap()) pParam->GetStylesMap()->CreateStandardStyles();

    EnableGridToolTips(FALSE);
    CreateToolTip();
    EnableCellTips(RUNTIME_CLASS(CKXCellTipWndFactory), 0, 0, 500);
    EnableIntelliMouse();
    CGXGridWnd::Initialize();

    // Only the rows above the data are created here. With data from row 3 the grid gets 2 rows; a
    // first data row of 0 or GX_INVALID leaves the count unchanged.
    if (m_nFirstDataRow != GX_INVALID && m_nFirstDataRow > 0) SetRowCount(m_nFirstDataRow - 1, kSmart);

    if (CGXStylesMap* pMap = GetStylesMap()) {
        CGXStyle tip;
        tip.SetWrapText(TRUE).SetAutoSize(TRUE);
        pMap->AddUserAttribute(static_cast<WORD>(IDS_UA_TOOLTIPTEXT), tip);
    }

    SetScrollBarMode(3, 12, TRUE);
    SetAccelArrowKey(TRUE);
    SetMergeCellsMode(2, TRUE);

    pParam->EnableSelection(0xF8);
    pParam->EnableMoveCols(TRUE);
    // The library's own sort on a header double-click is turned off.
    pParam->SetSortColsOnDblClk(FALSE);
    pParam->SetActivateCellFlags(8);
    pParam->SetHideCurrentCell(0);
    pParam->SetExcelLikeSelectionFrame(TRUE);
    pParam->SetSyncCurrentCell(TRUE);
    pParam->GetProperties()->SetMarkColHeader(FALSE);
    pParam->GetProperties()->SetColor(4, GetSysColor(COLOR_WINDOW) | 0xF9000000u);
    pParam->SetNewGridLineMode(TRUE);
    pParam->SetGridLineStyle(PS_DOT);
    pParam->GetProperties()->SetMarkRowHeader(FALSE);
    pParam->EnableTrackRowHeight(0);
    pParam->SetNumberedRowHeaders(TRUE);

    CString direction;
    CKXRegistrySettings::OpenRegistryKey();
    // When the key is absent, the empty string is passed on as the direction.
    CKXRegistrySettings::GetFromRegistry("move_direction", direction);
    SetMoveDirection(direction);

    CGXStyle rowHeader;
    rowHeader.SetBorders(gxBorderAll, CGXPen().SetStyle(PS_NULL));
    // The row headers are drawn without borders.
    ChangeRowHeaderStyle(rowHeader, gxOverride, kSmart, gxDo);

    SetAccelScrollbars(TRUE);
    SetFocusOnKillFocus(0);
    pParam->EnableUndo(TRUE);
}

void CKXGridWnd::CreateToolTip() {
    InitCommonControls();
    // The proxy is created only once; a second call keeps the existing one and just enables tips
    // again.
    if (!GetToolTipProxy()) SetToolTipProxy(new CKXGridToolTip(this, this));
    EnableGridToolTips(TRUE);
}

void CKXGridWnd::RegisterHeaderControl(ULONG arg) {
    auto* pHeader = new CKXListHeader(this, arg);
    // Kept so OnSortColumn can move the sort arrow; the grid registration receives the same
    // object.
    m_pListHeader = pHeader;
    RegisterControl(static_cast<WORD>(IDS_CTRL_LIST_HEADER), pHeader, FALSE, TRUE);
}

void CKXGridWnd::RegisterBitmapEditControl() {
    RegisterControl(static_cast<WORD>(IDS_CTRL_TERMINATION_BUTTON),
                    new CKXBitmapEditButton(this, IDS_CTRL_TERMINATION_BUTTON, IDB_TERMINATION_BUTTON), FALSE,
                    TRUE);
}

void CKXGridWnd::RegisterPupdControl() {
    struct PupdKind {
        UINT id;
        BOOL puLocal, pdLocal, puAlias, pdAlias;
    };
    // One control for each of the eight combinations of local and alias pull-up and pull-down,
    // with flags in the order puLocal, pdLocal, puAlias, pdAlias. For example,
    // LOCAL_PULLUP_ALIAS_PULLDOWN sets the first and fourth.
    static constexpr PupdKind kinds[] = {
        {IDS_CTRL_PUPD_LOCAL_PULLUP, 1, 0, 0, 0},
        {IDS_CTRL_PUPD_LOCAL_PULLDOWN, 0, 1, 0, 0},
        {IDS_CTRL_PUPD_ALIAS_PULLUP, 0, 0, 1, 0},
        {IDS_CTRL_PUPD_ALIAS_PULLDOWN, 0, 0, 0, 1},
        {IDS_CTRL_PUPD_LOCAL_BOTH, 1, 1, 0, 0},
        {IDS_CTRL_PUPD_ALIAS_BOTH, 0, 0, 1, 1},
        {IDS_CTRL_PUPD_LOCAL_PULLUP_ALIAS_PULLDOWN, 1, 0, 0, 1},
        {IDS_CTRL_PUPD_LOCAL_PULLDOWN_ALIAS_PULLUP, 0, 1, 1, 0},
    };
    // The "none" control is registered separately with its control disabled.
    auto* pNone = new CKXPupdCtrl(this);
    pNone->EnablePuPdCtrl(FALSE);
    RegisterControl(static_cast<WORD>(IDS_CTRL_PUPD_NONE), pNone, FALSE, TRUE);
    for (const PupdKind& k : kinds) {
        auto* pCtrl = new CKXPupdCtrl(this);
        pCtrl->EnablePuPdCtrl(TRUE);
        pCtrl->SetPuPdValue(k.puLocal, k.pdLocal, k.puAlias, k.pdAlias);
        RegisterControl(static_cast<WORD>(k.id), pCtrl, FALSE, TRUE);
    }
}

void CKXGridWnd::RegisterBitmapButtonControl() {
    RegisterControl(static_cast<WORD>(IDS_CTRL_COMMENTS_ICON), new CGXBitmapButton(this, IDB_COMMENTS_ICON),
                    FALSE, TRUE);
}

void CKXGridWnd::RegisterDynComboControl(DynComboFill fill, CDWordArray& lookColumns) {
    // The combo receives m_nFirstDataRow, so this must be called after InitializeGrid has stored
    // it.
    auto* pCombo =
        new CKXDynCombo(this, IDC_GRID_COMBO_EDIT, IDC_GRID_COMBO_LIST, 0, m_nFirstDataRow, 1, fill);
    pCombo->SetLookAttribute(lookColumns, IDS_UA_TOOLTIPTEXT);
    RegisterControl(static_cast<WORD>(IDS_CTRL_FILTER_COMBO), pCombo, FALSE, TRUE);
}

// ---------------------------------------------------------------------------
// Undo hook.

void CKXGridWnd::AddCommand(CGXCommand* pCmd, GXCmdType ctType) {
    // The host gets the current transaction state with the command. Afterwards the state is 2,
    // whichever way the command went.
    if (m_pUndoHost)
        m_pUndoHost->AddUndoCommand(this, pCmd, ctType, m_nTransState);
    else
        CGXGridWnd::AddCommand(pCmd, ctType);
    m_nTransState = 2;
}

void CKXGridWnd::AddCommandToSiteUndo(CGXCommand* pCmd, GXCmdType ctType) {
    // Without a site or a sink, the command goes through AddCommand, which may still reach the
    // host.
    CCommonInterface* sink = Site() ? Site()->UndoSink() : nullptr;
    if (!sink) {
        CKXGridWnd::AddCommand(pCmd, ctType);
        return;
    }
    sink->AddUndoCommand(this, pCmd, ctType, m_nTransState);
    // Later commands are passed with the join state, so they fall into the same step as this one.
    m_nTransState = kUndoStepJoin;
}

std::vector<ROWCOL> CKXGridWnd::SelectedRowNumbers() {
    CRowColArray rows;
    GetSelectedRows(rows, FALSE, TRUE);
    std::vector<ROWCOL> out;
    out.reserve(static_cast<std::size_t>(rows.GetSize()));
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        out.push_back(rows[i]);
    return out;
}

CString CKXGridWnd::TopDesignName() const {
    CDesignContext top = m_designContext;
    // Climbs through the parent instances to the outermost design; the climb stops at a parent
    // without a design. For example, a design used in B, which is used in C, gives C.
    while (const CInstanceContext parent = top.parent()) {
        const CDesignContext up = parent.design();
        if (!up) break;
        top = up;
    }
    // An empty design context gives an empty name.
    return top ? CString(top.name()) : CString();
}

CKXAssocCompAPI* CKXGridWnd::GetBottomPaneView() const {
    return m_pOwnerPane ? m_pOwnerPane->AssocCompApi() : nullptr;
}

void CKXGridWnd::RollBackUndoStep() {
    // A null command carries the roll-back state. AddCommand leaves the state at 2, which the last
    // line replaces with the close state.
    m_nTransState = kUndoStepRollBack;
    AddCommand(nullptr, gxDo);
    m_nTransState = kUndoStepClose;
}

void CKXGridWnd::AddUndoCommand(CGXCommand* pCmd, GXCmdType ctType) {
    // Goes straight to the library's history and skips the host, so a host can put a command into
    // this grid's history without it being routed back.
    CGXGridWnd::AddCommand(pCmd, ctType);
}

// ---------------------------------------------------------------------------
// Row numbers and the row-number column.

BOOL CKXGridWnd::GetStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, GXModifyType mt, int nType) {
    BOOL bFound = CGXGridWnd::GetStyleRowCol(nRow, nCol, style, mt, nType);
    // Column 0 shows the row number counted from the first data row. With data from row 3, row 3
    // shows 1, row 5 shows 3 and row 2 shows nothing; row 0 and other style types keep the base's
    // result.
    if (nCol == 0 && nType == 0 && nRow != 0) {
        if (m_nFirstDataRow != GX_INVALID && nRow >= m_nFirstDataRow)
            style.SetValue(static_cast<long>(nRow - m_nFirstDataRow + 1));
        else
            style.SetValue("");
        bFound = TRUE;
    }
    return bFound;
}

void CKXGridWnd::ShowRowNumbers(BOOL bShow) {
    // A view setting: the column is hidden or sized outside the undo history.
    kxgrid::GridWriteScope noUndo(*this, kxgrid::GridWriteScope::kUndo);
    // The shown flag is stored in the column info, so IsRowHeaderShown reports it even if the
    // column is later made visible some other way.
    if (CKXColumnInfoClass* pInfo = GetColumnInfo(0)) pInfo->m_bShown = bShow ? 1 : 0;
    HideCols(0, 0, bShow ? FALSE : TRUE, nullptr, kSmart, gxDo);
    if (bShow) GetColumnWidthTip();
}

void CKXGridWnd::GetColumnWidthTip() {
    ResizeRowHeaderColumn();
}

void CKXGridWnd::ResizeRowHeaderColumn() {
    kxgrid::GridWriteScope noUndo(*this, kxgrid::GridWriteScope::kUndo);
    // This sizes the column whenever it has column info, even when hidden; FitRowHeaderColumn
    // below does so only when it is shown.
    if (GetColumnInfo(0)) SetColWidth(0, 0, RowHeaderWidth(), nullptr, kSmart, gxDo);
}

void CKXGridWnd::FitRowHeaderColumn() {
    kxgrid::GridWriteScope noUndo(*this, kxgrid::GridWriteScope::kUndo);
    if (IsRowHeaderShown()) SetColWidth(0, 0, RowHeaderWidth(), nullptr, kSmart, gxDo);
}

void CKXGridWnd::OnEndTracking(ROWCOL nRow, ROWCOL nCol, int nTrackingMode, CSize& size) {
    kxgrid::GridWriteScope noUndo(*this, kxgrid::GridWriteScope::kUndo);
    // Widths and heights the user drags stay outside the undo history.
    CGXGridWnd::OnEndTracking(nRow, nCol, nTrackingMode, size);
}

void CKXGridWnd::FitColumnsToCells(const CGXRange& range, UINT flags) {
    kxgrid::GridWriteScope noUndo(*this, kxgrid::GridWriteScope::kUndo);
    ResizeColWidthsToFit(range, TRUE, flags);
}

int CKXGridWnd::RowHeaderWidth() {
    constexpr int kUnitsPerDigit = 1000; // logical units of one character
    constexpr int kMinWidth = 20;
    constexpr int kMargin = 3;
    const ROWCOL rowCount = GetRowCount();
    const ROWCOL first = DataRowStart();
    // This is the number shown in the last row. With 120 rows and data from row 3 it is 118, three
    // digits, so 3000 logical units are converted and the result is at least 20, plus the margin.
    // A grid with fewer rows than its header gives 0.
    const long largest = rowCount + 1 >= first ? static_cast<long>(rowCount + 1 - first) : 0;
    CString text;
    text.Format("%ld", largest);
    return std::max(Width_LPtoDP(text.GetLength() * kUnitsPerDigit), kMinWidth) + kMargin;
}

bool CKXGridWnd::IsRowHeaderShown() {
    if (IsColHidden(0)) return false;
    const CKXColumnInfoClass* info = GetColumnInfo(0);
    // A hidden column settles it; otherwise the column info's flag is used, or the registry
    // setting when there is no info.
    return info ? info->m_bShown != 0 : m_bShowRowNumbers != FALSE;
}

void CKXGridWnd::ScrollToFirstRow() {
    SetTopRow(DataRowStart(), kSmart, TRUE);
}

// ---------------------------------------------------------------------------
// Saving and restoring the current cell across activation.

void CKXGridWnd::GetSelectedObjectNames() {
    // A removed current cell is not brought back on activation.
    if (m_bNoCellToRestore) return;
    ROWCOL row = m_nSavedRow;
    ROWCOL col = m_nSavedCol;
    // No cell of the user's to come back to: the grid's first cell is current, a place of its own. A
    // cell activation placed stays placed however often the grid is activated again.
    bool placed = (row == m_nFirstDataRow && col == m_nFirstDataCol) || (m_bPlacedCell && IsCurrentCell(row, col));
    // A saved row that has gone or is hidden falls back to the first data row, which counts as
    // placed.
    if (row == GX_INVALID || row > GetRowCount() || IsRowHidden(row)) {
        row = m_nFirstDataRow;
        placed = true;
    }
    if (col == GX_INVALID || !IsColumnShown(col)) placed = true;
    // A column that is not shown moves to the nearest shown one; when no column is shown, nothing
    // is made current.
    col = ShownColumnFor(col);
    if (col == 0) return;
    // The flag is set after SetCurrentCell because that call clears m_bPlacedCell on success;
    // setting it earlier would lose it.
    if (SetCurrentCell(row, col, kNoScroll)) m_bPlacedCell = placed;
}

bool CKXGridWnd::IsCellOfTheUser() {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    // True only while a current cell exists that activation did not place.
    return GetCurrentCell(row, col) && !m_bPlacedCell;
}

void CKXGridWnd::InitCanPasteCallback() {
    // Another grid or view becomes the active one (a click there): a list still down from the current
    // cell loses the focus first and goes up storing nothing.
    CancelDroppedList();
    // The cell is put aside for the paste check only: activation gives it back.
    // A grid without a current cell keeps what activation would give it: a removed cell stays removed.
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    if (GetCurrentCell(row, col)) {
        // Clearing the cell runs SetCurrentCell, which sets m_bNoCellToRestore and wipes the saved
        // cell. The saved values are therefore written after it, or they would be lost.
        SetCurrentCell(GX_INVALID, GX_INVALID, kNoScroll);
        m_nSavedRow = row;
        m_nSavedCol = col;
        m_bNoCellToRestore = false;
    }
    CKXImpClipBoard::InitCanPasteCallBack(nullptr, nullptr);
}

// While nonzero, activation does not take the cell under the mouse pointer.
int CKXGridWnd::s_nScriptedActivation = 0;

void CKXGridWnd::OnActivateGrid(BOOL bActivate) {
    if (!bActivate) {
        // On deactivation the cell is saved before the base handler runs.
        GetCurrentCell(m_nSavedRow, m_nSavedCol);
        CGXGridWnd::OnActivateGrid(bActivate);
        return;
    }
    // The cell the user made current while the grid stayed active is the one it comes back to: an
    // automation call or a menu acts on the newest selection, never on a cell kept from before it.
    ROWCOL curRow = GX_INVALID, curCol = GX_INVALID;
    if (IsActiveGrid() && GetCurrentCell(curRow, curCol)) {
        m_nSavedRow = curRow;
        m_nSavedCol = curCol;
    }
    CPoint pt;
    // A click activates the grid on the cell under the pointer; a script's call keeps its cell.
    if (!s_nScriptedActivation && GetCursorPos(&pt)) {
        ScreenToClient(&pt);
        ROWCOL row = GX_INVALID;
        ROWCOL col = GX_INVALID;
        // The pointer's cell is used only when it is a data cell within the row and column counts
        // and not left of the first data column; otherwise the saved cell stands.
        if (HitTest(pt, &row, &col) != GX_NOHIT && IsDataRow(row) && col != GX_INVALID &&
            col >= m_nFirstDataCol && row <= GetRowCount() && col <= GetColCount()) {
            m_nSavedRow = row;
            m_nSavedCol = col;
            m_bNoCellToRestore = false;
        }
    }
    // Order: the site learns of the focus, the title updates, the cell is restored, selection is
    // synced, and the base handler runs last.
    if (IKXGridSite* site = Site()) site->GridTookFocus(this);
    UpdatePaneTitle();
    GetSelectedObjectNames();
    if (m_bKeySelectionSync) NotifySelectionChanged();
    // The host hears of the user's selection; the cell activation placed in a grid the user has not
    // been in selects no pin anybody chose.
    if (HasSelectionOfTheUser()) CrossSelectInHost();
    CGXGridWnd::OnActivateGrid(bActivate);
}

// ---------------------------------------------------------------------------
// Selection rules.

void CKXGridWnd::DeselectAllRows() {
    // Removing the current cell through SetCurrentCell also marks that there is no cell to
    // restore.
    SelectRange(CGXRange().SetRows(0, GetRowCount()), FALSE, TRUE);
    SetCurrentCell(GX_INVALID, GX_INVALID, kNoScroll);
}

bool CKXGridWnd::IsColumnShown(ROWCOL col) {
    // A zero-width column counts as not shown, just as a hidden one does.
    return col > 0 && col <= GetColCount() && !IsColHidden(col) && GetColWidth(col) > 0;
}

ROWCOL CKXGridWnd::GetFirstVisibleColumn() {
    const ROWCOL count = GetColCount();
    for (ROWCOL col = 1; col <= count; ++col)
        if (IsColumnShown(col)) return col;
    return 0;
}

ROWCOL CKXGridWnd::GetLastVisibleColumn() {
    for (ROWCOL col = GetColCount(); col > 0; --col)
        if (IsColumnShown(col)) return col;
    return 0;
}

ROWCOL CKXGridWnd::ShownColumnFor(ROWCOL col) {
    // Falls back to the first shown column at or right of the first data column, then to any shown
    // column; 0 means none. For example, with data from column 2, a hidden column 5 gives 2 if
    // column 2 is shown.
    if (col != GX_INVALID && IsColumnShown(col)) return col;
    const ROWCOL count = GetColCount();
    for (ROWCOL c = std::max<ROWCOL>(m_nFirstDataCol, 1); c <= count; ++c)
        if (IsColumnShown(c)) return c;
    return GetFirstVisibleColumn();
}

void CKXGridWnd::PlaceCurrentCellInSelection(ROWCOL row, ROWCOL col) {
    CGXGridParam* param = GetParam();
    if (!param) return;
    // The list is copied because moving the current cell can clear the selection
    // (OnMovedCurrentCell, when no modifier key is down); every range is selected again
    // afterwards.
    const CGXRangeList selected = *param->GetRangeList();
    ROWCOL first = GX_INVALID;
    bool rowSelected = false;
    for (POSITION pos = selected.GetHeadPosition(); pos;) {
        const CGXRange* range = selected.GetNext(pos);
        first = std::min(first, range->top);
        if (row != GX_INVALID && row >= range->top && row <= range->bottom) rowSelected = true;
    }
    col = ShownColumnFor(col);
    // An empty selection or a grid with no shown column places nothing.
    if (first == GX_INVALID || col == 0) return;
    // The given row is used if it lies in a selected range; otherwise the topmost selected row is
    // used.
    SetCurrentCell(rowSelected ? row : first, col, GX_SMART);
    for (POSITION pos = selected.GetHeadPosition(); pos;)
        SelectRange(*selected.GetNext(pos), TRUE, TRUE);
}

void CKXGridWnd::SetSelection(POSITION pos, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight) {
    if (!pos) {
        // A click that went into a cell control keeps the selection.
        if (m_bCellControlClick && m_bKeepSelection) return;
        CGXGridWnd::SetSelection(pos, nTop, nLeft, nBottom, nRight);
        return;
    }
    // The all-zero range is the removal call and is passed through unclamped.
    const bool removes = nTop == 0 && nLeft == 0 && nBottom == 0 && nRight == 0;
    if (!removes) {
        // Rows are clamped to the data. With data from row 3, a range over rows 1 to 5 becomes
        // rows 3 to 5.
        nTop = std::max(nTop, DataRowStart());
        nBottom = std::max(nBottom, DataRowStart());
    }
    CGXGridWnd::SetSelection(pos, nTop, nLeft, nBottom, nRight);
}

BOOL CKXGridWnd::CanChangeSelection(CGXRange* pRange, BOOL bIsDragging, BOOL bKey) {
    if (pRange) {
        // A selection never spans columns.
        if (pRange->left != pRange->right) return FALSE;
        pRange->top = std::max(pRange->top, DataRowStart());
        pRange->bottom = std::max(pRange->bottom, DataRowStart());
    }
    // Ctrl without Shift adds to the selection only within the current cell's column. Any stored
    // range in another column clears the selection and refuses the change.
    if (CtrlDown() && !ShiftDown()) {
        ROWCOL curRow = GX_INVALID;
        ROWCOL curCol = GX_INVALID;
        GetCurrentCell(curRow, curCol);
        const CGXRangeList* pList = GetParam() ? GetParam()->GetRangeList() : nullptr;
        bool sameColumn = true;
        if (pList) {
            POSITION pos = pList->GetHeadPosition();
            while (pos) {
                const CGXRange* r = pList->GetNext(pos);
                if (r && (r->left != curCol || r->right != curCol)) {
                    sameColumn = false;
                    break;
                }
            }
        }
        if (!sameColumn) {
            CGXGridWnd::SetSelection(nullptr);
            return FALSE;
        }
    }
    return CGXGridWnd::CanChangeSelection(pRange, bIsDragging, bKey);
}

void CKXGridWnd::OnChangedSelection(const CGXRange* pRange, BOOL bIsDragging, BOOL bKey) {
    // A range that still spans columns clears the selection before the base handler sees it.
    if (pRange && pRange->left != pRange->right) CGXGridWnd::SetSelection(nullptr);
    CGXGridWnd::OnChangedSelection(pRange, bIsDragging, bKey);
}

BOOL CKXGridWnd::OnStartSelection(ROWCOL nRow, ROWCOL nCol, UINT flags, CPoint point) {
    // Header rows cannot start a selection.
    if (!IsDataRow(nRow)) return FALSE;
    return CGXGridWnd::OnStartSelection(nRow, nCol, flags, point);
}

namespace {
// A Ctrl+click on a data cell toggles it in the stored selection: a cell selected by an earlier
// range goes out; any other cell becomes the newest range by itself (replacing the newest range
// when that alone held it).
void StoreSelectRange(CGXRangeList& list, ROWCOL nRow, ROWCOL nCol, ROWCOL rowCount, ROWCOL colCount) {
    POSITION tail = list.GetTailPosition();
    const bool inOlder = list.IsCellInList(nRow, nCol, tail) != FALSE;
    const CGXRange* pTail = tail ? list.GetAt(tail) : nullptr;
    const bool inTail = pTail && pTail->IsCellInRange(nRow, nCol);
    if (inOlder) {
        list.Subtract(CGXRange(nRow, nCol), rowCount, colCount);
        return;
    }
    if (inTail) list.RemoveAt(tail);
    list.AddTail(CGXRange(nRow, nCol));
}
} // namespace

BOOL CKXGridWnd::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) {
    CGXGridParam* pParam = GetParam();
    if (pParam && CtrlDown() && IsDataRow(nRow)) {
        // The old list is kept so UpdateSelectRange can repaint what changed; the base click
        // handler still runs afterwards.
        const CGXRangeList oldList(*pParam->GetRangeList());
        StoreSelectRange(*pParam->GetRangeList(), nRow, nCol, GetRowCount(), GetColCount());
        UpdateSelectRange(CGXRange(nRow, nCol), &oldList);
    }
    return CGXGridWnd::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

void CKXGridWnd::OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol) {
    const bool dragging = m_bMouseDown != FALSE;
    // A plain move clears the selection. Dragging, Shift, Ctrl, or a kept cell-control click leave
    // it.
    if (!dragging && !ShiftDown() && !CtrlDown() && !(m_bCellControlClick && m_bKeepSelection))
        CGXGridWnd::SetSelection(nullptr);
    CGXGridWnd::OnMovedCurrentCell(nRow, nCol);
}

BOOL CKXGridWnd::SetCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT flags) {
    // A kept click ends with the next move of the current cell; making the
    // clicked cell current again is no move.
    if (m_bCellControlClick && !IsCurrentCell(nRow, nCol)) m_bKeepSelection = FALSE;
    const BOOL done = CGXGridWnd::SetCurrentCell(nRow, nCol, flags);
    if (!done) return done;
    // Every successful change clears the placed flag; callers that place a cell set it again
    // afterwards.
    m_bPlacedCell = false;
    // A removed current cell stays removed across activation: the cell kept for it goes too.
    m_bNoCellToRestore = nRow == GX_INVALID || nCol == GX_INVALID;
    if (m_bNoCellToRestore) m_nSavedRow = m_nSavedCol = GX_INVALID;
    // A cell a call makes current while the grid is inactive (a host's selection, a journal's
    // select) is the newest one: activation comes back to it and keeps the selection made with it.
    else if (!IsActiveGrid()) GetCurrentCell(m_nSavedRow, m_nSavedCol);
    return done;
}

bool CKXGridWnd::HasSelectedDataRow() {
    for (ROWCOL row : SelectedRowNumbers())
        if (IsDataRow(row)) return true;
    return false;
}

bool CKXGridWnd::HasSelectionOfTheUser() {
    CRowColArray ranged;
    // Only ranged rows count here. Otherwise the current cell counts only if the user chose it and
    // it is in a data row.
    GetSelectedRows(ranged, FALSE, FALSE);
    for (INT_PTR i = 0; i < ranged.GetSize(); ++i)
        if (IsDataRow(ranged[i])) return true;
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    return IsCellOfTheUser() && GetCurrentCell(row, col) && IsDataRow(row);
}

std::vector<ROWCOL> CKXGridWnd::RowsToSwap() {
    if (HasSelectionOfTheUser()) return SelectedRowNumbers();
    // With no user selection, the message is shown and an empty list is returned.
    CKXErrorHandler::MessageBoxOk("KXTABLE-488");
    return {};
}

void CKXGridWnd::SelectAllRows() {
    ClearSelection();
}

void CKXGridWnd::ClearSelection() {
    DeselectAllRows();
}

// ---------------------------------------------------------------------------
// Columns.

BOOL CKXGridWnd::OnTrackColWidth(ROWCOL nCol) {
    // Neither the row-number column, a hidden column nor a fixed-width column can be resized.
    if (nCol == 0 || IsColHidden(nCol)) return FALSE;
    if (const CKXColumnInfoClass* pInfo = GetColumnInfo(static_cast<int>(nCol)))
        if (pInfo->m_nWidthType == CKXColumnInfoClass::WidthFixed) return FALSE;
    return CGXGridWnd::OnTrackColWidth(nCol);
}

BOOL CKXGridWnd::OnHitHiddenCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) {
    (void)nRow;
    (void)nFlags;
    (void)pt;
    return IsColHidden(nCol);
}

void CKXGridWnd::HideUnhideColumns(int col) {
    // Column 0, the row-number column, is accepted; columns past the count are ignored.
    if (col < 0 || static_cast<ROWCOL>(col) > GetColCount()) return;
    const ROWCOL c = static_cast<ROWCOL>(col);
    const BOOL bWasLocked = LockUpdate(TRUE);
    // The toggle is one named transaction, drawn once after updating is unlocked.
    BeginTrans("Hide or Unhide Cols");
    HideCols(c, c, IsColHidden(c) ? FALSE : TRUE);
    CommitTrans();
    LockUpdate(bWasLocked);
    Redraw();
}

std::vector<kxmenu::ColumnEntry> CKXGridWnd::ColumnMenuEntries() {
    std::vector<kxmenu::ColumnEntry> entries;
    const ROWCOL colCount = GetColCount();
    // The GX_INVALID check stops the loop should the counter wrap.
    for (ROWCOL col = 1; col <= colCount && col != GX_INVALID; ++col) {
        kxmenu::ColumnEntry entry;
        GetColumnMenuText(static_cast<int>(col), entry.text, entry.enabled);
        entry.shown = IsColHidden(col) ? FALSE : TRUE;
        entry.drawn = GetColWidth(col) > 0 ? TRUE : FALSE;
        entry.sortable = SortsByColumn(static_cast<int>(col));
        entries.push_back(entry);
    }
    return entries;
}

namespace {

void AppendItems(CMenu* pMenu, const std::vector<kxmenu::Item>& items) {
    for (const kxmenu::Item& item : items) {
        if (item.separator) {
            pMenu->AppendMenu(MF_SEPARATOR);
            continue;
        }
        UINT flags = MF_STRING;
        if (item.checked) flags |= MF_CHECKED;
        if (item.grayed) flags |= MF_GRAYED;
        pMenu->AppendMenu(flags, item.id, item.text);
    }
}

} // namespace

void CKXGridWnd::AppendColumnVisibilityMenu(CMenu* pMenu) {
    if (!pMenu) return;
    const std::vector<kxmenu::ColumnEntry> entries = ColumnMenuEntries();
    // Items of an earlier call go first, also those of columns beyond the ninth,
    // so that a menu filled twice holds every column once.
    const UINT last = std::max<UINT>(ID_COLUMN_LAST, ID_COLUMN_BASE + static_cast<UINT>(entries.size()));
    for (UINT id = ID_COLUMN_FIRST; id <= last; ++id)
        pMenu->RemoveMenu(id, MF_BYCOMMAND);
    AppendItems(pMenu, kxmenu::ColumnVisibilityItems(entries));
}

void CKXGridWnd::AppendSortMenu(CMenu* pMenu) {
    if (!pMenu) return;
    for (UINT id = ID_SORT_FIRST; id <= ID_SORT_LAST; ++id)
        pMenu->RemoveMenu(id, MF_BYCOMMAND);
    AppendItems(pMenu, kxmenu::SortMenuItems(ColumnMenuEntries()));
}

void CKXGridWnd::ShowContextMenu(CWnd* pWnd, CPoint point, UINT menuId, UINT flags) {
    (void)pWnd;
    (void)flags;
    CPoint screen = point;
    ClientToScreen(&screen);
    ROWCOL row = GX_INVALID;
    ROWCOL col = GX_INVALID;
    HitTest(point, &row, &col);
    // A menu appears only over data rows, never over the header row.
    if (row == GX_INVALID || row == m_nHeaderRow || !IsDataRow(row)) return;
    CMenu menu;
    if (!menu.LoadMenu(LOWORD(menuId))) return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup) return;
    // Commands excluded for this grid are removed before the menu shows. The main window receives
    // the chosen command.
    for (UINT id : m_excludedCommands)
        pPopup->RemoveMenu(id, MF_BYCOMMAND);
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
    menu.DestroyMenu();
}

// ---------------------------------------------------------------------------
// Sort.

void CKXGridWnd::OnSortColumn(int col) {
    // An unsorted grid has no column to sort by.
    if (col < 0) return;
    CWaitCursor wait;
    // Sorting the same column again flips the direction, and a new column starts ascending. For
    // example, column 2 ascending clicked again becomes descending, while a click on column 4
    // gives ascending.
    if (col == m_nSortCol)
        m_bSortAscending = m_bSortAscending ? FALSE : TRUE;
    else
        m_bSortAscending = TRUE;
    m_nSortCol = col;
    // The row moves of a sort are no undo steps of their own; the sort is
    // undone by its sort command. Recording comes back afterwards so that later
    // commands (and the next sort's command) are kept.
    CGXGridParam* pParam = GetParam();
    const BOOL bUndo = pParam ? pParam->IsEnableUndo() : FALSE;
    if (pParam) pParam->EnableUndo(FALSE);
    SortRows(col, m_bSortAscending);
    // The previous setting is restored rather than forcing recording on, so a sort while recording
    // is off stays unrecorded.
    if (pParam) pParam->EnableUndo(bUndo);
    if (m_pListHeader) m_pListHeader->ResetArrow(m_nHeaderRow, static_cast<ROWCOL>(col));
}

void CKXGridWnd::SortRows(int col, BOOL bAscending) {
    if (col < 0) return;
    // The sorter works from the first data row, so header rows never move.
    CKXSortGrid sorter(this, DataRowStart(), TRUE, CCommonInterface::nSortType == 0 ? TRUE : FALSE, FALSE);
    sorter.SortRows(static_cast<ROWCOL>(col), bAscending, 1);
}

std::vector<CString> CKXGridWnd::DataRowTexts() {
    std::vector<CString> texts;
    const ROWCOL rows = GetRowCount(), cols = GetColCount();
    for (ROWCOL r = DataRowStart(); r <= rows; ++r) {
        CString line;
        for (ROWCOL c = 1; c <= cols; ++c)
            line += (c > 1 ? "\t" : "") + CString(GetValueRowCol(r, c));
        texts.push_back(line);
    }
    return texts;
}

void CKXGridWnd::RestoreUnsortedOrder(const std::vector<CString>& order) {
    const ROWCOL first = DataRowStart(), last = GetRowCount();
    // Fewer than two data rows, or no recorded order, leaves the rows as they are.
    if (order.empty() || last <= first) return;
    // Rows of equal texts take their places in turn, in the order they stand now.
    std::map<CString, std::vector<std::size_t>> places;
    // The list is filled backwards, so back() yields the smallest index first. For example, order
    // x, y, x gives x: [2, 0] and y: [1].
    for (std::size_t i = order.size(); i-- > 0;)
        places[order[i]].push_back(i);
    const std::vector<CString> now = DataRowTexts();
    std::unordered_map<ROWCOL, std::pair<std::size_t, ROWCOL>> rank; // (place, row) of a row
    std::size_t place = 0;
    for (ROWCOL r = first; r <= last; ++r) {
        auto it = places.find(now[r - first]);
        if (it != places.end() && !it->second.empty()) {
            // Each current row takes the earliest unused recorded place of its text. With current
            // rows x, x, y, the places are 0, 2 and 1, and sorting gives x, y, x.
            place = it->second.back();
            it->second.pop_back();
        }
        // Equal places are broken by row number, so an unknown row stays directly below the row it
        // followed; an unknown first row takes place 0.
        rank[r] = {place, r}; // a row unknown before goes with the one above it
    }
    auto less = [&rank](ROWCOL a, ROWCOL b) { return rank[a] < rank[b]; };
    kxgrid::GridWriteScope write(*this);
    CGXGridCore::SortRows(first, last, less, kSmart);
}

// ---------------------------------------------------------------------------
// Other handlers.

UINT CKXGridWnd::OnGetDlgCode() {
    // Asking for all keys keeps Tab, Enter and the arrows in the grid instead of dialog
    // navigation.
    return DLGC_WANTALLKEYS;
}

void CKXGridWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CGXGridWnd::OnHScroll(nSBCode, nPos, pScrollBar);
    // A horizontal scroll repaints the whole window; a vertical scroll uses only the base handler.
    Invalidate(TRUE);
}

void CKXGridWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CGXGridWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CKXGridWnd::OnKillFocus(CWnd* pNewWnd) {
    SetFocusOnKillFocus(1);
    CGXGridWnd::OnKillFocus(pNewWnd);
}

BOOL CKXGridWnd::CanCopy() {
    // The base copies nothing (OnEditCopy): only a grid that copies offers Copy.
    return FALSE;
}
BOOL CKXGridWnd::CanCut() {
    return TRUE;
}
BOOL CKXGridWnd::CanPaste() {
    return TRUE;
}

bool CKXGridWnd::TypeIntoCell(ROWCOL row, ROWCOL col, const CString& text) {
    if (!SetCurrentCell(row, col, GX_SMART | GX_SCROLLINVIEW)) return false;
    CGXControl* control = GetCurrentCellControl();
    if (!control) return false;
    control->SetActive(TRUE);
    control->SetCurrentText(text);
    control->SetModify(TRUE);
    TransferCurrentCell(TRUE);
    // A control that is no longer active after the transfer means the value was stored. If it is
    // still active the value was refused, so the control is deactivated and reset, dropping the
    // typed text, and false is returned.
    if (!control->IsActive()) return true;
    control->SetActive(FALSE);
    control->Reset();
    return false;
}
