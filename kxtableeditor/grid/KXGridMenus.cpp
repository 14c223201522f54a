/*
 * Builds the items of two column submenus from column entries: sort (column items, a separator,
 * two sort kinds) and column visibility. SortMenuItem rebuilds the sort list and finds the id
 * there, so a command maps to the column the build gave it.
 */
#include "grid/KXGridMenus.h"

#include "grid/KXGridIds.h"

namespace kxmenu {

std::vector<Item> SortMenuItems(const std::vector<ColumnEntry>& columns) {
    std::vector<Item> items;
    UINT next = ID_SORT_FIRST;
    int col = 0;
    for (const ColumnEntry& column : columns) {
        ++col;
        // col counts every entry, skipped ones too, so item.column is the grid column; once ids
        // pass ID_SORT_LAST, later columns get no item.
        if (next > ID_SORT_LAST) break;
        // A skipped column takes no id: with the second column hidden, the third gets
        // ID_SORT_FIRST + 1.
        if (column.text.IsEmpty() || !column.shown || !column.drawn) continue;
        Item item;
        item.id = next++;
        item.text = column.text;
        item.grayed = !column.sortable;
        item.column = col;
        items.push_back(item);
    }
    Item separator;
    separator.separator = true;
    items.push_back(separator);
    Item alpha;
    alpha.id = ID_SORT_AS_ALPHA;
    alpha.text = "Sort as Alpha";
    items.push_back(alpha);
    Item alphaNumeric;
    alphaNumeric.id = ID_SORT_AS_ALPHANUMERIC;
    alphaNumeric.text = "Sort as AlphaNumeric";
    alphaNumeric.checked = true;
    items.push_back(alphaNumeric);
    return items;
}

std::optional<Item> SortMenuItem(const std::vector<ColumnEntry>& columns, UINT id) {
    // Ids outside the sort range answer none without building the list.
    if (id < ID_SORT_FIRST || id > ID_SORT_LAST) return std::nullopt;
    for (const Item& item : SortMenuItems(columns))
        if (item.id == id) return item;
    return std::nullopt;
}

std::vector<Item> ColumnVisibilityItems(const std::vector<ColumnEntry>& columns) {
    std::vector<Item> items;
    UINT col = 1;
    for (const ColumnEntry& column : columns) {
        Item item;
        // Ids start at ID_COLUMN_BASE + 1, one per entry, hidden columns included.
        item.id = ID_COLUMN_BASE + col++;
        item.text = column.text;
        item.checked = column.shown != FALSE;
        item.grayed = !column.enabled;
        items.push_back(item);
    }
    return items;
}

} // namespace kxmenu
