// The random sessions' view check on pane texts as kx::window ccp writes them: a row either grid lacks,
// a column moved or renamed, a cell of another text, a list or an object window that keeps a name the
// design lost each fail; the folds and the filter the user made do not.
#include "KXRandomViews.h"

#include <gtest/gtest.h>

using namespace kxrandom;

namespace {

// A pin grid's text: its captions four rows above the first data row, its filter row two above.
std::string PinGrid(const std::string& captions, const std::string& filter, const std::vector<std::string>& rows) {
    std::string text = "U1\n  grid 1 (active): component \"U1\", first data row 6, columns 1 2 3\n    2: " + captions +
                       "\n    4: " + filter;
    int row = 6;
    for (const std::string& cells : rows)
        text += "\n    " + std::to_string(row++) + ": " + cells;
    return text;
}

std::string Difference(const std::string& shown, const std::string& fresh) {
    const std::vector<ShownGrid> a = ShownGridsOf(shown), b = ShownGridsOf(fresh);
    if (a.size() != 1 || b.size() != 1) return "not one grid each";
    return ShownGridDifference(a.front(), b.front());
}

const char* const kCaptions = "Pin Name | Pin Number | Signal";

} // namespace

TEST(RandomViews, AGridDiffersByARowEitherLacksAColumnOrACell) {
    const std::string fresh = PinGrid(kCaptions, "* | * | *", {"MCLK | B14 | MCLK", "PGOOD | C10 | PG"});
    EXPECT_EQ(Difference(fresh, fresh), "");
    // Sorted by the user: the same rows in another order.
    EXPECT_EQ(Difference(PinGrid(kCaptions, "* | * | *", {"PGOOD | C10 | PG", "MCLK | B14 | MCLK"}), fresh), "");
    const std::string lacking = Difference(PinGrid(kCaptions, "* | * | *", {"MCLK | B14 | MCLK"}), fresh);
    EXPECT_NE(lacking.find("the shown grid lacks the row {PGOOD | C10 | PG}"), std::string::npos) << lacking;
    const std::string extra =
        Difference(PinGrid(kCaptions, "* | * | *", {"MCLK | B14 | MCLK", "PGOOD | C10 | PG", "RST_N | C9 | "}), fresh);
    EXPECT_NE(extra.find("a fresh grid lacks the row {RST_N | C9 | }"), std::string::npos) << extra;
    const std::string cell = Difference(PinGrid(kCaptions, "* | * | *", {"MCLK | B14 | MCLK", "PGOOD | C10 | PGX"}), fresh);
    EXPECT_NE(cell.find("the row {PGOOD | C10 | PGX} is {PGOOD | C10 | PG}"), std::string::npos) << cell;
    const std::string moved =
        Difference(PinGrid("Pin Number | Pin Name | Signal", "* | * | *", {"B14 | MCLK | MCLK", "C10 | PGOOD | PG"}), fresh);
    EXPECT_NE(moved.find("the columns {Pin Number | Pin Name | Signal}"), std::string::npos) << moved;
}

TEST(RandomViews, AFilterOrAFoldTheUserMadeIsNoDifference) {
    const std::string fresh =
        PinGrid(kCaptions, "* | * | *", {"A<12..0> | A1,A2 | ADDR<12..0>", "A<1> | A1 | ADDR<1>", "A<0> | A2 | ADDR<0>", "MCLK | B14 | MCLK"});
    // The bus folded by the user, or a filter showing one row.
    EXPECT_EQ(Difference(PinGrid(kCaptions, "* | * | *", {"A<12..0> | A1,A2 | ADDR<12..0>", "MCLK | B14 | MCLK"}), fresh), "");
    EXPECT_EQ(Difference(PinGrid(kCaptions, "MC* | * | *", {"MCLK | B14 | MCLK"}), fresh), "");
    // One bit of an opened bus gone is a difference.
    const std::string bit = Difference(
        PinGrid(kCaptions, "* | * | *", {"A<12..0> | A1,A2 | ADDR<12..0>", "A<1> | A1 | ADDR<1>", "MCLK | B14 | MCLK"}), fresh);
    EXPECT_NE(bit.find("the shown grid lacks the row {A<0> | A2 | ADDR<0>}"), std::string::npos) << bit;
}

TEST(RandomViews, AListOrTheObjectWindowKeepingANameTheDesignLostDiffers) {
    EXPECT_EQ(ListDifference("component", "U1\nR1\n", "R1\nU1"), "");
    EXPECT_NE(ListDifference("component", "U1\nR1\n", "U1\nR7").find("\"R1\""), std::string::npos);
    EXPECT_NE(ListDifference("signal", "PG\n", "PG\nPGX").find("lacks \"PGX\""), std::string::npos);
    const std::string parts = "U1\nR7", nets = "PGX\nDQ";
    const std::string fresh = "beam Component: U1 (1)\ncomponent U1 | U1 | FPGA";
    EXPECT_EQ(ObjectWindowDifference("beam Component: U1 (3)\ncomponent U1 | U1 | FPGA\nsignal DQ<3> | DQ", fresh, parts, nets), "");
    EXPECT_NE(ObjectWindowDifference("beam Component: U1 (2)\ncomponent R1 | R1 | RES", fresh, parts, nets).find("\"R1\""),
              std::string::npos);
    EXPECT_NE(ObjectWindowDifference("beam Component: R1 (2)\ncomponent U1 | U1 | FPGA", fresh, parts, nets).find("beam"),
              std::string::npos);
    EXPECT_NE(ObjectWindowDifference("beam Component: U1 (2)\nsignal PG | PG", fresh, parts, nets).find("signal \"PG\""),
              std::string::npos);
}

TEST(RandomViews, AFreshWindowIsAskedForAGroupAsTheShownWindowShowsIt) {
    const auto grid = [](const std::string& head) {
        return "  grid 1: " + head + ", first data row 6, columns 1 2\n";
    };
    // Parts side by side, a group of parts in one grid, a group of instances.
    EXPECT_EQ(FreshShowOf(ShownGridsOf(grid("CKXPhysPartDetailsGridWnd \"R1\"") +
                                       grid("CKXPhysPartDetailsGridWnd \"R2\"")),
                          ""),
              "kx::show clp \"R1\" \"R2\"");
    EXPECT_EQ(FreshShowOf(ShownGridsOf(grid("CKXPhysPartDetailsGridWnd \"R1 R2\"")), ""),
              "kx::show clp -group \"R1\" \"R2\"");
    EXPECT_EQ(FreshShowOf(ShownGridsOf(grid("group component \"RN1A RN1B\"")), ""),
              "kx::show clp -group \"RN1A\" \"RN1B\"");
    // Physical nets show in one grid whether asked for together or not.
    EXPECT_EQ(FreshShowOf(ShownGridsOf(grid("CKXPhysNetDetailsGridWnd \"EN PG\"")), ""),
              "kx::show slp \"EN\" \"PG\"");
}

// The physical view's block filter leaves a part out of the lists while the object window keeps it: no
// difference; a part the design lost is one.
TEST(RandomViews, APartTheBlockFilterLeavesOutMayStayRemembered) {
    const std::string shown = "beam Component: U10 (2)\ncomponent U10 | U10 | \ncomponent R1 | R1 | ";
    const std::string fresh = "beam Component: U10 (1)\ncomponent U10 | U10 | ";
    const auto heldByTheDesign = [](const std::string& kind, const std::string& name) {
        return kind == "component" && name == "U10";
    };
    EXPECT_EQ(ObjectWindowDifference(shown, fresh, "R1\nU1", "EN", heldByTheDesign), "");
    EXPECT_NE(ObjectWindowDifference(shown, fresh, "R1\nU1", "EN").find("\"U10\""), std::string::npos);
    EXPECT_NE(ObjectWindowDifference(shown, fresh, "U1", "EN", heldByTheDesign).find("\"R1\""),
              std::string::npos);
}
