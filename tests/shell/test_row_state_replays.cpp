// Every road that adds, edits, pastes or deletes a termination, taken on a row in each state a row can be
// in (a whole bus, a bus some of whose bits are terminated, a bus whose bits are not on one range, a pair
// row with a lane or a leg terminated, a pair whose legs are of no known kind), in the pin grid and the
// signal grid: the session runs in a kxhost process of its own, and its journal replayed in a fresh
// kxhost must leave the same files and the same undo history.
#include "KXGridCellProcs.h"
#include "KXRandomEdits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kEpoch = "1780000000";

// Finds rows and the Termination column of the shown grid; `ask` runs a line and gives its answer
// with the message ids it said.
constexpr const char* kProcs = R"TCL(
proc rowno {text} { string trim [lindex [split [lsearch -inline [split [kx::window ccp] \n] "*| $text |*"] :] 0] }
proc termcol {} { lindex [kxrow 0 Termination] 1 }
proc ask {args} { kx::messages; set a [uplevel 1 $args]; set m [lsort -unique [regexp -all -inline {KX[A-Z]+-[0-9]+} [kx::messages]]]; string trim "$a $m" }
proc note {text} { set f [open ../answers.txt a]; puts $f $text; close $f }
proc at {text} { kx::select ccp [rowno $text] [termcol] }
proc fold {bus first} { if {[rowno $bus] eq ""} { kx::click ccp [rowno $first] 4 button } }
)TCL";

constexpr const char* kSeries = "-type Series -part1 -lib demo -cell RES -view sym -physname RES0402 -value 33";

// A row in a state: the Tcl that brings the board there, the grid shown and the text of the row.
struct RowState {
    const char* name;
    const char* setup; // run after the board is open and U1's pins are shown
    const char* show;  // what shows the grid the roads take
    const char* row;   // a cell text of the row
    bool unknownPairKind = false; // U1's TX legs written as pins of no known kind
};

// A road, in Tcl: the row's Termination cell is current when it starts.
struct Road {
    const char* name;
    const char* lines;
};

const std::vector<RowState>& PinGridStates() {
    static const std::vector<RowState> states = {
        {"whole bus", "", "kx::show clp U1", "A<12..0>"},
        {"bus partly terminated", "", "kx::show clp U1", "DQ<15..0>"},
        {"bus bit moved", "at MCLK; kx::key ccp Ctrl+C; at {A<12..0>}; kx::key ccp Ctrl+V; "
                          "addConnection pin MCLK {U1 A<3>}; fold {A<12..0>} {A<12>}",
         "kx::show clp U1", "A<12..0>"},
        {"bus bits swapped", "at MCLK; kx::key ccp Ctrl+C; at {A<12..0>}; kx::key ccp Ctrl+V; "
                             "swapSignal pin {A<3>} {A<4>}; fold {A<12..0>} {A<12>}",
         "kx::show clp U1", "A<12..0>"},
        {"bus bit disconnected", "at MCLK; kx::key ccp Ctrl+C; at {A<12..0>}; kx::key ccp Ctrl+V; "
                                 "deleteConnection pin {U1 A<3>}; fold {A<12..0>} {A<12>}",
         "kx::show clp U1", "A<12..0>"},
        {"bus bit moved, none terminated", "addConnection pin MCLK {U1 A<3>}; fold {A<12..0>} {A<12>}",
         "kx::show clp U1", "A<12..0>"},
        {"bus bit disconnected, none terminated", "deleteConnection pin {U1 A<3>}; fold {A<12..0>} {A<12>}",
         "kx::show clp U1", "A<12..0>"},
        {"pair with a lane terminated",
         "selectObject pin {TX<3..0>}; selectObject pin {TX<1>}; addTermination pin SERIES",
         "kx::show clp U1", "TX<3..0>"},
        {"pair with a leg terminated",
         "setViewOption pin dp_off; selectObject pin {TX_P<3>}; addTermination pin SERIES; setViewOption pin dp_on",
         "kx::show clp U1", "TX<3..0>"},
        {"pair of no known kind", "", "kx::show clp U1", "TX<3..0>", true},
        {"pair with a lane disconnected", "deleteConnection pin {U1 TX<0>}", "kx::show clp U1", "TX<3..0>"},
        {"pair with lanes on a plain net",
         "addConnection pin ,PGOOD {TX<3..0>}; kx::select ccp {*}[kxcell {TX<3..0>} Signal]; kx::key ccp Delete; "
         "kx::answer question KXTABLE-140 yes; "
         "kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 0; "
         "kx::click ccp [lindex [kxcell {TX<3..0>} Signal] 0] 4 button; "
         "kx::edit ccp {*}[kxcell {TX<3>} Signal] {LVDS<2> (Differential Pair)}",
         "kx::show clp U1", "TX<3..0>"},
    };
    return states;
}

const std::vector<RowState>& SignalGridStates() {
    static const std::vector<RowState> states = {
        {"whole bus row", "", "kx::show slp DQ", "U2"},
        {"bus row partly terminated", "", "kx::show slp DQ", "U1"},
    };
    return states;
}

const std::vector<Road>& Roads() {
    static const std::vector<Road> roads = {
        {"dialog", "kx::answer dialog CKXTerminationDlg ok type Shunt; note [ask kx::menu 35522]"},
        {"word", "note [ask addTermination pin SERIES]"},
        {"automation", "note [ask kx::pane InitTermination Series]; note [ask kx::pane AddTermination]"},
        {"paste", "COPY; kx::select ccp $r $c; note [ask kx::key ccp Ctrl+V]"},
        {"Delete key", "note [ask kx::key ccp Delete]"},
        {"edit", "note [ask editTermination pin -part1 -value 47]"},
        {"deleteTermination", "note [ask deleteTermination pin]"},
    };
    return roads;
}

// What the session answered (each line noted, as answer and message ids) where a road's answer on a
// row in that state is not the one of a whole row.
struct Expected {
    const char* state;
    const char* road;
    const char* answers;
};

const std::vector<Expected>& ExpectedAnswers() {
    static const std::vector<Expected> expected = {
        // A bus whose bits are not on one range is a bus row like any other.
        {"bus bit moved", "Delete key", "1\n"},
        {"bus bit moved", "edit", "1\n"},
        {"bus bit moved", "dialog", "1\n"},
        {"bus bits swapped", "Delete key", "1\n"},
        {"bus bits swapped", "edit", "1\n"},
        {"bus bit disconnected", "Delete key", "1\n"},
        {"bus bit disconnected", "edit", "1\n"},
        {"bus bit moved, none terminated", "paste", "1\n"},
        {"bus bit moved, none terminated", "word", "1\n"},
        // Its open bit takes none, on every road; the paste says so.
        {"bus bit disconnected, none terminated", "paste", "1 KXTABLE-118\n"},
        {"bus bit disconnected, none terminated", "word", "1\n"},
        {"bus bit disconnected, none terminated", "dialog", "1\n"},
        // A row that carries a termination on some of its bits or lanes is edited through it.
        {"bus partly terminated", "word", "0 KXTABLE-209\n"},
        {"bus row partly terminated", "word", "0 KXTABLE-209\n"},
        {"bus row partly terminated", "automation", "KXTABLE-209\n0 KXPANE-586\n"},
        {"bus row partly terminated", "edit", "1\n"},
        {"pair with a lane terminated", "automation", "KXTABLE-209\n0 KXPANE-586\n"},
        // A pair one of whose legs is terminated, or whose legs are of no known kind, takes none.
        {"pair with a leg terminated", "dialog", "0 KXTABLE-158\n"},
        {"pair with a leg terminated", "word", "0 KXTABLE-158\n"},
        {"pair with a leg terminated", "automation", "KXTABLE-158\n0 KXPANE-586\n"},
        {"pair of no known kind", "dialog", "0 KXTABLE-142\n"},
        {"pair of no known kind", "word", "0 KXTABLE-142\n"},
        {"pair of no known kind", "automation", "KXTABLE-142\n0 KXPANE-586\n"},
        // A lane with open legs takes no termination on any road.
        {"pair with a lane disconnected", "word", "0 KXTABLE-216\n"},
        {"pair with a lane disconnected", "paste", "0\n"}, // Ctrl+V disabled; paste pin says KXPANE-622
        // The lane on its pair net takes a pasted one, the others none; the journal names the lane.
        {"pair with lanes on a plain net", "paste", "1 KXTABLE-118\n"},
    };
    return expected;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RowStateReplays : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("kx-row-states-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const char* src = std::getenv("KX_TEST_SOURCE_DIR");
#ifdef KX_TEST_SOURCE_DIR_DEFAULT
        if (!src) src = KX_TEST_SOURCE_DIR_DEFAULT;
#endif
        m_source = fs::path(src ? src : ".") / "examples" / "designs";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The library as the state starts from it: the example board, with U1's TX legs of no known kind.
    fs::path Library(const RowState& state) {
        const fs::path lib = m_dir / (state.unknownPairKind ? "shipped-unknown" : "shipped");
        if (fs::exists(lib)) return lib;
        fs::copy(m_source, lib, fs::copy_options::recursive);
        if (state.unknownPairKind) {
            std::string design = ReadFile(lib / "board.sch.design");
            design = Replace(design, "pin U1 TX_P 3 0 out output\n", "pin U1 TX_P 3 0 none unknown\n");
            design = Replace(design, "pin U1 TX_N 3 0 out output\n", "pin U1 TX_N 3 0 none unknown\n");
            std::ofstream(lib / "board.sch.design", std::ios::binary) << design;
        }
        return lib;
    }

    // The road taken on the row in a kxhost process; its journal replayed in a fresh one. "" when the
    // replay left what the session did, else why not (with the session's answers).
    std::string SessionAndReplay(const RowState& state, const Road& road, const std::string& copyFrom,
                                 std::string& answers) {
        // KX_EDIT_HOST=<kxhost>: another host runs the session and its replay.
        const char* other = std::getenv("KX_EDIT_HOST");
        const std::string host = other ? other : KXHOST_PATH;
        const fs::path run = m_dir / "session", lib = run / "lib";
        fs::remove_all(run);
        fs::create_directories(run / "registry");
        fs::copy(Library(state), lib, fs::copy_options::recursive);
        const std::string copy = copyFrom + "; kx::key ccp Ctrl+C; eval [list " + std::string(state.show) + "]";
        std::string lines = Replace(road.lines, "COPY", copy);
        std::ofstream(run / "road.tcl", std::ios::binary)
            << kxrandom::kRowProc << kCellProc << kProcs << "kx::open demo.board:sch 3\nkx::show clp U1\n"
            << Replace(state.setup, "SERIES", kSeries) << "\n"
            << state.show << "\nat {" << state.row << "}\nset r [rowno {" << state.row << "}]; set c [termcol]\n"
            << Replace(lines, "SERIES", kSeries) << "\nsaveDesign\n"
            << "set f [open ../history.txt w]; puts -nonewline $f [kx::history]; close $f\n";
        const std::string command = "cd '" + lib.string() + "' && KX_REGISTRY_DIR='" + (run / "registry").string() +
                                    "' KX_CUSTOMIZE_DIR= USER=tester LOGNAME=tester SOURCE_DATE_EPOCH=" + kEpoch +
                                    " ASAN_OPTIONS=detect_leaks=0 '" + host +
                                    "' --quiet --lib . --journal ../j.vbs ../road.tcl </dev/null >../host.log 2>&1";
        if (std::system(command.c_str()) != 0) return "the session's kxhost failed:\n" + ReadFile(run / "host.log");
        std::string journal, line;
        std::istringstream all(ReadFile(run / "j.vbs"));
        while (std::getline(all, line))
            if (line.find(".Close(") == std::string::npos) journal += line + "\n";
        const kxrandom::FreshReplay fresh{m_dir / "fresh", Library(state), fs::path(), lib,
                                          host, kEpoch, journal, std::string(),
                                          ReadFile(run / "history.txt")};
        answers = ReadFile(run / "answers.txt");
        std::string why;
        if (kxrandom::ReplayInFreshHost(fresh, why)) return std::string();
        return why + "\nanswers: " + ReadFile(run / "answers.txt") + "\njournal:\n" + journal;
    }

    void RunEveryRoad(const std::vector<RowState>& states, const std::string& copyFrom) {
        for (const RowState& state : states)
            for (const Road& road : Roads()) {
                std::string answers;
                const std::string why = SessionAndReplay(state, road, copyFrom, answers);
                EXPECT_EQ(why, "") << state.name << ", " << road.name;
                for (const Expected& e : ExpectedAnswers()) {
                    if (e.state == std::string(state.name) && e.road == std::string(road.name)) {
                        EXPECT_EQ(answers, e.answers) << state.name << ", " << road.name;
                    }
                }
            }
    }

    fs::path m_dir, m_source;
};

TEST_F(RowStateReplays, EveryTerminationRoadOnEveryPinGridRowStateReplaysAsTheSession) {
    RunEveryRoad(PinGridStates(), "kx::show clp U1; at {MCLK | B14}");
}

TEST_F(RowStateReplays, EveryTerminationRoadOnEverySignalGridRowStateReplaysAsTheSession) {
    RunEveryRoad(SignalGridStates(), "kx::show slp MCLK; at U1");
}

} // namespace
