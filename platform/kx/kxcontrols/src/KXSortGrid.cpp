#include "kxcontrols/KXSortGrid.h"

#include <cstdlib>

#include "grid/gxcore.h"
#include "grid/gxdata.h"
#include "grid/gxstyle.h"

CKXSortGrid::CKXSortGrid(CGXGridCore* pGrid, ROWCOL nFirstRow, BOOL bBlanksLast, BOOL bAlpha, BOOL bCaseSensitive)
    : m_pGrid(pGrid), m_nFirstRow(nFirstRow), m_bBlanksLast(bBlanksLast), m_bAlpha(bAlpha),
      m_bCaseSensitive(bCaseSensitive) {}

void CKXSortGrid::SetSkipLevel(const CDWordArray& levels) {
    m_skipLevels.clear();
    for (INT_PTR i = 0; i < levels.GetSize(); ++i) m_skipLevels.insert(static_cast<int>(levels[i]));
}

void CKXSortGrid::SetSkipLevel(std::initializer_list<int> levels) { m_skipLevels = std::set<int>(levels); }

namespace {

// The parts of one cell that a sort reads (its value and some user attributes), as the cell's
// composed style has them. With stored cells they are read from the stored styles in place;
// otherwise from a copy of the cell's style, composed when the cell leaves one of them open.
class SortCell {
public:
    SortCell(CGXGridCore& grid, bool stored) : m_grid(grid), m_stored(stored) {}

    void Read(ROWCOL row, ROWCOL col, bool needValue, std::initializer_list<WORD> attrs) {
        m_row = row;
        m_col = col;
        if (m_stored) {
            m_cell = m_grid.GetData() ? m_grid.GetData()->LookupCell(row, col) : nullptr;
            return;
        }
        // The cell's own style serves when it holds the value and the attributes asked for: composing
        // the styles behind it would change none of them.
        m_grid.GetStyleRowCol(row, col, m_style, gxCopy, 0);
        bool complete = !needValue || m_style.GetIncludeValue();
        for (WORD attr : attrs)
            complete = complete && (attr == 0 || m_style.GetIncludeUserAttribute(attr));
        if (!complete) m_grid.ComposeStyleRowCol(row, col, &m_style);
    }

    const CString& Value() const {
        if (!m_stored) return m_style.GetValue();
        if (m_cell && m_cell->GetIncludeValue()) return m_cell->GetValue();
        const CGXStyle* s =
            m_grid.FindComposedStyle(m_row, m_col, [](const CGXStyle& st) { return st.GetIncludeValue() != FALSE; });
        return s ? s->GetValue() : Empty();
    }

    const CString& Attribute(WORD id) const {
        if (!m_stored) return m_style.GetUserAttributeText(id);
        if (const CGXAbstractUserAttribute* own = m_cell ? m_cell->FindUserAttribute(id) : nullptr)
            return own->GetValue();
        const CGXStyle* s = m_grid.FindComposedStyle(
            m_row, m_col, [id](const CGXStyle& st) { return st.GetIncludeUserAttribute(id) != FALSE; });
        return s ? s->GetUserAttributeText(id) : Empty();
    }

private:
    static const CString& Empty() {
        static const CString empty;
        return empty;
    }

    CGXGridCore& m_grid;
    const bool m_stored;
    ROWCOL m_row = 0;
    ROWCOL m_col = 0;
    const CGXStyle* m_cell = nullptr; // stored cells: the cell's own style, null when it has none
    CGXStyle m_style;                 // otherwise: the cell's style as far as the sort reads it
};

// The level a text gives, as std::atoi reads it; a one-digit level is read without the library.
int Level(const CString& text) {
    const char first = text.GetLength() == 1 ? text.GetString()[0] : '\0';
    return first >= '0' && first <= '9' ? first - '0' : std::atoi(text.GetString());
}

// Whether the sort reads a row's key: not for a child row, which moves with the row above it (the
// first row taking part has none), nor for a frozen row, which keeps its place. Rows come in order.
class KeyedRows {
public:
    explicit KeyedRows(const std::set<int>& skipLevels) : m_skipLevels(skipLevels) {}
    bool NeedsKey(int level, bool frozen) {
        if (!m_known || level != m_level) {
            m_known = true;
            m_level = level;
            m_child = m_skipLevels.count(level) != 0;
        }
        const bool child = m_child && m_anyTakingPart;
        m_anyTakingPart = m_anyTakingPart || !frozen;
        return !frozen && !child;
    }

private:
    const std::set<int>& m_skipLevels;
    bool m_known = false;
    int m_level = 0;
    bool m_child = false;
    bool m_anyTakingPart = false;
};

} // namespace

// Reads the level and the key of rows as the sort of one column reads them.
class CKXSortGrid::RowReader {
public:
    RowReader(const CKXSortGrid& sort, ROWCOL nCol)
        : m_sort(sort), m_col(nCol),
          m_levelCol(sort.m_nHierarchyCol != GX_INVALID && sort.m_nHierarchyCol <= sort.m_pGrid->GetColCount()
                         ? sort.m_nHierarchyCol
                         : nCol),
          m_useSortAttr(sort.m_nSortAttr != 0 && sort.m_nSortAttrCol == nCol), m_levels(!sort.m_skipLevels.empty()),
          // Column 0 shows what the grid makes of its rows, never only what it stores.
          m_cell(*sort.m_pGrid, sort.m_bStoredCells && nCol > 0 && m_levelCol > 0),
          m_levelCell(*sort.m_pGrid, sort.m_bStoredCells && nCol > 0 && m_levelCol > 0) {}

    // The row's level into item; the row's cell of the sorted column is read for ReadKey.
    void ReadLevel(ROWCOL row, KXSortItem& item) {
        const WORD levelHere = m_levels && m_levelCol == m_col ? m_sort.m_nLevelAttr : 0;
        m_cell.Read(row, m_col, true, {m_useSortAttr ? m_sort.m_nSortAttr : WORD{0}, levelHere});
        if (!m_levels) return;
        const SortCell* ls = &m_cell;
        if (m_levelCol != m_col) {
            m_levelCell.Read(row, m_levelCol, false, {m_sort.m_nLevelAttr});
            ls = &m_levelCell;
        }
        item.level = Level(ls->Attribute(m_sort.m_nLevelAttr));
    }
    // The key of the row ReadLevel read last.
    void ReadKey(KXSortItem& item) const {
        const CString* key = &m_cell.Value();
        if (m_useSortAttr) {
            const CString& attr = m_cell.Attribute(m_sort.m_nSortAttr);
            if (!attr.IsEmpty()) key = &attr;
        }
        item.key = key->GetString();
    }

private:
    const CKXSortGrid& m_sort;
    const ROWCOL m_col;
    const ROWCOL m_levelCol;
    const bool m_useSortAttr;
    const bool m_levels;
    SortCell m_cell;
    SortCell m_levelCell;
};

KXSortOptions CKXSortGrid::Options(BOOL bAscending, int nKind) const {
    KXSortOptions opt;
    opt.ascending = bAscending != FALSE;
    opt.kind = nKind == 0 ? 0 : 1;
    opt.alpha = m_bAlpha != FALSE;
    opt.caseSensitive = m_bCaseSensitive != FALSE;
    opt.blanksLast = m_bBlanksLast != FALSE;
    opt.freezeBlankRows = m_bFreezeBlankRows != FALSE;
    opt.skipLevels = m_skipLevels;
    return opt;
}

BOOL CKXSortGrid::IsRowInOrder(ROWCOL nCol, BOOL bAscending, ROWCOL nRow, int nKind) {
    if (!m_pGrid || m_bFreezeBlankRows) return FALSE;
    const ROWCOL rowCount = m_pGrid->GetRowCount();
    if (nCol > m_pGrid->GetColCount() || m_nFirstRow == 0 || nRow < m_nFirstRow || nRow > rowCount) return FALSE;
    RowReader reader(*this, nCol);
    const auto child = [&](ROWCOL r, KXSortItem& item) {
        reader.ReadLevel(r, item);
        return m_skipLevels.count(item.level) != 0;
    };
    // The row itself and the parent rows next to it, above and below (their child rows passed by).
    std::vector<KXSortItem> rows(1);
    if (child(nRow, rows[0]) && nRow > m_nFirstRow) return FALSE; // a child row moves with its parent
    reader.ReadKey(rows[0]);
    ROWCOL above = nRow;
    KXSortItem item;
    while (above > m_nFirstRow)
        if (!child(--above, item) || above == m_nFirstRow) {
            reader.ReadKey(item);
            rows.insert(rows.begin(), item);
            break;
        }
    for (ROWCOL below = nRow + 1; below <= rowCount; ++below)
        if (!child(below, item)) {
            reader.ReadKey(item);
            rows.push_back(item);
            break;
        }
    const std::vector<size_t> order = KXComputeSortOrder(rows, Options(bAscending, nKind));
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != i) return FALSE;
    return TRUE;
}

BOOL CKXSortGrid::MoveRowIntoOrder(ROWCOL nCol, BOOL bAscending, ROWCOL nRow, ROWCOL nLastRow, int nKind) {
    if (!m_pGrid || m_bFreezeBlankRows) return FALSE;
    const ROWCOL rowCount = m_pGrid->GetRowCount();
    if (nCol > m_pGrid->GetColCount() || m_nFirstRow == 0 || nRow < m_nFirstRow || nRow > rowCount) return FALSE;
    RowReader reader(*this, nCol);
    KXSortItem item;
    const auto child = [&](ROWCOL r) {
        reader.ReadLevel(r, item);
        return r > m_nFirstRow && m_skipLevels.count(item.level) != 0; // the first row is a parent
    };
    if (child(nRow)) return FALSE; // a child row moves with its parent
    KXSortItem moved;
    reader.ReadLevel(nRow, moved);
    reader.ReadKey(moved);
    ROWCOL last = nRow; // the block: the row and its child rows
    while (last < rowCount && child(last + 1)) ++last;
    if (last < nLastRow) return FALSE;
    const ROWCOL above = nRow - m_nFirstRow;        // the other rows above the block ...
    const ROWCOL others = above + (rowCount - last); // ... and all of them
    const auto rowAt = [&](ROWCOL k) { return k < above ? m_nFirstRow + k : last + 1 + (k - above); };
    const KXSortOptions opt = Options(bAscending, nKind);
    const auto blank = [&](const KXSortItem& row) { return opt.blanksLast && row.key.empty(); };
    // Whether the parent row `head` goes before the block: the other rows keep their order, so this is
    // true for the rows up to the block's place and false after it.
    const auto before = [&](ROWCOL head) {
        KXSortItem other;
        reader.ReadLevel(head, other);
        reader.ReadKey(other);
        if (blank(other) != blank(moved)) return blank(moved);
        const int c = blank(other) ? 0 : KXCompareSortKeys(other.key, moved.key, opt);
        if (c != 0) return opt.ascending ? c < 0 : c > 0;
        return head < nRow; // equal keys keep their order
    };
    ROWCOL low = 0, high = others; // the first of the other rows that goes after the block
    while (low < high) {
        const ROWCOL mid = low + (high - low) / 2;
        ROWCOL head = rowAt(mid);
        while (child(head)) --head; // a child row stands where its parent does
        if (before(head)) low = mid + 1;
        else high = mid;
    }
    const ROWCOL place = low < others ? rowAt(low) : rowCount + 1;
    const ROWCOL size = last - nRow + 1;
    const ROWCOL dest = place < nRow ? place : place - size;
    return dest == nRow || m_pGrid->ReorderRowsByMove(nRow, last, dest);
}

BOOL CKXSortGrid::SortRows(ROWCOL nCol, BOOL bAscending, int nKind) {
    if (!m_pGrid) return FALSE;
    const ROWCOL rowCount = m_pGrid->GetRowCount();
    const ROWCOL colCount = m_pGrid->GetColCount();
    if (nCol > colCount || m_nFirstRow == 0 || m_nFirstRow > rowCount || rowCount - m_nFirstRow < 1) return FALSE;

    RowReader reader(*this, nCol);
    std::vector<KXSortItem> rows;
    rows.reserve(rowCount - m_nFirstRow + 1);
    KeyedRows keyed(m_skipLevels);
    for (ROWCOL r = m_nFirstRow; r <= rowCount; ++r) {
        KXSortItem& item = rows.emplace_back();
        reader.ReadLevel(r, item);
        if (m_bFreezeBlankRows) {
            item.blankRow = true;
            for (ROWCOL c = 1; c <= colCount && item.blankRow; ++c)
                if (!m_pGrid->GetValueRowCol(r, c).IsEmpty()) item.blankRow = false;
        }
        if (keyed.NeedsKey(item.level, m_bFreezeBlankRows && item.blankRow)) reader.ReadKey(item);
    }
    if (rows.size() < 2) return FALSE;

    std::vector<size_t> order = KXComputeSortOrder(rows, Options(bAscending, nKind));

    std::vector<ROWCOL> newOrder(order.begin(), order.end());
    bool unchanged = true;
    for (size_t i = 0; i < newOrder.size() && unchanged; ++i) unchanged = newOrder[i] == i;
    if (unchanged) return TRUE;
    return m_pGrid->ReorderRows(m_nFirstRow, newOrder);
}
