// Edits a window makes in a design below its own (a part inside a block, changed from the physical view of
// the board; a block object another tool changed while only the board's window is open) are the window's:
// they mark it modified, its save writes the block's file, and its close without saving takes them back,
// unless another window saved them meanwhile.
#include "KXDemoBoard.h"
#include "KXHostFolder.h"

#include "shell/KXTableDoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Ids = std::vector<std::string>;

class EditsBelowTheWindow : public DemoBoard {
protected:
    bool PwrFileHolds(const std::string& text) const {
        return kxhosttest::ReadFile(m_dir / "demo" / "PWR.sch.design").find(text) != std::string::npos;
    }
    std::string ModelOfU10() {
        const std::string value = Run("kx::prop demo.PWR:sch@U10.EN PIN_SIGNAL_MODEL");
        return value.rfind("error", 0) == 0 ? std::string() : value;
    }
    // The physical view of the board gives EN of U10, a part inside the block PWR1, a model.
    void ModelOnU10() {
        ASSERT_TRUE(OpenBoard(4, "kx::show clp U10; kx::select ccp 8 6"));
        ASSERT_EQ(Run("kx::pane AssignModel LDO_M1"), "1") << Transcript();
        ASSERT_EQ(ModelOfU10(), "LDO_M1");
    }
};

TEST_F(EditsBelowTheWindow, ThePhysicalViewSavesItsEditOfABlockPart) {
    ModelOnU10();
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Run("kx::menustate 57603"), "enabled");
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_TRUE(PwrFileHolds("LDO_M1"));
    EXPECT_NE(Transcript().find("status: Saved Design: \"demo.PWR:sch\""), std::string::npos) << Transcript();
    EXPECT_FALSE(Doc()->IsModified());
    // Saved, the close has nothing to ask and the edit stays.
    Messages();
    EXPECT_EQ(Run("kx::close"), "1");
    EXPECT_EQ(Messages(), Ids{});
    EXPECT_EQ(ModelOfU10(), "LDO_M1");
}

TEST_F(EditsBelowTheWindow, ThePhysicalViewsCloseWithoutSavingTakesTheEditBack) {
    ModelOnU10();
    Messages();
    Run("kx::answer question * no");
    EXPECT_EQ(Run("kx::close"), "1");
    EXPECT_EQ(Messages(), Ids{"KXCOMMON-101"});
    EXPECT_EQ(ModelOfU10(), "");
    EXPECT_FALSE(PwrFileHolds("LDO_M1"));
}

// The block's own window saves the edit: the physical view has nothing unsaved, and its close without
// saving leaves the edit in the design and in the block's next save.
TEST_F(EditsBelowTheWindow, ABlockWindowsSaveIsTheSaveOfThePhysicalViewsEdit) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_EQ(Run("kx::open -block PWR1 3"), "1");
    ModelOnU10();
    ASSERT_EQ(Run("kx::tab 2"), "1");
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_TRUE(PwrFileHolds("LDO_M1"));
    ASSERT_EQ(Run("kx::tab 3"), "1");
    EXPECT_FALSE(Doc()->IsModified());
    Messages();
    Run("kx::answer question * no");
    EXPECT_EQ(Run("kx::close"), "1");
    EXPECT_EQ(Messages(), Ids{});
    EXPECT_EQ(ModelOfU10(), "LDO_M1");
    ASSERT_EQ(Run("kx::tab 2"), "1");
    EXPECT_EQ(Run("saveDesign"), "0");
    EXPECT_TRUE(PwrFileHolds("LDO_M1"));
}

// Unsaved there, the physical view's close without saving takes it back from under the block's window.
TEST_F(EditsBelowTheWindow, ThePhysicalViewTakesItsUnsavedEditBackBesideTheBlocksWindow) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_EQ(Run("kx::open -block PWR1 3"), "1");
    ModelOnU10();
    Run("kx::answer question * no");
    EXPECT_EQ(Run("kx::close"), "1");
    EXPECT_EQ(ModelOfU10(), "");
    // The block's window has nothing to write.
    ASSERT_EQ(Run("kx::tab 2"), "1");
    Messages();
    EXPECT_EQ(Run("saveDesign"), "0");
    EXPECT_EQ(Messages(), Ids{"KXTABLE-530"});
}

// A host that clears the undo history leaves the edit of the block part in the design: the window still
// says so, and its save writes the block's file.
TEST_F(EditsBelowTheWindow, AClearedHistoryLeavesTheBlockEditToTheWindowsSave) {
    ModelOnU10();
    EXPECT_EQ(Run("kx::notify MSG_CLEAR_UNDO"), "1");
    EXPECT_EQ(Run("kx::menustate 57603"), "enabled");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_TRUE(PwrFileHolds("LDO_M1"));
    EXPECT_FALSE(Doc()->IsModified());
}

// A window whose cleared history left its edit of the block part in the design, closed without saving
// beside another window of the board: no step takes the edit back, so the board's other window holds it,
// says so and its save writes the block's file; closed alone, the window leaves the block as its file holds it.
TEST_F(EditsBelowTheWindow, AClosedWindowsClearedBlockEditGoesToTheBoardsOtherWindow) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ModelOnU10();
    EXPECT_EQ(Run("kx::notify MSG_CLEAR_UNDO"), "2");
    ASSERT_EQ(Run("kx::tab 1; saveDesign"), "1") << Transcript();
    ASSERT_TRUE(PwrFileHolds("LDO_M1"));
    ASSERT_EQ(Run("kx::tab 2; kx::select ccp 8 6; kx::pane AssignModel LDO_M2"), "1") << Transcript();
    EXPECT_EQ(Run("kx::notify MSG_CLEAR_UNDO"), "2");
    Run("kx::answer question * no");
    ASSERT_EQ(Run("kx::close"), "1") << Transcript();
    EXPECT_EQ(ModelOfU10(), "LDO_M2");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_TRUE(PwrFileHolds("LDO_M2"));

    ASSERT_EQ(Run("kx::close; kx::open demo.board:sch 4; kx::show clp U10; kx::select ccp 8 6"), "1");
    ASSERT_EQ(Run("kx::pane AssignModel LDO_M3"), "1") << Transcript();
    EXPECT_EQ(Run("kx::notify MSG_CLEAR_UNDO"), "1");
    Run("kx::answer question * no");
    ASSERT_EQ(Run("kx::close"), "1") << Transcript();
    ASSERT_TRUE(OpenBoard(3));
    EXPECT_EQ(ModelOfU10(), "LDO_M2");
}

// A design comment is no step a close takes back: deleted in one window of the editable block and that window
// closed without saving, the block's other window holds the change, says so and its save writes the comments.
TEST_F(EditsBelowTheWindow, ACommentChangeOfAClosedWindowIsTheDesignsOtherWindows) {
    ASSERT_EQ(Run("kx::open demo.PWR:sch 1; designComment add {a note}; physicalView -save"), "1") << Transcript();
    const fs::path notes = m_dir / "demo" / "PWR.TableEditor.notes";
    ASSERT_NE(kxhosttest::ReadFile(notes).find("a note"), std::string::npos);
    ASSERT_EQ(Run("kx::tab 1; kx::open demo.PWR:sch 1"), "1");
    ASSERT_EQ(Run("designComment delete"), "1") << Transcript();
    Run("kx::answer question * no");
    ASSERT_EQ(Run("kx::close"), "1") << Transcript();
    ASSERT_EQ(Run("kx::tab 1"), "1");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Run("physicalView -save"), "1") << Transcript();
    EXPECT_EQ(kxhosttest::ReadFile(notes).find("a note"), std::string::npos) << kxhosttest::ReadFile(notes);
}

// An edit of the block part saved, then undone: the block's file holds what the design no longer does. A
// later step drops the undone one from the redo history; the window still says it holds changes and its
// save writes the block's file without the edit.
TEST_F(EditsBelowTheWindow, ASavedBlockEditUndoneStaysUnsavedWhenANewStepDropsItsRedo) {
    ModelOnU10();
    ASSERT_EQ(Run("saveDesign"), "1") << Transcript();
    ASSERT_TRUE(PwrFileHolds("LDO_M1"));
    ASSERT_EQ(Run("undo"), "1") << Transcript();
    ASSERT_EQ(ModelOfU10(), "");
    ASSERT_EQ(Run("kx::show clp U1; kx::menu 35122"), "1") << Transcript();
    EXPECT_EQ(Run("kx::history"), "window 1\nundo Sort") << Transcript();
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_FALSE(PwrFileHolds("LDO_M1"));
}

TEST_F(EditsBelowTheWindow, AToolsChangeOfABlockObjectIsAStepOfTheBoardWindow) {
    ASSERT_TRUE(OpenBoard(3));
    EXPECT_EQ(Run("kx::notify MSG_VIOLATION_RESOLVED {demo.PWR:sch@U10.PG NOTE2 v}"), "1");
    EXPECT_NE(Run("kx::history").find("undo Resolve Violation"), std::string::npos) << Run("kx::history");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_TRUE(PwrFileHolds("NOTE2"));
}

// A switch to the logical view without saving leaves the physical view's edit of the block part unsaved in
// the design: the board's windows hold it together, so the logical window says so and its save writes the
// block's file. (Its close would ask nothing: the board's first window holds the edit as well.)
TEST_F(EditsBelowTheWindow, ASwitchWithoutSavingLeavesTheBlockEditToTheLogicalWindowsSave) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ModelOnU10();
    ASSERT_EQ(Run("logicalView -nosave"), "1") << Transcript();
    ASSERT_EQ(Doc()->GetOpenMode(), eOpenModeInParent);
    EXPECT_EQ(ModelOfU10(), "LDO_M1");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Run("kx::menustate 57603"), "enabled");
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_TRUE(PwrFileHolds("LDO_M1"));
    EXPECT_FALSE(Doc()->IsModified());
    // The physical view's step is saved with it: its window has nothing to ask either.
    ASSERT_EQ(Run("physicalView -nosave"), "1");
    EXPECT_FALSE(Doc()->IsModified());
    Messages();
    EXPECT_EQ(Run("kx::close"), "1");
    EXPECT_EQ(Messages(), Ids{});
    EXPECT_EQ(ModelOfU10(), "LDO_M1");
}

// A port of the block renamed or retyped by the schematic tool in the block's window: the instances in
// every loaded board follow, the copy a Save As made too, which no window shows. The block's window holds
// those changes: its save writes the copy's file, its close without saving takes them back.
TEST_F(EditsBelowTheWindow, ABlockPortEditHoldsTheLoadedBoardsThatFollowedIt) {
    const fs::path copy = m_dir / "demo" / "board_rev6.sch.design";
    ASSERT_TRUE(OpenBoard(1, kShowU1));
    ASSERT_EQ(Run("saveDesignAs demo board_rev6"), "1") << Transcript();
    ASSERT_EQ(Run("kx::open -block PWR1 3"), "1") << Transcript();
    ASSERT_EQ(Run("kx::schematic port EN ENX"), "1") << Transcript();
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    const std::string saved = kxhosttest::ReadFile(copy);
    EXPECT_NE(saved.find("pin PWR1 ENX "), std::string::npos) << saved;
    EXPECT_FALSE(Doc()->IsModified());
    // Retyped and closed unsaved: the copy is as its file holds it, and has nothing to save.
    ASSERT_EQ(Run("kx::schematic porttype ENX inout"), "1") << Transcript();
    EXPECT_TRUE(Doc()->IsModified());
    Run("kx::answer question * no");
    EXPECT_EQ(Run("kx::close"), "1") << Transcript();
    ASSERT_EQ(Run("kx::open demo.board_rev6:sch 3"), "1") << Transcript();
    Messages();
    EXPECT_EQ(Run("saveDesign"), "0") << Transcript();
    EXPECT_EQ(Messages(), Ids{"KXTABLE-530"});
    EXPECT_TRUE(kxhosttest::ReadFile(copy) == saved) << "the copy's file was written again";
}

// The block's window closed without saving while another window shows the block: the change stays, and
// so does what it did to the copy, which the other window now holds and saves.
TEST_F(EditsBelowTheWindow, ABlockPortEditOutlivesItsWindowInTheBlocksOtherWindow) {
    const fs::path copy = m_dir / "demo" / "board_rev6.sch.design";
    ASSERT_TRUE(OpenBoard(1, kShowU1));
    ASSERT_EQ(Run("saveDesignAs demo board_rev6"), "1") << Transcript();
    ASSERT_EQ(Run("kx::open -block PWR1 3"), "1") << Transcript();
    ASSERT_EQ(Run("kx::schematic port EN ENX"), "1") << Transcript();
    ASSERT_EQ(Run("kx::tab 1; kx::open -block PWR1 6"), "1") << Transcript();
    ASSERT_EQ(Run("kx::tab 2"), "1");
    Run("kx::answer question * no");
    EXPECT_EQ(Run("kx::close"), "1") << Transcript();
    ASSERT_EQ(Doc()->GetOpenMode(), eOpenModeInParentAlt);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_NE(kxhosttest::ReadFile(copy).find("pin PWR1 ENX "), std::string::npos);
    EXPECT_FALSE(Doc()->IsModified());
}

// A save in context mode that writes the parent alone names the parent's file as saved.
TEST_F(EditsBelowTheWindow, AContextSaveNamesTheDesignItWrote) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ASSERT_EQ(Run("addConnection pin BOARDSIG [list U1 PGOOD]"), "2");
    ASSERT_EQ(Run("kx::open -block PWR1 2"), "1");
    Run("kx::answer dialog CKXDontAskAgainDlg ok dontAskAgain 1");
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_NE(Transcript().find("status: Saved Design: \"demo.board:sch\""), std::string::npos) << Transcript();
    EXPECT_EQ(Transcript().find("status: Saved Design: \"demo.PWR:sch\""), std::string::npos) << Transcript();
}

} // namespace
