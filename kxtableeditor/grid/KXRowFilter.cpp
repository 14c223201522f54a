/*
 * Filters grid rows by per-column patterns typed into the filter row `m_row` of `m_grid`. A
 * pattern that `CKXFilterData` treats as match-all counts as no filter. `ActivePatterns` gathers
 * the remaining patterns, taking live editor text for the cell being edited. `RejectedRows` drops
 * any row whose text fails one of them.
 */
#include "grid/KXRowFilter.h"

#include "grid/KXGridScopes.h"
#include "grid/KXScriptText.h"
#include "grid/KXScriptWords.h"

#include "kxcontrols/KXFilterData.h"

#include <algorithm>

bool KXRowFilter::Pattern::Matches(const CString& candidate) const {
    return KXRowFilter::Matches(text, candidate);
}

bool KXRowFilter::IsMatchAll(const CString& pattern) {
    CKXFilterData filter;
    filter.SetPattern(pattern);
    return filter.IsMatchAll() != FALSE;
}

CString KXRowFilter::EchoLine(const CString& column, const CString& pattern) {
    // A match-all pattern is echoed as `kNoFilter` rather than as typed.
    const CString given = IsMatchAll(pattern) ? CString(kNoFilter) : pattern;
    return CString(KXScriptWord::filterRows) + " pin -col " + KXTclQuote(column) + " -filter " + KXTclQuote(given);
}

bool KXRowFilter::Matches(const CString& pattern, const CString& text) {
    CKXFilterData filter;
    filter.SetPattern(pattern);
    return filter.SearchText(text, 0) != FALSE;
}

CString KXRowFilter::PatternOf(ROWCOL col, ROWCOL editedCol) const {
    CString pattern = m_grid.GetValueRowCol(m_row, col);
    // While the filter cell is being edited, the active control's current text replaces the stored
    // value.
    if (col == editedCol && m_grid.IsCurrentCell(m_row, col))
        if (CGXControl* control = m_grid.GetControl(m_row, col); control && control->IsActive())
            control->GetCurrentText(pattern);
    return pattern;
}

void KXRowFilter::SetPattern(ROWCOL col, const CString& pattern) {
    kxgrid::GridWriteScope scope(m_grid);
    m_grid.SetValueRange(CGXRange(m_row, col), pattern, gxOverride, 0, GX_SMART);
}

std::vector<KXRowFilter::Pattern> KXRowFilter::ActivePatterns(ROWCOL firstCol, ROWCOL lastCol,
                                                              ROWCOL editedCol) const {
    std::vector<Pattern> patterns;
    // Column 0 is never read for a pattern.
    if (firstCol == 0) firstCol = 1;
    lastCol = std::min(lastCol, m_grid.GetColCount());
    // `ROWCOL` is unsigned, so the loop stops at `firstCol` by breaking rather than decrementing
    // past 0. For columns 1 to 3, patterns come out in order 3, 2, 1.
    for (ROWCOL col = lastCol; col >= firstCol; --col) {
        CString pattern = PatternOf(col, editedCol);
        if (!IsMatchAll(pattern)) patterns.push_back({col, pattern});
        if (col == firstCol) break;
    }
    return patterns;
}

bool KXRowFilter::IsActive(ROWCOL firstCol, ROWCOL lastCol) const {
    return !ActivePatterns(firstCol, lastCol).empty();
}

std::set<ROWCOL> KXRowFilter::RejectedRows(ROWCOL firstRow, ROWCOL lastRow, ROWCOL firstCol, ROWCOL lastCol,
                                           ROWCOL editedCol,
                                           const std::function<CString(ROWCOL, ROWCOL)>& textOf) const {
    std::set<ROWCOL> rejected;
    for (const Pattern& p : ActivePatterns(firstCol, lastCol, editedCol)) {
        CKXFilterData filter;
        filter.SetPattern(p.text);
        // `row != 0` ends the loop if `row` wraps after the largest `ROWCOL`.
        for (ROWCOL row = firstRow; row <= lastRow && row != 0; ++row)
            if (!rejected.count(row) && !filter.SearchText(textOf(row, p.col), 0)) rejected.insert(row);
    }
    return rejected;
}
