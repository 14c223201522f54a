// A window closed while a cell of its grid is in edit ends the edit first, as when the keyboard leaves the
// grid: the typed text is the window's step, asked about, kept or taken back with its other edits, and
// journalled before the close, so that a replay ends as the session did.
#include "KXDemoBoard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::string>;

class CloseEndsTheCellEdit : public DemoBoard {
protected:
    // Starts an edit of the pin's Signal cell in the active window and types `key` after its text.
    void TypeIntoSignalCell(const std::string& pin, const std::string& key) {
        ASSERT_EQ(Run("selectObject pin " + pin), "1") << Transcript();
        std::istringstream cell(Run("kx::grid ccp cell"));
        std::string row;
        cell >> row;
        ASSERT_EQ(Run("kx::select ccp " + row + " 7"), "1");
        ASSERT_EQ(Run("kx::key ccp F2"), "1");
        Run("kx::key ccp " + key);
    }
    std::string NetOf(const std::string& instance, const std::string& pin) {
        std::istringstream lines(Run("kx::netlist"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(instance + " " + pin + " ", 0) == 0) return line.substr(line.rfind(' ') + 1);
        return {};
    }
};

TEST_F(CloseEndsTheCellEdit, TheTypedTextIsAskedAboutAndJournalledBeforeTheClose) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_EQ(Run("kx::open demo.PWR:sch 3; kx::show clp U10"), "1");
    TypeIntoSignalCell("PG", "q");
    const size_t from = JournalText().size();
    Messages();
    Run("kx::answer question * no");
    EXPECT_EQ(Run("kx::close"), "1");
    EXPECT_EQ(Messages(), Ids{"KXCOMMON-101"});
    const std::string journal = JournalText().substr(from);
    const size_t typed = journal.find("AddConnection(\"PGOODq\")");
    ASSERT_NE(typed, std::string::npos) << journal;
    EXPECT_LT(typed, journal.find("PWR.Close(False)")) << journal;
    // The close dropped it with the design's other unsaved edits.
    ASSERT_EQ(Run("kx::open demo.PWR:sch 3"), "1");
    EXPECT_EQ(NetOf("U10", "PG"), "PGOOD");
}

TEST_F(CloseEndsTheCellEdit, ACloseWithoutSavingBesideAnotherWindowTakesTheTypedTextBack) {
    ASSERT_TRUE(OpenBoard(3));
    ASSERT_TRUE(OpenBoard(6, kShowU1));
    TypeIntoSignalCell("RST_N", "b");
    const size_t from = JournalText().size();
    EXPECT_EQ(Run("closeDesign -nosave"), "1") << Transcript();
    EXPECT_EQ(NetOf("U1", "RST_N"), "RESET_N");
    EXPECT_EQ(Run("kx::history").find("undo "), std::string::npos) << Run("kx::history");
    const std::string journal = JournalText().substr(from);
    const size_t undo = journal.find(".Undo()");
    ASSERT_NE(undo, std::string::npos) << journal;
    EXPECT_LT(journal.find("AddConnection(\"RESET_Nb\")"), undo) << journal;
    EXPECT_LT(undo, journal.find(".Close(False)")) << journal;
}

// Saved as it closes, the typed text is in the file.
TEST_F(CloseEndsTheCellEdit, ACloseThatSavesWritesTheTypedText) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    TypeIntoSignalCell("RST_N", "b");
    EXPECT_EQ(Run("closeDesign -save"), "1") << Transcript();
    ASSERT_EQ(Run("kx::open demo.board:sch 3"), "1");
    EXPECT_EQ(NetOf("U1", "RST_N"), "RESET_Nb");
}

} // namespace
