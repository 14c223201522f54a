// What the user's edits in the grids answer on the example board, whatever the grid kind: an emptied
// filter cell takes the filter away, a clipboard viewer item that is not there and a model cell emptied
// where the pin has no model of its own are refused by their causes, and a group's grid keeps its
// Instance and Ref Des columns through a customisation.
#include "KXDemoBoard.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class GridAnswers : public DemoBoard {
protected:
    // The shown data rows of the pane (row numbers from 5 on, as kx::window ccp lists them).
    int DataRows() {
        std::istringstream text(Run("kx::window ccp"));
        const std::regex numbered(R"(^\s+([0-9]+):)");
        int rows = 0;
        std::smatch m;
        for (std::string line; std::getline(text, line);)
            if (std::regex_search(line, m, numbered) && std::stoi(m[1]) >= 5) ++rows;
        return rows;
    }
    // The answer of a line and the message ids shown while it ran.
    std::string Ask(const std::string& line) {
        Messages();
        std::string said = Run(line);
        for (const std::string& id : Messages()) said += " " + id;
        return said;
    }
};

TEST_F(GridAnswers, AnEmptiedFilterCellTakesTheFilterAwayInEveryGridKind) {
    struct Case {
        int mode;
        const char* show;
        const char* cell; // the filter cell: row and column
        const char* pattern;
    };
    for (const Case& c : {Case{3, "kx::show slp MCLK", "3 6", "U1"}, Case{4, "kx::show slp RST_IN", "3 2", "RN1"},
                          Case{4, "kx::show clp RN1", "4 3", "A*"}}) {
        ASSERT_TRUE(OpenBoard(c.mode, c.show)) << c.show;
        const int all = DataRows();
        Run(std::string("kx::edit ccp ") + c.cell + " " + c.pattern);
        ASSERT_LT(DataRows(), all) << c.show << ": the filter " << c.pattern << " hides no row";
        EXPECT_EQ(Ask(std::string("kx::edit ccp ") + c.cell + " {}"), "1") << c.show;
        EXPECT_EQ(DataRows(), all) << c.show;
    }
}

TEST_F(GridAnswers, RefusalsOfThePhysicalNetGridNameTheirCauses) {
    ASSERT_TRUE(OpenBoard(4, "kx::show slp RST_IN; kx::select ccp 6 6; kx::key ccp C ctrl; kx::select ccp 7 6"));
    // The viewer holds one item: the ninth is not there.
    EXPECT_EQ(Ask("kx::clipview 9"), "0 KXPANE-451");
    // The pin shows the part's model and has none of its own: nothing to take off, as Delete says.
    EXPECT_EQ(Ask("kx::edit ccp 7 6 {}"), "0 KXPANE-484");
    ASSERT_EQ(Run("kx::show clp RN1"), "1");
    EXPECT_EQ(Ask("kx::edit ccp 7 6 {}"), "0 KXPANE-484");
}

TEST_F(GridAnswers, AGroupGridCustomisedBeforeAnyClickKeepsItsInstanceColumns) {
    ASSERT_TRUE(OpenBoard(3, "kx::show clp -group U2 R1"));
    Run("kx::answer dialog CKXCustomizeDialog ok add {VOLT|Volt|8s|PINPROP|SHOW}");
    Run("kx::menu 35130");
    std::istringstream text(Run("kx::window ccp"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    std::string header;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].find("(active)") != std::string::npos) header = lines[i + 1];
    EXPECT_NE(header.find("2: Instance | Ref Des | "), std::string::npos) << header;
    EXPECT_NE(header.find("Volt"), std::string::npos) << header;
}

} // namespace
