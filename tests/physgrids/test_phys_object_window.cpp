// The physical view's parts and nets go through the connectivity pane's object window as the logical
// view's objects do: remembered and listed, their grids kept as the user left them, several parts
// shown side by side.
#include "PhysGridTestSupport.h"

#include "pane/KXObjectInfoWnd.h"

#include "KXTextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kxtest::Lines;

class PhysObjectWindow : public PhysGridTest {
protected:
    void SetUp() override {
        PhysGridTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Open("work.board:sch", 4));
    }
    std::string Beam() { return Lines(Run("kx::objects")).front(); }
    CKXObjectInfoWnd& Info() { return Ccp()->ObjectInfo(); }
    // The pane's data rows as the user reads them, in their order.
    std::vector<std::string> PinRows() {
        std::vector<std::string> rows;
        for (const std::string& line : Lines(Run("kx::window ccp")))
            if (line.find(": ") != std::string::npos && line.rfind("    ", 0) == 0) rows.push_back(line);
        return rows;
    }
    int ShownGrids() {
        int grids = 0;
        for (const std::string& line : Lines(Run("kx::window ccp")))
            if (line.rfind("  grid ", 0) == 0) ++grids;
        return grids;
    }
};

TEST_F(PhysObjectWindow, PartsAndNetsShownAreRememberedAndListed) {
    ASSERT_EQ(Run("kx::show clp U1"), "1");
    EXPECT_EQ(Beam(), "beam Component: U1 (1)");
    // A part asked for by one of its logical instances is remembered by its reference designator.
    ASSERT_EQ(Run("kx::show clp RN1A"), "1");
    EXPECT_EQ(Beam(), "beam Component: RN1 (2)");
    ASSERT_EQ(Run("kx::show slp N1"), "1");
    EXPECT_EQ(Beam(), "beam Signal: N1 (1)");
    EXPECT_EQ(Run("kx::objects drop component"), "1");
    const std::vector<std::string> lines = Lines(Run("kx::objects"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "component U1 | U1 | "), lines.end()) << Run("kx::objects");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "component RN1 | RN1 | "), lines.end()) << Run("kx::objects");
    // Chosen in the list, the part comes back in the grid it had.
    G* rn1 = dynamic_cast<G*>(Info().FindWindowById(std::to_string(Ccp()->GetComponentId("RN1")), 0));
    ASSERT_NE(rn1, nullptr);
    ASSERT_EQ(Run("kx::objects choose 2"), "1");
    EXPECT_EQ(Ccp()->GetActiveGrid(), rn1);
}

TEST_F(PhysObjectWindow, APartShownAgainComesBackAsTheUserLeftIt) {
    ASSERT_EQ(Run("kx::show clp U1"), "1");
    G* u1 = dynamic_cast<G*>(Ccp()->GetActiveGrid());
    ASSERT_NE(u1, nullptr);
    ASSERT_EQ(Run("sort pin \"Pin Number\""), "1");
    const std::vector<std::string> left = PinRows();
    ASSERT_EQ(Run("kx::show clp RN1A"), "1");
    ASSERT_NE(PinRows(), left);
    ASSERT_EQ(Run("kx::show clp U1"), "1");
    EXPECT_EQ(Ccp()->GetActiveGrid(), u1);
    EXPECT_EQ(PinRows(), left);
}

TEST_F(PhysObjectWindow, PartsShownTogetherStandSideBySideAndNetsTogetherShareAGrid) {
    ASSERT_EQ(Run("kx::show clp U1 RN1A"), "1");
    EXPECT_EQ(ShownGrids(), 2) << Run("kx::window ccp");
    EXPECT_EQ(Beam(), "beam Component: Multiple Selection (2)");
    ASSERT_EQ(Run("kx::show slp N1 CK"), "1");
    EXPECT_EQ(ShownGrids(), 1) << Run("kx::window ccp");
    // The nets' group is theirs: parts asked for after them stand side by side again.
    ASSERT_EQ(Run("kx::show clp RN1A U1"), "1");
    EXPECT_EQ(ShownGrids(), 2) << Run("kx::window ccp");
}

// Parts side by side: keys that name pins of the grid beside the active one make that grid the one the
// words that follow act on, as in the logical view; its pins take the model, the other part's keep theirs.
TEST_F(PhysObjectWindow, KeysOfTheGridBesideMakeItTheGridTheWordsActOn) {
    ASSERT_EQ(Run("kx::show clp U1 RN1A"), "1");
    ASSERT_EQ(ShownGrids(), 2) << Run("kx::window ccp");
    ASSERT_EQ(Run("kx::word selectObject pin RN1:A:1"), "1");
    EXPECT_EQ(Run("kx::pane ccp AssignModel M1"), "1") << Run("kx::messages");
    EXPECT_EQ(Prop("work.board:sch@RN1A.A", "PIN_SIGNAL_MODEL"), "M1");
    EXPECT_EQ(Prop("work.board:sch@U1.D<0>", "PIN_SIGNAL_MODEL"), "");
}

} // namespace
