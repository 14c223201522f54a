// The draws of names and views: comma lists with range entries and leg lists on pair rows on every road,
// the retain dialog answered every way, Customize Columns on every grid kind with and without a cell in
// edit, stored matrix views edited in another window, the schematic tool's renames beside signal grids of
// several nets and side-by-side grids, deletes in another window beside the physical view, and power pins
// with the instance connectivity dialog. Each action's answer is held to the answer rule (kxanswer), and
// the grids the pane showed to stay shown unless the action took them away (kxstays).
#include "KXRandomEdits.h"
#include "KXRandomViews.h"

namespace kxrandom {

namespace {

std::string Caught(const std::string& line) { return "catch {" + line + "}"; }

// A word's answer held to the rule, named by `what`.
std::string Answered(const std::string& what, const std::string& word) {
    return "kxanswer " + Braced(what) + " {" + word + "}";
}

// The retain dialog answered one of the ways the user has: keep, do not keep, cancel.
std::string RetainAnswer(Rng& rng) {
    static const std::vector<std::string> answers = {
        "ok preserveTermination 1 preservePupd 1", "ok preserveTermination 0 preservePupd 0",
        "ok preserveTermination 1 preservePupd 0", "cancel"};
    return "kx::answer dialog CKXRetainAssocCompDlg " + Pick(rng, answers) + "; ";
}

// A list given to a row on one of the connect roads: the pane's method, typing, the word, the Attach bar
// and renameConnection.
std::string ListOnARoad(Rng& rng, const std::string& pin, const std::string& list) {
    const std::string row = Braced(pin), text = Braced(list);
    switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
    case 0: return "kx::pane SelectSignalCol " + row + "; " + Answered("AddConnection", "kx::pane AddConnection " + text);
    // Typing that changes nothing answers 0 with the host's "edit refused:" line.
    case 1: return Answered("typing", "kx::edit ccp {*}[kxcell " + row + " Signal] " + text) + " 1";
    case 2: return "selectObject pin " + row + "; " + Answered("addConnection", "addConnection pin " + text);
    case 3: return "kx::select ccp {*}[kxcell " + row + " Signal]; " + Answered("Attach bar", "kx::ccpbar type " + text);
    default: return Answered("renameConnection", "renameConnection pin [list U1 " + row + " {} " + text + "]");
    }
}

// A comma list with range entries given to U1's bus A<12..0>.
std::string CommaListWithRanges(Rng& rng, EditWorld&) {
    static const std::vector<std::string> lists = {"ADDR<12..2>,X1,X2", "X<12..1>,Z", "B<3..0>,C<8..0>",
                                                   "Y,W<11..0>", "ADDR<12..0>"};
    return "kx::show clp U1; kx::answer question KXTABLE-140 yes; " + RetainAnswer(rng) +
           ListOnARoad(rng, "A<12..0>", Pick(rng, lists)) + Target("U1.A<");
}

// A leg list given to a pair row, its terminations kept or not as the retain dialog is answered.
std::string LegListOnAPairRow(Rng& rng, EditWorld& w) {
    static const std::vector<std::string> rows = {"CLK", "TX<3..0>"};
    const std::string row = Pick(rng, rows);
    const std::string legs = row == "CLK" ? w.NewSignal("LEGP") + "," + w.NewSignal("LEGN")
                                          : "TXA<3..0>,TXB<3..0>";
    return "kx::show clp U1; setViewOption pin dp_on; kx::answer question KXTABLE-140 yes; " + RetainAnswer(rng) +
           ListOnARoad(rng, row, legs) + Target(row == "CLK" ? "U1.CLK_P U1.CLK_N" : "U1.TX_P< U1.TX_N<");
}

// Each grid kind, shown, with a cell of it to put in edit and a column order of its own.
struct GridToCustomize {
    const char* show;
    const char* cell;  // the row's text and the column's caption
    const char* order; // the columns' keys in the new order
};

const std::vector<GridToCustomize>& GridsToCustomize() {
    static const std::vector<GridToCustomize> grids = {
        {"kx::show clp U1", "PGOOD Signal", "DIFF_PAIR,PIN_NAME,SIGNAL,PN,PIN_TYPE,TERMINATION,PUPD,COMMENTS"},
        {"kx::show slp PG", "U1 {Pin Number}", "PN,START_BIT,END_BIT,CELL,INSTANCE,LOCATION,PIN_NAME,PIN_TYPE,TERMINATION,PUPD"},
        {"kx::open demo.board:sch 4; kx::show clp RN1", "1 {Signal Model}", "PIN_SIGNAL_MODEL,PN,PIN_NAME,PIN_TYPE,SIGNAL"},
        {"kx::open demo.board:sch 4; kx::show slp MCLK", "R2 {Signal Model}", "PIN_SIGNAL_MODEL,PN,PIN_NAME,PIN_TYPE,LOCATION"},
        {"openMatrixView pin mvc; matrixAdd pin component U1; matrixAdd pin component R2; matrixAdd pin signal PG",
         "PG {Pin Name}", "NAME,PHYS_NET_NAME,PUPD,PN,PIN_NAME,PIN_TYPE,TERMINATION"},
    };
    return grids;
}

// Customize Columns on a grid kind, with a cell in edit now and then, the edit then ended by Enter, Tab or
// Escape (each answered by the rule).
std::string CustomizeColumns(Rng& rng, EditWorld& w) {
    const GridToCustomize& grid = Pick(rng, GridsToCustomize());
    std::string line = std::string(grid.show) + "; kx::answer question KXTABLE-140 yes; ";
    const bool inEdit = !OneIn(rng, 3);
    if (inEdit)
        line += "kx::select ccp {*}[kxcell " + std::string(grid.cell) + "]; kx::key ccp F2; kx::key ccp End; "
                "kx::key ccp " + std::string(OneIn(rng, 2) ? "X" : "1") + "; ";
    line += "kx::answer dialog CKXCustomizeDialog ok order " + std::string(grid.order) + "; " +
            Answered("Customize Columns", "kx::menu 35130");
    static const std::vector<std::string> ends = {"Enter", "Tab", "Escape"};
    if (inEdit) line += "; " + Answered("the cell's edit ended", "kx::key ccp " + Pick(rng, ends));
    if (OneIn(rng, 3)) line += "; kx::edit ccp {*}[kxcell " + std::string(grid.cell) + "] " + Braced(w.NewSignal("CC"));
    return line;
}

// A window opened on the board in a mode, its number kept in the Tcl variable.
std::string OpenWindow(const std::string& mode, const std::string& variable) {
    return "kx::open demo.board:sch " + mode + "; set " + variable + " [kxwindows]; ";
}

// A stored matrix view shown in two windows, edited (or added to) in one, then typed into in the other.
std::string StoredMatrixViewInTwoWindows(Rng& rng, EditWorld& w) {
    std::string line = OpenWindow("3", "kxa") + "openMatrixView pin MVS; matrixAdd pin component U1; "
                       "matrixAdd pin signal MCLK; matrixAdd pin signal EN; " + OpenWindow("3", "kxb") +
                       "openMatrixView pin MVS; ";
    if (OneIn(rng, 2))
        line += "kx::tab $kxa; " + Answered("EditMatrixView", "kx::pane EditMatrixView MVS MVS {U1 J1} {MCLK PG RESET_N}") +
                "; kx::tab $kxb";
    else
        line += Answered("matrixAdd", "matrixAdd pin signal " + Pick(rng, w.signals)) + "; kx::tab $kxa";
    if (OneIn(rng, 2))
        line += "; " + Caught("kx::edit ccp {*}[kxcell " + Braced(Pick(rng, w.matrixRows)) + " {Pin Name}] " +
                              Braced(Pick(rng, w.matrixTexts)));
    return line;
}

// The schematic tool renames a net beside a signal grid of several nets, or an instance beside grids side
// by side or a group grid, and another window is made active and this one again: every grid stays.
std::string RenameBesideSeveralGrids(Rng& rng, EditWorld&) {
    static const std::vector<std::string> shows = {"kx::show slp PG MCLK", "kx::show clp U1 J1", "kx::show clp -group U1 J1",
                                                   "kx::show slp MCLK EN"};
    static const std::vector<std::pair<std::string, std::string>> renames = {
        {"net PG", "PGX"}, {"instance R1", "R9"}, {"net EN", "ENQ"}, {"instance J1", "J7"}};
    const auto& [what, to] = Pick(rng, renames);
    const std::string kind = what.substr(0, what.find(' ')), from = what.substr(what.find(' ') + 1);
    std::string line = OpenWindow("3", "kxa") + Pick(rng, shows) + "; kxstays " + Braced("a rename and a window switch") +
                       " {" + Caught("kx::schematic " + what + " " + to) + "; kx::open demo.board:sch 3; kx::tab $kxa}";
    // Renamed back, so that the names the other roads give stay the design's.
    return line + "; for {set kxtry 0} {$kxtry < 8 && [catch {kx::schematic " + kind + " " + to + " " + from +
           "}]} {incr kxtry} {}" + OutsideUndo();
}

// A part deleted in another window while the physical view shows it or a part beside it.
std::string DeleteBesideThePhysicalView(Rng& rng, EditWorld&) {
    static const std::vector<std::string> shows = {"kx::show clp R2", "kx::show clp R1", "kx::show slp MCLK",
                                                   "kx::show clp RN1"};
    static const std::vector<std::string> deleted = {"R1", "RN1A", "J1", "R2"};
    std::string line = OpenWindow("4", "kxp") + Pick(rng, shows) + "; " + OpenWindow(OneIn(rng, 2) ? "3" : "6", "kxl") +
                       Answered("the delete", "kx::notify INT_MSG_DELETE_INSTANCE -text " + Pick(rng, deleted)) +
                       "; kx::tab $kxp";
    if (OneIn(rng, 2)) line += "; " + Caught("kx::objects activate R2");
    if (OneIn(rng, 3)) line += "; kx::tab $kxl; undo; kx::tab $kxp";
    return line;
}

// Power pins shown, the instance connectivity dialog giving a power group a net, or a pin and the group.
std::string PowerPinsAndTheDialog(Rng& rng, EditWorld& w) {
    static const std::vector<std::string> pins = {"GND", "VCC", "{GND PGOOD}", "PGOOD"};
    const std::string net = OneIn(rng, 2) ? w.NewSignal("PWR") : std::string("VCC3V3");
    std::string line = "kx::powerpins on; kx::show clp U1; kx::answer dialog CKXInstConnDlg ok pins " +
                       Pick(rng, pins) + " signal " + net + "; kx::answer dialog CKXInstConnDlg " +
                       std::string(OneIn(rng, 4) ? "cancel" : "ok") + "; " +
                       Answered("the instance connectivity dialog", "kx::instconn U1 " + std::to_string(rng() % 5));
    if (OneIn(rng, 3)) line += "; undo";
    if (OneIn(rng, 3)) line += "; kx::powerpins off";
    return line;
}

} // namespace

std::string NamesakePinFile(Rng& rng) {
    // Names of other pins' bits and lanes, and names holding a colon, a comma or a quote (CSV quoted).
    static const std::vector<std::string> names = {"DQ<3>", "TX<2>", "D:q", "\"D,q\"", "\"D\"\"q\"", "MCLK", "A<1>"};
    static const std::vector<std::string> numbers = {"A1", "A2", "A3", "C9", "C10", "B14"};
    std::string text = "Pin Number,Pin Name";
    for (const std::string& number : numbers)
        if (!OneIn(rng, 3)) text += "|" + number + "," + Pick(rng, names);
    return std::string(kPinFileLine) + text;
}

std::vector<EditKind> DrawRoads() {
    return {
        {"a comma list with range entries", CommaListWithRanges},
        {"a leg list on a pair row", LegListOnAPairRow},
        {"customize columns on a grid kind", CustomizeColumns},
        {"a stored matrix view in two windows", StoredMatrixViewInTwoWindows},
        {"a rename beside several grids", RenameBesideSeveralGrids},
        {"a delete beside the physical view", DeleteBesideThePhysicalView},
        {"power pins and the instance connectivity dialog", PowerPinsAndTheDialog},
    };
}

} // namespace kxrandom
