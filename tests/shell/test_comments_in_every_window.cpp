// The windows of one design share its pin comments: through the host on the example board, a comment added,
// changed, undone or redone in one window of the board shows in every other window of it at once, and a
// window closed without saving leaves the others showing what the store holds.
#include "KXDemoBoard.h"
#include "KXGridCellProcs.h"

#include "shell/KXTableDoc.h"

#include "kxcommon/KXShareGlobalData.h"
#include "rmx/server.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class CommentsInEveryWindow : public DemoBoard {
protected:
    // The Comments cell of U1's PGOOD row in the active window ("" when it has none).
    std::string PgoodComment() {
        std::istringstream window(Run("kx::window ccp"));
        for (std::string line; std::getline(window, line);) {
            if (line.find("| PGOOD |") == std::string::npos) continue;
            std::string cell = line.substr(line.rfind('|') + 1);
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            return cell;
        }
        return "(no PGOOD row)";
    }
    // The comment shown in window N.
    std::string CommentIn(int window) {
        EXPECT_EQ(Run("kx::tab " + std::to_string(window)), "1");
        return PgoodComment();
    }
    // Runs LINE in window 1 (it must answer 1): the comment window 2 shows then.
    std::string SecondAfterFirst(const std::string& line) {
        EXPECT_EQ(Run("kx::tab 1"), "1");
        EXPECT_EQ(Run(line), "1") << line;
        return CommentIn(2);
    }
};

TEST_F(CommentsInEveryWindow, AnEditOrItsUndoInOneWindowShowsInTheOther) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ASSERT_EQ(Run("kx::tab 1"), "1");
    ASSERT_EQ(Run("selectObject pin PGOOD"), "1");
    EXPECT_EQ(SecondAfterFirst("addComment pin {note one}"), "note one");
    // The other window's own add is refused for the comment it shows.
    ASSERT_EQ(Run("selectObject pin PGOOD"), "1");
    Messages();
    EXPECT_EQ(Run("addComment pin two"), "0");
    EXPECT_EQ(CommentIn(2), "note one");
    EXPECT_EQ(SecondAfterFirst("modifyComment pin {note changed}"), "note changed");
    EXPECT_EQ(SecondAfterFirst("undo"), "note one");
    EXPECT_EQ(SecondAfterFirst("undo"), "");
    EXPECT_EQ(SecondAfterFirst("redo"), "note one");
    // A grid the other window shows again reads the same store.
    ASSERT_EQ(Run("kx::show clp U2"), "1");
    ASSERT_EQ(Run("kx::show clp U1"), "1");
    EXPECT_EQ(PgoodComment(), "note one");
}

TEST_F(CommentsInEveryWindow, AWindowClosedUnsavedTakesItsCommentOutOfTheOthers) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ASSERT_EQ(Run("kx::tab 1"), "1");
    ASSERT_EQ(Run("selectObject pin PGOOD"), "1");
    ASSERT_EQ(SecondAfterFirst("addComment pin {note one}"), "note one");
    ASSERT_EQ(Run("kx::tab 1"), "1");
    Run("kx::answer question * no");
    ASSERT_EQ(Run("kx::close"), "1");
    EXPECT_EQ(PgoodComment(), "");
    // What the window shows is what it may edit: a comment given now is added.
    ASSERT_EQ(Run("selectObject pin PGOOD"), "1");
    EXPECT_EQ(Run("addComment pin {note two}"), "1");
    EXPECT_EQ(PgoodComment(), "note two");
}

} // namespace

// Comments moved to a renamed instance without a step mark the window; an edit the database refuses after
// that takes back what it did and no comment: the window still says it holds changes, and its save writes
// the comments.
TEST_F(CommentsInEveryWindow, AnEditRefusedAfterACommentMoveLeavesTheWindowModified) {
    Run(kCellProc);
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    ASSERT_EQ(Run("addComment pin {a note} PGOOD; saveDesign"), "1") << Transcript();
    ASSERT_EQ(Run("kx::notify INT_MSG_PRESERVE_INST_COMMENT U1:U7 0"), "1") << Transcript();
    ASSERT_TRUE(Doc()->IsModified());
    CKXShareGlobalData::m_pServer->setCommitFault([] { return true; });
    const std::string refused = Run("kx::edit ccp {*}[kxcell MCLK Signal] OTHER");
    CKXShareGlobalData::m_pServer->setCommitFault(nullptr);
    EXPECT_NE(refused, "1");
    EXPECT_TRUE(Doc()->IsModified());
    Messages();
    Run("kx::answer question * no");
    EXPECT_EQ(Run("kx::close"), "1");
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXCOMMON-101"});
}
