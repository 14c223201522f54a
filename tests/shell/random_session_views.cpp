// What a window shows against a fresh window on the same design (KXRandomViews.h): grids of every kind
// row by row both ways, column by column in order with their captions; the lists; the object window.
#include "KXRandomEdits.h"
#include "KXRandomViews.h"

#include <map>
#include <set>

namespace kxrandom {

namespace {

// Rows above a grid's first data row: its captions, and its filter row.
constexpr int kCaptionsAbove = 4;
constexpr int kFilterAbove = 2;
// What a head of the pane's text starts with, before the grid's kind.
constexpr const char* kGridLine = "  grid ";
constexpr const char* kFirstDataRow = ", first data row ";
constexpr const char* kMatrixKind = "CKXMatrixGridWnd";
constexpr const char* kPhysPartKind = "CKXPhysPartDetailsGridWnd \"";
// What a filter cell shows when it filters nothing.
constexpr const char* kNoFilter = "*";

std::vector<std::string> CellsOf(const std::string& line) {
    std::vector<std::string> cells;
    size_t at = 0;
    for (size_t bar; (bar = line.find(" | ", at)) != std::string::npos; at = bar + 3)
        cells.push_back(line.substr(at, bar - at));
    cells.push_back(line.substr(at));
    return cells;
}

bool IsMatrix(const ShownGrid& grid) { return grid.head.rfind(kMatrixKind, 0) == 0; }

// The columns whose cells name a row, by caption, in the order they name it.
const std::vector<std::string>& NamingCaptions() {
    static const std::vector<std::string> captions = {"Instance", "Pin Name", "Pin Number"};
    return captions;
}

// What names a row: the cells of the naming columns the grid shows, else its first two cells (a
// matrix's row: its first cell, the signal).
std::string KeyOf(const ShownGrid& grid, const std::vector<std::string>& row) {
    std::string key;
    for (const std::string& caption : NamingCaptions())
        for (size_t c = 0; c < grid.captions.size() && c < row.size(); ++c)
            if (grid.captions[c] == caption) key += row[c] + "\x01";
    if (!key.empty()) return key;
    const size_t naming = IsMatrix(grid) ? 1 : 2;
    for (size_t c = 0; c < row.size() && c < naming; ++c)
        key += row[c] + "\x01";
    return key;
}

std::string RowText(const std::vector<std::string>& row) {
    std::string text;
    for (const std::string& cell : row)
        text += (text.empty() ? "" : " | ") + cell;
    return text;
}

// The cells of a row a check compares: those of the columns whose caption it checks.
std::vector<std::string> CheckedCells(const ShownGrid& grid, const std::vector<std::string>& row) {
    std::vector<std::string> cells;
    for (size_t c = 0; c < row.size(); ++c)
        cells.push_back(c < grid.captions.size() && !ColumnChecked(grid.captions[c]) ? std::string() : row[c]);
    return cells;
}

// The cell of a row under a caption; "" when the grid has no such column.
std::string CellOf(const ShownGrid& grid, const std::vector<std::string>& row, const char* caption) {
    for (size_t c = 0; c < grid.captions.size() && c < row.size(); ++c)
        if (grid.captions[c] == caption) return row[c];
    return std::string();
}

// The pin numbers a row shows: one pin's, or a bus's or pair's several, comma separated.
std::vector<std::string> NumbersOf(const ShownGrid& grid, const std::vector<std::string>& row) {
    std::vector<std::string> numbers;
    std::istringstream in(CellOf(grid, row, "Pin Number"));
    for (std::string number; std::getline(in, number, ',');)
        if (!number.empty()) numbers.push_back(number);
    return numbers;
}

// A row one grid shows and the other folds away, by the pins it shows (a name may repeat another's): a
// bus bit or pair leg whose pin the other grid shows only in a bus or pair row, or a bus or pair row whose
// pins the other grid shows one a row: the folds the user opened, the pair rows of the view options.
bool Folded(const ShownGrid& from, const std::vector<std::string>& row, const ShownGrid& to) {
    const std::vector<std::string> numbers = NumbersOf(from, row);
    if (numbers.empty()) return false;
    std::set<std::string> alone;                  // the pins `to` shows a row each
    std::vector<std::vector<std::string>> several; // the pins of its bus and pair rows
    for (const auto& other : to.rows) {
        std::vector<std::string> theirs = NumbersOf(to, other);
        if (theirs.size() == 1) alone.insert(theirs.front());
        else if (!theirs.empty()) several.push_back(std::move(theirs));
    }
    // A bus or pair row whose pins show a row each there, or a lane of a pair row that holds more pins there.
    const auto holdsAll = [&](const std::vector<std::string>& pins) {
        return pins.size() > numbers.size() && std::all_of(numbers.begin(), numbers.end(), [&](const std::string& n) {
                   return std::find(pins.begin(), pins.end(), n) != pins.end();
               });
    };
    if (numbers.size() > 1)
        return std::any_of(numbers.begin(), numbers.end(), [&](const std::string& n) { return alone.count(n) != 0; }) ||
               std::any_of(several.begin(), several.end(), holdsAll);
    // A pin shown alone here is folded there when a bus or pair row holds it and shows none of its pins
    // a row each (a bus opened there with one bit gone is no fold).
    if (alone.count(numbers.front())) return false;
    return std::any_of(several.begin(), several.end(), [&](const std::vector<std::string>& pins) {
        return std::find(pins.begin(), pins.end(), numbers.front()) != pins.end() &&
               std::none_of(pins.begin(), pins.end(), [&](const std::string& n) { return alone.count(n) != 0; });
    });
}

std::multimap<std::string, const std::vector<std::string>*> RowsByKey(const ShownGrid& grid) {
    std::multimap<std::string, const std::vector<std::string>*> rows;
    for (const auto& row : grid.rows)
        rows.emplace(KeyOf(grid, row), &row);
    return rows;
}

// The first row of `from` that `to` lacks (by name and cells), or that it shows with other cells.
std::string UnmatchedRow(const ShownGrid& from, const ShownGrid& to, bool excuseHidden, const char* side) {
    const auto rows = RowsByKey(to);
    for (const auto& row : from.rows) {
        const std::string key = KeyOf(from, row);
        const auto [first, last] = rows.equal_range(key);
        if (first == last) {
            // A signal grid's row of an instance whose pin number the user cleared names no pin: the row
            // stays for the number to be typed again, where a fresh grid has no row.
            const bool pinless = CellOf(from, row, "Pin Name").empty() &&
                                 CellOf(from, row, "Pin Number").empty() && !CellOf(from, row, "Instance").empty();
            if (excuseHidden || pinless || Folded(from, row, to)) continue;
            return std::string(side) + " the row {" + RowText(row) + "}";
        }
        const std::vector<std::string> mine = CheckedCells(from, row);
        bool same = false;
        for (auto it = first; it != last && !same; ++it)
            same = CheckedCells(to, *it->second) == mine;
        if (!same) return "the row {" + RowText(row) + "} is {" + RowText(*first->second) + "} in a fresh grid";
    }
    return std::string();
}

std::multiset<std::string> LinesOf(const std::string& text) {
    std::multiset<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}

// Whether a signal list offers the name: itself, or (a bus, "B<7..0>", or a bit of it, "B<3>") its bus's
// name ("B").
bool Listed(const std::multiset<std::string>& list, const std::string& name) {
    return list.count(name) || (name.find('<') != std::string::npos && list.count(name.substr(0, name.find('<'))));
}

} // namespace

std::vector<ShownGrid> ShownGridsOf(const std::string& text) {
    std::vector<ShownGrid> grids;
    std::istringstream in(text);
    int first = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(kGridLine, 0) == 0) {
            const size_t colon = line.find(": "), comma = line.find(kFirstDataRow);
            if (colon == std::string::npos || comma == std::string::npos) continue;
            grids.push_back({line.substr(colon + 2, comma - colon - 2), {}, {}, false, {}});
            first = std::atoi(line.c_str() + comma + std::string(kFirstDataRow).size());
            continue;
        }
        if (grids.empty() || line.rfind("    ", 0) != 0) continue;
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const int row = std::atoi(line.c_str() + 4);
        std::vector<std::string> cells = CellsOf(line.substr(colon + 2));
        ShownGrid& grid = grids.back();
        if (row == first - kCaptionsAbove) grid.captions = cells;
        if (row == first - kFilterAbove)
            grid.filtered = std::any_of(cells.begin(), cells.end(), [](const std::string& c) { return c != kNoFilter; });
        // A matrix's group titles (its components) above its captions.
        if (row == 0 && row < first - kCaptionsAbove) grid.titles = cells;
        if (row >= first) grid.rows.push_back(std::move(cells));
    }
    return grids;
}

std::string ShownGridDifference(const ShownGrid& shown, const ShownGrid& fresh, bool lacking) {
    if (shown.titles != fresh.titles)
        return shown.head + ": the group titles {" + RowText(shown.titles) + "} are {" + RowText(fresh.titles) +
               "} in a fresh grid";
    if (shown.captions != fresh.captions)
        return shown.head + ": the columns {" + RowText(shown.captions) + "} are {" + RowText(fresh.captions) +
               "} in a fresh grid";
    if (std::string row = UnmatchedRow(shown, fresh, false, "a fresh grid lacks"); !row.empty())
        return shown.head + ": " + row;
    if (std::string row = UnmatchedRow(fresh, shown, shown.filtered || !lacking, "the shown grid lacks"); !row.empty())
        return shown.head + ": " + row;
    return std::string();
}

std::string ListDifference(const std::string& which, const std::string& shown, const std::string& fresh) {
    const std::multiset<std::string> a = LinesOf(shown), b = LinesOf(fresh);
    if (a == b) return std::string();
    std::string out = "the " + which + " list";
    for (const std::string& name : a)
        if (a.count(name) != b.count(name)) return out + " shows \"" + name + "\" " + std::to_string(a.count(name)) +
                                                   " times, a fresh window's " + std::to_string(b.count(name));
    for (const std::string& name : b)
        if (!a.count(name)) return out + " lacks \"" + name + "\", which a fresh window's shows";
    return std::string();
}

std::string ObjectWindowDifference(const std::string& shown, const std::string& fresh,
                                   const std::string& freshParts, const std::string& freshNets,
                                   const FilteredOut& filtered) {
    // "beam KIND: TEXT (COUNT)": the kind and the text, not how many objects each window remembers.
    const auto beam = [](const std::string& text) {
        const std::string first = text.substr(0, text.find('\n'));
        return first.substr(0, first.rfind(" ("));
    };
    if (beam(shown) != beam(fresh))
        return "the object window's beam reads \"" + beam(shown) + "\", a fresh window's \"" + beam(fresh) + "\"";
    const std::multiset<std::string> parts = LinesOf(freshParts), nets = LinesOf(freshNets);
    std::istringstream in(shown);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const size_t blank = line.find(' '), bar = line.find(" | ");
        if (blank == std::string::npos || bar == std::string::npos || bar < blank) continue;
        const std::string kind = line.substr(0, blank), name = line.substr(blank + 1, bar - blank - 1);
        const bool unlisted =
            (kind == "component" && !parts.count(name)) || (kind == "signal" && !Listed(nets, name));
        if (unlisted && !(filtered && filtered(kind, name)))
            return "the object window remembers " + kind + " \"" + name + "\", which no list of a fresh window shows";
    }
    return std::string();
}

std::string FreshShowOf(const std::vector<ShownGrid>& grids, const std::string&) {
    static const std::vector<std::pair<std::string, std::string>> kinds = {
        {"component \"", "kx::show clp"},           {"group component \"", "kx::show clp -group"},
        {"CKXPhysPartDetailsGridWnd \"", "kx::show clp"}, {"CKXSignalDetailsGridWnd \"", "kx::show slp"},
        {"CKXPhysNetDetailsGridWnd \"", "kx::show slp"}};
    // A matrix view stored by the design shows in a fresh window by its name, with what it holds now.
    if (grids.size() == 1 && IsMatrix(grids.front())) {
        const std::string& head = grids.front().head;
        const size_t quote = head.find('"');
        return quote == std::string::npos ? std::string()
                                          : "openMatrixView pin " + Braced(head.substr(quote + 1, head.size() - quote - 2));
    }
    std::string show, objects;
    for (const ShownGrid& grid : grids) {
        std::string mine;
        for (const auto& [kind, word] : kinds)
            if (grid.head.rfind(kind, 0) == 0) mine = word;
        const size_t quote = grid.head.find('"');
        if (mine.empty() || quote == std::string::npos) return std::string();
        std::vector<std::string> names;
        std::istringstream in(grid.head.substr(quote + 1, grid.head.size() - quote - 2));
        for (std::string name; in >> name;)
            names.push_back(name);
        // The physical view shows several parts in one grid as a group, asked for as the logical view's is.
        if (names.size() > 1 && grid.head.rfind(kPhysPartKind, 0) == 0) mine = "kx::show clp -group";
        if (!show.empty() && mine != show) return std::string();
        show = mine;
        for (const std::string& name : names)
            objects += " " + Braced(name);
    }
    return objects.empty() ? std::string() : show + objects;
}

} // namespace kxrandom
