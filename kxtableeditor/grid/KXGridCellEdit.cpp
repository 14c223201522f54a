// The result of a grid's cell edit, kept for whoever typed it: the edit itself ends inside the grid's
// validation, which can only keep or drop the text; a change the design refused is told here.
#include "grid/KXGridWnd.h"

#include "grid/gxcontrol.h"
#include "kxmsgsrvr/KXMsgIds.h"

#include <algorithm>
#include <vector>

namespace {
// Every grid alive, in the order they were made: few at a time (the shown grids of the open windows).
std::vector<CKXGridWnd*>& LiveGrids() {
    static std::vector<CKXGridWnd*> grids;
    return grids;
}
} // namespace

void CKXGridWnd::NoteGridLives(bool lives) {
    std::vector<CKXGridWnd*>& grids = LiveGrids();
    if (lives)
        grids.push_back(this);
    else
        std::erase(grids, this);
}

bool CKXGridWnd::IsCellInEdit() {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    CGXControl* control = GetCurrentCell(row, col) ? GetCurrentCellControl() : nullptr;
    return control && control->IsActive();
}

void CKXGridWnd::EndCellEdit() {
    if (!IsCellInEdit()) return;
    CancelDroppedList();
    // Done, or a store that runs now (its own work asked for what comes next) and ends by itself.
    if (TransferCurrentCell(TRUE)) return;
    if (std::find(LiveGrids().begin(), LiveGrids().end(), this) == LiveGrids().end() || !IsCellInEdit()) return;
    // Refused: the typed text goes, as the grid's focus leaving drops it, and the grid hears of the edit
    // as of a cancelled one (an edit it still took for running would claim the next edit's transaction).
    TransferCurrentCell(FALSE);
}

void CKXGridWnd::EndEveryCellEdit() {
    // Storing an edit may make or close windows: each grid is looked at while it is still there.
    const std::vector<CKXGridWnd*> grids = LiveGrids();
    for (CKXGridWnd* grid : grids)
        if (std::find(LiveGrids().begin(), LiveGrids().end(), grid) != LiveGrids().end()) grid->EndCellEdit();
}

void CKXGridWnd::RecordCellEdit(const KXEditResult& result) {
    RecordCellEdit(result, KXShownMark());
}

void CKXGridWnd::RecordCellEdit(const KXEditResult& result, const KXShownMark& since) {
    result.Answer(since);
    m_cellEdit = result;
}

void CKXGridWnd::RecordUnchangedCellEdit() {
    m_cellEdit = KXEditResult::Nothing("KXTABLE-267");
}

BOOL CKXGridWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The host's power pin option loads every grid's rows again: a cell in edit anywhere ends before the
    // first grid hears of it.
    if (message == MSG_SHOW_POWER_PINS_CHANGED) EndEveryCellEdit();
    if (message != MSG_GRID_CELL_EDIT_RESULT) return CGXGridWnd::OnWndMsg(message, wParam, lParam, pResult);
    LRESULT answer = 1;
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    if (wParam == kCellEditForget) {
        m_cellEdit.reset();
    } else if (wParam == kCellEditWhyNot) {
        const KXEditResult why = WhyCurrentCellTakesNoTyping();
        if (why.IsRefusal()) {
            answer = why.Answer(KXShownMark());
            if (auto* id = reinterpret_cast<CString*>(lParam)) *id = why.MessageId();
        }
    } else if (wParam == kCellEditEmptyChanges) {
        answer = GetCurrentCell(row, col) && EmptyTextChanges(row, col) ? 1 : 0;
    } else if (m_cellEdit && m_cellEdit->IsRefusal()) {
        answer = 0;
        if (auto* id = reinterpret_cast<CString*>(lParam)) *id = m_cellEdit->MessageId();
    } else if (m_cellEdit && m_cellEdit->GetKind() == KXEditResult::Kind::Dialog) {
        answer = 2; // stopped at a dialog of the edit that was cancelled: nothing changed
    }
    if (pResult) *pResult = answer;
    return TRUE;
}
