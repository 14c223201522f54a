// What the words, keys and clicks answer and what the host tells, each road in a kxhost process of its own
// on a fresh copy of the example library: the answer, the message that names the cause, the lines on
// standard error of a batch run, the files left behind.
#include "KXHostFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using kxhosttest::ReadFile;

// Procedures of the scripts: `ask` runs a word and gives its answer followed by the ids of the messages it
// showed; `nrows` counts the pin rows from a row on; `cell` reads a cell of the active grid.
constexpr const char* kPrelude = R"(
proc ask {args} { kx::messages; set a [uplevel 1 $args]; set m [lsort -unique [regexp -all -inline {KX[A-Z]+-[0-9]+} [kx::messages]]]; string trim "$a $m" }
proc steps {} { llength [lsearch -all [split [kx::history] \n] "undo *"] }
proc nrows {first} { set n 0; foreach l [split [kx::window ccp] \n] { if {[regexp {^\s+([0-9]+):} $l -> r] && $r >= $first} { incr n } }; return $n }
proc cell {row col} {
    set w [split [kx::window ccp] \n]
    regexp {columns ([0-9 ]+)} [lsearch -inline $w {*grid 1 (active)*}] -> cols
    set l [lsearch -inline -regexp $w "^\\s+$row: "]
    regsub {^\s+[0-9]+: } $l {} l
    string trim [lindex [split [string map [list { | } \x01] $l] \x01] [lsearch $cols $col]]
}
proc rn {pat} { string trim [lindex [split [lsearch -inline [split [kx::window ccp] \n] $pat] :] 0] }
proc say {what} { puts "<$what>" }
)";

struct HostRun {
    std::string out, err;
    int status = -1;
};

class HostAnswers : public kxhosttest::HostFolder {
protected:
    HostAnswers() : HostFolder("host_answers_") {}

    // Runs the host on the library copy with the script (after the prelude) as a batch run does: stdin
    // closed, --quiet unless other options are given.
    HostRun Host(const std::string& script, const std::string& options = "--quiet", const std::string& env = "") {
        std::ofstream(m_dir / "script.tcl", std::ios::binary) << kPrelude << script;
        return Command(env + " " + KXHOST_PATH + " --lib demo " + options + " script.tcl");
    }
    HostRun Command(const std::string& line) {
        const std::string command = "cd '" + m_dir.string() + "' && LANG=C LC_ALL=C KX_REGISTRY_DIR='" +
                                    (m_dir / "registry").string() + "' " + line + " < /dev/null 2> err.txt";
        struct Closer {
            void operator()(FILE* f) const { pclose(f); }
        };
        HostRun run;
        FILE* raw = popen(command.c_str(), "r");
        if (!raw) return run;
        std::array<char, 4096> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), raw))
            run.out.append(buffer.data(), n);
        const int status = pclose(raw);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = ReadFile(m_dir / "err.txt");
        return run;
    }
    // The text the script printed between <what> and the next line end.
    static std::string Said(const HostRun& run, const std::string& what) {
        const std::string mark = "<" + what + ">";
        const size_t at = run.out.find(mark);
        if (at == std::string::npos) return "<not said>";
        const size_t from = at + mark.size();
        return run.out.substr(from, run.out.find('\n', from) - from);
    }
    std::string Ask(const std::string& setup, const std::string& word) {
        const HostRun run = Host(setup + "\nputs \"<answer>[ask " + word + "]\"\n");
        return Said(run, "answer");
    }
};

// Nothing, or only blanks, typed into the Signal cell of an open pin changes nothing: 0, no step.
TEST_F(HostAnswers, BlankTextTypedIntoAnOpenPinsSignalCellIsNoEdit) {
    for (const char* text : {"{}", "{ }", "\"\\t\""}) {
        SCOPED_TRACE(text);
        const HostRun run = Host(std::string("kx::open demo.board:sch 3\nkx::show clp U1\nkx::edit ccp 41 7 {}\n"
                                             "set s [steps]\nset r [ask kx::edit ccp 41 7 ") +
                                 text + "]\nputs \"<typed>$r, [expr {[steps] - $s}]\"\n");
        EXPECT_EQ(Said(run, "typed"), "0, 0") << run.out;
    }
}

// A word that a grid kind does not offer says so, whatever the selection; a word without the options
// that name its column and pattern is a usage error; a naming rule that names its signal is a rule.
TEST_F(HostAnswers, WordsAnswerTheCauseOfTheirRefusal) {
    EXPECT_EQ(Ask("kx::open demo.board:sch 3\nkx::show slp PG\nselectObject pin C10:U1",
                  "addPupd pin -type pullup -dcnet VCC3V3 -value 1k"),
              "0 KXPANE-178");
    const HostRun filter = Host("kx::open demo.board:sch 3\nkx::show clp U1\n"
                                "puts \"<filter>[ask filterRows pin {Pin Type} Input], [nrows 5], [cell 4 3]\"\n");
    EXPECT_EQ(Said(filter, "filter"), "0 KXPANE-234, 7, *") << filter.out;
    EXPECT_EQ(Ask("kx::open demo.board:sch 3\nkx::show clp U1", "addConnection pin =SHORTPINS(SH) PGOOD"), "1");
}

// Delete on a filter cell that filters, in either physical grid, takes the column's filter off: every
// row shows, as in a fresh grid, and the empty text typed there afterwards changes nothing.
TEST_F(HostAnswers, DeleteOnAPhysicalGridsFilterCellShowsEveryRow) {
    const HostRun part = Host("kx::open demo.board:sch 4\nkx::show clp RN1\nset all [nrows 6]\n"
                              "filterRows pin -col \"Pin Name\" -filter A*\nset some [nrows 6]\n"
                              "kx::select ccp 4 3\nset r [ask kx::key ccp Delete]\n"
                              "puts \"<part>$r, [expr {[nrows 6] == $all && $some < $all}], [cell 4 3]\"\n"
                              "puts \"<again>[ask kx::edit ccp 4 3 {}], [expr {[nrows 6] == $all}]\"\n");
    EXPECT_EQ(Said(part, "part"), "1, 1, ") << part.out;
    EXPECT_EQ(Said(part, "again"), "0, 1") << part.out;
    const HostRun net = Host("kx::open demo.board:sch 4\nkx::show slp RST_IN\nset all [nrows 5]\n"
                             "filterRows pin -col \"Ref Des\" -filter RN1\nkx::select ccp 3 2\n"
                             "puts \"<net>[ask kx::key ccp Delete], [expr {[nrows 5] == $all}], [cell 3 2]\"\n");
    EXPECT_EQ(Said(net, "net"), "1, 1, ") << net.out;
}

// With a pin file naming a part's pins, a key may name a pin by the file's name or by the design's.
TEST_F(HostAnswers, AKeyNamesAPinByTheDesignsNameBesideAPinFile) {
    fs::create_directories(m_dir / "parts" / "demo");
    std::ofstream(m_dir / "parts" / "demo" / "FPGA.csv") << "Pin Number,Pin Name\nB14,SYS_CLOCK\nC9,RESETN\n";
    const std::string env = "KX_PART_DIR='" + (m_dir / "parts").string() + "'";
    const HostRun run = Host("kx::open demo.board:sch 3\nkx::show clp U1\n"
                             "puts \"<design>[ask selectObject pin {U1 MCLK B14}]\"\n"
                             "puts \"<file>[ask selectObject pin {U1 SYS_CLOCK B14}]\"\n"
                             "puts \"<other>[ask selectObject pin {U1 RESETN B14}]\"\n",
                             "--quiet", env);
    EXPECT_EQ(Said(run, "design"), "1") << run.out;
    EXPECT_EQ(Said(run, "file"), "1") << run.out;
    EXPECT_EQ(Said(run, "other"), "0 KXPANE-247") << run.out;
}

// Escape while a cell's list is down takes the list up; in a read-only window F2 and a typed letter say
// that the window takes no edit.
TEST_F(HostAnswers, KeysOnACellAnswerWhatTheyDid) {
    const HostRun escape = Host("kx::open demo.board:sch 3\nkx::show clp U1\n"
                                "kx::select ccp [rn {*| PGOOD |*}] 7\nkx::key ccp Down alt\n"
                                "set down [llength [kx::droplist ccp]]\nkx::key ccp Escape\n"
                                "puts \"<list>[expr {$down > 0}] [kx::droplist ccp cancel]\"\n");
    EXPECT_EQ(Said(escape, "list"), "1 0") << escape.out;
    for (const char* key : {"F2", "x"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Ask("kx::open demo.board:sch 3\nkx::open -block PWR1 2\nkx::show clp U10\nkx::select ccp 6 7",
                      std::string("kx::key ccp ") + key),
                  "0 KXTABLE-382");
    }
}

// A data folder without the message files: each missing file is told once at the start.
TEST_F(HostAnswers, AMissingMessageFileIsToldOnce) {
    fs::create_directories(m_dir / "data");
    const HostRun run = Host("puts ok\n", "", "KX_DATA_DIR='" + (m_dir / "data").string() + "'");
    const std::string all = run.out + run.err;
    for (const char* file : {"tblerrors.txt: cannot open", "kxcommon.txt: cannot open"}) {
        size_t count = 0;
        for (size_t at = all.find(file); at != std::string::npos; at = all.find(file, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << file << "\n" << all;
    }
}

// A batch run's save and close stopped at a question nobody answered say so on standard error.
TEST_F(HostAnswers, ABatchRunIsToldOfTheQuestionThatStoppedASaveOrAClose) {
    const HostRun save = Host("kx::open demo.board:sch 3\nkx::open -block PWR1 3\nkx::schematic port EN 1 0\n"
                              "puts \"<save>[saveDesign]\"\n");
    EXPECT_NE(save.err.find("question KXTABLE-131 was not answered"), std::string::npos) << save.err;
    const HostRun close = Host("kx::open demo.board:sch 3\nkx::show clp U1\n"
                               "addConnection pin QSIG [list U1 PGOOD]\nputs \"<close>[kx::close]\"\n");
    EXPECT_EQ(Said(close, "close"), "0") << close.out;
    EXPECT_NE(close.err.find("question KXCOMMON-101 was not answered"), std::string::npos) << close.err;
}

// A journal replayed while the same file is named as the journal is a usage error: the file stays as it was.
TEST_F(HostAnswers, ReplayingTheJournalBeingWrittenIsAUsageError) {
    ASSERT_EQ(Host("kx::open demo.board:sch 3\nkx::show clp U1\naddConnection pin JSIG [list U1 PGOOD]\n",
                   "--quiet --journal j.vbs")
                  .status,
              0);
    const std::string journal = ReadFile(m_dir / "j.vbs");
    ASSERT_FALSE(journal.empty());
    for (const char* same : {"j.vbs", "./j.vbs"}) {
        SCOPED_TRACE(same);
        const HostRun run =
            Command(std::string("timeout 20 ") + KXHOST_PATH + " --quiet --lib demo --replay j.vbs --journal " + same);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("j.vbs"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(m_dir / "j.vbs"), journal);
    }
}

// The component list's group request in the physical view: one part grid of every part asked for, with its
// Physical Part column and the rows of all parts by pin number; keys name a part's pins with the part; a
// plain request of several parts shows them side by side.
TEST_F(HostAnswers, TheGroupRequestOfThePhysicalViewShowsThePartsInOneGrid) {
    const HostRun run = Host(R"TCL(kx::open demo.board:sch 4
puts "<group>[ask kx::show clp -group R1 RN1]"
set w [kx::window ccp]
puts "<names>[lindex [regexp -inline {CKXPhysPartDetailsGridWnd "([^"]*)"} $w] 1]"
puts "<column>[expr {[string first "Physical Part" $w] >= 0}]"
set parts {}; set numbers {}
foreach l [split $w \n] { if {[regexp {^\s+([0-9]+): ([^|]*)\|([^|]*)\|} $l -> n p pn] && $n >= 6} { lappend parts [string trim $p]; lappend numbers [string trim $pn] } }
puts "<parts>[lsort -unique $parts]"
puts "<sorted>[expr {$numbers eq [lsort -dictionary $numbers]}]"
puts "<keyed>[ask selectObject pin RN1:A:1]"
puts "<unkeyed>[ask selectObject pin A:1]"
puts "<unknown>[ask kx::show clp -group R1 NOPE]"
kx::show clp R1 RN1
puts "<side>[regexp -all -line {^  grid [0-9].*CKXPhysPartDetailsGridWnd "R?N?1"} [kx::window ccp]]"
)TCL");
    EXPECT_EQ(Said(run, "group"), "1") << run.out;
    EXPECT_EQ(Said(run, "names"), "R1 RN1") << run.out;
    EXPECT_EQ(Said(run, "column"), "1") << run.out;
    EXPECT_EQ(Said(run, "parts"), "R1 RN1") << run.out;
    EXPECT_EQ(Said(run, "sorted"), "1") << run.out;
    EXPECT_EQ(Said(run, "keyed"), "1") << run.out;
    EXPECT_EQ(Said(run, "unkeyed"), "0 KXPANE-247") << run.out;
    EXPECT_EQ(Said(run, "unknown"), "0 KXPANE-250") << run.out;
    EXPECT_EQ(Said(run, "side"), "2") << run.out;
}

}  // namespace
