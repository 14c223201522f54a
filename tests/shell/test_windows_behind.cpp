// A window behind the active one shows what the design holds, as it would if it were active: an object
// taken away, or added, in another window changes its grids and its modified state at once.
#include "KXDemoBoard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WindowsBehind : public DemoBoard {
protected:
    // What the second window opened shows, read without making it active.
    std::string SecondWindowShows() const {
        const auto panes = Panes();
        return panes.size() < 2 ? std::string() : std::string(panes[1]->GetPaneText().str());
    }
    // The board in the logical view, its physical view showing `part`, the board within its context
    // beside them; the logical view active again.
    bool ThreeWindows(const std::string& part) {
        return OpenBoard(3, "kx::show clp J1") && OpenBoard(4, "kx::show clp " + part) &&
               OpenBoard(6, kShowU1) && Run("kx::tab 1") == "1";
    }
};

TEST_F(WindowsBehind, APartDeletedInAnotherWindowLeavesThePhysicalViewsGrids) {
    ASSERT_TRUE(ThreeWindows("U1"));
    ASSERT_NE(SecondWindowShows().find("\"U1\""), std::string::npos) << SecondWindowShows();
    ASSERT_EQ(Run("kx::notify INT_MSG_DELETE_INSTANCE -text U1"), "1") << Transcript();
    EXPECT_EQ(SecondWindowShows().find("\"U1\""), std::string::npos) << SecondWindowShows();
}

TEST_F(WindowsBehind, APartTheDesignStillHoldsKeepsItsGrid) {
    ASSERT_TRUE(ThreeWindows("J1"));
    ASSERT_NE(SecondWindowShows().find("\"J1\""), std::string::npos) << SecondWindowShows();
    ASSERT_EQ(Run("kx::notify INT_MSG_DELETE_INSTANCE -text U1"), "1") << Transcript();
    EXPECT_NE(SecondWindowShows().find("\"J1\""), std::string::npos) << SecondWindowShows();
}

} // namespace
