// A design window made active again shows what it showed, whatever its lists have selected since: every kind
// of grid the connectivity pane shows, in every open mode that shows it, keeps its titles, its active grid,
// its current cell and selection, and the object window its beam, as the user comes back by the window's tab.
#include "KXDemoBoard.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

struct Shown {
    int mode;
    const char* show; // run after the component list showed U1, so the list's selection is U1
};

void PrintTo(const Shown& shown, std::ostream* os) { *os << "mode " << shown.mode << ": " << shown.show; }

class WindowMadeActiveAgain : public DemoBoard, public ::testing::WithParamInterface<Shown> {
protected:
    // What the user sees of the window: the pane, its title bar, its grids, the object window and the lists.
    std::string Seen() {
        std::string seen;
        for (const char* word : {"kx::window ccp", "kx::ccpbar", "kx::grid ccp", "kx::grid ccp cell",
                                 "kx::grid ccp selected", "kx::objects", "kx::window clp selected",
                                 "kx::window slp selected"})
            seen += std::string(word) + ": " + Run(word) + "\n";
        return seen;
    }
    // Makes the active grid's first shown cell current and selected, as a click does.
    std::string ClickFirstCell() {
        static const std::regex activeGrid(R"(  grid \d+ \(active\)[^\n]*first data row (\d+), columns (\d+))");
        const std::string window = Run("kx::window ccp");
        std::smatch m;
        if (!std::regex_search(window, m, activeGrid)) return "no active grid in\n" + window;
        return Run("kx::select ccp " + m[1].str() + " " + m[2].str());
    }
};

TEST_P(WindowMadeActiveAgain, ShowsWhatItShowedBefore) {
    const Shown& shown = GetParam();
    ASSERT_TRUE(OpenBoard(shown.mode, "kx::show clp U1"));
    ASSERT_EQ(Run(shown.show), "1");
    ASSERT_EQ(ClickFirstCell(), "1");
    const std::string before = Seen();
    ASSERT_EQ(Run("kx::open demo.PWR:sch 1"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    EXPECT_EQ(Seen(), before) << "after another window was opened";
    ASSERT_EQ(Run("kx::tab 2"), "1");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    EXPECT_EQ(Seen(), before) << "after a switch to the other window and back";
}

INSTANTIATE_TEST_SUITE_P(
    EveryGridKind, WindowMadeActiveAgain,
    ::testing::Values(Shown{3, "kx::show clp U1"}, Shown{3, "kx::show clp U1; kx::select clp J1"},
                      Shown{3, "kx::show slp MCLK"}, Shown{3, "kx::show slp PG MCLK"},
                      Shown{3, "kx::show clp U1 J1"}, Shown{3, "kx::show clp -group U1 J1"},
                      Shown{3, "openMatrixView pin MV1; matrixAdd pin component U1; matrixAdd pin signal MCLK"},
                      Shown{0, "kx::show slp MCLK"}, Shown{1, "kx::show slp MCLK"},
                      Shown{1, "kx::show clp U1 J1"}, Shown{2, "kx::show slp PG MCLK"},
                      Shown{2, "kx::show clp -group U1 J1"}, Shown{6, "kx::show slp MCLK"},
                      Shown{6, "openMatrixView pin MV1; matrixAdd pin component U1; matrixAdd pin signal MCLK"},
                      Shown{4, "kx::show clp R1"}, Shown{4, "kx::show clp R1; kx::select clp R2"},
                      Shown{4, "kx::show slp DDR_CLK"}, Shown{4, "kx::show slp DDR_CLK PG"},
                      Shown{4, "kx::show clp R1 R2"}, Shown{4, "kx::show clp -group R1 R2"}));

} // namespace
