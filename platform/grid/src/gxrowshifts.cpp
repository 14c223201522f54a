/*
 * Keeps a bounded, version-ordered log of row insertions, removals and moves, so that Follow can
 * map a row number seen at an older version to its number now, or to 0 once the row was removed.
 * Cut empties the log and makes earlier versions unfollowable.
 */
#include "grid/gxrowshifts.h"

#include "gxmove.h"

#include <algorithm>

void CGXRowShifts::Note(std::uint64_t version, ROWCOL at, ROWCOL removed, ROWCOL inserted) {
    Keep({version, at, removed, inserted, 0});
}

void CGXRowShifts::NoteMove(std::uint64_t version, ROWCOL from, ROWCOL to, ROWCOL dest) {
    // A move stores its row span from..to as the removed count, so rows 3..5 give a count of 3.
    Keep({version, from, to - from + 1, 0, dest});
}

void CGXRowShifts::Keep(const Shift& shift) {
    m_shifts.push_back(shift);
    if (m_shifts.size() > kKept) {
        // The dropped entry's version becomes the oldest one Follow accepts.
        m_nFirst = m_shifts.front().version;
        m_shifts.pop_front();
    }
}

void CGXRowShifts::Cut(std::uint64_t version) {
    m_shifts.clear();
    m_nFirst = version;
    m_nCut = version;
}

bool CGXRowShifts::Follow(ROWCOL row, std::uint64_t version, ROWCOL& now) const {
    now = row;
    if (row == 0) return version >= m_nCut;
    if (version < m_nFirst) return false;
    // the log is in version order: only the changes made after `version` move the row
    auto s = std::upper_bound(m_shifts.begin(), m_shifts.end(), version,
                              [](std::uint64_t v, const Shift& shift) { return v < shift.version; });
    for (; s != m_shifts.end() && now != 0; ++s) {
        if (s->movedTo != 0) {
            now = MovedIndex(now, s->at, s->at + s->removed - 1, s->movedTo);
            continue;
        }
        if (now < s->at) continue;
        // Example: at 5, removed 2, inserted 3: rows 5 and 6 become 0 and the loop stops, row 8
        // becomes 9, row 4 stays.
        if (now < s->at + s->removed) now = 0;
        else now = now - s->removed + s->inserted;
    }
    return true;
}
