// What a shown grid holds against what the design holds: after an action, each window's grids are set
// beside the grids of a fresh window on the same design in the same open mode, showing the same
// objects (made while the journal rests, closed again at once): the same columns in the same order
// under the same captions, and the same rows both ways, cell by cell (random_session_views.cpp). The
// window the user sees has its lists and its object window set beside the fresh window's too.
#include "KXRandomEditsFixture.h"
#include "KXRandomViews.h"

#include "kxcommon/KXShareGlobalData.h"
#include "pingrid/KXInstanceDetailsGridWnd.h"
#include "rmx/packaging.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace kxrandom {

namespace {

// The journal rests while the check's windows come and go.
struct QuietJournal {
    explicit QuietJournal(const fs::path& journal) : m_journal(journal) { CKXShareGlobalData::SetAutomationPath(nullptr); }
    ~QuietJournal() { CKXShareGlobalData::SetAutomationPath(m_journal.c_str()); }
    QuietJournal(const QuietJournal&) = delete;
    QuietJournal& operator=(const QuietJournal&) = delete;
    fs::path m_journal;
};

// The lists and the object window of the active window (kx::window clp, slp; kx::objects).
struct ListsText {
    std::string parts, nets, objects;
};

// Where a window's grids are not a fresh window's, grid by grid; "" when each shows what a fresh one shows.
std::string GridsAgainstFresh(const std::vector<ShownGrid>& mine, const std::vector<ShownGrid>& theirs,
                              const std::string& show, const std::string& shown) {
    for (const ShownGrid& grid : mine) {
        const auto match = std::find_if(theirs.begin(), theirs.end(), [&](const ShownGrid& g) { return g.head == grid.head; });
        if (match != theirs.end()) {
            if (std::string diff = ShownGridDifference(grid, *match); !diff.empty()) return diff;
            continue;
        }
        std::string heads;
        for (const ShownGrid& g : theirs)
            heads += " " + g.head + ";";
        const bool gone = shown.rfind("error", 0) == 0;
        if (!grid.rows.empty() && (!gone || GoneObjectsGridChecked(grid.head.substr(0, grid.head.find(' ')))))
            return grid.head + ": a fresh window (" + show + ": " + shown + ") shows no such grid (it shows" +
                   (heads.empty() ? std::string(" none") : heads) + ")";
    }
    return std::string();
}

// In the physical view, a part or a physical net the design holds that its lists leave out: the block
// filter hides it (a list offers every other one).
FilteredOut PhysicalFilter(const CDesignContext& design) {
    return [design](const std::string& kind, const std::string& name) {
        if (kind == "component")
            return std::unique_ptr<IPhysPartInst>(getPhysPartInst(&design, name.c_str())) != nullptr;
        return std::unique_ptr<IPhysNet>(getPhysNet(&design, name.c_str())) != nullptr;
    };
}

// Where the lists and the object window of a window are not a fresh window's.
std::string ListsAgainstFresh(const ListsText& mine, const ListsText& theirs, const FilteredOut& filtered) {
    if (std::string diff = ListDifference("component", mine.parts, theirs.parts); !diff.empty()) return diff;
    if (std::string diff = ListDifference("signal", mine.nets, theirs.nets); !diff.empty()) return diff;
    // A matrix alone leaves the fresh window's object window unshown: it has nothing to set beside.
    const bool unshown = mine.objects.rfind("error", 0) == 0 || theirs.objects.rfind("error", 0) == 0;
    return unshown
               ? std::string()
               : ObjectWindowDifference(mine.objects, theirs.objects, theirs.parts, theirs.nets, filtered);
}

// The words that give a fresh window's pin grids the view options the pane's pin grids show with (pairs
// and buses shown or not), each grid its own: a grid keeps its options beside others that took other ones
// since. `show` is the word that shows the grids together; "" for a pane without a pin grid.
std::string PinViewOptions(CKXBottomPaneContainerView* pane, const std::vector<ShownGrid>& mine, const std::string& show) {
    const auto optionsOf = [](const CKXInstanceDetailsGridWnd& pins) {
        return std::string("setViewOption pin ") + (pins.GetBusOption() ? "bus_on" : "bus_off") +
               (pins.GetDiffPairOption() ? " dp_on" : " dp_off");
    };
    const std::vector<CKXGridWnd*> grids = pane->GetShownGrids();
    const auto* first = grids.empty() ? nullptr : dynamic_cast<const CKXInstanceDetailsGridWnd*>(grids.front());
    if (grids.size() != mine.size() || grids.size() < 2)
        return first ? show + "; " + optionsOf(*first) : show;
    // Grids side by side: each shown alone first to take its own options, then all together.
    std::string words;
    for (size_t i = 0; i < grids.size(); ++i) {
        const auto* pins = dynamic_cast<const CKXInstanceDetailsGridWnd*>(grids[i]);
        const std::string alone = pins ? FreshShowOf({mine[i]}, std::string()) : std::string();
        if (!alone.empty()) words += alone + "; " + optionsOf(*pins) + "; ";
    }
    return words + show;
}

// The host's CSV import writes a pin file's names into the Pin Name cells of a pin grid in lower case,
// where a fresh grid shows them as the file writes them: those cells are set beside the fresh grid's
// whatever their case (the names themselves are still checked).
void FoldImportedPinNames(CKXBottomPaneContainerView* pane, std::vector<ShownGrid>& mine, std::vector<ShownGrid>& theirs) {
    const auto lower = [](ShownGrid& grid) {
        const auto caption = std::find(grid.captions.begin(), grid.captions.end(), "Pin Name");
        const auto at = static_cast<size_t>(caption - grid.captions.begin());
        for (auto& row : grid.rows)
            if (at < row.size())
                std::transform(row[at].begin(), row[at].end(), row[at].begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    const std::vector<CKXGridWnd*> grids = pane->GetShownGrids();
    for (size_t i = 0; i < grids.size() && grids.size() == mine.size(); ++i) {
        const auto* pins = dynamic_cast<const CKXInstanceDetailsGridWnd*>(grids[i]);
        if (!pins || !pins->m_bPinNamesImported) continue;
        lower(mine[i]);
        for (ShownGrid& fresh : theirs)
            if (fresh.head == mine[i].head) lower(fresh);
    }
}

} // namespace

std::string RandomEdits::StaleGrids() {
    if (AfxGetAnswerQueue().GetPendingCount() > 0) return std::string(); // the check's close would take them
    const std::vector<CDocument*> docs = m_app->Documents();
    CDocument* const active = m_app->ActiveDocument();
    const QuietJournal quiet(m_journal);
    const auto activeLists = [this] { return ListsText{Run("kx::window clp"), Run("kx::window slp"), Run("kx::objects")}; };
    std::string out;
    for (size_t tab = 0; tab < docs.size() && out.empty(); ++tab) {
        auto* pane = dynamic_cast<CKXBottomPaneContainerView*>(CKXHostApp::PaneViewOf(docs[tab]));
        auto* kx = dynamic_cast<CKXDocument*>(docs[tab]);
        IDesign* design = kx ? kx->GetMasterDesignContext().design() : nullptr;
        const int mode = pane ? static_cast<int>(pane->GetViewMode()) : -1;
        // A block in the context of its parent opens from the parent's window alone.
        if (!design || mode == eOpenModeContext || pane->GetShownGridCount() == 0) continue;
        const std::string text = pane->GetPaneText().str();
        std::vector<ShownGrid> mine = ShownGridsOf(text);
        const std::string show = FreshShowOf(mine, text);
        if (show.empty()) continue;
        // The lists and the object window of the window the user sees.
        const bool seen = docs[tab] == active;
        const ListsText lists = seen ? activeLists() : ListsText();
        // The user's own roads: a window opened, the objects shown, the window closed (its question, when
        // it asks one, answered no: the changes stay in the window beside it).
        const std::string opened = Run("kx::open " + Braced(design->name()) + " " + std::to_string(mode));
        if (opened.rfind("error", 0) == 0) return "a fresh window on " + std::string(design->name()) + " does not open: " + opened;
        // The fresh window's pin grids take the window's view options.
        const std::string shown = Run(PinViewOptions(pane, mine, show));
        auto* fresh = dynamic_cast<CKXBottomPaneContainerView*>(CKXHostApp::PaneViewOf(m_app->ActiveDocument()));
        std::vector<ShownGrid> theirs = ShownGridsOf(fresh ? fresh->GetPaneText().str() : "");
        FoldImportedPinNames(pane, mine, theirs);
        const ListsText freshLists = seen ? activeLists() : ListsText();
        const std::string closed = Run("kx::answer question KXCOMMON-101 no; kx::close");
        AfxGetAnswerQueue().ClearPending();
        if (m_app->Documents().size() != docs.size())
            return "a fresh window on " + std::string(design->name()) + " does not close: " + closed;
        out = GridsAgainstFresh(mine, theirs, show, shown);
        if (out.empty() && seen && shown.rfind("error", 0) != 0)
            out = ListsAgainstFresh(lists, freshLists,
                                    mode == eOpenModePhysical ? PhysicalFilter(kx->GetMasterDesignContext())
                                                              : FilteredOut());
        if (!out.empty()) out = "window " + std::to_string(tab + 1) + ", " + out;
    }
    for (size_t tab = 0; tab < docs.size(); ++tab)
        if (docs[tab] == active && m_app->ActiveDocument() != active) Run("kx::tab " + std::to_string(tab + 1));
    return out;
}

} // namespace kxrandom
