// The Sort submenu as it opens on a grid, and a click inside a Signal cell being edited, on the example
// board through the host's hands.
#include "KXDemoBoard.h"

#include "KXTextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kxtest::Lines;

// The submenu lists the grid's named columns as sort items, then the two sort kinds; an item sorts.
TEST_F(DemoBoard, TheSortSubmenuListsTheColumnsOfTheActiveGrid) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    const std::vector<std::string> items = Lines(Run("kx::menustate 35120 submenu"));
    ASSERT_GE(items.size(), 4u) << Run("kx::menustate 35120 submenu");
    EXPECT_EQ(items[0].rfind("35120 ", 0), 0u) << items[0];
    EXPECT_NE(std::find(items.begin(), items.end(), "separator"), items.end());
    EXPECT_EQ(items[items.size() - 2].rfind("35672 Sort as Alpha", 0), 0u) << items[items.size() - 2];
    EXPECT_EQ(items.back().rfind("35673 Sort as AlphaNumeric", 0), 0u) << items.back();
    bool pinName = false;
    for (const std::string& item : items)
        pinName = pinName || item.find(" Pin Name") != std::string::npos;
    EXPECT_TRUE(pinName) << Run("kx::menustate 35120 submenu");
    EXPECT_EQ(Run("kx::menustate 35120"), "enabled");
    EXPECT_EQ(Run("kx::menustate 35120 nothing").rfind("error", 0), 0u);
}

// A click inside the Signal cell being edited puts the caret where it lands and selects the name part
// there, as the keys select it: a digit typed then replaces that part alone. (The Signal column, narrowed
// to 68 pixels, has its middle over the first bit number of DQ<15..0>.)
TEST_F(DemoBoard, AClickInASignalCellBeingEditedSelectsTheNamePartUnderIt) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    const std::string row = RowShowing(" | DQ<15..0> | ");
    ASSERT_NE(row, "") << Run("kx::window ccp");
    ASSERT_EQ(Run("kx::drag ccp 3 7 -60"), "1");
    Run("kx::select ccp " + row + " 7");
    Run("kx::key ccp F2");
    EXPECT_EQ(Run("kx::click ccp " + row + " 7"), "1");
    Run("kx::key ccp 9");
    // DQ<9..0> is a name, narrower than the pin: the bits dialog asks, and is cancelled.
    Run("kx::answer dialog CKXGetVectorBits cancel");
    Messages();
    EXPECT_EQ(Run("kx::key ccp Enter"), "2");
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_NE(RowShowing(" | DQ<15..0> | "), "");
}

} // namespace
