// The physical view of the example board: the block filter reaches the part and net grids of every
// physical window, the object window lists what the design holds, and a copy over rows of several parts
// names each row's part.
#include "../pingrid/PinGridBoardFixture.h"

namespace {

class PhysBoard : public PinGridBoard {
protected:
    void SetUp() override {
        PinGridBoard::SetUp();
        ASSERT_TRUE(Open("demo.board:sch", 4));
    }
    bool WindowShows(const std::string& text) { return Run("kx::window ccp").find(text) != std::string::npos; }
};

TEST_F(PhysBoard, AnExcludedBlockLeavesThePartGridKeptAndTheNetGridsShownLater) {
    ASSERT_EQ(Run("kx::show clp U10"), "1");
    ASSERT_TRUE(WindowShows("| IN | Inout |")) << Run("kx::window ccp");
    ASSERT_EQ(Run("filterBlock -exclude PWR1"), "1");
    EXPECT_FALSE(WindowShows("| IN | Inout |")) << Run("kx::window ccp");
    // A row filter afterwards keeps the block's rows out.
    ASSERT_EQ(Run("filterRows pin -col {Pin Name} -filter *"), "1");
    EXPECT_FALSE(WindowShows("| IN | Inout |")) << Run("kx::window ccp");
    ASSERT_EQ(Run("kx::show slp EN"), "1");
    EXPECT_TRUE(WindowShows("R1 | 2 | B")) << Run("kx::window ccp");
    EXPECT_FALSE(WindowShows("U10")) << Run("kx::window ccp");
    // Taken back in again, the block's pins show.
    ASSERT_EQ(Run("filterBlock -include PWR1"), "1");
    EXPECT_TRUE(WindowShows("U10")) << Run("kx::window ccp");
}

// The filter is the design's: set in a second physical window, it reaches the first one's part list and
// the part grid it shows, as it reaches a window opened afterwards; taken back there, the rows return.
TEST_F(PhysBoard, ABlockFilterSetInAnotherPhysicalWindowReachesThisOne) {
    ASSERT_EQ(Run("kx::show clp U10"), "1");
    ASSERT_EQ(Run("kx::open demo.board:sch 4"), "1");
    ASSERT_EQ(Run("filterBlock -exclude PWR1"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    EXPECT_EQ(Run("kx::window clp").find("U10"), std::string::npos) << Run("kx::window clp");
    EXPECT_FALSE(WindowShows("| IN | Inout |")) << Run("kx::window ccp");
    ASSERT_EQ(Run("kx::tab 2; filterBlock -include PWR1"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    EXPECT_NE(Run("kx::window clp").find("U10"), std::string::npos) << Run("kx::window clp");
    EXPECT_TRUE(WindowShows("| IN | Inout |")) << Run("kx::window ccp");
}

// A block deleted in another window takes the parts and physical nets it held out of the object window's
// lists (none is offered there, as no list of a new window offers it); the grid showing one of them stays,
// without rows. The undo lists them again, and the grid takes its rows back.
TEST_F(PhysBoard, ABlockDeletedElsewhereLeavesTheObjectWindowListsUntilTheUndo) {
    ASSERT_EQ(Run("kx::show slp VCC5V0"), "1");
    ASSERT_EQ(Run("kx::show clp R1"), "1");
    ASSERT_EQ(Run("kx::show clp U10"), "1");
    const auto remembers = [this](const std::string& row) { return Run("kx::objects").find(row) != std::string::npos; };
    ASSERT_TRUE(remembers("component U10 |")) << Run("kx::objects");
    ASSERT_TRUE(remembers("signal VCC5V0 |")) << Run("kx::objects");
    ASSERT_EQ(Run("kx::open demo.board:sch 3"), "1");
    ASSERT_EQ(Run("kx::notify INT_MSG_DELETE_INSTANCE -text PWR1"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    EXPECT_FALSE(remembers("component U10 |")) << Run("kx::objects");
    EXPECT_FALSE(remembers("signal VCC5V0 |")) << Run("kx::objects");
    EXPECT_TRUE(remembers("component R1 |")) << Run("kx::objects");
    EXPECT_EQ(Run("kx::objects activate U10").rfind("error", 0), 0u) << "no list offers U10";
    EXPECT_TRUE(WindowShows("CKXPhysPartDetailsGridWnd \"U10\"")) << Run("kx::window ccp");
    EXPECT_FALSE(WindowShows("| IN | Inout |")) << Run("kx::window ccp");
    ASSERT_EQ(Run("kx::tab 2; undo"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    EXPECT_TRUE(WindowShows("| IN | Inout |")) << Run("kx::window ccp");
    EXPECT_TRUE(remembers("component U10 |")) << Run("kx::objects");
    EXPECT_TRUE(remembers("signal VCC5V0 |")) << Run("kx::objects");
    EXPECT_EQ(Run("kx::objects activate R1"), "1");
    EXPECT_EQ(Run("kx::objects activate U10"), "1");
    EXPECT_TRUE(WindowShows("| IN | Inout |")) << Run("kx::window ccp");
}

TEST_F(PhysBoard, ACopyOverSeveralPartsNamesEachRowsPart) {
    // The parts asked for as a group: one grid shows them.
    CStringList parts;
    parts.AddTail("R1");
    parts.AddTail("R2");
    Ccp()->m_bGroupFlag = TRUE;
    Ccp()->ShowComponentsByName(CDesignContext(), &parts, TRUE);
    ASSERT_EQ(Run("kx::select ccp 6 3 8 3"), "1");
    Messages();
    ASSERT_EQ(Run("kx::key ccp Ctrl+C"), "1");
    EXPECT_TRUE(Messages().empty());
    EXPECT_NE(Transcript().find("copy pin [list R1 A 1] [list R2 A 1] [list R1 B 2]"), std::string::npos)
        << Transcript();
}

} // namespace
