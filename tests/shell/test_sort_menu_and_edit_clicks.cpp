// The Sort submenu as it opens on a grid, and a click inside a Signal cell being edited, on the example
// board through the host's hands.
#include "KXDemoBoard.h"
#include "KXRandomEdits.h"

#include "KXTextLines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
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

// The sort items of the submenu as `kx::menustate 35120 submenu` lists them: (id, text).
std::vector<std::pair<std::string, std::string>> SortItems(const std::string& submenu) {
    std::vector<std::pair<std::string, std::string>> items;
    for (const std::string& line : Lines(submenu)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos || std::stoi(line.substr(0, space)) > 35128) continue;
        std::string text = line.substr(space + 1);
        if (const size_t grayed = text.rfind(" grayed"); grayed != std::string::npos) text.erase(grayed);
        items.emplace_back(line.substr(0, space), text);
    }
    return items;
}

// A component alone shows no Instance and no Ref Des column: the submenu offers neither, each item sorts
// the column it names (the journal names it), and an id past the items sorts nothing, with the cause.
TEST_F(DemoBoard, EachSortItemSortsTheColumnItNamesAndNoneAHiddenColumn) {
    ASSERT_TRUE(OpenBoard(3, kShowU1));
    const std::string submenu = Run("kx::menustate 35120 submenu");
    const auto items = SortItems(submenu);
    ASSERT_GE(items.size(), 5u) << submenu;
    ASSERT_LT(items.size(), 9u) << submenu;
    const size_t from = JournalText().size();
    for (const auto& [id, text] : items) {
        EXPECT_NE(text, "Instance") << submenu;
        EXPECT_NE(text, "Ref Des") << submenu;
        const size_t before = JournalText().size();
        EXPECT_EQ(Run("kx::menu " + id), "1") << text;
        // (Picture captions journal their key: diffpair, pupd, comments.)
        if (text.find("Pin") == 0 || text == "Signal" || text == "Termination") {
            EXPECT_NE(JournalText().find("SortByHeader(\"" + text + "\")", before), std::string::npos)
                << text << JournalText().substr(before);
        }
    }
    const DesignMark mark = MarkDesign();
    Messages();
    EXPECT_EQ(Run("kx::menu 35128"), "0");
    EXPECT_EQ(Messages(), std::vector<std::string>{"KXPANE-583"});
    ExpectUnchangedSince(mark, "an id past the items");
    for (const char* hidden : {"SortByHeader(\"Instance\")", "SortByHeader(\"Ref Des\")"})
        EXPECT_EQ(JournalText().find(hidden, from), std::string::npos) << JournalText().substr(from);
}

// Side by side the grids sort by the Pin Name only: the submenu grays the other columns; a matrix view
// offers its columns by the names its sorts give them.
TEST_F(DemoBoard, TheSortSubmenuGraysWhatAGridDoesNotSortByAndNamesMatrixColumns) {
    ASSERT_TRUE(OpenBoard(3, "kx::show clp U1 U2"));
    for (const auto& [id, text] : SortItems(Run("kx::menustate 35120 submenu")))
        EXPECT_EQ(Run("kx::menustate 35120 submenu").find(id + " " + text + " grayed") == std::string::npos,
                  text == "Pin Name")
            << text;
    ASSERT_EQ(Run("openMatrixView pin mv; matrixAdd pin component U1"), "1");
    const std::string submenu = Run("kx::menustate 35120 submenu");
    const auto items = SortItems(submenu);
    ASSERT_FALSE(items.empty()) << submenu;
    bool pinName = false;
    for (const auto& [id, text] : items)
        if (text == "U1.Pin Name") {
            pinName = true;
            const size_t before = JournalText().size();
            EXPECT_EQ(Run("kx::menu " + id), "1");
            EXPECT_NE(JournalText().find("SortByHeader(\"U1.Pin Name\")", before), std::string::npos);
        }
    EXPECT_TRUE(pinName) << submenu;
}

// Each item of the submenu, a column the user added among them, sorted in a kxhost session, then one sort
// undone; the journal replayed in a fresh host with settings of its own (none of the added column) makes
// the same steps: the journal adds the column before its sort.
TEST(SortSubmenuReplay, ASortOfEachItemReplaysAsItsStepInOtherSettings) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kx-sort-menu-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "registry");
    const char* src = std::getenv("KX_TEST_SOURCE_DIR");
    const fs::path shipped = fs::path(src ? src : ".") / "examples" / "designs";
    fs::copy(shipped, dir / "lib", fs::copy_options::recursive);
    std::ofstream(dir / "road.tcl", std::ios::binary)
        << "kx::open demo.board:sch 3\nkx::show clp U1\nkx::select ccp 6 7\n"
           "kx::answer dialog CKXCustomizeDialog ok add {SLEW|Slew|8s|PINPROP|SHOW}\nkx::menu 35130\n"
           "foreach line [split [kx::menustate 35120 submenu] \\n] {\n"
           "  set id [lindex $line 0]\n"
           "  if {[string is integer $id] && $id <= 35128} {puts $id:[kx::menu $id]}\n}\n"
           "undo\n"
           "set f [open ../history.txt w]; puts -nonewline $f [kx::history]; close $f\n";
    const std::string command = "cd '" + (dir / "lib").string() + "' && KX_REGISTRY_DIR='" +
                                (dir / "registry").string() +
                                "' KX_CUSTOMIZE_DIR= USER=tester LOGNAME=tester SOURCE_DATE_EPOCH=1780000000 "
                                "ASAN_OPTIONS=detect_leaks=0 '" KXHOST_PATH
                                "' --quiet --lib . --journal ../j.vbs ../road.tcl </dev/null >../host.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string answers = read(dir / "host.log"), history = read(dir / "history.txt");
    EXPECT_NE(answers.find(":1"), std::string::npos) << answers;
    EXPECT_EQ(answers.find(":0"), std::string::npos) << answers;
    EXPECT_NE(history.find("undo Sort\nredo Sort"), std::string::npos) << history;
    std::string journal;
    std::istringstream lines(read(dir / "j.vbs"));
    for (std::string line; std::getline(lines, line);)
        if (line.find(".Close(") == std::string::npos) journal += line + "\n";
    EXPECT_NE(journal.find("SortByHeader(\"Slew\")"), std::string::npos) << journal;
    const kxrandom::FreshReplay fresh{dir / "fresh", shipped, fs::path(), dir / "lib", KXHOST_PATH,
                                      "1780000000", journal, std::string(), history};
    std::string why;
    EXPECT_TRUE(kxrandom::ReplayInFreshHost(fresh, why)) << why << "\njournal:\n" << journal;
    fs::remove_all(dir);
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
