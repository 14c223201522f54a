// Signal models and terminations of the pins the matrix's cells show: the
// PIN_SIGNAL_MODEL property set from the model dialog or by script and removed
// again, terminations deleted from the TERMINATION cells, cells selected by
// key for the script words; each edit is one transaction, journalled as the
// cell's selection and the pane's call.
#include "matrix/KXMatrixGridWnd.h"

#include "grid/KXEditResult.h"
#include "grid/KXGridEdit.h"
#include "grid/KXJournalLine.h"
#include "grid/KXPinModels.h"
#include "grid/KXPropLists.h"
#include "grid/KXRowReading.h"

#include "afx/afxwin.h"
#include "kxassoccomp/CKXAssocCompAPI.h"
#include "kxcommon/KXGenUtils.h"
#include "kxerrorhandler/KXErrorHandler.h"
#include "rmx/transaction.h"

#include <algorithm>
#include <set>
#include <memory>

using namespace kxmatrix;

namespace {

ROWCOL Col(int col) {
    return static_cast<ROWCOL>(col);
}

} // namespace

// ------------------------------------------------------------------ the selected pins

std::vector<CKXMatrixGridWnd::PinCell> CKXMatrixGridWnd::SelectedPinCells(bool pinColumnsOnly) {
    std::vector<PinCell> cells;
    std::set<std::pair<ROWCOL, int>> seen; // row, group
    CGXRangeList ranges;
    // Gathers the pins of every selected range, one entry per row and column group: selecting
    // three columns of one group in row 5 gives a single entry for row 5.
    CopyRangeList(ranges, TRUE);
    for (POSITION pos = ranges.GetHeadPosition(); pos;) {
        const CGXRange range = ranges.GetNext(pos)->GetBounded(GetRowCount(), GetColCount());
        // Rows start at kFirstDataRow so header rows in a range are passed over, and stop at the
        // row count.
        for (ROWCOL r = std::max(range.top, kFirstDataRow); r <= range.bottom && r <= GetRowCount(); ++r) {
            if (IsRowHidden(r)) continue;
            for (ROWCOL c = range.left; c <= range.right; ++c) {
                int offset = -1, group = -1, bit = -1;
                const bool pinColumn = DecodeInstanceColumn(static_cast<int>(c), offset, group);
                // A group below zero marks a column outside any instance group; with
                // pinColumnsOnly only columns DecodeInstanceColumn reports as pin columns count,
                // and the set keeps overlapping ranges from adding a row and group twice.
                if (group < 0 || (pinColumnsOnly && !pinColumn) || seen.count({r, group})) continue;
                // Only a cell that resolves to a pin becomes an entry, so selected empty cells add
                // nothing.
                if (IInstTerm* pin = GetCellInstTermBit(r, static_cast<int>(c), bit)) {
                    seen.insert({r, group});
                    cells.push_back({r, group, CInstTermBit(pin, bit)});
                }
            }
        }
    }
    return cells;
}

BOOL CKXMatrixGridWnd::SelectCells(const std::vector<CString>& keys, const CString& column,
                                   std::vector<bool>* named) {
    // Marks key k as having selected a cell; a null or too short vector is left alone.
    const auto name = [named](std::size_t k) {
        if (named && k < named->size()) (*named)[k] = true;
    };
    // A key names a signal and a component ("N1:U1"), and may name the pin shown ("N1:J1:P<3>").
    const KXMatrixLayout& layout = Layout();
    // TERMINATION and PN match in any letter case; any other name starts on the pin name column.
    int offset = column.CompareNoCase("TERMINATION") == 0 ? layout.m_nTerminationOffset
                 : column.CompareNoCase("PN") == 0        ? layout.m_nPnOffset
                                                          : layout.m_nPinNameOffset;
    // A property column by its key: in every group, or on the signal side.
    int signalCol = -1;
    // A property column's name matches case-sensitively and overrides the offset; with two matches
    // the later column wins.
    for (std::size_t k = 0; k < layout.m_arrInstanceColumns.size(); ++k)
        if (layout.m_arrInstanceColumns[k]->m_nPropertyType != 0 && layout.m_arrInstanceColumns[k]->m_strPropertyName == column)
            offset = static_cast<int>(k);
    // Signal columns are searched from index 1, so column 0 never becomes signalCol, which keeps
    // the later signalCol > 0 test consistent.
    for (std::size_t k = 1; k < layout.m_arrSignalColumns.size(); ++k)
        if (layout.m_arrSignalColumns[k]->m_nPropertyType != 0 && layout.m_arrSignalColumns[k]->m_strPropertyName == column)
            signalCol = static_cast<int>(k);
    // Clears the earlier selection so only the keys' cells end up selected.
    SetSelection(nullptr);
    bool any = false;
    // Pull Up/Down and signal property cells sit once per signal row, so the instance and pin
    // parts of a key play no role here.
    if (column.CompareNoCase("PUPD") == 0 || signalCol > 0) {
        const int col = signalCol > 0 ? signalCol : layout.m_nPupdCol;
        // A signal's Pull Up/Down cell: the key names the signal only ("N1" or "N1:").
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const CString& key = keys[k];
            // "N1:U1" gives "N1", and "N1" stays "N1".
            const CString signal = key.Find(':') < 0 ? key : key.Left(key.Find(':'));
            for (ROWCOL r = kFirstDataRow; r <= GetRowCount(); ++r)
                if (CellText(r, layout.m_nNameCol).CompareNoCase(signal) == 0) {
                    // Only the first cell selected becomes the current cell; later ones are added
                    // to the selection.
                    if (!any) SetCurrentCell(r, Col(col), GX_SMART);
                    SelectRange(CGXRange(r, Col(col)), TRUE, FALSE);
                    any = true;
                    name(k);
                    // Only the first row showing the signal is selected for each key.
                    break;
                }
        }
        return any ? TRUE : FALSE;
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const CString& key = keys[k];
        // For "N1:J1:P<3>" first is 2 and second 5, giving signal N1, instance J1 and pin P<3>;
        // for "N1:U1" second is -1, so the pin text stays empty and any shown pin matches.
        const int first = key.Find(':'), second = key.Find(':', first + 1);
        if (first < 0) continue;
        const CString signal = key.Left(first);
        const CString instance = second < 0 ? key.Mid(first + 1) : key.Mid(first + 1, second - first - 1);
        const CString pinText = second < 0 ? CString() : key.Mid(second + 1);
        const CInstanceContext inst = m_designContext.instance(instance.GetString());
        const int group = inst ? GroupOf(inst.instance()->id()) : -1;
        // A key whose instance is unknown or shown in no group selects nothing and stays unnamed.
        if (group < 0) continue;
        const int col = ColumnOf(group, offset);
        // Unlike the signal path there is no break: every row of the signal with a shown pin in
        // that group is selected when no pin is given.
        for (ROWCOL r = kFirstDataRow; r <= GetRowCount(); ++r) {
            if (CellText(r, layout.m_nNameCol).CompareNoCase(signal) != 0) continue;
            const CString shown = CellText(r, ColumnOf(group, layout.m_nPinNameOffset));
            // Rows where the group shows no pin name are skipped, so a signal the instance does
            // not touch selects nothing.
            if (shown.IsEmpty() || (!pinText.IsEmpty() && shown.CompareNoCase(pinText) != 0)) continue;
            if (!any) SetCurrentCell(r, Col(col), GX_SMART);
            SelectRange(CGXRange(r, Col(col)), TRUE, FALSE);
            any = true;
            name(k);
        }
    }
    return any ? TRUE : FALSE;
}

void CKXMatrixGridWnd::SelectRowsByKey(CStringArray* pKeys, CString keyColumn) {
    // Sized to the key count and then dropped, so callers of SelectRowsByKey get only the
    // selection.
    std::vector<bool> named(pKeys ? static_cast<std::size_t>(pKeys->GetSize()) : 0);
    SelectRowsNamedByKeys(pKeys, keyColumn, named);
}

// Each key of a signal, a component and maybe a pin ({SIGNAL INSTANCE ?PIN?}) is named when it selected a
// cell: a key of no signal, component or pin the matrix shows is told apart from the keys beside it.
void CKXMatrixGridWnd::SelectRowsNamedByKeys(CStringArray* pKeys, const CString& keyColumn,
                                             std::vector<bool>& named) {
    std::vector<CString> keys;
    if (pKeys)
        for (INT_PTR i = 0; i < pKeys->GetSize(); ++i) keys.push_back(pKeys->GetAt(i));
    // With no keys, SelectCells is not called, so the current selection and the named flags stay
    // as they were.
    if (!keys.empty()) SelectCells(keys, keyColumn, &named);
}

void CKXMatrixGridWnd::JournalCell(KXJournalLines& journal, const PinCell& cell, const char* column) {
    // Writes the steps a replay needs to find the cell: open the view, then select by signal,
    // instance name (empty if the group has none), column and shown pin name.
    const CInstanceContext instance = GroupInstance(cell.group);
    // The pin names the row among the signal's rows.
    journal.Pane("OpenMatrixView", {m_strViewName})
        .Pane("MatrixSelect", {CellText(cell.row, Layout().m_nNameCol), instance ? CString(instance.instance()->name()) : "",
                               CString(column), CellText(cell.row, ColumnOf(cell.group, Layout().m_nPinNameOffset))});
}

// ------------------------------------------------------------------ models

BOOL CKXMatrixGridWnd::CanAssignModel() {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    // Needs an editable window not already editing, and a current cell that resolves to a pin.
    if (IsReadOnlyWindow() || !GetCurrentCell(row, col) || m_bEditing) return FALSE;
    int bit = -1;
    return GetCellInstTermBit(row, static_cast<int>(col), bit) ? TRUE : FALSE;
}

BOOL CKXMatrixGridWnd::CanRemoveModel() {
    if (IsReadOnlyWindow() || m_bEditing) return FALSE;
    for (const PinCell& cell : SelectedPinCells()) {
        // The found property is owned here and freed at the end of each pass; the first selected
        // pin with a model answers TRUE.
        std::unique_ptr<CPQPropertyData> model(cell.pinBit.findProperty(kKXPinModelProperty));
        if (model) return TRUE;
    }
    return FALSE;
}

BOOL CKXMatrixGridWnd::AssignModel(int bUseGiven, LPCTSTR modelName) {
    // A null name is treated as empty; a nonzero bUseGiven makes an empty name mean removal rather
    // than asking.
    return AssignModelByName(modelName ? modelName : "", bUseGiven != 0);
}

BOOL CKXMatrixGridWnd::RemoveModel() {
    // An empty model tells CommitModels to remove.
    return CommitModels(SelectedPinCells(), CString());
}

BOOL CKXMatrixGridWnd::AssignModelByName(const CString& modelName, bool given) {
    const std::vector<PinCell> cells = SelectedPinCells();
    int direction = -1;
    // Every selected pin with a master terminal must share one direction, which is then offered to
    // the dialog; pins without a master are ignored, leaving -1 if none has one.
    for (const PinCell& cell : cells) {
        ITerm* master = cell.pinBit.instTerm()->masterTerm();
        if (!master) continue;
        if (direction >= 0 && master->direction() != direction) {
            CKXErrorHandler::MessageBoxOk("KXTABLE-127");
            return FALSE;
        }
        direction = master->direction();
    }
    if (cells.empty()) return FALSE;
    if (given && modelName.IsEmpty()) {
        // The mark lets the generic message appear only when the removal failed without any
        // message shown since, so the user never gets two.
        const KXShownMark mark;
        if (CommitModels(cells, CString())) return TRUE;
        if (!mark.SaidSince()) CKXErrorHandler::MessageBoxOk("KXTABLE-267");
        return FALSE;
    }
    CString model = modelName;
    // An empty name with no given flag opens the model dialog for the pins' direction.
    if (model.IsEmpty()) {
        // A dialog closed without a model assigns nothing.
        if (!KXAskPinModel(direction, model) || model.IsEmpty()) return FALSE;
    }
    return CommitModels(cells, model);
}

BOOL CKXMatrixGridWnd::CommitModels(const std::vector<PinCell>& cells, const CString& model) {
    // Both refusals happen before an edit opens, so nothing is begun for an empty selection or a
    // window that may not be edited.
    if (cells.empty()) return FALSE;
    if (!MayEdit()) return FALSE;
    // Joins an edit the caller has open and leaves it to the caller; never ends another's.
    CKXGridEdit edit(*this, "Assign Model", CKXGridEdit::kJoinOpen);
    if (!edit) return FALSE;
    KXJournalLines journal(JournalHandle());
    int changed = 0;
    for (const PinCell& cell : cells) {
        const CInstTermBitContext place = GroupInstance(cell.group).instTerm(cell.pinBit.instTerm()).bitContext(cell.pinBit.bit());
        // A pin the setter leaves unchanged is skipped and not journalled; with three pins of
        // which two already carry the model, changed ends at 1 and one journal entry is written.
        if (!KXSetPinModel(*edit.Transaction(), place, model)) continue;
        ++changed;
        JournalCell(journal, cell, "PIN_NAME");
        if (model.IsEmpty())
            journal.Comment("Remove Model").Pane("RemoveModel").OwnStep().End();
        else
            journal.Comment("Assign Model").Pane("AssignModel", {model}).OwnStep().End();
    }
    // Pins that carry the model already (in any letter case) are told so; nothing is stored.
    if (!changed && !model.IsEmpty()) CKXErrorHandler::MessageBoxOk(KXCause::kUnchanged);
    // The modified mark and the journal follow only a successful commit, so the journal never
    // records an edit that was not stored.
    if (!changed || !edit.Commit()) return FALSE;
    MarkModified();
    journal.Write();
    return TRUE;
}

// ------------------------------------------------------------------ terminations

// Edit Termination edits the termination of one pin: with several rows selected the command adds
// (and refuses a pin that has one), so it is no edit then.
BOOL CKXMatrixGridWnd::HasTermination() {
    // Exactly one selected data row is required, matching the single-pin meaning of the edit
    // command.
    return SelectedDataRows().size() == 1 && CurrentPinHasTermination();
}

BOOL CKXMatrixGridWnd::CurrentPinHasTermination() {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    int bit = -1;
    // The current cell must lie in a TERMINATION column and resolve to a pin.
    if (!IsCurrentCellTerminationCol() || !GetCurrentCell(row, col)) return FALSE;
    IInstTerm* pin = GetCellInstTermBit(row, static_cast<int>(col), bit);
    if (!pin) return FALSE;
    CKXAssocCompAPI* api = GetAssocCompApi();
    // The shared associated-component API is pointed at this pin before the query, and keeps that
    // pin afterwards.
    api->setInstTermBit(CInstTermBit(pin, bit));
    return api->getAssociatedInstance(CKXAssocCompAPI::TERMINATION) ? TRUE : FALSE;
}

BOOL CKXMatrixGridWnd::DeleteTerminations() {
    if (IsReadOnlyWindow()) return FALSE;
    const std::vector<PinCell> cells = SelectedPinCells();
    CKXGridEdit edit(*this, "Delete Termination", CKXGridEdit::kJoinOpen);
    // The edit is opened before the empty check, so an empty selection returns through the edit's
    // own scope.
    if (!edit || cells.empty()) return FALSE;
    KXJournalLines journal(JournalHandle());
    std::vector<PinCell> deleted;
    for (const PinCell& cell : cells) {
        CKXAssocCompAPI* api = GetAssocCompApi();
        api->setInstTermBit(cell.pinBit);
        IDTInstance* termination = api->getAssociatedInstance(CKXAssocCompAPI::TERMINATION);
        // Pins without a termination, or whose termination the transaction did not remove, are
        // skipped and not journalled.
        if (!termination || !edit.Transaction()->removeDTInstance(termination)) continue;
        deleted.push_back(cell);
        JournalCell(journal, cell, "TERMINATION");
        journal.Comment("Delete").Pane("Delete").OwnStep().End();
    }
    // A deletion that worked answers so, and the edit stays undoable.
    if (deleted.empty() || !edit.Commit()) return FALSE;
    // Cell texts are refreshed only after the commit, and only for pins whose termination was
    // removed.
    for (const PinCell& cell : deleted) SetTerminationCellText(cell.row, ColumnOf(cell.group, Layout().m_nTerminationOffset));
    MarkModified();
    journal.Write();
    return TRUE;
}

namespace {

// The texts of every part joined by "|", a part's property list by blanks: the journal's form.
CString PartsText(const CStringArray* texts, INT_PTR parts) {
    CString joined;
    // Two parts with texts A and B give "A|B".
    for (INT_PTR i = 0; i < parts; ++i)
        joined += (i ? "|" : "") + KXPartText(texts, i);
    return joined;
}

CString PropsText(CObArray* lists, INT_PTR parts) {
    CString joined;
    for (INT_PTR i = 0; i < parts; ++i) {
        if (i) joined += "|";
        // A part with no list adds an empty segment: lists {K1 K2} and none give "K1 K2|".
        if (CStringArray* list = KXPartList(lists, i))
            for (INT_PTR k = 0; k < list->GetSize(); ++k) joined += (k ? " " : "") + list->GetAt(k);
    }
    return joined;
}

} // namespace

BOOL CKXMatrixGridWnd::CanAddTermination() {
    if (IsReadOnlyWindow() || m_bEditing) return FALSE;
    const std::vector<PinCell> cells = SelectedPinCells();
    if (cells.empty()) return FALSE;
    // One pin on a block port or a no-connect net refuses the whole selection; a pin with no net
    // is allowed.
    for (const PinCell& cell : cells) {
        // A block's port and a pin on a no-connect net take no termination.
        const CInstanceContext instance = GroupInstance(cell.group);
        const CNetBit net = cell.pinBit.netbitOuter();
        if (!instance || instance.instance()->isBlock() || (net && CKXGenUtils::IsNC(net.net()->name()))) return FALSE;
    }
    return TRUE;
}

BOOL CKXMatrixGridWnd::AddTerminationInstance(CString type, CStringArray* libs, CStringArray* cells,
                                              CStringArray* views, CStringArray* physNames, CStringArray* values,
                                              CObArray* keyLists, CObArray* instLists, CString delay, CString high,
                                              CString low, int parts) {
    // Shows the message and yields FALSE, so each refusal is one return.
    auto refuse = [](const char* id) {
        CKXErrorHandler::MessageBoxOk(id);
        return FALSE;
    };
    if (!CanAddTermination()) return refuse("KXTABLE-210");
    const std::vector<PinCell> targets = SelectedPinCells();
    // Every target is checked before an edit opens, so a refused pair leg or an existing
    // termination leaves the design untouched.
    for (const PinCell& cell : targets) {
        CKXAssocCompAPI* api = GetAssocCompApi();
        if (RefuseLegOfTerminatedPair(KXRowReading::OfBits(*api, GroupInstance(cell.group), {cell.pinBit})))
            return FALSE;
        api->setInstTermBit(cell.pinBit);
        if (api->getAssociatedInstance(CKXAssocCompAPI::TERMINATION)) return refuse("KXTABLE-209");
    }
    // From here on the work runs inside one edit that joins any edit the caller has open.
    CKXGridEdit edit(*this, "Add Termination", CKXGridEdit::kJoinOpen);
    if (!edit) return FALSE;
    CKXAssocCompAPI* api = GetAssocCompApi();
    // The API is bound to the edit's transaction and told the context, kind and type before slots
    // are read, since the slot ids depend on them.
    api->setTransaction(edit.Transaction(), true);
    api->setHierarchyDesignContext(m_designContext);
    api->setKindOfOperation(CKXAssocCompAPI::TERMINATION);
    api->m_strName = type;
    api->getLCVPropFromSetup(true);
    api->readSignals();
    api->m_bHasAssociatedInstance = false;
    std::vector<CString> ids;
    api->getSlotIds(ids);
    // The type's slot count must equal the parts given: parts 2 for a type with one slot refuses
    // with KXTABLE-216.
    if (ids.empty() || static_cast<int>(ids.size()) != parts) return refuse("KXTABLE-216");
    // Each part in turn must be given and accepted by the API, in slot order; the first failure
    // refuses all.
    for (INT_PTR i = 0; i < parts; ++i)
        if (!KXPartGiven(libs, cells, views, physNames, values, i) ||
            !api->AddTerminationInstance(ids[static_cast<std::size_t>(i)], KXPartText(libs, i),
                                         KXPartText(cells, i), KXPartText(views, i), KXPartText(physNames, i),
                                         KXPartText(values, i), nullptr, KXPartList(keyLists, i),
                                         KXPartList(instLists, i)))
            return refuse("KXTABLE-211"); // the bracket discards what was begun
    api->setDelayConstraint(delay);
    // High and Low signals are set only when named.
    if (!high.IsEmpty()) api->SetTerminationSignal(high, "High");
    if (!low.IsEmpty()) api->SetTerminationSignal(low, "Low");
    KXJournalLines journal(JournalHandle());
    bool added = false;
    for (const PinCell& cell : targets) {
        api->setInstTermBit(cell.pinBit);
        // Targets the API could not terminate are skipped; the rest are journalled with every
        // part's texts so the command can be replayed.
        if (!api->AddTermination(0)) continue;
        added = true;
        JournalCell(journal, cell, "TERMINATION");
        journal.Comment("Add Termination")
            .Pane("MatrixAddTermination", {type, PartsText(libs, parts), PartsText(cells, parts), PartsText(views, parts),
                                           PartsText(physNames, parts), PartsText(values, parts),
                                           PropsText(keyLists, parts), PropsText(instLists, parts), delay, high, low})
            .OwnStep()
            .End();
    }
    // The API is detached from the edit's transaction before the commit.
    api->setTransaction(nullptr, true);
    if (!added || !edit.Commit()) return FALSE;
    // After a commit every target's termination cell is refreshed, including any the API skipped.
    for (const PinCell& cell : targets) SetTerminationCellText(cell.row, ColumnOf(cell.group, Layout().m_nTerminationOffset));
    MarkModified();
    journal.Write();
    return TRUE;
}
