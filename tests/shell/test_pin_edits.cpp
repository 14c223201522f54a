// Pin-level edits of the example board through the host: selecting a pin's cell in a signal grid,
// the physical part grid's model journal, and the matrix's termination and pull-up cells.
#include "KXDemoBoard.h"
#include "KXGridCellProcs.h"

#include "kxcommon/KXShareGlobalData.h"
#include "rmx/server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class PinEdits : public DemoBoard {
protected:
    void SetUp() override {
        DemoBoard::SetUp();
        if (!HasFatalFailure()) Run(kCellProc);
    }
    // The line of `kx::window ccp` that shows the row, or nothing when the row does not show.
    std::string LineOfRow(const std::string& row) {
        std::istringstream window(Run("kx::window ccp"));
        for (std::string line; std::getline(window, line);) {
            const std::size_t colon = line.find(": ");
            if (colon == std::string::npos || line.rfind("    ", 0) != 0) continue;
            if (line.substr(0, colon).find_first_not_of(' ') == colon - row.size() &&
                line.compare(colon - row.size(), row.size(), row) == 0)
                return line;
        }
        return {};
    }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(PinEdits, SelectPinNameColFindsTheSignalGridsRowByInstanceAndPinNumber) {
    ASSERT_TRUE(OpenBoard(3, "kx::show slp MCLK"));
    EXPECT_EQ(Run("kx::pane SelectPinNameCol U2 30"), "1");
    const std::string cell = Run("kx::grid ccp cell");
    EXPECT_EQ(cell, Run("kxcell CLK {Pin Name}"));
    // A pin number the signal has not: refused, nothing left selected.
    EXPECT_EQ(Run("kx::pane SelectPinNameCol U2 31"), "0");
    EXPECT_EQ(Messages().back(), "KXPANE-247");
}

TEST_F(PinEdits, PhysicalModelEditsJournalThePhysicalPart) {
    ASSERT_TRUE(OpenBoard(4, "kx::show clp RN1"));
    ASSERT_EQ(Run("kx::edit ccp 6 6 RES_FAST"), "1");
    ASSERT_EQ(Run("kx::select ccp 6 6; kx::menu 35567"), "1");
    const std::string journal = JournalText();
    EXPECT_TRUE(Contains(journal, "' --- Remove Model ---")) << journal;
    EXPECT_TRUE(Contains(journal, "Clp().Select(\"RN1\")")) << journal;
    EXPECT_FALSE(Contains(journal, "Clp().Select(\"RN1A\")")) << journal;
}

// A model typed into the physical part grid is one the part offers (RES_MODEL, RES_FAST), as the model
// dialog's is: another is refused and changes nothing; an offered one in other letters takes its spelling.
TEST_F(PinEdits, ATypedModelIsHeldToTheModelsThePartOffers) {
    ASSERT_TRUE(OpenBoard(4, "kx::show clp RN1"));
    const int steps = Ccp()->GetUndoStepCount();
    Messages();
    EXPECT_EQ(Run("kx::edit ccp 6 6 BOGUS"), "0");
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-381"});
    EXPECT_NE(Run("kx::prop demo.board:sch@RN1A.A PIN_SIGNAL_MODEL").rfind("error: no property", 0), std::string::npos);
    EXPECT_EQ(Ccp()->GetUndoStepCount(), steps);
    EXPECT_EQ(Run("kx::edit ccp 6 6 res_fast"), "1");
    EXPECT_EQ(Run("kx::prop demo.board:sch@RN1A.A PIN_SIGNAL_MODEL"), "RES_FAST");
    EXPECT_NE(RowShowing("1 | A | Inout | RST_IN | RES_FAST"), "");
}

// A paste from the clipboard viewer into the physical net grid's Signal Model cell is held to what typing
// there takes: a copied Ref Des is no model the part offers (KXTABLE-381), a pin whose part offers no model
// takes none (KXTABLE-425), and the model the cell shows already changes nothing (KXTABLE-267); the item
// pasted is the one named, and an offered model is pasted in one step.
TEST_F(PinEdits, AViewerPasteIntoAModelCellIsHeldToWhatTypingTakes) {
    ASSERT_TRUE(OpenBoard(4, "kx::show slp RST_IN"));
    ASSERT_NE(RowShowing("RN1 | 7 | B | Inout | RES_MODEL"), "");
    const std::string rn1b = "kx::prop demo.board:sch@RN1B.B PIN_SIGNAL_MODEL";
    const std::string noModel = "error: no property";
    Run("kx::select ccp 6 2; kx::key ccp C ctrl"); // RN1's Ref Des
    const DesignMark mark = MarkDesign();
    Messages();
    EXPECT_EQ(Run("kx::select ccp 7 6; kx::clipview 1"), "0");
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-381"});
    EXPECT_EQ(Run(rn1b).rfind(noModel, 0), 0u);
    Run("kx::select ccp 6 6; kx::key ccp C ctrl"); // RES_MODEL, the viewer's first item now
    EXPECT_EQ(Run("kx::select ccp 5 6; kx::clipview 1"), "0");
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-425"});
    EXPECT_EQ(Run("kx::prop demo.board:sch@J1.P<10> PIN_SIGNAL_MODEL").rfind(noModel, 0), 0u);
    EXPECT_EQ(Run("kx::select ccp 7 6; kx::clipview 1"), "0");
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-267"});
    EXPECT_EQ(Run("kx::select ccp 7 6; kx::clipview 2"), "0"); // the Ref Des again
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-381"});
    ExpectUnchangedSince(mark);
    ASSERT_EQ(Run("kx::edit ccp 6 6 RES_FAST; kx::select ccp 6 6; kx::key ccp C ctrl"), "1");
    EXPECT_EQ(Run("kx::select ccp 7 6; kx::clipview 1"), "1");
    EXPECT_EQ(Run(rn1b), "RES_FAST");
    EXPECT_EQ(Ccp()->GetUndoStepCount(), mark.steps + 2);
}

// Customize Columns while a grid shows several nets keeps the column that says which net a row is on
// (Signal Name and Physical Name in a signal grid, Phys Net Name in a physical net grid).
TEST_F(PinEdits, CustomizeColumnsKeepsTheNetColumnsOfAGridOfSeveralNets) {
    const struct {
        int mode;
        const char* nets;
        const char* hide;
        std::vector<std::string> captions;
    } grids[] = {{3, "DQ ADDR", "CELL", {"Signal Name", "Physical Name"}}, {4, "PG RESET_N", "PIN_TYPE", {"Phys Net Name"}}};
    for (const auto& g : grids) {
        ASSERT_TRUE(OpenBoard(g.mode, std::string("kx::show slp ") + g.nets));
        for (const std::string& caption : g.captions) ASSERT_NE(Run("kxcell * {" + caption + "}"), "0 0") << caption;
        Run(std::string("kx::answer dialog CKXCustomizeDialog ok hide ") + g.hide);
        ASSERT_EQ(Run("kx::menu 35130"), "1") << g.mode;
        for (const std::string& caption : g.captions) EXPECT_NE(Run("kxcell * {" + caption + "}"), "0 0") << caption;
    }
}

// An ordinary net's name typed into a pair row is refused: no new pair on new leg nets beside it.
// A new name still makes the pin's pair.
TEST_F(PinEdits, AnOrdinaryNetTypedIntoAPairRowIsRefused) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    const std::string pairCell = Run("kxcell {Library defined} Signal");
    ASSERT_NE(pairCell, "0 0");
    const DesignMark mark = MarkDesign();
    Run("kx::answer dialog CKXDontAskAgainYesNoDlg ok");
    Messages();
    EXPECT_EQ(Run("kx::edit ccp " + pairCell + " MCLK"), "0");
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-461"});
    ExpectUnchangedSince(mark);
    EXPECT_FALSE(Contains(Run("kx::window slp"), "MCLK_P"));
    Run("kx::answer dialog CKXDontAskAgainYesNoDlg ok");
    EXPECT_NE(Run("kx::edit ccp " + pairCell + " FASTCLK"), "0");
    EXPECT_TRUE(Contains(Run("kx::netlist"), "U1 CLK_P FASTCLK_P"));
}

// After one bit of DQ is cleared its whole-pin row shows no single net; an empty text typed there
// still takes off the bits the row stands for, as one undoable edit. Typed again, it changes nothing.
TEST_F(PinEdits, AnEmptyTextOnAWholePinRowOfSeveralNetsTakesTheBitsOff) {
    ASSERT_TRUE(OpenBoard(3, "kx::show clp U1; expandPins pin on"));
    const std::string whole = Run("kxcell {DQ<15..0>} Signal"), bit15 = Run("kxcell {DQ<15>} Signal");
    ASSERT_EQ(Run("kx::edit ccp " + bit15 + " {}"), "1");
    const std::string cleared = Run("kx::netlist");
    ASSERT_FALSE(Contains(cleared, "U1 DQ<15> "));
    ASSERT_TRUE(Contains(cleared, "U1 DQ<14> "));
    const int steps = Ccp()->GetUndoStepCount();
    EXPECT_EQ(Run("kx::edit ccp " + whole + " {}"), "1");
    EXPECT_FALSE(Contains(Run("kx::netlist"), "U1 DQ<"));
    EXPECT_EQ(Ccp()->GetUndoStepCount(), steps + 1);
    EXPECT_EQ(Run("kx::edit ccp " + whole + " {}"), "0");
    EXPECT_EQ(Ccp()->GetUndoStepCount(), steps + 1);
    EXPECT_EQ(Run("undo"), "1");
    EXPECT_EQ(Run("kx::netlist"), cleared);
}

// A connect over J1 and U1 side by side by keys, J1's P<10..1> folded: the key of one bit takes that
// bit as the user's selection of the opened bit would, and the word is one edit over both grids.
TEST_F(PinEdits, AConnectOverAFoldedBusBitAndAPlainPinConnectsBoth) {
    ASSERT_TRUE(OpenBoard(3, "kx::show clp U1 J1"));
    Messages();
    EXPECT_NE(Run("addConnection pin GPIO_RDY {J1 P<9>} {U1 PGOOD}"), "0");
    EXPECT_TRUE(Messages().empty());
    const std::string netlist = Run("kx::netlist");
    EXPECT_TRUE(Contains(netlist, "J1 P<9> GPIO_RDY")) << netlist;
    EXPECT_TRUE(Contains(netlist, "U1 PGOOD GPIO_RDY")) << netlist;
    // The fold stays as the user left it; the bus row shows the bit's new net.
    EXPECT_NE(RowShowing("P<10..1> | 10,9,8,7,6,5,4,3,2,1 | RST_IN,GPIO_RDY,"), "");
    EXPECT_EQ(Run("undo"), "1");
    EXPECT_FALSE(Contains(Run("kx::netlist"), "GPIO_RDY"));
}

// The grid text without the bit rows of J1's bus: a key naming a bit of the folded bus opens the fold, as
// the user opens it to reach the bit, whatever the word then does.
static std::string WithoutBitRowsOfJ1(const std::string& window) {
    std::istringstream in(window);
    std::string line, kept;
    while (std::getline(in, line))
        if (!std::regex_match(line, std::regex(R"( +[0-9]+: P<[0-9]+> \|.*)"))) kept += line + "\n";
    return kept;
}

// A grid that refuses its part of a connect over side-by-side grids takes the other grids' parts with it,
// whichever grid comes first: nothing connected, no step, no journal line, the rows as the design has them.
TEST_F(PinEdits, AConnectOverSideBySideGridsIsWholeOrNothing) {
    ASSERT_TRUE(OpenBoard(3, "kx::show clp U1 J1"));
    for (const char* keys : {"{J1 P<9>} {U1 A<12..0>}", "{J1 P<10..1>} {U1 PGOOD}"}) {
        const DesignMark mark = MarkDesign();
        const std::string journal = JournalText();
        const std::string window = Run("kx::window ccp");
        Messages();
        EXPECT_EQ(Run(std::string("addConnection pin NEWSIG ") + keys), "0") << keys;
        EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-102"}) << keys;
        ExpectUnchangedSince(mark, keys);
        EXPECT_EQ(JournalText(), journal) << keys;
        const std::string after = Run("kx::window ccp");
        EXPECT_EQ(WithoutBitRowsOfJ1(after.substr(after.find("grid 1"))),
                  WithoutBitRowsOfJ1(window.substr(window.find("grid 1"))))
            << keys;
    }
}

// The saved board's pair connection lines of U1's TX and its lanes, and the terminations on them.
std::vector<std::string> PairLines(const std::string& design) {
    std::ifstream in(design);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("dpconn", 0) == 0 ? Contains(line, " U1 TX") : Contains(line, "@U1%TX")) lines.push_back(line);
    return lines;
}

// A lane of the vector pair TX (pair LVDS, a termination on lane 2) leaving the pair by Delete or by a
// move onto another pair: the lanes that stay keep their net bits and the termination on connections of
// their own, the lane is on no LVDS record; undo gives the pair's one record back as it was.
TEST_F(PinEdits, ALaneLeavingItsVectorPairLeavesThePairsRecordToTheOtherLanes) {
    ASSERT_TRUE(OpenBoard(3, "kx::show clp U1; kx::click ccp 43 4 button"));
    const std::string design = (m_dir / "demo" / "board.sch.design").string();
    Run("kx::answer dialog CKXTerminationDlg ok type Series");
    ASSERT_EQ(Run("kx::select ccp " + Run("kxcell {TX<2>} Termination") + "; kx::menu 35522"), "1");
    ASSERT_EQ(Run("saveDesign"), "1");
    const std::vector<std::string> whole = PairLines(design);
    ASSERT_EQ(whole, (std::vector<std::string>{"dpconn LVDS 3 0 U1 TX 3 0", "dt TERM1 1 Series @U1%TX<2>"}));
    Run("kx::select ccp " + Run("kxcell {TX<0>} Signal"));
    Run("kx::answer dialog CKXDontAskAgainYesNoDlg ok");
    ASSERT_EQ(Run("kx::key ccp Delete"), "1");
    ASSERT_EQ(Run("saveDesign"), "1");
    EXPECT_EQ(PairLines(design), (std::vector<std::string>{"dpconn LVDS 1 1 U1 TX<1> -1 -1",
                                                           "dpconn LVDS 2 2 U1 TX<2> -1 -1",
                                                           "dpconn LVDS 3 3 U1 TX<3> -1 -1",
                                                           "dt TERM1 1 Series @U1%TX<2>"}));
    EXPECT_NE(RowShowing("TX<2> | C3,C4 | Output | LVDS<2> | Series"), "");
    EXPECT_NE(RowShowing("TX<0> | C7,C8 | Output |  |"), "");
    ASSERT_EQ(Run("undo"), "1");
    ASSERT_EQ(Run("saveDesign"), "1");
    EXPECT_EQ(PairLines(design), whole);
    Run("kx::answer dialog CKXDontAskAgainYesNoDlg ok");
    ASSERT_EQ(Run("kx::edit ccp " + Run("kxcell {TX<1>} Signal") + " NEWP"), "1");
    ASSERT_EQ(Run("saveDesign"), "1");
    EXPECT_EQ(PairLines(design), (std::vector<std::string>{"dpconn LVDS 0 0 U1 TX<0> -1 -1",
                                                           "dpconn LVDS 2 2 U1 TX<2> -1 -1",
                                                           "dpconn LVDS 3 3 U1 TX<3> -1 -1",
                                                           "dpconn NEWP -1 -1 U1 TX<1> -1 -1",
                                                           "dt TERM1 1 Series @U1%TX<2>"}));
    ASSERT_EQ(Run("undo"), "1");
    ASSERT_EQ(Run("saveDesign"), "1");
    EXPECT_EQ(PairLines(design), whole);
}

// The board with U1's RST_N of no known pin type, as a design file may give it.
class UntypedPin : public KXShellFixture {
protected:
    void SetUp() override {
        KXShellFixture::SetUp();
        if (HasFatalFailure()) return;
        const std::filesystem::path demo = KXCopyExampleLibrary(m_dir);
        const std::filesystem::path board = demo / "board.sch.design";
        std::ifstream in(board, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string typed = "pin U1 RST_N -1 -1 in input\n";
        const size_t at = text.find(typed);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, typed.size(), "pin U1 RST_N -1 -1 in unknown\n");
        std::ofstream(board, std::ios::binary) << text;
        CString error;
        ASSERT_TRUE(m_app->Server()->loadLibrary(demo.c_str(), error)) << error.GetString();
    }
};

// Add Termination over PGOOD and the untyped RST_N is refused before its dialog, with the message of
// the window's mode; nothing changes.
TEST_F(UntypedPin, AddTerminationRefusesAPinOfNoKnownTypeAmongTheSelection) {
    for (const auto& [mode, message] : {std::pair{3, "KXTABLE-200"}, std::pair{1, "KXTABLE-142"}}) {
        ASSERT_EQ(Run("kx::open demo.board:sch " + std::to_string(mode)), "1");
        ASSERT_EQ(Run("kx::show clp U1; kx::select ccp 41 7 42 7"), "1");
        const std::string netlist = Run("kx::netlist");
        const int steps = Ccp()->GetUndoStepCount();
        Run("kx::answer dialog CKXTerminationDlg ok type Series");
        Messages();
        const std::size_t answered = AnswerLog().size();
        EXPECT_EQ(Run("kx::menu 35522"), "0") << mode;
        const std::vector<std::string> said = Messages();
        ASSERT_FALSE(said.empty()) << mode;
        EXPECT_EQ(said.back(), message) << mode;
        for (std::size_t i = answered; i < AnswerLog().size(); ++i)
            EXPECT_EQ(AnswerLog()[i].find("CKXTerminationDlg"), std::string::npos) << mode;
        EXPECT_EQ(Run("kx::netlist"), netlist) << mode;
        EXPECT_EQ(Ccp()->GetUndoStepCount(), steps) << mode;
    }
}

// A pin row given another net shows that net's pull-up or pull-down, as a fresh window does: an ordinary
// pin and an implicit power pin alike (EN carries a pull-down).
TEST_F(PinEdits, APinRowGivenAnotherNetShowsThatNetsPullUpOrDown) {
    const auto rowLine = [this](const std::string& row) { return LineOfRow(row); };
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ASSERT_EQ(Run("kx::edit ccp 41 7 EN"), "1"); // PGOOD
    EXPECT_TRUE(Contains(rowLine("41"), "| EN |")) << rowLine("41");
    EXPECT_TRUE(Contains(rowLine("41"), "Local PullDown")) << rowLine("41");
    ASSERT_EQ(Run("undo"), "1");
    EXPECT_FALSE(Contains(rowLine("41"), "Local PullDown")) << rowLine("41");
    ASSERT_EQ(Run("kx::powerpins on"), "1");
    ASSERT_TRUE(Contains(rowLine("61"), "| VCCIO |")) << rowLine("61");
    ASSERT_EQ(Run("kx::edit ccp 61 7 EN"), "1");
    EXPECT_TRUE(Contains(rowLine("61"), "| EN |")) << rowLine("61");
    EXPECT_TRUE(Contains(rowLine("61"), "Local PullDown")) << rowLine("61");
    Run("kx::powerpins off");
}

// A pull-up another pin's edit puts on a net reaches the net's implicit power pin rows as it reaches its
// other rows, and the undo takes it from them again: RST_N typed VCC3V3, keeping RESET_N's pull-up, puts
// it on VCCIO's net. The rows show what a fresh window shows.
TEST_F(PinEdits, APullUpPutOnANetReachesItsPowerPinRows) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ASSERT_EQ(Run("kx::powerpins on"), "1");
    const std::string rstN = RowShowing("| RST_N |");
    ASSERT_TRUE(Contains(LineOfRow("61"), "| VCCIO | H2 | Power | VCC3V3 |")) << LineOfRow("61");
    ASSERT_FALSE(Contains(LineOfRow("61"), "Local Pullup")) << LineOfRow("61");
    Run("kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::answer question KXTABLE-140 yes");
    ASSERT_EQ(Run("kx::edit ccp " + rstN + " 7 VCC3V3"), "1");
    ASSERT_TRUE(Contains(Run("kx::netlist"), "U1 RST_N VCC3V3"));
    EXPECT_TRUE(Contains(LineOfRow(rstN), "| VCC3V3 |  | Local Pullup |")) << LineOfRow(rstN);
    const std::string edited = LineOfRow("61");
    EXPECT_TRUE(Contains(edited, "| VCCIO | H2 | Power | VCC3V3 |  | Local Pullup |")) << edited;
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    EXPECT_EQ(LineOfRow("61"), edited);
    ASSERT_EQ(Run("kx::tab 1"), "1");
    ASSERT_EQ(Run("undo"), "1");
    EXPECT_FALSE(Contains(LineOfRow("61"), "Local Pullup")) << LineOfRow("61");
    Run("kx::powerpins off");
}

// A pull-up another window's edit puts on a net marks the rows of the net's pins in its signal grid, not
// its blank rows, and the pin the edit puts on the net takes its place among the rows as in a grid
// loaded afresh.
TEST_F(PinEdits, APullUpPutOnANetByAnotherWindowMarksOnlyItsPinRowsInTheSignalGrid) {
    ASSERT_TRUE(OpenBoard(3, "kx::show slp VCC3V3"));
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    const std::string rstN = RowShowing("| RST_N |");
    Run("kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::answer question KXTABLE-140 yes");
    ASSERT_EQ(Run("kx::edit ccp " + rstN + " 7 VCC3V3"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    const std::string followed = Run("kx::window ccp");
    ASSERT_TRUE(Contains(followed, "| RST_N |")) << followed;
    std::istringstream rows(followed);
    for (std::string line; std::getline(rows, line);) {
        if (Contains(line, "Local Pullup")) {
            EXPECT_FALSE(Contains(line, ":  | ")) << line; // a blank row
        }
    }
    ASSERT_TRUE(OpenBoard(3, "kx::show slp VCC3V3"));
    const std::string fresh = Run("kx::window ccp");
    EXPECT_EQ(fresh.substr(fresh.find('\n')), followed.substr(followed.find('\n')));
}

// A bus row whose bits are not on one range of their net (two bits swapped) is read again after an edit the
// database refused; a rename of the net by the schematic tool then shows on the row as on its bits.
TEST_F(PinEdits, ABusRowReadAgainAfterARefusalFollowsARenameOfItsNet) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ASSERT_EQ(Run("swapSignal pin {DQ<9>} {DQ<11>}"), "1") << Transcript();
    CKXShareGlobalData::m_pServer->setCommitFault([] { return true; });
    const std::string refused = Run("addConnection pin XX MCLK");
    CKXShareGlobalData::m_pServer->setCommitFault(nullptr);
    ASSERT_EQ(refused, "0");
    ASSERT_EQ(Run("kx::schematic net DQ DQX"), "1") << Transcript();
    EXPECT_EQ(Run("string match {*| DQX<15>,DQX<14>,DQX<13>,DQX<12>,DQX<9>,DQX<10>,DQX<11>,*} "
                  "[lsearch -inline [split [kx::window ccp] \\n] {*| DQ<15..0> |*}]"),
              "1")
        << Run("kx::window ccp");
}

// The physical part grid shows a pin the schematic tool renamed under its new name, so that a word keyed
// by the name it shows acts on that pin.
TEST_F(PinEdits, APhysicalPartGridFollowsAPinTheSchematicToolRenames) {
    ASSERT_TRUE(OpenBoard(4, kShowU1));
    ASSERT_EQ(Run("kx::schematic pin U1 MCLK MCLK2"), "1") << Transcript();
    const std::string grid = Run("kx::window ccp");
    EXPECT_NE(grid.find(": B14 | MCLK2 |"), std::string::npos) << grid;
    EXPECT_EQ(grid.find(" | MCLK |"), std::string::npos) << grid;
    EXPECT_EQ(Run("assignModel pin LVCMOS33 MCLK2"), "1") << Transcript();
}

// Pins of the shown component renamed by the schematic tool: the pin grid shows each under its new name in
// its sorted place, as a grid loaded afresh in another window does (a scalar pin moved or staying, a vector
// and its bit rows, a pair's leg), and a keyed word finds a pin by the name it shows now.
TEST_F(PinEdits, PinsTheSchematicToolRenamesShowInThePinGridAsInAFreshOne) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    for (const char* rename : {"MCLK ZCLK", "PGOOD PGOOD_2", "DQ BDQ", "RST_N AA_RST", "ZCLK MCLK", "CLK_P CLKP"}) {
        ASSERT_EQ(Run(std::string("kx::schematic pin U1 ") + rename), "1") << rename << Transcript();
        const std::string followed = Run("kx::window ccp");
        ASSERT_TRUE(OpenBoard(3, kShowU1)) << rename;
        const std::string fresh = Run("kx::window ccp");
        EXPECT_EQ(followed.substr(followed.find('\n')), fresh.substr(fresh.find('\n'))) << rename;
    }
    const std::string grid = Run("kx::window ccp");
    for (const char* shown : {"| BDQ<15..0> |", "| PGOOD_2 |", "| AA_RST |", "| MCLK |"})
        EXPECT_TRUE(Contains(grid, shown)) << shown << grid;
    EXPECT_LT(grid.find("| AA_RST |"), grid.find("| BDQ<15..0> |")) << grid;
    EXPECT_LT(grid.find("| BDQ<15..0> |"), grid.find("| MCLK |")) << grid;
    EXPECT_NE(Run("addConnection pin GPIO_RDY {U1 PGOOD_2}"), "0") << Transcript();
    EXPECT_TRUE(Contains(Run("kx::netlist"), "U1 PGOOD_2 GPIO_RDY")) << Run("kx::netlist");
}

// A net the schematic tool renames with the physical view open: the part grid's signal cells and the
// physical lists show the new names as a window opened afresh shows them, for a plain net, a power net
// and a bus.
TEST_F(PinEdits, ANetRenamedWithThePhysicalViewOpenShowsAsInAFreshWindow) {
    const auto shown = [this] {
        std::string text;
        for (const char* pane : {"kx::window ccp", "kx::window clp"}) {
            const std::string window = Run(pane);
            text += window.substr(window.find('\n'));
        }
        return text;
    };
    Run("kx::powerpins on");
    for (const char* rename : {"PG PG_X", "VCC3V3 VCC_X", "DQ DQ_X", "MCLK MCLK_X"}) {
        ASSERT_TRUE(OpenBoard(4, kShowU1)) << rename;
        ASSERT_EQ(Run(std::string("kx::schematic net ") + rename), "1") << rename << Transcript();
        const std::string followed = shown();
        ASSERT_TRUE(OpenBoard(4, kShowU1)) << rename;
        EXPECT_EQ(followed, shown()) << rename;
    }
    const std::string grid = Run("kx::window ccp");
    for (const char* signal : {"| PG_X |", "| DQ_X<3> |"}) EXPECT_TRUE(Contains(grid, signal)) << signal << grid;
    Run("kx::powerpins off");
}

// A pin renamed past others moves to its sorted place with its bit rows, the rows it passes closing up:
// afterwards keyed edits of the pins it passed and of the moved pin's bits (found by their keys) write
// their own rows, and the grid is the one a fresh load shows.
TEST_F(PinEdits, APinRenamedPastOthersKeepsEveryRowFoundByItsKey) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ASSERT_EQ(Run("kx::schematic pin U1 A ZA"), "1") << Transcript();
    const std::string moved = Run("kx::window ccp");
    EXPECT_LT(moved.find("| RST_N |"), moved.find("| ZA<12..0> |")) << moved;
    for (const char* edit : {"addConnection pin EN {U1 RST_N}", "addConnection pin RST_IN {U1 PGOOD}"})
        EXPECT_NE(Run(edit), "0") << edit << Transcript();
    const std::string followed = Run("kx::window ccp");
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    const std::string fresh = Run("kx::window ccp");
    EXPECT_EQ(followed.substr(followed.find('\n')), fresh.substr(fresh.find('\n')));
    // Named back, the pin moves up past all the others.
    ASSERT_EQ(Run("kx::schematic pin U1 ZA A"), "1") << Transcript();
    for (const char* edit : {"addConnection pin EN {U1 A<3>}", "addConnection pin EN {U1 MCLK}"})
        EXPECT_NE(Run(edit), "0") << edit << Transcript();
    const std::string netlist = Run("kx::netlist");
    for (const char* line : {"U1 RST_N EN", "U1 PGOOD RST_IN", "U1 A<3> EN", "U1 MCLK EN"})
        EXPECT_TRUE(Contains(netlist, line)) << line << netlist;
    const std::string grid = Run("kx::window ccp");
    EXPECT_TRUE(Contains(grid, "| A<3> | B10 | Output | EN |")) << grid;
    EXPECT_LT(grid.find("| A<12..0> |"), grid.find("| CLK |")) << grid;
}

// A termination delete the design refuses to commit answers 0 with the cause, and the signal grid's row
// shows the termination the design still holds.
TEST_F(PinEdits, ATerminationDeleteTheDesignRefusesLeavesTheSignalGridShowingIt) {
    ASSERT_TRUE(OpenBoard(3, "kx::show slp MCLK; selectObject pin B14:U1"));
    const std::string before = Run("lindex [kxcell U1 Termination] 0");
    ASSERT_NE(LineOfRow(before).find("Series"), std::string::npos) << Run("kx::window ccp");
    CKXShareGlobalData::m_pServer->setCommitFault([] { return true; });
    Messages();
    const std::string answer = Run("deleteTermination pin");
    CKXShareGlobalData::m_pServer->setCommitFault(nullptr);
    EXPECT_EQ(answer, "0");
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-681"});
    EXPECT_NE(LineOfRow(before).find("Series"), std::string::npos) << Run("kx::window ccp");
}

// A section of the shown part given another master: the physical part grid shows the part's pins as a grid
// made afresh in another window does.
TEST_F(PinEdits, APhysicalPartGridFollowsASectionGivenAnotherMaster) {
    ASSERT_TRUE(OpenBoard(4, "kx::show clp RN1"));
    ASSERT_EQ(Run("kx::call ModifyComponent RN1A demo.LDO"), "1") << Transcript();
    const std::string shown = Run("kx::window ccp");
    ASSERT_TRUE(OpenBoard(4, "kx::show clp RN1"));
    EXPECT_EQ(shown, Run("kx::window ccp"));
}

// Another instance renamed by the schematic tool and renamed back: the grids shown side by side stay.
TEST_F(PinEdits, GridsSideBySideStayWhenAnotherInstanceIsRenamedAndBack) {
    ASSERT_TRUE(OpenBoard(3, "kx::show clp U1 J1"));
    ASSERT_EQ(Run("kx::schematic instance U2 U22; kx::schematic instance U22 U2"), "1") << Transcript();
    const std::string grids = Run("join [lsearch -all -inline [split [kx::window ccp] \\n] {  grid *}] |");
    EXPECT_NE(grids.find("component \"J1\""), std::string::npos) << grids;
    EXPECT_NE(grids.find("component \"U1\""), std::string::npos) << grids;
}

}  // namespace
