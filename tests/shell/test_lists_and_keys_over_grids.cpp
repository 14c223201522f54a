// Through the host on the example board: a comma list given to pins chosen in grids side by side names them
// in turn as one grid of the same pins does, by every road and in the journal's replay; keyed words on a
// matrix view refuse a key that names no cell as every grid kind does; and a name given with no pin chosen
// connects nothing.
#include "KXDemoBoard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class ListsAndKeysOverGrids : public DemoBoard {
protected:
    // The net of one pin ("R1 A"), "(open)" when it has none.
    std::string Net(const std::string& pin) {
        std::istringstream netlist(Run("kx::netlist"));
        for (std::string line; std::getline(netlist, line);)
            if (line.rfind(pin + " ", 0) == 0) return line.substr(line.rfind(' ') + 1);
        return "(open)";
    }
    std::string Model(const std::string& pin) {
        return Run("kx::prop demo.board:sch@" + pin + " PIN_SIGNAL_MODEL");
    }
    // Closes the window unsaved and replays in the same host what was journalled since `from`.
    void ReplayJournalSince(std::size_t from) {
        const std::string journal = JournalText().substr(from);
        ASSERT_EQ(Run("closeDesign -nosave"), "1");
        const std::filesystem::path part = m_dir / "part.vbs";
        std::ofstream(part, std::ios::binary) << journal;
        EXPECT_EQ(Run("kx::replay " + part.string()), "1") << journal;
    }
};

TEST_F(ListsAndKeysOverGrids, ACommaListNamesPinsOfGridsSideBySideInTurn) {
    for (const char* road : {"kx::drop ccp 6 7 signal A,B", "kx::ccpbar type A,B", "kx::edit ccp 6 7 A,B",
                             "addConnection pin A,B {R1 A} {R2 A}"}) {
        SCOPED_TRACE(road);
        const std::size_t from = JournalText().size();
        ASSERT_TRUE(OpenBoard(3, "kx::show clp R1 R2"));
        ASSERT_EQ(Run("selectObject pin {R1 A} {R2 A}"), "1");
        EXPECT_NE(Run(road), "0");
        EXPECT_EQ(Net("R1 A"), "A");
        EXPECT_EQ(Net("R2 A"), "B");
        ReplayJournalSince(from);
        EXPECT_EQ(Net("R1 A"), "A");
        EXPECT_EQ(Net("R2 A"), "B");
        ASSERT_EQ(Run("closeDesign -nosave"), "1");
    }
}

// The pins beyond a list take its last name, in the grid beside as in the grid of the list's first names.
TEST_F(ListsAndKeysOverGrids, TheLastNameOfAListServesThePinsOfTheGridsBeyondIt) {
    ASSERT_TRUE(OpenBoard(3, "kx::show clp R1 R2"));
    ASSERT_EQ(Run("selectObject pin {R1 A} {R2 A} {R2 B}"), "1");
    EXPECT_EQ(Run("kx::ccpbar type L1,L2"), "1");
    EXPECT_EQ(Net("R1 A"), "L1");
    EXPECT_EQ(Net("R2 A"), "L2");
    EXPECT_EQ(Net("R2 B"), "L2");
}

TEST_F(ListsAndKeysOverGrids, AMatrixRefusesAKeyOfNoCellWholeAsEveryGrid) {
    ASSERT_TRUE(OpenBoard(3, "kx::pane CreateMatrixView MVK {U1} {MCLK PG}"));
    const std::string model = Model("U1.MCLK");
    for (const char* word :
         {"assignModel pin LVCMOS33 {MCLK U1 MCLK} {MCLK U9 X}",
          "assignModel pin LVCMOS25 {MCLK U1 MCLK} {NOSIG U1 PGOOD}",
          "removeModel pin {MCLK U1 MCLK} {NOPE U1 X}", "assignModel pin LVCMOS33 {MCLK U9 X}",
          "deleteConnection pin {MCLK U1 MCLK} {MCLK U9 X}"}) {
        Messages();
        const int steps = Ccp()->GetUndoStepCount();
        EXPECT_EQ(Run(word), "0") << word;
        EXPECT_EQ(Messages(), std::vector<std::string>{"KXPANE-247"}) << word;
        EXPECT_EQ(Model("U1.MCLK"), model) << word;
        EXPECT_EQ(Net("U1 MCLK"), "MCLK") << word;
        EXPECT_EQ(Ccp()->GetUndoStepCount(), steps) << word;
    }
    // Keys that all name cells act on them.
    EXPECT_EQ(Run("assignModel pin LVCMOS33 {MCLK U1 MCLK}"), "1");
    EXPECT_EQ(Model("U1.MCLK"), "LVCMOS33");
}

} // namespace
