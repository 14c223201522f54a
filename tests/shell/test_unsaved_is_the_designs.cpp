// What is unsaved belongs to the design, whatever road changed it (a window's step, the schematic tool, the
// host's property editor, a cleared history): every window that holds the design says so, its save writes
// it, a close without saving and the editable block's Save As bring back what the files hold, and no window
// says "modified" when the files hold everything.
#include "KXDemoBoard.h"
#include "KXHostFolder.h"

#include "kxcommon/KXShareGlobalData.h"
#include "rmx/server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class UnsavedIsTheDesigns : public DemoBoard {
protected:
    bool FileHas(const std::string& file, const std::string& text) const {
        const fs::path path = m_dir / "demo" / file;
        return fs::exists(path) && kxhosttest::ReadFile(path).find(text) != std::string::npos;
    }
    std::string SaveItem() { return Run("lindex [kx::menustate 57603] 0"); }
    // The answer and the message ids the word gave, as "1 KXCOMMON-101".
    std::string Ask(const std::string& word) {
        Messages();
        std::string answer = Run(word);
        std::vector<std::string> ids = Messages();
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (const std::string& id : ids)
            answer += " " + id;
        return answer;
    }
    std::string NetOf(const std::string& inst, const std::string& pin) {
        std::istringstream lines(Run("kx::netlist"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(inst + " " + pin + " ", 0) == 0) return line.substr(line.rfind(' ') + 1);
        return {};
    }
    std::string Prop(const std::string& path, const std::string& name) {
        return Run("expr {[catch {kx::prop " + path + " " + name + "} v] ? {} : $v}");
    }
};

// The window says it is modified exactly while what it holds differs from the files: an edit taken back
// leaves nothing to save (File Save disabled, the close asks nothing), and done again it is unsaved again.
TEST_F(UnsavedIsTheDesigns, AnEditTakenBackLeavesNothingUnsaved) {
    struct Road {
        int mode;
        const char* edit;
        const char* back;
        const char* again;
    };
    const Road roads[] = {
        {3, "kx::show clp R1; kx::edit ccp 6 7 NEWNET", "undo", "redo"},
        {3, "kx::show clp U1; addComment pin {a note} PGOOD", "undo", "redo"},
        {4, "kx::show clp U10; kx::select ccp 8 6; kx::pane AssignModel LDO_M1", "undo", "redo"},
        {1, "designComment add {a note}", "designComment delete", "designComment add {a note}"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.edit);
        ASSERT_TRUE(OpenBoard(road.mode, road.edit));
        EXPECT_EQ(SaveItem(), "enabled");
        ASSERT_EQ(Run(road.back), "1");
        EXPECT_EQ(SaveItem(), "disabled");
        ASSERT_EQ(Run(road.again), "1");
        EXPECT_EQ(SaveItem(), "enabled");
        ASSERT_EQ(Run(road.back), "1");
        // (The editable block saves by a Save As.)
        if (road.mode != 1) {
            EXPECT_EQ(Ask("saveDesign"), "0 KXTABLE-530");
        }
        Run("kx::answer question * no");
        EXPECT_EQ(Ask("kx::close"), "1");
    }
}

// A save in one window of the board clears the mark of its other windows: their closes ask nothing, their
// saves find nothing to write.
TEST_F(UnsavedIsTheDesigns, ASaveInOneWindowClearsTheOthers) {
    // The edit in the mode-3 window beside the physical view, in the other window beside mode 6.
    for (const int other : {4, 6}) {
        SCOPED_TRACE(other);
        ASSERT_TRUE(OpenBoard(3));
        ASSERT_TRUE(OpenBoard(other));
        if (other == 4) {
            ASSERT_EQ(Run("kx::tab 1"), "1");
        }
        ASSERT_EQ(Run("kx::show clp R1"), "1");
        ASSERT_EQ(Run("kx::edit ccp 6 7 NEWNET" + std::to_string(other)), "1");
        ASSERT_EQ(Run("kx::tab 1"), "1");
        ASSERT_EQ(Run("saveDesign"), "1");
        ASSERT_EQ(Run("kx::tab 2"), "1");
        EXPECT_EQ(SaveItem(), "disabled");
        Run("kx::answer question * no");
        EXPECT_EQ(Ask("kx::close"), "1");
        EXPECT_EQ(Ask("kx::close"), "1");
    }
}

// A close asks only when it would drop something: a window with no steps of its own beside another window
// holding the same unsaved designs closes without a question (nobody answers here), though it says modified;
// the last window holding them asks.
TEST_F(UnsavedIsTheDesigns, ACloseAsksOnlyWhenItDropsWhatNoOtherWindowHolds) {
    struct Road {
        const char* open;
        const char* change;
        int windows;
    };
    const Road roads[] = {
        // The block's window ascends to the board edited in the first window (the block's window and the
        // board's second window close first, the ascend's window active).
        {"kx::open -block PWR1 3; ascend", "kx::tab 1; kx::show clp U1; addConnection pin NEWA PGOOD; kx::tab 3", 3},
        // The board in modes 3 and 4, a part inside its block changed by the property editor.
        {"kx::open demo.board:sch 4", "kx::setprop demo.PWR:sch@U10.EN PN 7; list 1", 2},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.open);
        ASSERT_TRUE(OpenBoard(3));
        ASSERT_EQ(Run(road.open).rfind("error", 0), std::string::npos);
        ASSERT_EQ(Run(road.change).rfind("error", 0), std::string::npos);
        EXPECT_EQ(SaveItem(), "enabled");
        for (int window = road.windows; window > 1; --window) {
            ASSERT_EQ(Run("kx::tab " + std::to_string(window)), "1");
            EXPECT_EQ(Ask("kx::close"), "1") << window;
        }
        EXPECT_EQ(SaveItem(), "enabled");
        Run("kx::answer question KXCOMMON-101 no");
        EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101");
        ASSERT_TRUE(OpenBoard(3));
        EXPECT_EQ(NetOf("U1", "PGOOD"), "PG");
        EXPECT_EQ(Prop("demo.PWR:sch@U10.EN", "PN"), "3");
        EXPECT_EQ(Ask("kx::close"), "1");
    }
}

// A component deleted in a second window of the board, by another tool's message or the list's own word,
// then undone there: the window holds nothing of its own, so that its close asks nothing and writes
// nothing, and leaves the first window's edit unsaved in it, on either road alike (a replay of the
// journal takes the word's road).
TEST_F(UnsavedIsTheDesigns, ADeleteUndoneLeavesNothingForItsWindowsCloseOnEveryRoad) {
    const char* roads[] = {"kx::notify INT_MSG_DELETE_INSTANCE -text RN1A", "kx::call DeleteComponent RN1A"};
    for (const char* road : roads) {
        SCOPED_TRACE(road);
        ASSERT_TRUE(OpenBoard(3, "kx::show clp U1"));
        ASSERT_EQ(Run("addConnection pin NEWA PGOOD"), "2");
        ASSERT_TRUE(OpenBoard(3, "kx::show clp U1"));
        ASSERT_EQ(Run(road), "1");
        ASSERT_EQ(Run("undo"), "1");
        EXPECT_EQ(Ask("kx::close"), "1");
        EXPECT_FALSE(FileHas("board.sch.design", "NEWA"));
        EXPECT_EQ(NetOf("U1", "PGOOD"), "NEWA");
        Run("kx::answer question KXCOMMON-101 no");
        EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101");
    }
}

// An edit the design refused in a window with no steps of its own, beside another window holding the
// board's unsaved edits, leaves it so: on every connect road its close asks nothing and writes nothing.
TEST_F(UnsavedIsTheDesigns, AnEditTheDesignRefusedLeavesNothingForTheCloseToAsk) {
    const char* roads[] = {"addConnection pin {DQ<7..4>,XB1<1..0>} {U2 A<12..0>}",
                           "kx::show clp U1; selectObject pin MCLK; addConnection pin OTHER",
                           "kx::show clp U1; kx::pane SelectSignalCol MCLK; kx::pane AddConnection OTHER"};
    for (const char* road : roads) {
        SCOPED_TRACE(road);
        ASSERT_TRUE(OpenBoard(3));
        ASSERT_EQ(Run("kx::show clp U1; addConnection pin NEWA PGOOD"), "2");
        ASSERT_TRUE(OpenBoard(3));
        m_app->Server()->setCommitFault([] { return true; });
        const std::string refused = Run(road);
        m_app->Server()->setCommitFault(nullptr);
        ASSERT_NE(refused, "1");
        EXPECT_EQ(Ask("kx::close"), "1");
        Run("kx::answer question KXCOMMON-101 no");
        EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101");
        EXPECT_FALSE(FileHas("board.sch.design", "NEWA"));
    }
}

// The property editor changes a part inside a block no window shows: the board's windows hold it, say so,
// ask at their close, and their save writes the block's file.
TEST_F(UnsavedIsTheDesigns, APropertyOfABlockPartIsHeldByTheBoardWindows) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_TRUE(OpenBoard(4, "kx::show clp U10"));
    Run("kx::setprop demo.PWR:sch@U10.EN PN 7");
    ASSERT_EQ(Prop("demo.PWR:sch@U10.EN", "PN"), "7");
    EXPECT_EQ(SaveItem(), "enabled");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    EXPECT_EQ(SaveItem(), "enabled");
    EXPECT_EQ(Ask("saveDesign"), "1");
    EXPECT_TRUE(FileHas("PWR.sch.design", "7"));
    EXPECT_EQ(SaveItem(), "disabled");
    Run("kx::setprop demo.PWR:sch@U10.EN PN 5");
    // The physical view holds the change as well: the first close leaves it there, the last one asks.
    Run("kx::answer question * yes; kx::answer question * yes");
    EXPECT_EQ(Ask("kx::close"), "1");
    EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101");
    EXPECT_EQ(Prop("demo.PWR:sch@U10.EN", "PN"), "5");
    EXPECT_TRUE(FileHas("PWR.sch.design", "\"5\""));
}

// The editable block's Save As leaves the original as its file holds it, whatever changed it: a history the
// host cleared, the schematic tool's renames, the property editor. A window opened next has nothing to save.
TEST_F(UnsavedIsTheDesigns, SaveAsLeavesTheOriginalAsReadWhateverChangedIt) {
    struct Road {
        const char* change;
        const char* copyHolds;
    };
    const Road roads[] = {
        {"kx::show clp U1; addConnection pin NEWA PGOOD:C10; kx::notify MSG_CLEAR_UNDO", "conn U1 PGOOD NEWA"},
        {"kx::schematic net MCLK MCLKX; kx::schematic instance R1 R11", "inst R11 "},
        {"kx::setprop demo.board:sch@U2 VALUE 64M; list 1", "prop @U2 VALUE \"64M\""},
    };
    int copy = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.change);
        const std::string name = "board_c" + std::to_string(++copy);
        ASSERT_TRUE(OpenBoard(1));
        ASSERT_EQ(Run(road.change).rfind("error", 0), std::string::npos);
        ASSERT_EQ(Run("saveDesignAs demo " + name), "1");
        EXPECT_TRUE(FileHas(name + ".sch.design", road.copyHolds));
        EXPECT_EQ(NetOf("U1", "PGOOD"), "PG");
        EXPECT_EQ(NetOf("U1", "MCLK"), "MCLK");
        EXPECT_EQ(Prop("demo.board:sch@U2", "VALUE"), "");
        EXPECT_EQ(SaveItem(), "disabled");
        ASSERT_TRUE(OpenBoard(3));
        EXPECT_EQ(SaveItem(), "disabled");
        EXPECT_EQ(Ask("saveDesign"), "0 KXTABLE-530");
        EXPECT_FALSE(FileHas("board.sch.design", road.copyHolds));
        Run("kx::answer question * no; kx::answer question * no");
        EXPECT_EQ(Ask("kx::close"), "1");
        EXPECT_EQ(Ask("kx::close"), "1");
    }
}

// The Save As takes back the board's changes only: a block part's change (a violation resolved on U10
// inside PWR1) stays unsaved, and the window still says so.
TEST_F(UnsavedIsTheDesigns, SaveAsKeepsABlockPartChangeUnsaved) {
    ASSERT_TRUE(OpenBoard(1));
    ASSERT_EQ(Run("kx::notify MSG_VIOLATION_RESOLVED {demo.PWR:sch@U10 NOTE v}"), "1");
    ASSERT_EQ(Run("saveDesignAs demo board_c"), "1");
    EXPECT_EQ(Prop("demo.PWR:sch@U10", "NOTE"), "v");
    EXPECT_EQ(SaveItem(), "enabled");
    Run("kx::answer question * no");
    EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101");
    EXPECT_EQ(Prop("demo.PWR:sch@U10", "NOTE"), "");
}

// A saved step undone in one window, whose close drops it while another window of the board stays: the
// design is as the file holds it again, and the window that stays has nothing to save.
TEST_F(UnsavedIsTheDesigns, ACloseWithoutSavingBringsBackAnUndoneSavedStep) {
    struct Road {
        int closing, staying;
        const char* edit;
        const char* file;
        const char* saved;
    };
    const Road roads[] = {
        {3, 6, "kx::show clp U1; addConnection pin NEWA PGOOD", "board.sch.design", "conn U1 PGOOD NEWA"},
        {3, 6, "kx::show clp U1; addComment pin {keep me} PGOOD", "board.TableEditor.notes", "keep me"},
        {4, 3, "kx::show clp U10; kx::select ccp 8 6; kx::pane AssignModel LDO_M1", "PWR.sch.design", "LDO_M1"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.edit);
        ASSERT_TRUE(OpenBoard(road.closing, road.edit));
        ASSERT_EQ(Run("saveDesign"), "1");
        ASSERT_TRUE(FileHas(road.file, road.saved));
        ASSERT_EQ(Run("undo"), "1");
        ASSERT_TRUE(OpenBoard(road.staying));
        ASSERT_EQ(Run("kx::tab 1"), "1");
        Run("kx::answer question KXCOMMON-101 no");
        EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101");
        EXPECT_EQ(SaveItem(), "disabled");
        EXPECT_EQ(Ask("saveDesign"), "0 KXTABLE-530");
        EXPECT_TRUE(FileHas(road.file, road.saved));
        EXPECT_EQ(Ask("kx::close"), "1");
    }
}

// A copy saved while its block's port was renamed follows the port back when the block's window drops the
// rename: in memory and in its file, which names no port the block's file lacks.
TEST_F(UnsavedIsTheDesigns, ASavedCopyFollowsABlockPortTakenBackByTheBlocksClose) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_EQ(Run("kx::open -block PWR1 2"), "1");
    ASSERT_TRUE(OpenBoard(1));
    ASSERT_EQ(Run("kx::tab 2"), "1");
    ASSERT_EQ(Run("kx::schematic port PGOOD PGX"), "1");
    ASSERT_EQ(Run("kx::tab 3"), "1");
    ASSERT_EQ(Run("saveDesignAs demo board_c"), "1");
    ASSERT_TRUE(FileHas("board_c.sch.design", "pin PWR1 PGX"));
    ASSERT_EQ(Run("kx::tab 2"), "1");
    Run("kx::answer question KXCOMMON-101 no");
    EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101");
    EXPECT_FALSE(FileHas("PWR.sch.design", "PGX"));
    EXPECT_FALSE(FileHas("board_c.sch.design", "PGX"));
    EXPECT_TRUE(FileHas("board_c.sch.design", "conn PWR1 PGOOD PG"));
    ASSERT_EQ(Run("kx::open demo.board_c:sch 3"), "1");
    EXPECT_EQ(NetOf("PWR1", "PGOOD"), "PG");
    EXPECT_EQ(SaveItem(), "disabled");
    EXPECT_EQ(Ask("saveDesign"), "0 KXTABLE-530");
}

// The board saved while its block's port was renamed (the block unsaved in its own window): the block's close
// without saving takes the rename back, and the board's file follows, naming the block's port again.
TEST_F(UnsavedIsTheDesigns, ABoardSavedWithABlockPortRenameFollowsItBackWhenTheBlockDropsIt) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_EQ(Run("kx::open -block PWR1 3"), "1");
    ASSERT_EQ(Run("kx::schematic port PGOOD PGX"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    ASSERT_EQ(Run("saveDesign"), "1");
    ASSERT_TRUE(FileHas("board.sch.design", "pin PWR1 PGX"));
    ASSERT_EQ(Run("kx::tab 2"), "1");
    Run("kx::answer question KXCOMMON-101 no");
    EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101");
    EXPECT_FALSE(FileHas("PWR.sch.design", "PGX"));
    EXPECT_FALSE(FileHas("board.sch.design", "PGX"));
    EXPECT_EQ(NetOf("PWR1", "PGOOD"), "PG");
    EXPECT_EQ(SaveItem(), "disabled");
    EXPECT_EQ(Ask("saveDesign"), "0 KXTABLE-530");
}

// The board written again as the block's close takes the port back, where its file cannot be written: the
// close says so, as a save that fails does.
TEST_F(UnsavedIsTheDesigns, ABoardThatCannotBeWrittenAgainAsItsBlockDropsAPortRenameIsSaid) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_EQ(Run("kx::open -block PWR1 3"), "1");
    ASSERT_EQ(Run("kx::schematic port PGOOD PGX"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    ASSERT_EQ(Run("saveDesign"), "1");
    const fs::path board = m_dir / "demo" / "board.sch.design";
    fs::remove(board);
    fs::create_directory(board);
    ASSERT_EQ(Run("kx::tab 2"), "1");
    Run("kx::answer question KXCOMMON-101 no");
    EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101 KXCOMMON-102");
    EXPECT_EQ(NetOf("PWR1", "PGOOD"), "PG");
}

// The board's last window closed without saving while the block's window keeps its port rename: the pins
// the board followed it with stay, held by the block's window, whose save writes both files.
TEST_F(UnsavedIsTheDesigns, ABlockPortRenameOutlivesTheCloseOfTheBoardThatFollowedIt) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_EQ(Run("kx::open -block PWR1 3"), "1");
    ASSERT_EQ(Run("kx::schematic port PGOOD PGX"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    Run("kx::answer question KXCOMMON-101 no");
    ASSERT_EQ(Run("kx::close").rfind("1", 0), 0u);
    EXPECT_EQ(SaveItem(), "enabled");
    EXPECT_EQ(Ask("saveDesign"), "1");
    EXPECT_TRUE(FileHas("PWR.sch.design", "port PGX"));
    EXPECT_TRUE(FileHas("board.sch.design", "pin PWR1 PGX"));
    EXPECT_EQ(SaveItem(), "disabled");
}

// The editable block's Save As of a block whose port the schematic tool widened leaves the block and the
// board that followed it as their files hold them: the port can be widened again, and no later save in
// place writes the wide port.
TEST_F(UnsavedIsTheDesigns, SaveAsOfTheBlockTakesBackAWidenedPort) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_EQ(Run("kx::open demo.PWR:sch 1"), "1");
    ASSERT_EQ(Run("kx::schematic port PGOOD 1 0"), "1");
    ASSERT_EQ(Run("saveDesignAs demo PWR_c"), "1");
    EXPECT_TRUE(FileHas("PWR_c.sch.design", "port PGOOD 1 0"));
    EXPECT_EQ(SaveItem(), "disabled");
    ASSERT_EQ(Run("kx::open demo.PWR:sch 3"), "1");
    EXPECT_EQ(SaveItem(), "disabled");
    EXPECT_EQ(Ask("saveDesign"), "0 KXTABLE-530");
    EXPECT_FALSE(FileHas("PWR.sch.design", "port PGOOD 1 0"));
    EXPECT_EQ(Run("kx::schematic port PGOOD 1 0"), "1");
}

// A block whose instance the board's window deleted stays with that window: a change of a part inside it,
// made before or after the delete, says the window is modified, its save writes the block's file, and its
// close without saving asks and takes the change back.
TEST_F(UnsavedIsTheDesigns, ABlockWhoseInstanceWasDeletedStaysWithTheBoardsWindow) {
    const char* const change = "kx::setprop demo.PWR:sch@U10.EN PN 7";
    // The change made before the delete and saved with it.
    ASSERT_TRUE(OpenBoard(3));
    Run(change);
    ASSERT_EQ(Run("kx::notify INT_MSG_DELETE_INSTANCE -text PWR1"), "1");
    EXPECT_EQ(Ask("saveDesign"), "1");
    EXPECT_TRUE(FileHas("PWR.sch.design", "\"7\""));
    EXPECT_FALSE(FileHas("board.sch.design", "inst PWR1"));
    EXPECT_EQ(SaveItem(), "disabled");
    // The change made after the board was saved without the block: the window that placed it holds it.
    Run("kx::setprop demo.PWR:sch@U10.EN PN 5");
    ASSERT_EQ(Prop("demo.PWR:sch@U10.EN", "PN"), "5");
    EXPECT_EQ(SaveItem(), "enabled");
    Run("kx::answer question KXCOMMON-101 no");
    EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101");
    EXPECT_EQ(Prop("demo.PWR:sch@U10.EN", "PN"), "7");
}

// A port of the block retyped or widened by the schematic tool in the block's window: the board's pin follows
// it (a widened pin keeps its net on its lsb bit), and the board's window says so; the block's close without
// saving takes it back in both, and no window has anything left to save.
TEST_F(UnsavedIsTheDesigns, ABlockPortsTypeAndWidthFollowInTheBoardUntilTheBlocksCloseDropsThem) {
    for (const char* edit : {"kx::schematic porttype EN inout", "kx::schematic port PGOOD 1 0"}) {
        SCOPED_TRACE(edit);
        ASSERT_TRUE(OpenBoard(3));
        ASSERT_EQ(Run("kx::open -block PWR1 3"), "1");
        ASSERT_EQ(Run(edit), "1");
        ASSERT_EQ(Run("kx::tab 1"), "1");
        EXPECT_EQ(SaveItem(), "enabled");
        EXPECT_EQ(NetOf("PWR1", "PGOOD<0>") + NetOf("PWR1", "PGOOD"), "PG");
        ASSERT_EQ(Run("kx::tab 2"), "1");
        Run("kx::answer question KXCOMMON-101 no");
        EXPECT_EQ(Ask("kx::close"), "1 KXCOMMON-101");
        EXPECT_EQ(NetOf("PWR1", "PGOOD"), "PG");
        EXPECT_EQ(SaveItem(), "disabled");
        EXPECT_EQ(Ask("saveDesign"), "0 KXTABLE-530");
        EXPECT_EQ(Ask("kx::close"), "1");
    }
}

// The block's save of a widened port, its question about the board answered yes: the block's file holds the
// wide port, and the board's save writes the pin that followed it, which a fresh window reads back.
TEST_F(UnsavedIsTheDesigns, AWidenedBlockPortIsSavedWithTheBoardsPinThatFollowedIt) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_EQ(Run("kx::open -block PWR1 3"), "1");
    ASSERT_EQ(Run("kx::schematic port PGOOD 1 0"), "1");
    Run("kx::answer question KXTABLE-131 yes");
    EXPECT_EQ(Ask("saveDesign"), "1 KXTABLE-131");
    EXPECT_TRUE(FileHas("PWR.sch.design", "port PGOOD 1 0"));
    ASSERT_EQ(Run("kx::tab 1"), "1");
    EXPECT_EQ(SaveItem(), "enabled");
    EXPECT_EQ(Ask("saveDesign"), "1");
    EXPECT_TRUE(FileHas("board.sch.design", "pin PWR1 PGOOD 1 0 out unknown"));
    EXPECT_TRUE(FileHas("board.sch.design", "conn PWR1 PGOOD<0> PG"));
    EXPECT_EQ(SaveItem(), "disabled");
}

// A block placed again while its port was wide: the block's close without saving takes the port back, and the
// new instance's pin follows it even while the database refuses every new change, as the roll-back itself is.
TEST_F(UnsavedIsTheDesigns, ABlockPlacedWhileItsPortWasWideFollowsThePortBack) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_EQ(Run("kx::open -block PWR1 3"), "1");
    ASSERT_EQ(Run("kx::schematic port PGOOD 1 0"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    ASSERT_EQ(Run("kx::call AddBlock PWR2 demo PWR SUFFIX _b sch TRUE"), "1");
    ASSERT_EQ(Run("kx::tab 2"), "1");
    Run("kx::answer question KXCOMMON-101 no");
    CKXShareGlobalData::m_pServer->setCommitFault([] { return true; });
    const std::string closed = Ask("kx::close");
    CKXShareGlobalData::m_pServer->setCommitFault(nullptr);
    EXPECT_EQ(closed, "1 KXCOMMON-101");
    EXPECT_EQ(Ask("saveDesign"), "1");
    EXPECT_TRUE(FileHas("board.sch.design", "pin PWR2 PGOOD -1 -1 out"));
    EXPECT_FALSE(FileHas("PWR.sch.design", "port PGOOD 1 0"));
}

} // namespace
