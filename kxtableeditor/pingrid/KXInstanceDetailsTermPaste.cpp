// Pasting copied terminations onto the selected pins: one copied termination
// goes onto every selected pin, several go one to a row (the rows below the
// last selected one take the rest). All of one paste is one grid edit.
#include "pingrid/KXInstanceDetailsGridWnd.h"
#include "pingrid/KXPinGridAssocPaste.h"
#include "pingrid/KXPinGridTerminations.h"
#include "pingrid/KXPinGridUtil.h"

#include "grid/KXClipboardText.h"
#include "grid/KXGridEdit.h"
#include "grid/KXJournalLine.h"
#include "grid/KXRowReading.h"

#include "kxassoccomp/CKXAssocCompAPI.h"
#include "kxclipboard/CKXImpClipBoard.h"
#include "kxerrorhandler/KXErrorHandler.h"
#include "rmx/schemautil.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>

using kxpingrid::Col;
using kxpingrid::PairTerms;

namespace {

constexpr int kTermination = CKXAssocCompAPI::TERMINATION;

using TerminationEntry = KXAssocClipEntry;

// Whether a lane of the pair row's pair pins has legs whose pins differ in type (each says so, KXTABLE-148).
bool MixedLegsSaid(const std::vector<IDPInstTerm*>& terms) {
    bool mixed = false;
    for (IDPInstTerm* term : terms)
        if (KXPinGridTerminations::LegsDifferInType(term)) {
            CKXErrorHandler::MessageBoxOk("KXTABLE-148", term->name());
            mixed = true;
        }
    return mixed;
}

} // namespace

// The rows a paste serves, in row order: the shown target pin rows that are not pair rows, and the
// shown selected pair rows.
std::deque<ROWCOL> KXPinGridAssocPaste::TerminationPasteRows() {
    const std::vector<ROWCOL> selected = m_grid.SelectedPinRows();
    std::vector<ROWCOL> targets;
    const int skipping = std::exchange(m_grid.m_bSkipChildRows, 1);
    m_grid.CollectTargetRows(selected, targets, FALSE, -1, -1);
    m_grid.m_bSkipChildRows = skipping;
    std::vector<ROWCOL> rows;
    for (ROWCOL row : targets)
        if (row >= PIN_FIRST_ROW && row <= m_grid.GetRowCount() && !m_grid.IsRowHidden(row) &&
            !m_grid.IsDiffPairRow(row))
            rows.push_back(row);
    for (ROWCOL row : m_grid.m_terms->SelectedPairRows(selected))
        rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return std::deque<ROWCOL>(rows.begin(), rows.end());
}

// One entry onto the pin bits (a pair row: the pair's pins) of a row. Sets pasted when one went on;
// false when a bit was left out or refused.
bool KXPinGridAssocPaste::PasteTerminationOnRow(CTransaction* t, ROWCOL row, const CString& type,
                                                const CString& name, const CString& data, bool& pasted) {
    const CInstanceContext instance = m_grid.GetRowInstance(row);
    if (!instance) return true;
    if (instance.containedDesign()) return false; // a block's pins take none
    bool ok = true;
    auto paste = [&](const CInstTermBit& bit, IDPInstTerm* pair, const CString& netName) {
        const CInstTermBitContext context = instance.instTerm(bit.instTerm()->id()).bitContext(bit.bit());
        if (m_grid.GetSysObjectName(&context).IsEmpty()) return false;
        if (!CKXImpClipBoard::PasteAssocComponents(t, bit, pair, bit.netbitOuter(), instance, data, type, name,
                                                   netName, kTermination, 0))
            return false;
        pasted = true;
        return true;
    };
    if (m_grid.IsDiffPairRow(row)) {
        const std::vector<IDPInstTerm*> terms = PairTerms(m_grid.GetRowDPInstTerm(row));
        // A pair row with a lane whose legs' pins differ in type takes none, as the add refuses it whole.
        if (MixedLegsSaid(terms)) return false;
        for (IDPInstTerm* term : terms) {
            IInstTerm* leg = term->positive();
            if (leg && !paste(leg->bit(term->positiveBit()), term, CString())) ok = false;
        }
        return ok;
    }
    // Each bit on the net it is joined to (a bus row's bits may be on several); an open bit takes none,
    // which the paste reports once at its end.
    const KXRowReading read = m_grid.m_terms->ReadRow(row);
    for (const KXRowBit& bit : read.Bits()) {
        if (!bit.net) {
            ok = false;
            continue;
        }
        if (!paste(bit.bit, nullptr, CString(bit.net.net()->name()))) {
            ok = false;
            break;
        }
    }
    return ok;
}

bool KXPinGridAssocPaste::PasteTerminations(CTransaction* t) {
    m_pastedTerminationRows.clear();
    if (!t) return false;
    std::deque<ROWCOL> queue = TerminationPasteRows();
    CString buffer;
    CKXImpClipBoard::GetTerminationBuffer(buffer);
    if (!KXCopiedAssocOfKind(buffer, kTermination)) {
        CKXErrorHandler::MessageBoxOk("KXTABLE-422");
        return false;
    }
    m_grid.GetAssocCompAPI()->resetPreCommitObjects();
    bool pasted = false, problem = false, first = true, oneForAll = false;
    IDTInstance* pairTermination = nullptr; // of a leg row served, said once at the end
    kxpingrid::ProgressScope progress("Pasting Termination(s):", static_cast<int>(queue.size()));
    int step = 0;
    TerminationEntry entry;
    while (!buffer.IsEmpty() && !queue.empty() && KXTakeAssocClipEntry(buffer, entry)) {
        // One entry alone goes onto every row; several go one to a row.
        if (std::exchange(first, false) && buffer.IsEmpty()) oneForAll = true;
        if (entry.kind != kTermination) continue;
        const size_t serve = oneForAll ? queue.size() : 1;
        for (size_t n = 0; n < serve && !queue.empty(); ++n) {
            const ROWCOL row = queue.front();
            queue.pop_front();
            progress.Step("%d%% of %d", step++);
            bool onRow = false;
            // A leg of a terminated pair takes none of its own over its pair's, as the add refuses it.
            IDTInstance* legOf =
                m_grid.IsDiffPairRow(row) ? nullptr : m_grid.m_terms->ReadRow(row).PairTermination();
            if (legOf)
                pairTermination = legOf;
            else if (!m_grid.CheckAssocComponents(row, FALSE) ||
                     !PasteTerminationOnRow(t, row, entry.type, entry.name, entry.data, onRow))
                problem = true;
            if (onRow) m_pastedTerminationRows.push_back(row);
            pasted = pasted || onRow;
            if (!oneForAll) {
                // The next entry goes to the row below this one (past a bus row's bit rows).
                int msb = -1, lsb = -1;
                const bool bus =
                    !m_grid.IsDiffPairRow(row) && m_grid.GetRowInstTerm(row, msb, lsb) && msb > lsb;
                const ROWCOL next = row + (bus ? static_cast<ROWCOL>(msb - lsb) + 2 : 1);
                if (queue.empty() && next <= m_grid.GetRowCount() && !m_grid.IsRowHidden(next))
                    queue.push_back(next);
            }
        }
    }
    if (pairTermination) CKXErrorHandler::MessageBoxOk("KXTABLE-157", pairTermination->name());
    if (problem) CKXErrorHandler::MessageBoxOk("KXTABLE-118");
    return pasted;
}

// The first termination now on a row's bits (highest first) or lanes; NULL when none.
IDTInstance* KXPinGridAssocPaste::RowTermination(ROWCOL row) {
    return m_grid.m_terms->ReadRow(row).FirstTermination();
}

// The selection of one bit or lane of a row, as the replay makes it: by its own row where the grid has one
// (its shown name and number name it, whatever a pin file calls another pin), else by its name.
CString KXPinGridAssocPaste::JournalPartSelect(ROWCOL row, IInstance* owner, const IInstTerm* pin, int bit,
                                               const IDPInstTerm* lane, const CString& part) {
    if (const ROWCOL own = m_grid.RowOfPart(row, pin, bit, lane))
        return m_grid.JournalAssocText(own, "SelectTerminationCol", "Paste Termination");
    KXJournalLines select(m_grid.JournalHandle());
    if (owner) select.Clp("Select", {CString(owner->name())});
    select.Pane("SelectTerminationCol", {part}).Comment("Paste Termination");
    return select.Text();
}

// The paste in one "Paste Termination" edit. Each row it terminated whole replays as its termination cell
// and the automation add of the termination it took; a bus row some of whose bits kept a termination of
// their own or took none (the paste skipped them) replays bit by bit, as the bits the paste terminated,
// and a vector pair row some of whose lanes kept theirs or took none lane by lane.
BOOL KXPinGridAssocPaste::PasteTerminationsInEdit() {
    CKXGridEdit edit(m_grid, m_grid.MasterDesign(), "Paste Termination", CKXGridEdit::kJoinOpen);
    if (!edit) return FALSE;
    CKXAssocCompAPI& api = *m_grid.GetAssocCompAPI();
    // What each row carried before: a row that carried one is journalled as what the paste added to it.
    std::map<ROWCOL, KXRowReading> before;
    for (ROWCOL row : TerminationPasteRows()) before.emplace(row, m_grid.m_terms->ReadRow(row));
    if (!PasteTerminations(edit.Transaction())) return FALSE;
    CString journal;
    auto journalAdd = [&](IDTInstance* dt, const CString& select) {
        if (!dt || !KXJournalLines::IsRecording()) return;
        api.getLCVPropFromInstance(dt);
        KXJournalLines lines(m_grid.JournalHandle());
        lines.Pane("InitTermination", {api.GetPreparedText(kTermination)}).Pane("AddTermination").End();
        journal += select + lines.Text();
    };
    for (ROWCOL row : m_pastedTerminationRows) {
        const KXRowReading now = m_grid.m_terms->ReadRow(row);
        const auto was = before.find(row);
        // A row wholly terminated by the paste replays as the add on the row; one some of whose parts took
        // none (an open bit, a lane on no pair net) or kept their own, as the add on each part it terminated.
        if (was == before.end() || (!was->second.AnyTerminated() && now.AllTerminated())) {
            journalAdd(now.FirstTermination(), m_grid.JournalAssocText(row, "SelectTerminationCol", "Paste Termination"));
            continue;
        }
        const KXRowReading& kept = was->second;
        for (size_t i = 0; i < now.Lanes().size() && i < kept.Lanes().size(); ++i)
            if (!kept.Lanes()[i].termination)
                journalAdd(now.Lanes()[i].termination,
                           JournalPartSelect(row, m_grid.GetRowInstance(row).instance(), nullptr, -1,
                                             now.Lanes()[i].lane, now.Lanes()[i].lane->name()));
        for (size_t i = 0; i < now.Bits().size() && i < kept.Bits().size(); ++i) {
            const CInstTermBit& bit = now.Bits()[i].bit;
            if (!kept.Bits()[i].termination)
                journalAdd(now.Bits()[i].termination,
                           JournalPartSelect(row, bit.instance(), bit.instTerm(), bit.bit(), nullptr,
                                             CSchemaUtilities::vectorName(bit.instTerm()->name(), bit.bit())));
        }
    }
    if (!edit.Commit()) return FALSE;
    m_grid.RefreshExpandedRow(kxpingrid::RowWords(m_pastedTerminationRows));
    m_grid.WriteJournal(journal);
    return TRUE;
}
