// Grid core: current cell, editing and selection.
#include "grid/gxcore.h"

#include "grid/gxrecordinfo.h"

#include <algorithm>
#include <set>

// GetKeyState sets the sign bit of its result while the key is down, so a negative value means the
// key is held.
BOOL CGXGridCore::IsCtrlKeyDown() const { return GetKeyState(VK_CONTROL) < 0; }
BOOL CGXGridCore::IsShiftKeyDown() const { return GetKeyState(VK_SHIFT) < 0; }
BOOL CGXGridCore::IsAltKeyDown() const { return GetKeyState(VK_MENU) < 0; }

// Asks the record-info window interface, when GXGetRecordInfoWndInterface returns one, to update
// from this grid; SetCurrentCell calls this after each change of the current cell.
void CGXGridCore::NotifyRecordInfo()
{
    if (CGXAbstractRecordInfoWndInterface* p = GXGetRecordInfoWndInterface())
        p->UpdateRecordInfo(this);
}

// ---------------------------------------------------------------- current cell
BOOL CGXGridCore::GetCurrentCell(ROWCOL& nRow, ROWCOL& nCol) const
{
    // Both outputs are written even when there is no current cell, so a caller sees GX_INVALID
    // rather than stale values; the result is TRUE only when row and column are both valid.
    nRow = m_nCurrentRow;
    nCol = m_nCurrentCol;
    return m_nCurrentRow != GX_INVALID && m_nCurrentCol != GX_INVALID;
}

BOOL CGXGridCore::GetCurrentCell(ROWCOL* pRow, ROWCOL* pCol) const
{
    // A null pointer skips that output, so a caller that wants only the row can pass nullptr for
    // the column.
    if (pRow)
        *pRow = m_nCurrentRow;
    if (pCol)
        *pCol = m_nCurrentCol;
    return m_nCurrentRow != GX_INVALID && m_nCurrentCol != GX_INVALID;
}

BOOL CGXGridCore::IsCurrentCell(ROWCOL nRow, ROWCOL nCol) const
{
    // GX_INVALID in an argument matches any index: with current cell (5, 2), IsCurrentCell(5,
    // GX_INVALID) is TRUE and IsCurrentCell(4, GX_INVALID) is FALSE. Only the row is tested for
    // the case of no current cell.
    if (m_nCurrentRow == GX_INVALID)
        return FALSE;
    return (nRow == GX_INVALID || nRow == m_nCurrentRow) && (nCol == GX_INVALID || nCol == m_nCurrentCol);
}

BOOL CGXGridCore::SetCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT flags)
{
    if (!m_pParam)
        return FALSE;
    // Either index being GX_INVALID means the current cell is to be removed rather than moved.
    const bool remove = nRow == GX_INVALID || nCol == GX_INVALID;
    if (!remove) {
        // A cell past the counts, or in a hidden row or column, is refused before any hook runs,
        // so the old current cell stays.
        if (nRow > GetRowCount() || nCol > GetColCount() || IsRowHidden(nRow) || IsColHidden(nCol))
            return FALSE;
        CGXRange cov;
        // A cell inside a covered range is replaced by the range's top-left cell: asking for (4,
        // 3) inside a covered block from (3, 2) to (5, 4) makes (3, 2) current.
        if (GetCoveredCellsRowCol(nRow, nCol, cov)) {
            nRow = cov.top;
            nCol = cov.left;
        }
    }
    const ROWCOL oldRow = m_nCurrentRow, oldCol = m_nCurrentCol;
    // Setting the same cell again runs no hooks and keeps its control as it is; it only scrolls
    // when asked to.
    if (!remove && nRow == oldRow && nCol == oldCol) {
        if (flags & GX_SCROLLINVIEW)
            ScrollCellInView(nRow, nCol, flags);
        return TRUE;
    }
    if (remove && oldRow == GX_INVALID)
        return TRUE;
    // Order matters: the pending edit is stored, then OnLeftCell runs, then CanSelectCurrentCell.
    // A FALSE from any of them returns with the old cell still current, though an edit already
    // stored by the transfer stays stored.
    if (oldRow != GX_INVALID) {
        // An edit in progress is stored first; a refused validation keeps the current cell.
        if (!TransferCurrentCell(TRUE, flags))
            return FALSE;
        if (!OnLeftCell(oldRow, oldCol, remove ? GX_INVALID : nRow, remove ? GX_INVALID : nCol))
            return FALSE;
    }
    if (!remove && !CanSelectCurrentCell(TRUE, nRow, nCol, oldRow, oldCol))
        return FALSE;
    // The old cell's control is deinitialized and dropped before the indexes change, whether the
    // cell moves or goes away.
    if (m_pCurrentControl)
        m_pCurrentControl->Deinit();
    m_pCurrentControl = nullptr;
    if (remove) {
        // With no current cell the control pointer stays null; MarkRedraw and NotifyRecordInfo
        // still run, so the display and the record window follow the removal.
        m_nCurrentRow = m_nCurrentCol = GX_INVALID;
        MarkRedraw(flags);
        NotifyRecordInfo();
        return TRUE;
    }
    m_nCurrentRow = nRow;
    m_nCurrentCol = nCol;
    // The control is fetched only after the new indexes are stored; its result is not kept here.
    GetCurrentCellControl();
    if (flags & GX_SCROLLINVIEW)
        ScrollCellInView(nRow, nCol, flags);
    // OnMovedCurrentCell runs after the scroll and before the redraw and the record notification.
    OnMovedCurrentCell(nRow, nCol);
    MarkRedraw(flags);
    NotifyRecordInfo();
    return TRUE;
}

// Default hooks: every check allows the action and every notification does nothing.
BOOL CGXGridCore::CanSelectCurrentCell(BOOL, ROWCOL, ROWCOL, ROWCOL, ROWCOL) { return TRUE; }
void CGXGridCore::OnMovedCurrentCell(ROWCOL, ROWCOL) {}
BOOL CGXGridCore::OnLeftCell(ROWCOL, ROWCOL, ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnStartEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnEndEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnValidateCell(ROWCOL, ROWCOL) { return TRUE; }
void CGXGridCore::OnCanceledEditing(ROWCOL, ROWCOL) {}

BOOL CGXGridCore::TransferCurrentCell(BOOL bSaveAndValidate, UINT flags, BOOL)
{
    // m_bInTransfer makes a nested call, such as one from a hook or control during the transfer,
    // return TRUE at once instead of storing twice.
    if (m_nCurrentRow == GX_INVALID || m_bInTransfer)
        return TRUE;
    CGXControl* ctrl = m_pCurrentControl;
    if (!ctrl)
        return TRUE;
    // Guard sets the flag for the rest of the call and clears it on every return path, including
    // the FALSE returns after a refused validation or a failed store.
    struct Guard {
        BOOL& b;
        explicit Guard(BOOL& x) : b(x) { b = TRUE; }
        ~Guard() { b = FALSE; }
    } guard(m_bInTransfer);
    const ROWCOL row = m_nCurrentRow, col = m_nCurrentCol;
    // Cancel path: the modification is dropped and the control reset, and OnCanceledEditing is
    // called only if an edit was actually active.
    if (!bSaveAndValidate) {
        const BOOL wasActive = ctrl->IsActive();
        ctrl->SetModify(FALSE);
        ctrl->SetActive(FALSE);
        ctrl->Reset();
        if (wasActive)
            OnCanceledEditing(row, col);
        MarkRedraw(flags);
        return TRUE;
    }
    // A control that is neither active nor modified has nothing to store.
    if (!ctrl->IsActive() && !ctrl->GetModify())
        return TRUE;
    // Validation comes before Store; after a refused validation or a failed store the control
    // keeps its modified and active state, and SetCurrentCell then keeps the cell current.
    if (ctrl->GetModify()) {
        if (!ctrl->OnValidate())
            return FALSE; // the edit stays active in the cell
        if (!ctrl->Store())
            return FALSE;
        ctrl->SetModify(FALSE);
    }
    // Deactivation follows only a successful store; a control that is modified but not active
    // stores without OnEndEditing being called.
    const BOOL wasActive = ctrl->IsActive();
    ctrl->SetActive(FALSE);
    if (wasActive)
        OnEndEditing(row, col);
    // The stored value may have been changed by the grid: show what is there now.
    if (m_pCurrentControl == ctrl && ctrl->IsInit(row, col))
        ctrl->Reset();
    MarkRedraw(flags);
    return TRUE;
}

// Clears every selected cell, or the current cell when nothing is selected; only when neither
// exists does it fall back to (nRow, nCol).
BOOL CGXGridCore::OnDeleteCell(ROWCOL nRow, ROWCOL nCol)
{
    CGXRangeList list;
    if (!CopyRangeList(list, TRUE)) {
        // With no selection, no current cell and nRow GX_INVALID there is nothing to delete.
        if (nRow == GX_INVALID)
            return FALSE;
        list.AddTail(CGXRange(nRow, nCol));
    }
    BOOL any = FALSE;
    // All cleared cells form one transaction named "Delete", which is committed even if no cell
    // changed.
    BeginTrans("Delete");
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetBounded clips each range to the row and column counts, so whole-row or whole-column
        // ranges stay inside the grid; ranges left invalid are skipped.
        CGXRange r = list.GetNext(pos)->GetBounded(GetRowCount(), GetColCount());
        if (!r.IsValid())
            continue;
        for (ROWCOL row = r.top; row <= r.bottom; ++row)
            for (ROWCOL col = r.left; col <= r.right; ++col)
                if (!IsCellReadOnly(row, col) && SetValueRange(CGXRange(row, col), ""))
                    any = TRUE;
    }
    CommitTrans();
    // TRUE when at least one cell was cleared; read-only cells are skipped, so a selection holding
    // only read-only cells returns FALSE.
    return any;
}

// Next shown row from nRow in steps of +1/-1 within [nMin, nMax]; GX_INVALID when there is none.
ROWCOL CGXGridCore::NextVisibleRow(ROWCOL nRow, int step, ROWCOL nMin, ROWCOL nMax)
{
    // The index is widened to long long, so that starting at 0 with step -1 gives -1 and ends the
    // loop instead of wrapping; MoveCurrentCell passes count + 1 with step -1 to find the last
    // shown row.
    long long r = static_cast<long long>(nRow) + step;
    for (; r >= nMin && r <= nMax; r += step)
        if (!IsRowHidden(static_cast<ROWCOL>(r)))
            return static_cast<ROWCOL>(r);
    return GX_INVALID;
}

// Next column the user sees: neither hidden nor drawn with no width.
ROWCOL CGXGridCore::NextVisibleCol(ROWCOL nCol, int step, ROWCOL nMin, ROWCOL nMax)
{
    // Same walk as NextVisibleRow, except that a column of zero width counts as not shown.
    long long c = static_cast<long long>(nCol) + step;
    for (; c >= nMin && c <= nMax; c += step) {
        const auto col = static_cast<ROWCOL>(c);
        if (!IsColHidden(col) && GetColWidth(col) > 0)
            return col;
    }
    return GX_INVALID;
}

namespace {
// n steps (at least one) along the visible indexes of one axis from `from`; next(index, step) is the
// visible index after one in the direction of step, GX_INVALID past the end, where the steps stop.
template <class Next>
ROWCOL StepVisible(ROWCOL from, int step, UINT n, Next next)
{
    // An n of 0 still takes one step. The walk stops at the last shown index: moving down 5 from
    // row 8, when row 10 is the last shown row, returns 10.
    for (UINT i = 0; i < std::max<UINT>(n, 1); ++i) {
        const ROWCOL to = next(from, step);
        if (to == GX_INVALID)
            break;
        from = to;
    }
    return from;
}
} // namespace

// Moves the current cell in the given direction over shown rows and columns of the movable area,
// which runs from FirstMovableRow/FirstMovableCol to the counts. The target then goes to
// MoveCurrentCellTo, which extends the selection when Shift is held.
BOOL CGXGridCore::MoveCurrentCell(int direction, UINT nCell, BOOL bCanSelectRange)
{
    const ROWCOL rows = GetRowCount(), cols = GetColCount();
    const ROWCOL minRow = FirstMovableRow(), minCol = FirstMovableCol();
    // There is no movable row or column at all.
    if (rows < minRow || cols < minCol)
        return FALSE;
    ROWCOL row = m_nCurrentRow, col = m_nCurrentCol;
    // The first and last shown row and column bound every move; GX_TOP, GX_BOTTOM and the side and
    // corner directions jump straight to them.
    const ROWCOL firstRow = NextVisibleRow(minRow - 1, 1, minRow, rows);
    const ROWCOL lastRow = NextVisibleRow(rows + 1, -1, minRow, rows);
    const ROWCOL firstCol = NextVisibleCol(minCol - 1, 1, minCol, cols);
    const ROWCOL lastCol = NextVisibleCol(cols + 1, -1, minCol, cols);
    // When no row or column of the movable area is shown, there is nowhere to go.
    if (firstRow == GX_INVALID || firstCol == GX_INVALID)
        return FALSE;
    // Without a current cell, every direction lands on the first shown cell.
    if (row == GX_INVALID) {
        row = firstRow;
        col = firstCol;
    } else {
        // A covered current cell moves from the covered range's far side.
        CGXRange cov;
        // With a current cell covering rows 3 to 5, a move down by one lands on row 6, while a
        // move up steps from row 3.
        const bool covered = GetCoveredCellsRowCol(row, col, cov) != nullptr;
        // A current cell above or left of the movable area, as in a header, is placed just before
        // it, so that a forward step lands on the first movable row or column.
        if (row < minRow)
            row = minRow - 1;
        if (col < minCol)
            col = minCol - 1;
        auto stepRows = [&](int step, UINT n) {
            return StepVisible(covered && step > 0 ? cov.bottom : row, step, n,
                               [&](ROWCOL r, int s) { return NextVisibleRow(r, s, minRow, rows); });
        };
        auto stepCols = [&](int step, UINT n) {
            return StepVisible(covered && step > 0 ? cov.right : col, step, n,
                               [&](ROWCOL c, int s) { return NextVisibleCol(c, s, minCol, cols); });
        };
        // A page is the number of rows from m_nTopRow to the last visible row: with top row 10 and
        // last visible row 30, GX_PGDOWN with nCell 2 steps down 40 shown rows and stops at the
        // last one.
        UINT page = 1;
        if (direction == GX_PGUP || direction == GX_PGDOWN) {
            ROWCOL last = GetLastVisibleRow();
            page = last > m_nTopRow ? last - m_nTopRow : 1;
        }
        switch (direction) {
        case GX_UP: row = stepRows(-1, nCell); break;
        case GX_DOWN: row = stepRows(1, nCell); break;
        case GX_LEFT: col = stepCols(-1, nCell); break;
        case GX_RIGHT: col = stepCols(1, nCell); break;
        case GX_PGUP: row = stepRows(-1, page * std::max<UINT>(nCell, 1)); break;
        case GX_PGDOWN: row = stepRows(1, page * std::max<UINT>(nCell, 1)); break;
        case GX_TOP: row = firstRow; break;
        case GX_BOTTOM: row = lastRow; break;
        case GX_MOSTLEFT: col = firstCol; break;
        case GX_MOSTRIGHT: col = lastCol; break;
        case GX_TOPLEFT: row = firstRow; col = firstCol; break;
        case GX_BOTTOMRIGHT: row = lastRow; col = lastCol; break;
        // An unknown direction moves nothing and returns FALSE.
        default: return FALSE;
        }
        // A backward step from a position before the movable area finds no shown index and stays
        // there, so it is pulled to the first shown row or column.
        if (row < minRow)
            row = firstRow;
        if (col < minCol)
            col = firstCol;
        // The move lands on a cell the user sees: a header band covering hidden columns (a pin grid's
        // Instance column) was current at its hidden first column, which a move up or down keeps.
        if (IsColHidden(col) || GetColWidth(col) == 0) {
            // The cell slides right to the next shown column, or to the last shown one when none
            // follows.
            const ROWCOL shown = NextVisibleCol(col, 1, minCol, cols);
            col = shown != GX_INVALID ? shown : lastCol;
        }
    }
    return MoveCurrentCellTo(row, col, bCanSelectRange);
}

// The current cell moved by a key to (row, col): with Shift (when a range may be selected) the selection
// spans from the anchor to it, otherwise it is the new anchor.
BOOL CGXGridCore::MoveCurrentCellTo(ROWCOL row, ROWCOL col, BOOL bCanSelectRange)
{
    // Returns FALSE without touching the selection when the target is already current, so a move
    // blocked at the edge changes nothing.
    if (row == m_nCurrentRow && col == m_nCurrentCol)
        return FALSE;
    // The selection is extended only when the caller allows it, Shift is held, keyboard selection
    // is enabled and there is a current cell to extend from.
    const bool extend = bCanSelectRange && IsShiftKeyDown() && m_pParam->IsEnableSelection(GX_SELKEYBOARD) &&
                        m_nCurrentRow != GX_INVALID;
    ROWCOL anchorRow = m_nAnchorRow, anchorCol = m_nAnchorCol;
    // Without an anchor, the cell that was current before the move becomes one; it is read before
    // SetCurrentCell while the old position is still at hand.
    if (extend && anchorRow == GX_INVALID) {
        anchorRow = m_nCurrentRow;
        anchorCol = m_nCurrentCol;
    }
    if (!SetCurrentCell(row, col, GX_SCROLLINVIEW | GX_UPDATENOW))
        return FALSE;
    if (extend) {
        // Shift+arrow: the selection spans from the anchor to the new current cell.
        CGXRange range(anchorRow, anchorCol, m_nCurrentRow, m_nCurrentCol);
        // bKey TRUE marks the change as coming from the keyboard; the anchor is written back
        // afterwards, so it stays fixed while repeated Shift+arrows grow the same range.
        ChangeSelRange(range, FALSE, TRUE);
        m_nAnchorRow = anchorRow;
        m_nAnchorCol = anchorCol;
    } else {
        m_nAnchorRow = m_nCurrentRow;
        m_nAnchorCol = m_nCurrentCol;
        // A plain move makes the new cell the anchor and stops growing the last range, so the next
        // Shift move starts a new range; ranges already in the list stay.
        m_bHasSelRange = FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- selection
BOOL CGXGridCore::SelectRange(const CGXRange& range, BOOL bSelect, BOOL bUpdate)
{
    if (!m_pParam || !range.IsValid())
        return FALSE;
    CGXRangeList* sel = m_pParam->GetRangeList();
    const ROWCOL rows = GetRowCount(), cols = GetColCount();
    // Any change here ends the range a drag or Shift+arrow was growing, so the next ChangeSelRange
    // adds a new entry rather than replacing one that may have been edited.
    m_bHasSelRange = FALSE;
    if (!bSelect) {
        sel->Subtract(range, rows, cols);
        // Whole-row/column ranges that were cut became cell ranges; drop what lies outside the grid.
    } else {
        CGXRange r = range;
        // A range starting outside the grid is refused, and the others are clipped: whole rows 8
        // to 20 in a 10-row grid become rows 8 to 10, while rows from 11 return FALSE. A range of
        // any other kind is added as given.
        if (r.IsRows()) {
            if (r.top > rows)
                return FALSE;
            r.bottom = std::min(r.bottom, rows);
        } else if (r.IsCols()) {
            if (r.left > cols)
                return FALSE;
            r.right = std::min(r.right, cols);
        } else if (r.IsCells()) {
            if (r.top > rows || r.left > cols)
                return FALSE;
            r.bottom = std::min(r.bottom, rows);
            r.right = std::min(r.right, cols);
        }
        // A range equal to one already in the list is not added a second time.
        if (!sel->FindRange(r))
            sel->AddTail(r);
    }
    // The redraw covers the range as passed, not the clipped one.
    if (bUpdate)
        UpdateSelectRange(range);
    return TRUE;
}

void CGXGridCore::SetSelection(POSITION pos, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight)
{
    if (!m_pParam)
        return;
    CGXRangeList* sel = m_pParam->GetRangeList();
    // A null position clears the whole selection, and redraws only if there was something to
    // clear.
    if (!pos) {
        if (!sel->IsEmpty()) {
            sel->DeleteAll();
            MarkRedraw(GX_INVALIDATE);
        }
        m_bHasSelRange = FALSE;
        return;
    }
    // All-zero bounds remove the range at pos.
    if (nTop == 0 && nLeft == 0 && nBottom == 0 && nRight == 0) {
        if (sel->HasPosition(pos))
            sel->RemoveAt(pos);
    } else if (sel->HasPosition(pos)) {
        // The range keeps its kind (cells, whole rows, whole columns); the bounds are taken as given.
        CGXRange* r = sel->GetAt(pos);
        // The bounds are normalized: top 5, left 2, bottom 3, right 1 are stored as rows 3 to 5
        // and columns 1 to 2.
        r->top = std::min(nTop, nBottom);
        r->bottom = std::max(nTop, nBottom);
        r->left = std::min(nLeft, nRight);
        r->right = std::max(nLeft, nRight);
    }
    // A position that is not in the list changes nothing but still invalidates the grid.
    MarkRedraw(GX_INVALIDATE);
}

// The range a drag or Shift+arrow is growing is found by its value, so that changes others make to
// the list in between never leave a stale position behind.
BOOL CGXGridCore::ChangeSelRange(CGXRange& range, BOOL bIsDragging, BOOL bKey)
{
    // CanChangeSelection receives the range by non-const pointer, so it may adjust the range
    // before it is stored; a FALSE leaves the selection untouched. Storing, notifying and
    // redrawing follow in that order.
    if (!CanChangeSelection(&range, bIsDragging, bKey))
        return FALSE;
    ReplaceOrAddSelRange(range);
    OnChangedSelection(&range, bIsDragging, bKey);
    UpdateSelectRange(range);
    return TRUE;
}

// A range of its own in the selection (not the one a drag is growing), reported as a change.
void CGXGridCore::AddNewSelRange(const CGXRange& range)
{
    // Clearing the flag first makes ReplaceOrAddSelRange append the range instead of replacing the
    // one being grown; the new range then becomes the one grown.
    m_bHasSelRange = FALSE;
    ReplaceOrAddSelRange(range);
    OnChangedSelection(&range, FALSE, FALSE);
    UpdateSelectRange(range);
}

void CGXGridCore::ReplaceOrAddSelRange(const CGXRange& range)
{
    CGXRangeList* sel = m_pParam->GetRangeList();
    // The growing range is looked up by the value last stored; if it is gone or others changed it,
    // the range is appended as a new entry.
    POSITION pos = m_bHasSelRange ? sel->FindRange(m_selRange) : nullptr;
    if (!pos)
        pos = sel->AddTail(range);
    // Every store goes through SetSelection, so that grids can adjust the bounds.
    SetSelection(pos, range.top, range.left, range.bottom, range.right);
    // SetSelection may have removed the entry through all-zero bounds, so the position is checked
    // again; m_selRange keeps the value as stored, adjusted bounds included, so the next lookup by
    // value finds it.
    if (sel->HasPosition(pos)) {
        m_selRange = *sel->GetAt(pos);
        m_bHasSelRange = TRUE;
    } else {
        m_bHasSelRange = FALSE;
    }
}

BOOL CGXGridCore::CanChangeSelection(CGXRange*, BOOL, BOOL) { return TRUE; }
void CGXGridCore::OnChangedSelection(const CGXRange*, BOOL, BOOL) {}
BOOL CGXGridCore::OnStartSelection(ROWCOL, ROWCOL, UINT, CPoint) { return TRUE; }

// Only the range itself is invalidated; the other arguments are ignored here.
void CGXGridCore::UpdateSelectRange(const CGXRange& range, const CGXRangeList*, BOOL) { RedrawRowCol(range, GX_INVALIDATE); }

BOOL CGXGridCore::IsCellSelected(ROWCOL nRow, ROWCOL nCol) const
{
    // FALSE when there is no parameter object.
    return m_pParam && m_pParam->GetRangeList()->IsCellInList(nRow, nCol);
}

// Collects every row touched by the selection, in ascending order and without duplicates, by way
// of std::set.
ROWCOL CGXGridCore::GetSelectedRows(CRowColArray& awRows, BOOL bRangeRowsOnly, BOOL bCanUseCurrentCell)
{
    awRows.RemoveAll();
    if (!m_pParam)
        return 0;
    const ROWCOL rows = GetRowCount();
    std::set<ROWCOL> set;
    const CGXRangeList* sel = m_pParam->GetRangeList();
    for (POSITION pos = sel->GetHeadPosition(); pos;) {
        const CGXRange* r = sel->GetNext(pos);
        // Column ranges select no rows; with bRangeRowsOnly, only whole-row and table ranges
        // count.
        if (!r->IsValid() || r->IsCols())
            continue;
        if (bRangeRowsOnly && !r->IsRows() && !r->IsTable())
            continue;
        // A table range counts from row 1, and every range is clipped to the row count: a
        // selection of rows 3 to 5 plus cells in rows 4 to 7 gives 3, 4, 5, 6, 7.
        const ROWCOL top = r->IsTable() ? 1 : r->top;
        for (ROWCOL row = top; row <= std::min(r->bottom, rows); ++row)
            set.insert(row);
    }
    // The current row stands in only when no range contributed a row.
    if (set.empty() && bCanUseCurrentCell && m_nCurrentRow != GX_INVALID && m_nCurrentRow <= rows)
        set.insert(m_nCurrentRow);
    for (ROWCOL r : set)
        awRows.Add(r);
    return static_cast<ROWCOL>(awRows.GetSize());
}

BOOL CGXGridCore::GetSelectedRows(CRowColArray& awRowStart, CRowColArray& awRowEnd, BOOL bRangeRowsOnly,
                                  BOOL bCanUseCurrentCell)
{
    CRowColArray rows;
    GetSelectedRows(rows, bRangeRowsOnly, bCanUseCurrentCell);
    awRowStart.RemoveAll();
    awRowEnd.RemoveAll();
    for (int i = 0; i < rows.GetSize(); ++i) {
        // Consecutive rows merge into runs, which works because the list is sorted: rows 2, 3, 4,
        // 7, 8 give starts 2 and 7 and ends 4 and 8.
        if (awRowEnd.GetSize() > 0 && awRowEnd[awRowEnd.GetSize() - 1] + 1 == rows[i])
            awRowEnd[awRowEnd.GetSize() - 1] = rows[i];
        else {
            awRowStart.Add(rows[i]);
            awRowEnd.Add(rows[i]);
        }
    }
    return awRowStart.GetSize() > 0;
}

// Mirrors GetSelectedRows for columns: row ranges are skipped, a table range counts from column 1,
// and the current column stands in when nothing else is selected.
ROWCOL CGXGridCore::GetSelectedCols(CRowColArray& awCols, BOOL bRangeColsOnly, BOOL bCanUseCurrentCell)
{
    awCols.RemoveAll();
    if (!m_pParam)
        return 0;
    const ROWCOL cols = GetColCount();
    std::set<ROWCOL> set;
    const CGXRangeList* sel = m_pParam->GetRangeList();
    for (POSITION pos = sel->GetHeadPosition(); pos;) {
        const CGXRange* r = sel->GetNext(pos);
        if (!r->IsValid() || r->IsRows())
            continue;
        if (bRangeColsOnly && !r->IsCols() && !r->IsTable())
            continue;
        const ROWCOL left = r->IsTable() ? 1 : r->left;
        for (ROWCOL col = left; col <= std::min(r->right, cols); ++col)
            set.insert(col);
    }
    if (set.empty() && bCanUseCurrentCell && m_nCurrentCol != GX_INVALID && m_nCurrentCol <= cols)
        set.insert(m_nCurrentCol);
    for (ROWCOL c : set)
        awCols.Add(c);
    return static_cast<ROWCOL>(awCols.GetSize());
}

BOOL CGXGridCore::CopyRangeList(CGXRangeList& list, BOOL bCanUseCurrentCell)
{
    list.DeleteAll();
    if (!m_pParam)
        return FALSE;
    list = *m_pParam->GetRangeList();
    // The current cell is used only when the selection is empty; the result is TRUE when the list
    // holds at least one range.
    if (list.IsEmpty() && bCanUseCurrentCell && m_nCurrentRow != GX_INVALID)
        list.AddTail(CGXRange(m_nCurrentRow, m_nCurrentCol));
    return !list.IsEmpty();
}
