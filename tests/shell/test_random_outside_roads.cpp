// The random sessions draw every road that changes a design outside a window's steps, none of them left
// out while a mend is awaited; and their check after each action sees a window that says it is modified
// while nothing it holds differs from its file, and a design that differs from its file while its window
// says nothing; and the end's check sees a library that does not read back.
#include "KXRandomEditsFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace kxrandom;

namespace {

// How many lines of each kind the sessions may take are drawn to see which roads they take.
constexpr unsigned kDraws = 300;

std::vector<std::string> DrawnLines() {
    std::vector<std::string> lines(SessionFrameLines().begin(), SessionFrameLines().end());
    std::set<std::string> drawn; // a kind the sessions weigh several times over is drawn once
    for (const EditKind& kind : EditKinds()) {
        if (!drawn.insert(kind.name).second) continue;
        for (unsigned seed = 1; seed <= kDraws; ++seed) {
            Rng rng(seed);
            EditWorld world;
            lines.push_back(kind.line(rng, world));
        }
    }
    return lines;
}

// The text a pattern starts with, up to its first character of special meaning: a line without it cannot match.
std::string LiteralStart(const std::string& pattern) {
    return pattern.substr(0, pattern.find_first_of("\\^$.|?*+()[]{}"));
}

} // namespace

TEST(RandomEditChecks, EveryRoadOutsideTheWindowsStepsIsDrawnBySessions) {
    const std::vector<std::string> lines = DrawnLines();
    ASSERT_GT(RoadsOutsideTheSteps().size(), 60u);
    for (const RequiredRoad& road : RoadsOutsideTheSteps()) {
        const std::regex pattern(road.pattern);
        const std::string start = LiteralStart(road.pattern);
        const bool drawn = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(start) != std::string::npos && std::regex_search(line, pattern);
        });
        EXPECT_TRUE(drawn) << "no session takes the road: " << road.name << " (" << road.pattern << ")";
    }
    // Only checks and draws whose faults lie inside a window's own steps may wait; no road outside them does.
    const std::set<std::string> mayWait = {kHandMarkCheck, "a refusal names its cause"};
    for (const std::string& awaiting : RoadsAwaitingAMend())
        EXPECT_TRUE(mayWait.count(awaiting)) << awaiting << " waits for its mend";
}

// The check after each action fails a session whose window says it is modified with nothing to save, and
// one whose design differs from the file (written by another hand) while its window says nothing.
TEST_F(RandomEdits, TheMarksCheckSeesAWindowThatSaysTooMuchOrTooLittle) {
    ASSERT_TRUE(Open("demo.board:sch", 3));
    Run("kx::open demo.board:sch 4; kx::tab 1");
    EXPECT_EQ(MarksFault(), "");
    // A mark by hand alone says nothing the files do not.
    Doc()->SetModifiedFlag(TRUE);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(MarksFault(), "");
    ::setenv("KX_EDIT_ROADS", kHandMarkCheck, 1);
    EXPECT_EQ(MarksFault(), "");
    ::unsetenv("KX_EDIT_ROADS");
    Doc()->SetModifiedFlag(FALSE);
    EXPECT_EQ(MarksFault(), "");
    std::string text = SavedDesignText();
    text.replace(text.find("prop @U1 LOCATION"), 0, "prop @U1 NOTE \"by hand\" 0\n");
    std::ofstream(m_lib / "board.sch.design", std::ios::binary) << text;
    EXPECT_NE(MarksFault().find("demo.board:sch holds changes its file lacks"), std::string::npos);
    std::ofstream(m_lib / "board.sch.design", std::ios::binary) << m_saved;
    EXPECT_EQ(MarksFault(), "");
    EXPECT_EQ(ReloadedFilesFault(), "");
    // A file the session's library holds that no database reads back.
    std::ofstream(m_lib / "broken.sch.design", std::ios::binary) << "rmx-design 1\ndesign demo broken sch schematic\nconn X\n";
    EXPECT_NE(ReloadedFilesFault().find("does not load again"), std::string::npos);
    fs::remove(m_lib / "broken.sch.design");
    // The window says it is modified while its file, written by another hand, holds what it shows.
    ASSERT_EQ(Run("kx::call AddSignal MARKSIG {} {}"), "1");
    std::ofstream(m_lib / "board.sch.design", std::ios::binary) << DesignText();
    const std::string fault = MarksFault();
    EXPECT_NE(fault.find("its own design or comments"), std::string::npos) << fault;
    EXPECT_NE(fault.find("yet every design it holds is as its file holds it"), std::string::npos) << fault;
}
