// What a shown grid holds against what the design holds: after an action, each window's grids are set
// beside the grids of a fresh window on the same design in the same open mode, showing the same
// objects (made while the journal rests, closed again at once). A fresh grid opens its buses and pairs
// as the options say and has no filter nor sort of the user's, so rows are matched by what names them
// (their instance, pin name and pin number) rather than by their place: each row of a shown grid that a
// fresh grid shows too must show the same cells, column by column (by caption), and both grids show
// the same columns.
#include "KXRandomEditsFixture.h"

#include "kxcommon/KXShareGlobalData.h"

namespace kxrandom {

namespace {

// One grid of a window's text (kx::window ccp): its head and its rows, each as the cells of the
// columns by caption.
struct GridText {
    std::string head; // "component \"U1\"": the kind and the objects
    std::vector<std::string> captions;
    std::vector<std::map<std::string, std::string>> rows;
};

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    size_t at = 0;
    for (size_t bar; (bar = line.find(" | ", at)) != std::string::npos; at = bar + 3)
        cells.push_back(line.substr(at, bar - at));
    cells.push_back(line.substr(at));
    return cells;
}

// The grids of a pane's text, their data rows keyed by their first two cells.
std::vector<GridText> GridsOf(const std::string& text) {
    std::vector<GridText> grids;
    std::istringstream in(text);
    int first = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  grid ", 0) == 0) {
            const size_t colon = line.find(": "), comma = line.find(", first data row ");
            if (colon == std::string::npos || comma == std::string::npos) continue;
            grids.push_back({line.substr(colon + 2, comma - colon - 2), {}, {}});
            first = std::atoi(line.c_str() + comma + 17);
            continue;
        }
        if (grids.empty() || line.rfind("    ", 0) != 0) continue;
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const int row = std::atoi(line.c_str() + 4);
        const std::vector<std::string> cells = Cells(line.substr(colon + 2));
        GridText& grid = grids.back();
        if (row == first - 4) grid.captions = cells;
        if (row < first || grid.captions.size() != cells.size()) continue;
        std::map<std::string, std::string> byCaption;
        for (size_t c = 0; c < cells.size(); ++c)
            if (ColumnChecked(grid.captions[c])) byCaption[grid.captions[c]] += cells[c];
        grid.rows.push_back(std::move(byCaption));
    }
    return grids;
}

// What names a row: its instance, pin name and pin number (those the grid shows), else its first two cells.
std::string KeyOf(const GridText& grid, const std::map<std::string, std::string>& row) {
    std::string key;
    for (const char* caption : {"Instance", "Pin Name", "Pin Number"})
        if (const auto it = row.find(caption); it != row.end()) key += it->second + "\x01";
    if (!key.empty()) return key;
    for (size_t c = 0; c < grid.captions.size() && c < 2; ++c)
        if (const auto it = row.find(grid.captions[c]); it != row.end()) key += it->second + "\x01";
    return key;
}

std::string RowText(const std::map<std::string, std::string>& row) {
    std::string text;
    for (const auto& [caption, cell] : row)
        text += (text.empty() ? "" : ", ") + caption + "=\"" + cell + "\"";
    return text;
}

// Where the shown grid is not the fresh one; "" when each row both show has the same cells.
std::string GridDifference(const GridText& shown, const GridText& fresh, bool sideBySide) {
    std::set<std::string> a(shown.captions.begin(), shown.captions.end()), b(fresh.captions.begin(), fresh.captions.end());
    if (!sideBySide && a != b) {
        std::string only;
        for (const std::string& c : a)
            if (!b.count(c)) only += " shown only \"" + c + "\";";
        for (const std::string& c : b)
            if (!a.count(c)) only += " fresh only \"" + c + "\";";
        return shown.head + ": other columns:" + only;
    }
    std::multimap<std::string, const std::map<std::string, std::string>*> freshRows;
    for (const auto& row : fresh.rows)
        freshRows.emplace(KeyOf(fresh, row), &row);
    for (const auto& row : shown.rows) {
        const auto [from, to] = freshRows.equal_range(KeyOf(shown, row));
        if (from == to) continue; // a row a fold, a filter or a side-by-side column hides in the fresh grid
        bool same = false;
        std::map<std::string, std::string> mine;
        for (auto it = from; it != to && !same; ++it) {
            mine.clear();
            for (const auto& [caption, cell] : row)
                if (it->second->count(caption)) mine[caption] = cell;
            std::map<std::string, std::string> theirs;
            for (const auto& [caption, cell] : *it->second)
                if (row.count(caption)) theirs[caption] = cell;
            same = mine == theirs;
        }
        if (!same)
            return shown.head + ": the row {" + RowText(row) + "} is {" + RowText(*from->second) + "} in a fresh grid";
    }
    return std::string();
}

// kx::show's list pane for a grid's kind; "" for a grid a fresh window cannot show the same way.
std::string ListOf(const std::string& head) {
    static const std::vector<std::pair<std::string, std::string>> kinds = {
        {"component \"", "clp"}, {"CKXPhysPartDetailsGridWnd \"", "clp"}, {"CKXSignalDetailsGridWnd \"", "slp"},
        {"CKXPhysNetDetailsGridWnd \"", "slp"}};
    for (const auto& [kind, list] : kinds)
        if (head.rfind(kind, 0) == 0) return list;
    return std::string();
}

// What kx::show takes to show the grids again: the list pane and the objects (every grid's); "" when a
// grid is of a kind a fresh window cannot show the same way, or the grids are of different lists.
std::string ShowOf(const std::vector<GridText>& grids) {
    std::string list, objects;
    for (const GridText& grid : grids) {
        const std::string mine = ListOf(grid.head);
        const size_t quote = grid.head.find('"');
        if (mine.empty() || (!list.empty() && mine != list) || quote == std::string::npos) return std::string();
        list = mine;
        std::istringstream names(grid.head.substr(quote + 1, grid.head.size() - quote - 2));
        for (std::string name; names >> name;)
            objects += " " + Braced(name);
    }
    return objects.empty() ? std::string() : "kx::show " + list + objects;
}

// The journal rests while the check's windows come and go.
struct QuietJournal {
    explicit QuietJournal(const fs::path& journal) : m_journal(journal) { CKXShareGlobalData::SetAutomationPath(nullptr); }
    ~QuietJournal() { CKXShareGlobalData::SetAutomationPath(m_journal.c_str()); }
    QuietJournal(const QuietJournal&) = delete;
    QuietJournal& operator=(const QuietJournal&) = delete;
    fs::path m_journal;
};

} // namespace

std::string RandomEdits::StaleGrids() {
    if (AfxGetAnswerQueue().GetPendingCount() > 0) return std::string(); // the check's close would take them
    const std::vector<CDocument*> docs = m_app->Documents();
    CDocument* const active = m_app->ActiveDocument();
    const QuietJournal quiet(m_journal);
    std::string out;
    for (size_t tab = 0; tab < docs.size() && out.empty(); ++tab) {
        auto* pane = dynamic_cast<CKXBottomPaneContainerView*>(CKXHostApp::PaneViewOf(docs[tab]));
        auto* kx = dynamic_cast<CKXDocument*>(docs[tab]);
        IDesign* design = kx ? kx->GetMasterDesignContext().design() : nullptr;
        const int mode = pane ? static_cast<int>(pane->GetViewMode()) : -1;
        // A block in the context of its parent opens from the parent's window alone.
        if (!design || mode == eOpenModeContext || pane->GetShownGridCount() == 0) continue;
        const std::string text = pane->GetPaneText().str();
        const std::vector<GridText> mine = GridsOf(text);
        const std::string show = ShowOf(mine);
        if (show.empty()) continue;
        // The user's own roads: a window opened, the objects shown, the window closed (its question, when
        // it asks one, answered no: the changes stay in the window beside it).
        const std::string opened = Run("kx::open " + Braced(design->name()) + " " + std::to_string(mode));
        if (opened.rfind("error", 0) == 0) return "a fresh window on " + std::string(design->name()) + " does not open: " + opened;
        const std::string shown = Run(show);
        auto* fresh = dynamic_cast<CKXBottomPaneContainerView*>(CKXHostApp::PaneViewOf(m_app->ActiveDocument()));
        const std::vector<GridText> theirs = GridsOf(fresh ? fresh->GetPaneText().str() : "");
        const std::string closed = Run("kx::answer question KXCOMMON-101 no; kx::close");
        AfxGetAnswerQueue().ClearPending();
        if (m_app->Documents().size() != docs.size())
            return "a fresh window on " + std::string(design->name()) + " does not close: " + closed;
        for (const GridText& grid : mine) {
            const auto match = std::find_if(theirs.begin(), theirs.end(), [&](const GridText& g) { return g.head == grid.head; });
            if (match == theirs.end()) {
                std::string heads;
                for (const GridText& g : theirs)
                    heads += " " + g.head + ";";
                const bool gone = shown.rfind("error", 0) == 0;
                if (!grid.rows.empty() && (!gone || GoneObjectsGridChecked(grid.head.substr(0, grid.head.find(' ')))))
                    out = grid.head + ": a fresh window (" + show + ": " + shown + ") shows no such grid (it shows" +
                          (heads.empty() ? std::string(" none") : heads) + ")";
            } else if (const std::string diff = GridDifference(grid, *match, mine.size() > 1); !diff.empty()) {
                out = diff;
            }
            if (!out.empty()) {
                out = "window " + std::to_string(tab + 1) + ", " + out;
                break;
            }
        }
    }
    for (size_t tab = 0; tab < docs.size(); ++tab)
        if (docs[tab] == active && m_app->ActiveDocument() != active) Run("kx::tab " + std::to_string(tab + 1));
    return out;
}

} // namespace kxrandom
