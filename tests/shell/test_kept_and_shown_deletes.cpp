// Deletes and edits of terminations, pull-ups and pair connections on the example board, by the user's
// roads: a termination a pin kept when its connection went, rows a filter hides, pair legs typed as a
// list, the step a pull-up's Delete makes, and values the termination and pull-up words refuse.
#include "KXDemoBoard.h"

#include "rmx/server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// U1's pin grid: MCLK is row 40, RST_N row 42; Signal column 7, Termination 8, Pull Up/Down 9.
constexpr const char* kMclkTermCell = "kx::select ccp 40 8";

class KeptAndShownDeletes : public DemoBoard {
protected:
    std::string DesignText() { return BoardDesignText(); }
    int LinesMatching(const std::string& pattern) {
        const std::string text = DesignText();
        const std::regex line(pattern);
        return static_cast<int>(
            std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()));
    }
    // Runs the Tcl from a fresh window on the board, then replays what it journalled in a fresh window:
    // the design the replay gives must be the one the session left. Returns the session's design.
    std::string ExpectReplayGivesTheSameBoard(const std::string& tcl) {
        Run("closeDesign -nosave");
        const size_t from = JournalText().size();
        EXPECT_TRUE(OpenBoard(3, tcl)) << tcl;
        const std::string session = DesignText();
        const std::string journal = JournalText().substr(from);
        Run("closeDesign -nosave");
        const fs::path part = m_dir / "part.vbs";
        std::ofstream(part, std::ios::binary) << journal;
        EXPECT_EQ(Run("kx::replay " + part.string()), "1") << journal;
        EXPECT_EQ(DesignText(), session) << journal;
        return session;
    }
    std::string LastStep() {
        const std::string history = Run("kx::history");
        const size_t at = history.rfind("undo ");
        return at == std::string::npos ? std::string() : history.substr(at, history.find('\n', at) - at);
    }
};

// MCLK's Series termination kept on U1's MCLK when its connection goes: the cell shows it, Delete on the cell
// takes it off as the word does, an undo brings it back into the cell, and the word's journal replays.
TEST_F(KeptAndShownDeletes, ATerminationKeptOnAnOpenPinIsShownAndTakenOffByEveryRoad) {
    const char* kept = "kx::show clp U1; kx::pane RetainTermination 1; deleteConnection pin MCLK";
    const char* shown = " | MCLK | B14 | Output |  | Series | ";
    const char* none = " | MCLK | B14 | Output |  |  | ";
    ASSERT_TRUE(OpenBoard(3, kept));
    EXPECT_NE(RowShowing(shown), "") << Run("kx::window ccp");
    Run(kMclkTermCell);
    Messages();
    EXPECT_EQ(Run("kx::key ccp Delete"), "1");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_NE(RowShowing(none), "");
    EXPECT_EQ(LinesMatching("\ndt \\S+ \\S+ \\S+ @U1\\.MCLK"), 0);
    EXPECT_EQ(Run("undo"), "1");
    EXPECT_NE(RowShowing(shown), "") << "the undo gives back what the cell shows";
    EXPECT_EQ(LinesMatching("\ndt \\S+ \\S+ \\S+ @U1\\.MCLK"), 1);
    const std::string after =
        ExpectReplayGivesTheSameBoard(std::string(kept) + "; selectObject pin MCLK; deleteTermination pin");
    EXPECT_EQ(after.find("@U1.MCLK\n"), std::string::npos) << after;
}

// NETA,NETB typed on the CLK pair row moves both legs off the pair net SYSCLK: the pair is on SYSCLK no more.
TEST_F(KeptAndShownDeletes, ALegListTypedOnAPairRowTakesThePairOffThePairNetItsLegsLeft) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    const std::string row = RowShowing(" | CLK | B15,B16 | Input | SYSCLK | ");
    ASSERT_NE(row, "") << Run("kx::window ccp");
    const std::string typed = "kx::show clp U1; kx::edit ccp " + row + " 7 {NETA,NETB}";
    const std::string design = ExpectReplayGivesTheSameBoard(typed);
    EXPECT_NE(design.find("conn U1 CLK_P NETA\n"), std::string::npos) << design;
    EXPECT_NE(design.find("conn U1 CLK_N NETB\n"), std::string::npos) << design;
    EXPECT_EQ(design.find("dpconn SYSCLK -1 -1 U1 CLK "), std::string::npos) << design;
    // One leg moved alone leaves the pair on its pair net, by its other leg.
    Run("closeDesign -nosave");
    ASSERT_TRUE(OpenBoard(3, "kx::show clp U1; kx::click ccp " + row + " 4 button"));
    const std::string leg = RowShowing(" | CLK_P | B15 | Input | SYSCLK_P | ");
    ASSERT_NE(leg, "") << Run("kx::window ccp");
    EXPECT_EQ(Run("kx::edit ccp " + leg + " 7 NETA"), "1");
    EXPECT_NE(DesignText().find("dpconn SYSCLK -1 -1 U1 CLK "), std::string::npos);
}

// Two lanes of U1's TX<3..0> deleted and joined back, one after the other: the folded row shows the pair
// net again, and a copy of it pasted onto the one-bit pair CLK leaves CLK on its pair net.
TEST_F(KeptAndShownDeletes, AVectorPairWhoseLanesWereJoinedBackFoldsToItsPairNet) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    const auto rowOf = [this](const std::string& cells) { return RowShowing(cells); };
    const std::string vector = rowOf(" | TX<3..0> | ");
    ASSERT_NE(vector, "");
    Run("kx::click ccp " + vector + " 4 button");
    for (const char* lane : {"0", "1"}) {
        Run("kx::select ccp " + rowOf(std::string(" | TX<") + lane + "> | ") + " 7");
        Run("kx::key ccp Delete");
    }
    for (const char* lane : {"0", "1"})
        Run("kx::edit ccp " + rowOf(std::string(" | TX<") + lane + "> | ") + " 7 {LVDS<" + lane +
            "> (Differential Pair)}");
    Run("kx::click ccp " + vector + " 4 button");
    EXPECT_NE(RowShowing(" | TX<3..0> | C1,C2,C3,C4,C5,C6,C7,C8 | Output | LVDS<3..0> | "), "")
        << Run("kx::window ccp");
    Run("kx::select ccp " + vector + " 7; kx::key ccp Ctrl+C; kx::select ccp " + rowOf(" | CLK | ") +
        " 7; kx::key ccp Ctrl+V");
    EXPECT_NE(RowShowing(" | CLK | B15,B16 | Input | SYSCLK | Shunt | "), "") << Run("kx::window ccp");
}

// DQ's signal grid with J1 P<9> on DQ<3> (terminated), filtered to the U components: Delete over the shown
// rows' cells spares the hidden J1 row, its termination and its connection.
TEST_F(KeptAndShownDeletes, DeleteOverAFilteredSignalGridSparesTheRowsTheFilterHides) {
    const std::string setup = "kx::show slp MCLK; kx::select ccp 5 11; kx::key ccp Ctrl+C; kx::show slp DQ; "
                              "addConnection pin J1:9:3:3:DQ; sort pin {Pin Number}; kx::select ccp 6 11; "
                              "kx::key ccp Ctrl+V; filterRows pin -col Instance -filter {U*}";
    const std::string j1Terms = "\ndt \\S+ \\S+ \\S+ @J1\\.P<9>(\n|$)";
    ASSERT_TRUE(OpenBoard(3, setup));
    ASSERT_EQ(LinesMatching(j1Terms), 1);
    Run("kx::select ccp 5 11 7 11");
    EXPECT_EQ(Run("kx::key ccp Delete"), "1");
    EXPECT_EQ(LinesMatching(j1Terms), 1);
    EXPECT_EQ(LinesMatching("\ndt \\S+ \\S+ \\S+ @U[12]\\.DQ"), 0);
    Run("undo");
    Run("kx::select ccp 5 8 7 8");
    EXPECT_EQ(Run("kx::key ccp Delete"), "1");
    EXPECT_NE(Run("kx::netlist").find("J1 P<9> DQ<3>"), std::string::npos) << Run("kx::netlist");
}

// A Delete that takes off pull-ups alone is the step the pull-up words name, whichever road made it.
TEST_F(KeptAndShownDeletes, ADeleteOfAPullUpIsTheStepOfItsKind) {
    for (const char* road : {"kx::key ccp Delete", "kx::pane Delete", "deletePupd pin"}) {
        Run("closeDesign -nosave");
        ASSERT_TRUE(OpenBoard(3, "kx::show clp U1; kx::select ccp 42 9"));
        EXPECT_EQ(Run(road), "1") << road;
        EXPECT_EQ(LastStep(), "undo Delete Pupd") << road;
    }
}

// Values the termination and pull-up words would write raw into the design file and the journal are
// refused, naming why, and nothing changes; so is a property list that reads as no list.
TEST_F(KeptAndShownDeletes, TheAssociatedComponentWordsRefuseValuesThatAreNoLineOfText) {
    const std::string term = "addTermination pin -type Shunt -part1 -lib demo -cell RES -view sym ";
    const std::string pupd = "addPupd pin -type pullup -dcnet VCC3V3 -lib demo -cell RES -view sym ";
    const struct {
        std::string line, message;
    } cases[] = {
        {term + "-physname RES0402 -value 10 -k \"\\{\"", "KXTABLE-216"},
        {term + "-physname RES0402 -value \"1\\x1b\\[31m\"", "KXTABLE-216"},
        {term + "-physname \"R\\x1b\" -value 10", "KXTABLE-216"},
        {term + "-physname RES0402 -value 10 -k \"{A=\\x1b}\"", "KXTABLE-216"},
        {term + "-physname RES0402 -value 10 -i [list B=1 \"X=\\x07\"]", "KXTABLE-216"},
        {pupd + "-physname RES0402 -value 1k -k \"\\{\"", "KXTABLE-217"},
        {pupd + "-physname RES0402 -value \"1k\\n2\"", "KXTABLE-217"},
        {"editTermination pin -id RT2 -part1 -value \"4\\x077\"", "KXTABLE-216"},
    };
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    for (const auto& c : cases) {
        Run(c.line.rfind("edit", 0) == 0 ? "selectObject pin MCLK" : "selectObject pin PGOOD");
        Messages();
        const DesignMark before = MarkDesign();
        const std::string design = DesignText();
        EXPECT_EQ(Run(c.line), "0") << c.line;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.line;
        ExpectUnchangedSince(before, c.line);
        EXPECT_EQ(DesignText(), design) << c.line;
    }
    // A host message's cell is two numbers: an empty one is no cell.
    EXPECT_EQ(Run("kx::notify INT_MSG_SELECT_FINDALLRESULT {ccp 1} {}").rfind("error", 0), 0u);
    EXPECT_EQ(JournalText().find('\x1b'), std::string::npos);
}

// A component delete the design refuses says so on every road that deletes components by name: the host's
// delete notice and the list's method answer 0 with KXTABLE-681, and the component stays.
TEST_F(KeptAndShownDeletes, AComponentDeleteTheDesignRefusesAnswersZeroWithItsMessage) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    const DesignMark before = MarkDesign();
    for (const char* road : {"kx::notify INT_MSG_DELETE_INSTANCE -text R2", "kx::call DeleteComponent R2"}) {
        SCOPED_TRACE(road);
        Messages();
        m_app->Server()->setCommitFault([] { return true; });
        const std::string answer = Run(road);
        m_app->Server()->setCommitFault(nullptr);
        EXPECT_EQ(answer, "0");
        EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-681"});
        ExpectUnchangedSince(before);
    }
    EXPECT_EQ(Run("kx::notify INT_MSG_DELETE_INSTANCE -text R2"), "1");
}

} // namespace
