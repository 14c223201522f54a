// Before the selected pins change their signal: whether to ask the user if the
// terminations on the pins and the pull-ups/pull-downs on their present nets
// are to stay. The question is put only when something would be lost.
#include "pingrid/KXInstanceDetailsGridWnd.h"
#include "pingrid/KXPinGridRetain.h"
#include "pingrid/KXPinGridLegMoves.h"
#include "pingrid/KXPinGridUtil.h"

#include "kxassoccomp/CKXAssocCompAPI.h"
#include "kxcommon/KXGenUtils.h"
#include "kxcommon/KXShareGlobalData.h"
#include "kxcontrols/KXDialogs.h"

#include <set>

using kxpingrid::PairTerms;

// The grid is held by reference, so it must outlive this object.
KXPinGridRetain::KXPinGridRetain(CKXInstanceDetailsGridWnd& grid) : m_grid(grid) {}

KXPinGridRetain::~KXPinGridRetain() = default;

// The question dialog is owned here from now on, and any dialog held before is destroyed;
// RetainAssocComponents reads its don't-ask choice.
void KXPinGridRetain::SetRetainQuestion(std::unique_ptr<CKXRetainAssocCompDlg> question) {
    m_pRetainQuestion = std::move(question);
}

// The pin carries a termination when any of its bits from lsb up to msb has a termination instance
// on the grid's shared API. The API is left set to the last bit asked.
bool KXPinGridRetain::RowCarriesTermination(ROWCOL row) {
    int msb = -1, lsb = -1;
    IInstTerm* pin = m_grid.GetRowInstTerm(row, msb, lsb);
    if (!pin) return false;
    CKXAssocCompAPI* api = m_grid.GetAssocCompAPI();
    for (int bit = lsb; bit <= msb; ++bit) {
        api->setInstTermBit(pin->bit(bit));
        if (api->getAssociatedInstance(CKXAssocCompAPI::TERMINATION)) return true;
    }
    return false;
}

bool KXPinGridRetain::NetBitCarriesPupd(INet* net, int bit, std::set<std::pair<unsigned, int>>& asked) {
    // A (net id, bit) already in asked answers false, so a net shared by several rows is asked
    // about once per call. True when any of the four pull-up/pull-down flags comes back set.
    if (!net || !asked.insert({net->id(), bit}).second) return false;
    CKXAssocCompAPI* api = m_grid.GetAssocCompAPI();
    api->setNetBit(CNetBit(net, bit));
    bool lu = false, ld = false, au = false, ad = false;
    api->GetPupdInfoOnThisNet(m_grid.m_designContext.net(net).bitContext(bit), lu, ld, au, ad);
    return lu || ld || au || ad;
}

bool KXPinGridRetain::RowNetCarriesPupd(ROWCOL row, std::set<std::pair<unsigned, int>>& asked) {
    int msb = -1, lsb = -1;
    INet* net = m_grid.GetRowNet(row, msb, lsb);
    if (!net) return false;
    // Walking from min to max covers both orders: msb 7 with lsb 0 and msb 0 with lsb 7 both walk
    // bits 0 to 7.
    for (int bit = std::min(msb, lsb); bit <= std::max(msb, lsb); ++bit)
        if (NetBitCarriesPupd(net, bit, asked)) return true;
    return false;
}

// A pair pin's legs leave their leg nets when the pair moves: their pull-ups are asked about too.
bool KXPinGridRetain::PairLegNetsCarryPupd(const IDPInstTerm* pin,
                                           std::set<std::pair<unsigned, int>>& asked) {
    for (const KXPinGridLegMoves::LegMove& leg : KXPinGridLegMoves::PairLegMoves(pin, nullptr))
        for (const auto& [pinBit, old] : leg.moved)
            if (NetBitCarriesPupd(old.net(), old.bit(), asked)) return true;
    return false;
}

void KXPinGridRetain::RetainAssocComponents(int column, CString newSignal,
                                            const std::vector<ROWCOL>* targets) {
    (void)column;
    // m_bAskRetain ends as 1 when the question is to be put and 0 when it is not. A dialog set to
    // not ask, a replay, or an NC new signal turns it off at once.
    m_bAskRetain = m_pRetainQuestion && m_pRetainQuestion->DontAskToRetainAssocComp() ? 0 : 1;
    if (CKXShareGlobalData::m_bReplay) m_bAskRetain = 0;
    if (!m_bAskRetain) return;
    if (!newSignal.IsEmpty() && CKXGenUtils::IsNC(newSignal)) {
        m_bAskRetain = 0;
        return;
    }
    const std::vector<ROWCOL> selected = m_grid.SelectedPinRows();
    std::vector<ROWCOL> collected;
    if (!targets) {
        // With no targets given, the rows the selection reaches are collected from it.
        m_grid.CollectTargetRows(selected, collected, FALSE, -1, -1);
        targets = &collected;
    }
    m_grid.GetAssocCompAPI()->setDesignContext(m_grid.MasterDesign());
    bool found = false;
    std::set<std::pair<unsigned, int>> asked; // net bits whose pull-ups were asked in this call
    for (ROWCOL row : *targets) {
        if (m_grid.IsDiffPairRow(row)) continue;
        if (RowCarriesTermination(row)) found = true;
        // A pull-up on a row's present net keeps the question, so the scan stops there; a
        // termination only marks found and the scan goes on.
        if (RowNetCarriesPupd(row, asked)) return; // keep the question
    }
    CKXAssocCompAPI* api = m_grid.GetAssocCompAPI();
    // Pair rows, skipped above, are checked here through their pair terms and their legs' old
    // nets.
    for (ROWCOL row : selected) {
        if (row < PIN_FIRST_ROW || row > m_grid.GetRowCount() || !m_grid.IsDiffPairRow(row)) continue;
        for (IDPInstTerm* term : PairTerms(m_grid.GetRowDPInstTerm(row))) {
            api->setDPInstTermBit(term);
            if (api->getAssociatedInstance(CKXAssocCompAPI::TERMINATION)) return;
        }
        if (PairLegNetsCarryPupd(m_grid.GetRowDPInstTerm(row), asked)) return;
        if (found) return;
    }
    // Nothing would be lost, so no question is put.
    if (!found) m_bAskRetain = 0;
}
