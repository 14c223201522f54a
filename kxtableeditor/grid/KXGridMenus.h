// The items of the grid's column submenus, worked out apart from any menu so
// that the rules (ids, check marks, grayed items, the nine-item limit) can be
// checked on their own.
#pragma once

#include "afx/afxstr.h"
#include "afx/afxtypes.h"

#include <optional>
#include <vector>

namespace kxmenu {

struct ColumnEntry {
    CString text; // menu text of the column (may be empty)
    BOOL enabled = TRUE;
    BOOL shown = TRUE; // the column is not hidden
    BOOL drawn = TRUE;    // the grid draws it (a width above zero): a column it keeps out of sight is not
    BOOL sortable = TRUE; // the grid sorts its rows by it
};

struct Item {
    UINT id = 0; // 0 for a separator
    CString text;
    bool grayed = false;
    bool checked = false;
    bool separator = false;
    int column = 0; // a sort item: the grid column it sorts by
};

// Sort submenu: one item per column the user sees (shown, drawn, with a non-empty
// text), ids from the first sort id on while ids remain (nine at most), each
// carrying its column; a column the grid does not sort by is grayed. Then a
// separator and the two sort kinds. columns[0] stands for column 1.
std::vector<Item> SortMenuItems(const std::vector<ColumnEntry>& columns);

// The sort item with the id among those SortMenuItems lists for the columns
// (the one mapping of the menu's build and of its command); none when the
// submenu lists no such item.
std::optional<Item> SortMenuItem(const std::vector<ColumnEntry>& columns, UINT id);

// Column submenu: one item per column, id = column base + column; a shown
// column carries a check mark; a column that is not enabled is grayed.
std::vector<Item> ColumnVisibilityItems(const std::vector<ColumnEntry>& columns);

} // namespace kxmenu
