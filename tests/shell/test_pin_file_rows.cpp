// A part that a pin file in the part folder names (a standard FPGA): its pin grid shows the file's pin
// names, and each edit of a pin's row, its journal and its replay act on that pin whatever name the row
// shows, even a name the file gives several pins. kxhost is run as a user runs it, on fresh copies of
// the example library; the journal is replayed in a fresh host on another copy.
#include "KXHostFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using kxhosttest::ReadFile;

class PinFileRows : public kxhosttest::HostFolder {
protected:
    PinFileRows() : HostFolder("pin_file_rows_") {}

    void SetUp() override {
        HostFolder::SetUp();
        fs::create_directories(m_dir / "parts" / "demo");
        fs::create_directories(m_dir / "replay");
        fs::create_directories(m_dir / "replay_registry");
        KXCopyExampleLibrary(m_dir / "replay");
    }

    void PinFile(const std::string& rows) {
        std::ofstream(m_dir / "parts" / "demo" / "FPGA.csv", std::ios::binary) << "Pin Number,Pin Name\n"
                                                                               << rows;
    }

    // Runs kxhost in `lib` with the part folder, a journal and either a script or a replay; what it printed.
    std::string Host(const fs::path& lib, const fs::path& registry, const std::string& run) {
        const std::string command = "cd '" + lib.string() + "' && LANG=C LC_ALL=C SOURCE_DATE_EPOCH=1 " +
                                    "ASAN_OPTIONS=detect_leaks=0 KX_PART_DIR='" + (m_dir / "parts").string() +
                                    "' KX_REGISTRY_DIR='" + registry.string() + "' " + KXHOST_PATH +
                                    " --quiet --lib . " + run + " < /dev/null 2>&1";
        struct Closer {
            void operator()(FILE* f) const { pclose(f); }
        };
        std::unique_ptr<FILE, Closer> pipe(popen(command.c_str(), "r"));
        std::string text;
        std::array<char, 4096> buffer{};
        while (pipe && !feof(pipe.get()))
            if (const size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
                text.append(buffer.data(), n);
        return text;
    }

    // The session's script on the library copy, with a journal.
    std::string Session(const std::string& script) {
        std::ofstream(m_dir / "session.tcl", std::ios::binary) << kProcs << script;
        return Host(m_dir / "demo", m_dir / "registry",
                    "--journal '" + (m_dir / "j.vbs").string() + "' '" + (m_dir / "session.tcl").string() +
                        "'");
    }

    // The session on a part folder whose pin file holds `rows`, with U1's pin grid shown first.
    std::string SessionOnU1(const std::string& rows, const std::string& script) {
        PinFile(rows);
        return Session("kx::show clp U1\n" + script);
    }

    // The session's journal (without the closes of its end) replayed on the other copy: its board file,
    // which must be the session's.
    void ExpectReplayGivesTheSessionsBoard() {
        std::istringstream journal(ReadFile(m_dir / "j.vbs"));
        std::ofstream replay(m_dir / "replay.vbs", std::ios::binary);
        for (std::string line; std::getline(journal, line);)
            if (line.find("Close(") == std::string::npos) replay << line << "\n";
        replay.close();
        const fs::path lib = m_dir / "replay" / "demo";
        Host(lib, m_dir / "replay_registry", "--replay '" + (m_dir / "replay.vbs").string() + "'");
        const std::string board = ReadFile(m_dir / "demo" / "board.sch.design");
        EXPECT_FALSE(board.empty());
        EXPECT_EQ(ReadFile(lib / "board.sch.design"), board) << ReadFile(m_dir / "j.vbs");
    }

    static constexpr const char* kProcs =
        "proc net {ref pin} { set n [lindex [lsearch -inline [split [kx::netlist] \\n] [list $ref $pin *]] "
        "2]; "
        "expr {$n eq {} ? {(open)} : $n} }\n"
        "proc row {pat} { string trim [lsearch -inline [split [kx::window ccp] \\n] $pat] }\n"
        "proc rn {pat} { string trim [lindex [split [row $pat] :] 0] }\n"
        "proc cell {pat col} { string trim [lindex [split [row $pat] |] $col] }\n"
        "kx::open demo.board:sch 3\n";
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each of `lines` printed whole by the session.
void ExpectPrinted(const std::string& out, std::initializer_list<const char*> lines) {
    for (const char* line : lines)
        EXPECT_TRUE(Has(out, std::string(line) + "\n")) << line << "\n" << out;
}

// Typed, deleted and taken back, given a pull-up: each row shows its pin's net, and the pull-up goes on the
// net the pin is on. The highlighted pin's row is the one made current.
TEST_F(PinFileRows, RowsShowTheirPinsNetsAfterEachEdit) {
    const std::string out =
        SessionOnU1("B14,SYS_CLOCK\nC9,RESETN\nC10,PGOOD2\n",
                    "kx::edit ccp [rn {*| RESETN |*}] 7 NEWRST\n"
                    "puts \"typed: [cell {*| RESETN |*} 4]\"\n"
                    "kx::select ccp [rn {*| SYS_CLOCK |*}] 7\n"
                    "deleteConnection pin\n"
                    "puts \"deleted: [cell {*| SYS_CLOCK |*} 4]|\"\n"
                    "undo\n"
                    "puts \"undone: [cell {*| SYS_CLOCK |*} 4]\"\n"
                    "kx::select ccp [rn {*| SYS_CLOCK |*}] 7\n"
                    "puts \"pull-up: [addPupd pin -type pullup -dcnet VCC3V3] [net U1 MCLK] "
                    "[cell {*| SYS_CLOCK |*} 5]\"\n"
                    "kx::edit ccp [rn {*| PGOOD2 |*}] 7 PGNEW\n"
                    "puts \"typed again: [cell {*| PGOOD2 |*} 4]\"\n"
                    "kx::select ccp [rn {*| PGOOD2 |*}] 7\n"
                    "addPupd pin -type pullup -dcnet VCC3V3\n"
                    "saveDesign\n"
                    "set r [rn {*| RESETN |*}]\n"
                    "puts \"highlight: [kx::highlight demo.board:sch@U1.RST_N] [expr "
                    "{[kx::grid ccp cell] eq \"$r 4\"}]\"\n");
    ExpectPrinted(out, {"typed: NEWRST", "deleted: |", "undone: MCLK", "pull-up: 1 MCLK Series",
                        "typed again: PGNEW", "highlight: 1 1"});
    const std::string board = ReadFile(m_dir / "demo" / "board.sch.design");
    EXPECT_TRUE(Has(board, "@:MCLK")) << board;
    EXPECT_TRUE(Has(board, "@:PGNEW")) << board;
    EXPECT_FALSE(Has(board, "signal_")) << board;
    ExpectReplayGivesTheSessionsBoard();
}

// Pins the file gives one name (IO three times, the bits of two buses alike): a value typed in a custom
// column and a bus typed on a folded row are journalled by the pin numbers of their rows, and the replay
// edits those pins, not the first row of the name.
TEST_F(PinFileRows, RepeatedNamesAreJournalledByTheRowsPinNumbers) {
    PinFile(
        "B14,IO\nC9,IO\nC10,IO\nC1,L<3>\nC3,L<2>\nC5,L<1>\nC7,L<0>\nC2,L<3>\nC4,L<2>\nC6,L<1>\nC8,L<0>\n");
    const std::string out =
        Session("kx::option show_dp_pins_ccp 0\n"
                "kx::show clp U1\n"
                "kx::select ccp 6 7\n"
                "kx::answer dialog CKXCustomizeDialog ok add {VOLT|Volt|8s|PINPROP|SHOW}\n"
                "kx::menu 35130\n"
                "puts \"volt: [kx::edit ccp [rn {*| C10 |*}] 3 1V8]\"\n"
                "puts \"bus: [kx::edit ccp [rn {*| C1,C3,C5,C7 |*}] 8 NB<3..0>] [net U1 TX_P<3>]\"\n"
                "saveDesign\n");
    EXPECT_TRUE(Has(out, "volt: 1\n")) << out;
    EXPECT_TRUE(Has(out, "bus: 1 NB<3>\n")) << out;
    const std::string journal = ReadFile(m_dir / "j.vbs");
    EXPECT_TRUE(Has(journal, "SelectPinNameCol(\"IO\",\"C10\")")) << journal;
    EXPECT_TRUE(Has(journal, "SelectSignalCol(\"L<3..0>\",\"C1,C3,C5,C7\")")) << journal;
    ExpectReplayGivesTheSessionsBoard();
}

// A pin file that cannot be read says so, and the part's pins are shown by the design's names.
TEST_F(PinFileRows, AnUnreadablePinFileShowsTheDesignsNames) {
    PinFile("B14,\"SYS\nC9,RESETN\n");
    const std::string out = Session("kx::messages\n"
                                    "puts \"shown: [kx::show clp U1] [kx::messages]\"\n"
                                    "puts \"mclk: [expr {[rn {*| MCLK |*}] ne {}}]\"\n");
    EXPECT_TRUE(Has(out, "shown: 1 ")) << out;
    EXPECT_TRUE(Has(out, "KXTABLE-126")) << out;
    EXPECT_TRUE(Has(out, "mclk: 1\n")) << out;
}

// Names imported into the grid (the pin file's, shown in lower case) are names a fresh grid does not
// show: a rule that names the rows by their pin names journals the names the rows took, which the replay
// gives the same pins.
TEST_F(PinFileRows, ARuleOverImportedPinNamesReplaysAsTheNamesTheRowsTook) {
    const std::string out = SessionOnU1("A12,IO_L5_D\n", "kx::importcsv\n"
                                                         "kx::click ccp [rn {*| A12 |*}] 7 button\n"
                                                         "puts \"rule: [lindex [kx::droplist ccp] 2]\"\n"
                                                         "kx::droplist ccp choose 3\n"
                                                         "catch {kx::key ccp Enter}\n"
                                                         "puts \"net: [net U1 DQ<4>]\"\n"
                                                         "saveDesign\n");
    EXPECT_TRUE(Has(out, "rule: =PINNAME\n")) << out;
    EXPECT_TRUE(Has(out, "net: io_l5_d\n")) << out;
    ExpectReplayGivesTheSessionsBoard();
}

// Rows sorted by their signal, where the file's names part the bus DQ into rows of their own that follow
// A<12..0>: a filter that hides every row and one that shows every row give every row back, and Delete over
// the rows from A<12..0> to the clock's row takes the rows shown there and replays so.
TEST_F(PinFileRows, AFilterTakenAwayAfterASortShowsTheRowsTheFileParted) {
    PinFile("A9,IO_L8_D\nA10,IO_L7_D\nA11,IO_L6_D\nA12,IO_L5_D\nA13,IO_L4_D\nA14,IO_L3_D\nA15,IO_L2_D\n"
            "A16,IO_L1_D\nB14,GCLK0\nC9,RESET_B\nC10,IO_L8_D\n");
    const std::string out =
        Session("kx::show clp U1\n"
                "set before [llength [split [kx::window ccp] \\n]]\n"
                "sort pin Signal\n"
                "kx::edit ccp 4 4 X*\n"
                "kx::edit ccp 4 4 *\n"
                "puts \"rows: [expr {[llength [split [kx::window ccp] \\n]] == $before}] [rn {*| IO_L1_D |*}]\"\n"
                "kx::select ccp [rn {*| A<12..0> |*}] 7 [rn {*| GCLK0 |*}] 7\n"
                "puts \"given: [kx::key ccp Delete]\"\n"
                "saveDesign\n");
    EXPECT_TRUE(Has(out, "rows: 1 ")) << out;
    EXPECT_FALSE(Has(out, "rows: 1 \n")) << out;
    EXPECT_TRUE(Has(out, "given: 1\n")) << out;
    ExpectReplayGivesTheSessionsBoard();
}

// U1's DQ pins shown as D15..D0 by the file: MCLK's Series pasted onto U1's DQ row of DQ's signal grid, two
// of whose bits carry terminations of their own, is journalled bit by bit by the bits' pin numbers, which
// the replay's pin grid finds whatever the rows show.
TEST_F(PinFileRows, ASignalGridPasteOnRenamedBitsReplaysOnThoseBits) {
    std::string rows;
    for (int i = 1; i <= 16; ++i)
        rows += "A" + std::to_string(i) + ",D" + std::to_string(16 - i) + "\n";
    PinFile(rows);
    const std::string out = Session("kx::show slp MCLK\n"
                                    "kx::select ccp 5 11\n"
                                    "kx::key ccp C ctrl\n"
                                    "kx::show slp DQ\n"
                                    "kx::select ccp 5 11\n"
                                    "puts \"paste: [kx::key ccp V ctrl]\"\n"
                                    "saveDesign\n");
    EXPECT_TRUE(Has(out, "paste: 1\n")) << out;
    const std::string journal = ReadFile(m_dir / "j.vbs");
    EXPECT_TRUE(Has(journal, "SelectTerminationCol(\"DQ<15>\",\"A1\")")) << journal;
    ExpectReplayGivesTheSessionsBoard();
}

// The file names pin C9 (RST_N) "TX<2>", as a lane of the pair TX<3..0> is named: pastes on lane TX<3> and
// then on the pair row journal each lane with its pin numbers, and the replay terminates the lanes, not
// RST_N. A bus row whose name no other row shows is journalled by its name alone.
TEST_F(PinFileRows, LanesANamesakeRepeatsAreJournalledByTheirNumbers) {
    const std::string out = SessionOnU1("C9,TX<2>\n", "kx::select ccp [rn {*| B14 |*}] 8\n"
                                                      "kx::key ccp C ctrl\n"
                                                      "kx::select ccp [rn {*TX<3..0>*}] 4\n"
                                                      "expandPins pin -selection on\n"
                                                      "kx::select ccp [rn {*TX<3> |*}] 8\n"
                                                      "puts \"lane: [kx::key ccp V ctrl]\"\n"
                                                      "kx::select ccp [rn {*TX<3..0>*}] 8\n"
                                                      "puts \"pair: [kx::key ccp V ctrl]\"\n"
                                                      "selectObject pin {A<12..0>}\n"
                                                      "addComment pin note\n"
                                                      "saveDesign\n");
    EXPECT_TRUE(Has(out, "lane: 1\n")) << out;
    EXPECT_TRUE(Has(out, "pair: 1\n")) << out;
    const std::string board = ReadFile(m_dir / "demo" / "board.sch.design");
    EXPECT_FALSE(Has(board, "@U1.RST_N\n")) << board;
    const std::string journal = ReadFile(m_dir / "j.vbs");
    EXPECT_TRUE(Has(journal, "SelectSignalCol(\"A<12..0>\")")) << journal;
    ExpectReplayGivesTheSessionsBoard();
}

// A name holding ":" (D:q): Delete, deleteConnection and Ctrl+C on its row act on its pin, as on the row
// of D_q; a Delete of both rows replays on both pins.
TEST_F(PinFileRows, ANameHoldingAColonNamesItsRow) {
    const std::string out = SessionOnU1(
        "A1,D:q\nA2,D_q\n", "kx::select ccp [rn {*| A1 |*}] 7\n"
                            "puts \"key: [kx::key ccp Delete] [net U1 DQ<15>]\"\n"
                            "undo\n"
                            "puts \"word: [deleteConnection pin {U1 D:q A1}] [net U1 DQ<15>]\"\n"
                            "undo\n"
                            "kx::select ccp [rn {*| A1 |*}] 7\n"
                            "puts \"copy: [kx::key ccp C ctrl]\"\n"
                            "kx::select ccp [rn {*| A1 |*}] 7 [rn {*| A2 |*}] 7\n"
                            "puts \"both: [kx::key ccp Delete] [net U1 DQ<15>] [net U1 DQ<14>]\"\n"
                            "saveDesign\n");
    ExpectPrinted(out, {"key: 1 (open)", "word: 1 (open)", "copy: 1", "both: 1 (open) (open)"});
    ExpectReplayGivesTheSessionsBoard();
}

}  // namespace
