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

TEST_F(EditsBelowTheWindow, AToolsChangeOfABlockObjectIsAStepOfTheBoardWindow) {
    ASSERT_TRUE(OpenBoard(3));
    EXPECT_EQ(Run("kx::notify MSG_VIOLATION_RESOLVED {demo.PWR:sch@U10.PG NOTE2 v}"), "1");
    EXPECT_NE(Run("kx::history").find("undo Resolve Violation"), std::string::npos) << Run("kx::history");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Run("saveDesign"), "1") << Transcript();
    EXPECT_TRUE(PwrFileHolds("NOTE2"));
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
