// Whatever the user does next outside a cell in edit (a save, a view switch, a Save As, a column layout, an
// option that lays the grids out again, another object shown, the Attach Signal bar, a word of the window),
// the edit ends first as when the keyboard leaves the grid: the typed text is stored, journalled before the
// next action's lines, and the next action works on what the user typed.
#include "KXDemoBoard.h"
#include "KXGridCellProcs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class NextActionEndsTheCellEdit : public DemoBoard {
protected:
    // U1's PGOOD Signal cell in edit, reading PGx (typed after PG).
    void TypeIntoPgood() {
        ASSERT_EQ(Run("kx::key ccp F2"), "1");
        Run("kx::key ccp End");
        Run("kx::key ccp X");
    }
    bool OpenWithPgoodInEdit(int mode) {
        if (!OpenBoard(mode, kPgoodSignalCell)) return false;
        TypeIntoPgood();
        return !HasFatalFailure();
    }
    std::string NetOf(const std::string& instance, const std::string& pin) {
        std::istringstream lines(Run("kx::netlist"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(instance + " " + pin + " ", 0) == 0) return line.substr(line.rfind(' ') + 1);
        return {};
    }
    std::string FileText(const std::string& name) {
        std::ifstream in(m_dir / "demo" / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The clipboard viewer's newest item, `net`, pasted into U1's RST_N Signal cell: answered 1, journalled
    // as that connect and undone as one step.
    void ExpectTheClipViewerPastesOntoRstN(const std::string& net) {
        const size_t from = JournalText().size();
        ASSERT_EQ(Run("kx::select ccp {*}[kxcell RST_N Signal]"), "1");
        EXPECT_EQ(Run("kx::clipview 1"), "1") << Transcript();
        EXPECT_EQ(NetOf("U1", "RST_N"), net);
        EXPECT_NE(JournalText().find("AddConnection(\"" + net + "\")", from), std::string::npos)
            << JournalText().substr(from);
        EXPECT_EQ(Run("undo"), "1");
        EXPECT_EQ(NetOf("U1", "RST_N"), "RESET_N");
    }
    // The typed text's connect is journalled, and before `next` (a line of the action that came after).
    void ExpectTypedTextJournalledBefore(size_t from, const std::string& next) {
        const std::string journal = JournalText().substr(from);
        const size_t typed = journal.find("AddConnection(\"PGx\")");
        ASSERT_NE(typed, std::string::npos) << journal;
        if (!next.empty()) {
            EXPECT_LT(typed, journal.find(next)) << journal;
        }
    }
};

// The view switch answered "save first" (the menu, the word with -prompt) saves what was typed: the file holds
// it and the logical window has nothing left to save.
TEST_F(NextActionEndsTheCellEdit, AViewSwitchThatSavesFirstWritesTheTypedText) {
    for (const char* road : {"kx::menu 35563", "physicalView -prompt"}) {
        SCOPED_TRACE(road);
        TearDown();
        SetUp();
        ASSERT_TRUE(OpenWithPgoodInEdit(3));
        const size_t from = JournalText().size();
        Run("kx::answer question * yes");
        EXPECT_EQ(Run(road), "1") << Transcript();
        EXPECT_NE(FileText("board.sch.design").find("conn U1 PGOOD PGx"), std::string::npos);
        ExpectTypedTextJournalledBefore(from, "ViewPhysical");
        ASSERT_EQ(Run("kx::tab 1"), "1");
        EXPECT_EQ(NetOf("U1", "PGOOD"), "PGx");
        Messages();
        EXPECT_EQ(Run("saveDesign"), "0");
        EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-530"});
    }
}

// A save the model checker refuses still ends the edit first: the typed text is the window's step, stored
// and journalled before the refusal, and nothing is left in edit for a later action to store.
TEST_F(NextActionEndsTheCellEdit, ASaveTheModelCheckerRefusesStoresTheTypedTextFirst) {
    ASSERT_TRUE(OpenWithPgoodInEdit(3));
    ASSERT_EQ(Run("kx::modelcheck 0"), "0");
    const size_t from = JournalText().size();
    Messages();
    EXPECT_EQ(Run("saveDesign"), "0") << Transcript();
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-671"});
    EXPECT_EQ(NetOf("U1", "PGOOD"), "PGx");
    ExpectTypedTextJournalledBefore(from, "");
    EXPECT_EQ(JournalText().find(".Save()", from), std::string::npos);
    // Another grid shown next stores nothing more: the typed text's step is the only one.
    const std::string history = Run("kx::history");
    Run("kx::show clp J1");
    EXPECT_EQ(Run("kx::history"), history);
    ASSERT_EQ(Run("kx::modelcheck 1"), "1");
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_NE(FileText("board.sch.design").find("conn U1 PGOOD PGx"), std::string::npos);
}

// The editable block's Save As: its dialog takes the keyboard, and the block it makes holds the typed text.
TEST_F(NextActionEndsTheCellEdit, TheEditableBlocksSaveAsWritesTheTypedText) {
    ASSERT_TRUE(OpenWithPgoodInEdit(1));
    Run("kx::answer dialog CKXCreateBlockDlg ok library demo block board2");
    Run("saveDesign");
    EXPECT_NE(FileText("board2.sch.design").find("conn U1 PGOOD PGx"), std::string::npos) << Transcript();
}

// Customize Columns reorders the columns of a grid with a cell in edit: the edit is stored under the column it
// was typed in, and Enter afterwards is a plain Enter.
TEST_F(NextActionEndsTheCellEdit, CustomizeColumnsStoresTheEditUnderItsOwnColumn) {
    ASSERT_TRUE(OpenWithPgoodInEdit(3));
    Run("kx::answer dialog CKXCustomizeDialog ok order DIFF_PAIR,PIN_NAME,SIGNAL,PN,PIN_TYPE,TERMINATION,PUPD,COMMENTS");
    EXPECT_EQ(Run("kx::menu 35130"), "1") << Transcript();
    EXPECT_EQ(NetOf("U1", "PGOOD"), "PGx");
    EXPECT_EQ(Run("kx::key ccp Enter"), "1") << Transcript();
    EXPECT_EQ(Run("kx::key ccp Tab"), "1") << Transcript();

    // The physical part grid the same: a model typed into RN1's pin 1.
    TearDown();
    SetUp();
    ASSERT_TRUE(OpenBoard(4, "kx::show clp RN1; kx::select ccp 6 6"));
    ASSERT_EQ(Run("kx::key ccp F2"), "1");
    Run("kx::key ccp End");
    for (const char* key : {"Backspace", "Backspace", "Backspace", "Backspace", "Backspace", "F", "A", "S", "T"})
        Run(std::string("kx::key ccp ") + key);
    Run("kx::answer dialog CKXCustomizeDialog ok order PIN_SIGNAL_MODEL,PN,PIN_NAME,PIN_TYPE,SIGNAL");
    EXPECT_EQ(Run("kx::menu 35130"), "1") << Transcript();
    EXPECT_EQ(Run("kx::prop demo.board:sch@RN1A.A PIN_SIGNAL_MODEL"), "RES_FAST");
    EXPECT_EQ(Run("kx::key ccp Enter"), "1") << Transcript();
}

// An option that lays the grid out again, another object shown in place of the grid, the Attach Signal bar and
// a word of the window each come after the typed text, which is stored and journalled first.
TEST_F(NextActionEndsTheCellEdit, OptionsShowsTheBarAndWordsComeAfterTheTypedText) {
    const struct {
        const char* road;
        const char* next; // a journal line of the road, after the typed text's
        const char* pgood; // PGOOD's net once the road is done
    } roads[] = {
        {"kx::option show_dp_pins_ccp 0", "", "PGx"},
        {"kx::show clp J1", "", "PGx"},
        {"kx::ccpbar type BARNET", "BARNET", "BARNET"},
        {"addComment pin {a note} MCLK", "InsertComment", "PGx"},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        TearDown();
        SetUp();
        ASSERT_TRUE(OpenWithPgoodInEdit(3));
        const size_t from = JournalText().size();
        Run(r.road);
        EXPECT_EQ(NetOf("U1", "PGOOD"), r.pgood) << Transcript();
        ExpectTypedTextJournalledBefore(from, r.next);
        // Nothing is left in edit to store the older text over what the road did.
        Run(kPgoodSignalCell);
        Run("kx::key ccp Enter");
        EXPECT_EQ(NetOf("U1", "PGOOD"), r.pgood) << Transcript();
    }
}

// A text the grid refuses as the user takes hold of the main window's frame is dropped, and its edit is over:
// a paste from the clipboard viewer after it is an edit of its own, answered, journalled and undone as one.
TEST_F(NextActionEndsTheCellEdit, ATextRefusedAsTheFrameIsTakenLeavesNoEditForThePasteAfter) {
    Run(kCellProc);
    ASSERT_TRUE(OpenBoard(3, "kx::show clp U1; setViewOption pin bus_off dp_on"));
    ASSERT_EQ(Run("kx::select ccp {*}[kxcell PGOOD Signal]; kx::key ccp Ctrl+C"), "1");
    ASSERT_EQ(Run("kx::select ccp {*}[kxcell DQ<4> Signal]; kx::key ccp F2; kx::key ccp A"), "1");
    Messages();
    EXPECT_EQ(Run("kx::resize 1100 900"), "1");
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-112"});
    EXPECT_EQ(NetOf("U1", "DQ<4>"), "DQ<4>");
    ExpectTheClipViewerPastesOntoRstN("PG");
}

// The same for a signal chosen from the cell's list that the grid refuses (the pin has it already) as the
// next action ends the edit: a show request, or a view switch that saves first.
TEST_F(NextActionEndsTheCellEdit, AListChoiceRefusedAsTheNextActionEndsTheEditLeavesNoEditForThePasteAfter) {
    for (const char* next : {"kx::show clp U1", "kx::answer question * yes; kx::menu 35563; kx::tab 1"}) {
        SCOPED_TRACE(next);
        TearDown();
        SetUp();
        Run(kCellProc);
        ASSERT_TRUE(OpenBoard(3, "kx::show slp PG; kx::select ccp {*}[kxcell R2 Instance]"));
        ASSERT_EQ(Run("kx::key ccp Ctrl+C"), "1");
        ASSERT_EQ(Run("kx::show clp U1; kx::click ccp {*}[kxcell MCLK Signal] button"), "1");
        const std::string own = Run("expr {[lsearch -exact [kx::droplist ccp] =PINNAME] + 1}");
        ASSERT_EQ(Run("kx::droplist ccp choose " + own), "1");
        Messages();
        EXPECT_EQ(Run(next), "1");
        EXPECT_EQ(Messages(), std::vector<std::string>{"KXTABLE-304"});
        EXPECT_EQ(NetOf("U1", "MCLK"), "MCLK");
        ExpectTheClipViewerPastesOntoRstN("R2");
    }
}

// Each road of `roads` run on U1's PGOOD Signal cell in edit, in a fixture of its own: the typed text is
// stored and journalled before the road's line, and the Enter after the road stores nothing over what it did.
struct RoadAfterTheEdit {
    const char* road;
    const char* next; // a journal line of the road, after the typed text's
    const char* pgood; // PGOOD's net once the road is done
};

class RoadsAfterTheEdit : public NextActionEndsTheCellEdit {
protected:
    void ExpectEachRoadComesAfterTheTypedText(const std::vector<RoadAfterTheEdit>& roads) {
        for (const RoadAfterTheEdit& r : roads) {
            SCOPED_TRACE(r.road);
            TearDown();
            SetUp();
            ASSERT_TRUE(OpenWithPgoodInEdit(3));
            const size_t from = JournalText().size();
            Run(r.road);
            EXPECT_EQ(NetOf("U1", "PGOOD"), r.pgood) << Transcript();
            ExpectTypedTextJournalledBefore(from, r.next);
            Run("kx::key ccp Enter");
            EXPECT_EQ(NetOf("U1", "PGOOD"), r.pgood) << Transcript();
        }
    }
};

// The host's power pin option and the grid's own view options (its header's boxes, their words) load the
// rows again.
TEST_F(RoadsAfterTheEdit, OptionsThatLoadTheRowsAgain) {
    ExpectEachRoadComesAfterTheTypedText({{"kx::powerpins on", "ShowPowerPins", "PGx"},
                                          {"setViewOption pin dp_off", "", "PGx"},
                                          {"setViewOption pin bus_off", "", "PGx"},
                                          {"expandPins pin on", "", "PGx"}});
}

// A sort by the word, the column menu or a header click moves the rows: the typed text is stored under its
// own pin first.
TEST_F(RoadsAfterTheEdit, SortsThatMoveTheRows) {
    ExpectEachRoadComesAfterTheTypedText({{"sort pin \"Pin Name\"", "", "PGx"},
                                          {"kx::menu 35121", "", "PGx"},
                                          {"sort pin Signal", "", "PGx"}});
}

// The Attach Signal bar's rules, from its function button's menu or as the rule's menu command, connect the
// chosen pins as the user left them.
TEST_F(RoadsAfterTheEdit, TheAttachSignalBarsRules) {
    ExpectEachRoadComesAfterTheTypedText({{"kx::answer menu * 35255; kx::ccpbar fx", "=AUTONAME", "signal_1"},
                                          {"kx::answer menu * 35256; kx::ccpbar fx", "=PINNAME", "PGOOD"},
                                          {"kx::menu 35255", "=AUTONAME", "signal_1"}});
}

} // namespace
