// Random user sessions that once failed, each made smaller and kept as it was found (its seed draws
// the same refused commits), and the sessions written to hold a road the random test found: the part of
// the kept sessions that came with the newer roads (a window's journal lines, group grids, options, the
// instance dialog, refused pastes).
#include "KXRandomEditsFixture.h"

#include <gtest/gtest.h>

using namespace kxrandom;

// A signal cell in edit as a read-only window on the design opens is stored in its own window, and
// journalled after the open: the replay's Delete of the termination it drops acts on that window too.
TEST_F(RandomEdits, KeptSeed700135AnEditStoredAsAnotherWindowOpensReplaysInItsOwnWindow) {
    RunKept(700135, R"TCL(kx::show clp U1; kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::click ccp {*}[kxcell "RST_N" Signal] button; catch {kx::droplist ccp select 4}; catch {kx::focus ccp 1}; catch {kx::key ccp Enter}; catch {kx::key ccp Escape}; catch {kx::key ccp Escape} ;# target: U1
kx::show clp U1; kx::pane RetainTermination 0; kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 0; kx::answer dialog CKXDontAskAgainYesNoDlg ok; addConnection pin "FCLK1 (Differential Pair)" CLK
kx::show clp RN1A RN1B; kx::answer question KXTABLE-140 yes; kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::grid ccp 1; selectObject pin B A; kx::edit ccp {*}[kxcell "A" Signal] "SBD4" ;# target: RN1A RN1B
kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::show clp U1; kx::click ccp {*}[kxcell "MCLK" Signal] button; catch {kx::droplist ccp choose 6}; catch {kx::open demo.board:sch 2; kx::tab 1}; catch {kx::key ccp Escape}; catch {kx::key ccp Escape}; catch {kx::key ccp Escape} ;# target: U1 R2
catch {kx::tab 1}; saveDesign
)TCL");
}

// A pin the matrix moves onto a net, letting its termination go and carrying its old net's pull-up: the
// pull-up's reference designator is taken while the termination still holds its own, as in the replay,
// whose connect keeps the termination until the journal's Delete after it.
TEST_F(RandomEdits, KeptSeed710143APullUpCarriedByTheMatrixIsNamedAsTheReplayNamesIt) {
    RunKept(710143, R"TCL(kx::show clp U2; kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 0; addConnection pin "XB7<15..0>,MCLK" {U2 CLK} ;# target: U2
kx::show clp U1; copy pin [list U1 MCLK B14] [list U1 PGOOD C10] Signal; kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 0; kx::answer dialog CKXInstConnDlg ok pins "PGOOD" signal "IC12"; kx::answer dialog CKXInstConnDlg ok pins "PGOOD RST_N" paste 1; kx::answer dialog CKXInstConnDlg ok; kx::instconn U1 3
kx::show clp U1; selectObject pin "RST_N"; addTermination pin -type Shunt -part1 -lib discrete -cell resistor -view sym -physname R0402 -value 10 -k {Q=\"x\"} ;# target: U1
kx::show slp EN; kx::answer question KXTABLE-140 yes; for {set i 0} {$i < 107} {incr i} {addConnection pin J1:8; kx::select ccp {*}[kxcell J1 Instance]; kx::key ccp Delete}; kx::messages; set r [kxfree]; kx::drop ccp $r [lindex [kxcell {} Instance] 1] component J1; kx::edit ccp $r [lindex [kxcell {} {Pin Number}] 1] 8; if {[lsearch [kx::messages] KXTABLE-145] >= 0} {kxfault "a pin number typed into a blank row was refused after many deletes"}
openMatrixView pin mv2; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}; kx::answer question KXTABLE-140 no; kx::edit ccp {*}[kxcell "MCLK" "Pin Name"] "RST_N"
catch {kx::tab 1}; saveDesign
)TCL");
}

// The pin grid's pair option set in one window, then another window opened: its grid starts from the
// option, as the replay's does, which the journal's RMX.SetOption set before it.
TEST_F(RandomEdits, KeptSeed710522AWindowOpenedAfterAnOptionStartsFromItInTheReplayToo) {
    RunKept(710522, R"TCL(kx::show clp -group RN1A RN1B; kx::answer question KXTABLE-140 yes; kx::option show_dp_pins_ccp 0 ;# target: RN1A RN1B
if {[catch {kx::tab 3}]} {kx::open demo.board:sch 0; kx::show clp U1}
kx::show clp U1; kx::click ccp {*}[kxrow 4 "Pin Number"] ;# target: -
kx::show clp U1; selectObject pin RST_N; addTermination pin -type Shunt -part1 -lib discrete -cell resistor -view sym -physname R0402 -value 10 -k TOL=1% -i {A=1; B=2}; kx::select ccp {*}[kxcell RST_N Termination]; kx::key ccp Ctrl+C; kx::select ccp {*}[kxcell "A<12..0>" Termination] {*}[kxcell "PGOOD" Termination]; paste pin ;# target: U1
)TCL");
}

// A group of components shown while a signal was shown before it in the replay (the session's lines
// between them changed nothing and journalled nothing): the journal's SelectGroup shows the group.
TEST_F(RandomEdits, KeptSeed770191AGroupShownRightAfterASignalIsTheGroupInTheReplay) {
    RunKept(770191, R"TCL(kx::notify INT_MSG_DELETE_INSTANCE -text R1
catch {kx::setprop demo.board:sch@U1 PN X123} ;# outside the undo history
kx::show slp EN; kx::select ccp {*}[kxcell R1 "Pin Number"]; kx::select ccp {*}[kxcell PWR1 "Pin Number"]; kx::pane Delete ;# target: PWR1
kx::show clp J1; selectObject pin {U1 PGOOD} {J1 P<9>} {U1 NOPE}; kx::key ccp Delete ;# target: U1 J1 U2 R2
kx::show clp -group RN1A RN1B; kx::answer question KXTABLE-140 yes; kx::select ccp {*}[kxcell "RN1B" Signal]; kx::key ccp Delete; catch {kx::schematic instance R1 R11}; for {set kxtry 0} {$kxtry < 8 && [catch {kx::schematic instance R11 R1}]} {incr kxtry} {} ;# outside the undo history
)TCL");
}

// A signal pasted onto MCLK, the database refusing the paste's commit: the pin grid had written the
// row's cells ahead of the commit (no signal, the termination let go) and kept showing them, so that a
// pull-up added later took MCLK for an open pin and connected it afresh, dropping its termination, which
// the replay of the journal keeps. The pin grids show the design again after a paste that did not commit.
TEST_F(RandomEdits, KeptSeed800598APasteTheDatabaseRefusedLeavesThePinRowsAsTheDesignHasThem) {
    RunKept(800598, R"TCL(kx::show clp U1; kx::edit ccp {*}[kxcell CLK Signal] {}; kx::select ccp {*}[kxcell CLK "Pin Name"]; kx::menu 35725
assignModel pin LVCMOS33 "RST_N"
kx::show clp J1; kx::notify INT_MSG_DELETE_INSTANCE -text RN1A ;# target: RN1A
kx::show slp RESET_N; kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 0; kx::answer question KXTABLE-140 no; kx::edit ccp {*}[kxcell U1 "Pin Number"] {} ;# target: U1
kx::show slp EN; kx::answer question KXTABLE-140 yes; for {set i 0} {$i < 106} {incr i} {addConnection pin J1:8; kx::select ccp {*}[kxcell J1 Instance]; kx::key ccp Delete}; kx::messages; set r [kxfree]; kx::drop ccp $r [lindex [kxcell {} Instance] 1] component J1; kx::edit ccp $r [lindex [kxcell {} {Pin Number}] 1] 8; if {[lsearch [kx::messages] KXTABLE-145] >= 0} {kxfault "a pin number typed into a blank row was refused after many deletes"}
kx::open demo.PWR:sch 1; kx::call AddSignal BLK2 {} {}; saveDesign
catch {kx::notify MSG_ASSOC_COMP_CHANGED {} {demo.board:sch@:EN VOLT 3V3}}
kx::tab 1
kx::show clp U1; kx::select ccp {*}[kxcell "RST_N" Signal]; kx::key ccp Ctrl+C; kx::select ccp {*}[kxcell "MCLK" Signal]; kx::key ccp Ctrl+V
kx::show clp J1; kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::select ccp {*}[kxcell "P<10..1>" Signal]; kx::ccpbar type "DQ<7..4>,XB5<0..3>" ;# target: J1
kx::show clp U1; kx::select ccp {*}[kxcell {DQ<3>} Termination]; addTermination pin -type Series -part1 -lib discrete -cell resistor -view sym -physname R0402 -value 33; kx::select ccp {*}[kxcell MCLK Termination]; kx::key ccp Ctrl+C; kx::select ccp {*}[kxcell "A<12..0>" Termination]; paste pin ;# target: U1
kx::show clp U1 U2; kx::grid ccp 1; selectObject pin {U1 MCLK B14}; addPupd pin -type pullup -dcnet VCC3V3 -value 1k ;# target: U1 U2
catch {kx::tab 1}; saveDesign
)TCL");
}

// A matrix instance deleted in one window and brought back by an undo: the window's matrix shows it again,
// so that adding it to the view is nothing to do, as in the replay, whose window opened the view after.
TEST_F(RandomEdits, KeptSeed36063AMatrixShowsAnInstanceAnUndoBroughtBack) {
    RunKept(36063, R"TCL(kx::answer dialog CKXMatrixViewDlg ok name mv components "U1 U1" signals "MCLK DQ"; kx::menu 35676
if {[catch {kx::tab 3}]} {kx::open demo.board:sch 3; openMatrixView pin mv; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}}
kx::show clp U1; kx::notify INT_MSG_DELETE_INSTANCE -text U1 ;# target: U1
if {[catch {kx::tab 2}]} {kx::open demo.board:sch 4}; catch {kx::show slp RESET_N}; set c [kxcell RN1 "Signal Model"]; kx::select ccp {*}$c; kx::key ccp Delete
kx::key ccp Ctrl+Z
openMatrixView pin mv; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}; matrixAdd pin signal PG; matrixAdd pin signal RESET_N; kx::select ccp {*}[kxcell "MCLK" "Pin Name"]; kx::key ccp Ctrl+C; kx::select ccp {*}[kxcell "DQ<2>" "Pin Name"]; kx::answer question KXTABLE-140 yes; paste pin
)TCL");
}

// A group's grid with its pairs' legs shown and its first component's own grid with the pairs: the view
// option, the copy of a legs' bus row and the typed copy's lines named the component alone, whose grid in
// the replay shows no such row. They name the group.
TEST_F(RandomEdits, KeptSeed2013AGroupsGridIsShownAgainBeforeTheRowsItsLinesName) {
    RunKept(2013, R"TCL(kx::show clp -group U1 R1; kx::header ccp click 9095 ;# target: U1 R1
kx::show clp U1; setViewOption pin dp_on ;# target: U1
kx::show clp -group U1 R1; kx::select ccp {*}[kxcell {TX_N<3..0>} {Pin Name}]; kx::key ccp Ctrl+C ;# target: U1
kx::show clp U2 U1; kx::select ccp {*}[kxcell {TX<3..0>} Signal]; kx::key ccp F2; kx::key ccp Home shift; kx::key ccp End shift; kx::key ccp Ctrl+C; kx::key ccp Escape ;# target: U1
)TCL");
}

// A value typed into a custom column of a group's grid, on a row of the pairs' legs: its lines selected the
// row in its component's grid, which shows the pairs there. They select it in the group's grid.
TEST_F(RandomEdits, KeptSeed3132ACustomValueOfAGroupsGridReplaysThere) {
    RunKept(3132, R"TCL(kx::show clp -group U1 R1; setViewOption pin bus_on dp_off ;# target: U1 U2 R1
kx::show clp U1; setViewOption pin dp_on ;# target: U1
kx::show clp -group U1 R1; kx::edit ccp {*}[kxcell {TX_N<3..0>} Speed] x77 ;# target: U1 U2 R1
)TCL");
}

// A matrix view opened in a second window while its component was deleted, and a component of that name
// placed again: the window's matrix shows it, so that adding it to the view is nothing to do, as in the
// replay, whose window opened the view after the component was placed.
TEST_F(RandomEdits, KeptSeed640146AMatrixShowsAComponentPlacedAgainUnderItsName) {
    RunKept(640146, R"TCL(openMatrixView pin mv; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}; matrixAdd pin signal PG; matrixAdd pin signal RESET_N; kx::select ccp {*}[kxcell "PG" Signal]; editPupd pin RP1 -dcnets VCC3V3
kx::open demo.board:sch 3; kx::show clp U1
kx::show clp U1; kx::select ccp {*}[kxcell MCLK Termination]; kx::key ccp Ctrl+C; kx::select ccp {*}[kxcell "TX<3..0>" Termination]; paste pin ;# target: U1
kx::show clp U1; selectObject pin RST_N; addPupd pin -type pullup -dcnet VCC3V3 -lib discrete -cell resistor -view sym -physname R0402 -value 1k -k {A=1; B=2}; kx::select ccp {*}[kxcell RST_N "Pull Up/Down"]; kx::key ccp Ctrl+C; kx::select ccp {*}[kxcell "CLK" "Pull Up/Down"]; paste pin ;# target: U1
kx::show clp R1; kx::notify INT_MSG_DELETE_INSTANCE -text U1 ;# target: U1
openMatrixView pin mv; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}; kx::select ccp {*}[kxcell "DQ<3>" "Termination"]; kx::key ccp Delete
kx::drop clp component demo.RES:sym
openMatrixView pin mv; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}; kx::pane SaveAsMatrixView mv6
)TCL");
}

// A double-click on a signal grid's header row, close to a column's border, fits that column; its width
// went into the window's newest step (a removed matrix view), which then had no name and could not be
// undone. A column's width is no part of the undo history.
TEST_F(RandomEdits, KeptSeed38564AColumnFittedInASignalGridLeavesTheNewestStepAsItWas) {
    RunKept(38564, R"TCL(kx::show clp R2; kx::notify INT_MSG_DELETE_INSTANCE -text PWR1 ;# target: PWR1
if {[catch {kx::tab 2}]} {kx::open demo.board:sch 4}; kx::answer dialog CKXDlgFilterPhys ok paths PWR1; kx::menu 35571
kx::answer question MSG_HOST_ASK_SAVE yes; kx::menu 35563
kx::show clp U1; kx::select ccp {*}[kxcell "CLK" "Volt max"] {*}[kxcell "A<12..0>" "Volt max"]; changeCustomColumn pin -col VOLT_MAX -val "fast" ;# target: -
kx::powerpins on; kx::show clp U2; kx::edit ccp {*}[kxcell VSS Signal] PWR_6 ;# target: U2
kx::show slp PG; kx::select ccp {*}[kxcell U1 "Pin Number"]; kx::select ccp {*}[kxcell R2 "Pin Number"]; kx::key ccp Delete ;# target: R2
if {[catch {kx::tab 3}]} {kx::open demo.board:sch 3; kx::show clp R2}
openMatrixView pin mv2; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}; kx::menu 35678
kx::show slp PG; kx::answer dialog CKXTerminationDlg ok type Thevenin; kx::click ccp {*}[kxcell "R2" Termination] button
kx::open demo.board:sch 3; kx::show clp U1
if {![catch {kx::tab 2}]} {kx::answer question KXCOMMON-101 no; kx::close}
openMatrixView pin mv2; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}; matrixAdd pin signal RESET_N; kx::pane MatrixPasteAssoc PUPD PG {} {} PullUp {} {type=PullUp;delay=;high=;low=;dcnet=VCC3V3;slots=1;0.id=R;0.lib=discrete;0.cell=resistor;0.view=sym;0.phys=R0402;0.value=10k;0.refdes=;0.k=;0.i=}
catch {kx::tab 2}; saveDesign
kx::show slp PG; kx::answer dialog CKXTerminationDlg cancel; kx::click ccp {*}[kxcell "CLK" Termination] double
)TCL");
}

// An implicit power pin given the net it is on already took it again: the drop answered 1 and journalled
// a connect that made no step, whose line the step before (a delete of rows) then counted as one more
// step of its replay. Such a connect takes nothing on every road.
TEST_F(RandomEdits, KeptSeed38801APowerPinConnectedToItsOwnNetTakesNothing) {
    RunKept(38801, R"TCL(kx::open demo.board:sch 3; kx::show clp U1
kx::show slp EN; kx::select ccp {*}[kxcell R1 "Pin Number"]; kx::select ccp {*}[kxcell PWR1 "Pin Number"]; kx::pane Delete ;# target: PWR1
kx::powerpins on; kx::show clp U2; kx::select ccp {*}[kxcell VDD Signal]; kx::key ccp Delete ;# target: U2
kx::drop ccp {*}[kxcell "MCLK" "Pin Number"] signal VCC3V3
)TCL");
    RunScript(
        "power-pin-own-net.tcl",
        "kx::open demo.board:sch 3; kx::powerpins on; kx::show clp U2\n"
        "kx::select ccp {*}[kxcell VDD Signal]; set h [kx::history]; set a [kx::pane AddConnection VCC3V3]; "
        "if {$a != 0 || [kx::history] ne $h} {kxfault \"VDD connected to VCC3V3 again answers $a\"}\n"
        "kx::show clp U2; kx::select ccp {*}[kxcell VDD Signal]; "
        "if {[kx::pane AddConnection GND] != 1} {kxfault \"VDD does not take GND\"}\n"
        "catch {kx::tab 1}; saveDesign\n");
}


// A cell left in edit as another window opened and the first was made active again stored its text at a
// later action (or at none in a replay): the edit ends as the focus leaves, journalled there, and what
// the user does next in the window finds no edit to store.
TEST_F(RandomEdits, ACellInEditAsTheFocusMovesIsStoredAsTheMoveIsReplayed) {
    const std::string edit = "kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::show slp PG; "
                             "kx::answer question KXTABLE-140 yes; kx::select ccp {*}[kxcell R2 \"Pin Number\"]; "
                             "kx::key ccp F2; kx::key ccp Backspace; ";
    RunScript("edit-then-open.tcl", edit + "catch {kx::open demo.board:sch 2; kx::tab 1}\n");
    RunScript("edit-open-then-paste.tcl",
              edit + "catch {kx::open demo.board:sch 2; kx::tab 1}; catch {kx::key ccp Enter}\n"
                     "kx::show clp U1; kx::select ccp {*}[kxcell MCLK Signal]; kx::key ccp Ctrl+C; "
                     "kx::select ccp {*}[kxcell PGOOD Signal]; kx::key ccp Ctrl+V\n"
                     "catch {kx::tab 1}; saveDesign\n");
    RunScript("edit-then-resize.tcl", edit + "catch {kx::resize 1100 900; kx::resize 1280 1024}\n"
                                             "kx::show clp U1; kx::select ccp {*}[kxcell MCLK Signal]; "
                                             "kx::key ccp Ctrl+C; kx::select ccp {*}[kxcell PGOOD Signal]; "
                                             "kx::key ccp Ctrl+V\n");
}

// The board's window, not active, took a setting after an ascend had bound "board" to a board window that
// closed again: its lines named that closed window, so the replay ran them on the power block's window.
// The journal binds the handle to the board's window first, and selects the active window again after.
TEST_F(RandomEdits, KeptSeed600061ASettingOfAWindowNotActiveReplaysOnThatWindow) {
    RunKept(600061, R"TCL(kx::select clp PWR1; kx::call Descend; ascend; kx::close; kx::open demo.PWR:sch 1; kx::call AddSignal ZZP1 {} {}; saveDesign
kx::show clp -group RN1A RN1B; kx::answer question KXTABLE-140 yes; kx::option show_dp_pins_ccp 0 ;# target: RN1A RN1B
)TCL");
}

// The instance connectivity dialog opened beside a Signal cell of the pane left in edit: the rule entry
// that took the keyboard into the dialog's combo stored that cell, whose end of edit ended the dialog's
// transaction; the automatic-name connect after it was a step of its own, unjournalled, the dialog
// answering 0.
TEST_F(RandomEdits, KeptSeed720403TheInstanceDialogsConnectsStayItsOneStepBesideACellInEdit) {
    RunKept(720403, R"TCL(kx::brackets square; catch {kx::show clp U1; kx::select ccp {*}[kxcell "MCLK" Signal]; kx::key ccp F2; kx::key ccp End; kx::key ccp Up; kx::key ccp Enter}; kx::brackets angle ;# target: U1
kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::answer dialog CKXInstConnDlg ok pins "B A" fx 35282; kx::answer dialog CKXInstConnDlg ok pins "B A" fx 35275; kx::answer dialog CKXInstConnDlg ok pins "B B" fx 35255; kx::answer dialog CKXInstConnDlg ok; kx::instconn R2 9
catch {kx::tab 2}; saveDesign
kx::notify MSG_CLEAR_UNDO ;# outside the undo history
)TCL");
}

// A cell edit whose bits dialog was cancelled stayed the grid's running edit after showing the pairs
// read the rows again and dropped it: the paste that followed stored its cell as the end of that edit,
// which committed the paste's transaction early, so the paste answered 0 yet left an unjournalled step.
TEST_F(RandomEdits, KeptSeed750622APasteAfterADroppedCellEditIsOneJournalledStep) {
    RunKept(750622, R"TCL(kx::show clp U1; kx::select ccp {*}[kxcell "A<12..0>" Signal]; kx::key ccp F2; kx::key ccp Down; kx::key ccp Enter ;# target: U1
kx::show clp U1; kx::answer menu * 2025; kx::header ccp right
kx::show clp U1; kx::select ccp {*}[kxcell "RST_N" Signal]; kx::key ccp Ctrl+C; kx::select ccp {*}[kxcell "MCLK" Signal]; paste pin
)TCL");
}

// A signal grid's pin number left in edit, then a save the model checker refused: the save stores the edit
// first, so that the Delete after it, in another net's grid, changes only the pin it names.
TEST_F(RandomEdits, KeptSeed951440ASaveTheModelCheckerRefusesEndsTheEditLeftOpen) {
    RunKept(951440, R"TCL(kx::show slp PG; kx::answer question KXTABLE-140 yes; kx::select ccp {*}[kxcell R2 "Pin Number"]; kx::key ccp F2; kx::key ccp Backspace ;# target: R2
kx::modelcheck 0; saveDesign; kx::modelcheck 1
kx::show slp EN; kx::select ccp {*}[kxcell PWR1 "Pin Number"]; kx::select ccp {*}[kxcell R1 "Pin Number"]; kx::pane Delete ;# target: R1
catch {kx::tab 1}; saveDesign
)TCL");
}

// View switches answered yes and no between deletes in a signal grid, a pin number left in edit before each:
// every delete and every stored edit is a step of the session and of its replay.
TEST_F(RandomEdits, KeptSeed950426ViewSwitchesBetweenSignalGridDeletesReplayEveryStep) {
    RunKept(950426, R"TCL(kx::show slp EN; kx::answer question KXTABLE-140 yes; for {set i 0} {$i < 3} {incr i} {addConnection pin J1:8; kx::select ccp {*}[kxcell J1 Instance]; kx::key ccp Delete}
kx::show slp PG; kx::select ccp {*}[kxcell R2 "Pin Number"]; kx::key ccp F2; kx::key ccp 1
kx::answer question MSG_HOST_ASK_SAVE no; kx::menu 35563
kx::answer question MSG_HOST_ASK_SAVE no; kx::menu 35563
kx::show slp EN; kx::answer question KXTABLE-140 yes; for {set i 0} {$i < 2} {incr i} {addConnection pin J1:8; kx::select ccp {*}[kxcell J1 Instance]; kx::key ccp Delete}
kx::show slp PG; kx::select ccp {*}[kxcell R2 "Pin Number"]; kx::key ccp F2; kx::key ccp Backspace
kx::answer question MSG_HOST_ASK_SAVE yes; kx::menu 35563
kx::answer question MSG_HOST_ASK_SAVE yes; kx::menu 35563
kx::show slp EN; kx::answer question KXTABLE-140 yes; addConnection pin J1:8; kx::select ccp {*}[kxcell J1 Instance]; kx::key ccp Delete
catch {kx::tab 1}; saveDesign
)TCL");
}

// A pin file names a pin by its number: PGOOD renumbered outside the undo history (C10, which the file
// names TX<2>, to C11, which it does not name) kept the file's name of its old number in the open pin grid.
TEST_F(RandomEdits, KeptSeed990474APinRenumberedElsewhereShowsTheNameOfItsNewNumber) {
    RunKept(
        990474,
        R"TCL(# pin file demo/FPGA.csv: Pin Number,Pin Name|A1,"D,q"|C9,MCLK|C10,TX<2>|B14,DQ<3> ;# start: a pin file of namesakes
catch {kx::tab 1}; kx::show clp U1 ;# start: -
catch {kx::open demo.board:sch 0}; catch {kx::setprop demo.board:sch@U1.PGOOD PN C11} ;# outside the undo history
)TCL");
}

// A termination delete the design refused on a matrix whose pane transaction held the edit: the matrix
// emptied the termination cell ahead of the commit and kept it empty, while the pin kept its termination.
TEST_F(RandomEdits, KeptSeed1000251AMatrixShowsATerminationWhoseDeleteWasRefused) {
    RunKept(1000251, R"TCL(kx::show clp U1; selectObject pin {DQ<4>}; addTermination pin -type Series -part1 -lib discrete -cell resistor -view sym -physname R0402 -value 33 ;# start: bus bits terminated
kx::show clp U1; selectObject pin {DQ<14>}; addPupd pin -type pullup -dcnet VCC3V3 -lib discrete -cell resistor -view sym -physname R0402 -value 4k7 ;# start: bus bits pulled
kx::show clp U1; swapSignal pin {DQ<13>} {DQ<15>} ;# start: bus bits swapped
kx::open demo.board:sch 4; catch {kx::show clp U10}; kx::word selectObject pin EN:3; kx::pane ccp AssignPinNumber 5; saveDesign; catch {kx::tab 1} ;# start: a block's part edited from the physical view
kx::powerpins on ;# start: power pins
catch {kx::tab 1}; kx::show clp U1 ;# start: -
kx::call EditComment "10k 10k \\"
kx::show clp U1; selectObject pin MCLK; addPupd pin -type pullup -dcnet VCC3V3 -value 4k7; kx::select ccp {*}[kxcell MCLK "Pull Up/Down"]; kx::key ccp Ctrl+C; kx::select ccp {*}[kxcell "DQ<15..0>" "Pull Up/Down"]; paste pin ;# target: U1
catch {kx::show clp U1; kx::select ccp {*}[kxcell "RST_N" Signal]; kx::key ccp F2; kx::key ccp Backspace}; kx::answer question MSG_HOST_ASK_SAVE yes; kx::menu 35563; catch {kx::key ccp Escape}
catch {kx::tab 2}; saveDesign
openMatrixView pin mv; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}; kx::select ccp {*}[kxcell "DQ<3>" Signal]; deletePupd pin
catch {kx::tab 1}; saveDesignAs demo "board" "X1"
kx::show clp U1; kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::edit ccp {*}[kxcell "RST_N" Signal] "RT2"
openMatrixView pin mv; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}; kx::select ccp {*}[kxcell "MCLK" "Pin Name"]; deleteTermination pin
)TCL");
}

// A component deleted by another tool's message in a second window of the board, and undone there: the
// message left its mark on the window, whose close then asked beside the first window's unsaved net rename
// and saved it on the yes, while the replay, whose journal deletes by the list's word, closed it asking
// nothing; the rename taken back afterwards left the session's file with the new name, the replay's with the
// old one. (Made smaller from seed 1200425; seed 1's commits refuse none of its edits.)
TEST_F(RandomEdits, KeptSeed1200425ADeleteByAMessageUndoneLeavesNothingForTheClose) {
    RunKept(1, R"TCL(kx::show clp R1 R2; catch {kx::schematic net EN EN_B} ;# outside the undo history
kx::open demo.board:sch 3; kx::show clp U1; kx::notify INT_MSG_DELETE_INSTANCE -text RN1A; undo
if {![catch {kx::tab 2}]} {kx::answer question KXCOMMON-101 yes; catch {kx::close}}
catch {kx::tab 1}; catch {kx::schematic net EN_B EN} ;# outside the undo history
)TCL");
}

// A part highlighted beside U1 after the window's pin grids took other view options shows side by side
// with its own options, which a fresh window gives each grid the same way: U1 keeps its bus bits a row
// each where R2's grid shows buses folded.
TEST_F(RandomEdits, KeptSeed1600162GridsSideBySideKeepEachTheirViewOptions) {
    RunKept(1600162, R"TCL(kx::show clp U1; selectObject pin {DQ<9>}; addTermination pin -type Series -part1 -lib discrete -cell resistor -view sym -physname R0402 -value 33 ;# start: bus bits terminated
kx::show clp U1; selectObject pin {DQ<5>}; addPupd pin -type pullup -dcnet VCC3V3 -lib discrete -cell resistor -view sym -physname R0402 -value 4k7 ;# start: bus bits pulled
setViewOption pin bus_off dp_on ;# start: pair rows
kx::notify INT_MSG_HIGHLIGHT_OBJECT "demo.board:sch@R2 2"
modifyComment pin "\"q\" \"q\"" "A<12..0>"
)TCL");
}

// A group's grid in one window and a grid of one component in another on the same design: a column
// border dragged or fitted there, or Customize Columns, sends every pin grid the layout of a grid that
// hides Instance and Ref Des, and the group's grid hid them too, where a fresh one shows them.
TEST_F(RandomEdits, KeptSeed1400078AGroupsGridKeepsItsInstanceColumnsAsAnotherGridsLayoutComes) {
    RunKept(1400078, R"TCL(kx::show clp -group R1 R2; catch {kx::schematic net DQ DQX} ;# outside the undo history
kx::select clp PWR1; kx::call Descend; ascend
kx::show clp U1; kx::drag ccp {*}[kxrow 4 Signal] 21
)TCL");
    const std::string kept = "kx::tab 1; if {[string first {Instance | Ref Des} [kx::window ccp]] < 0} "
                             "{kxfault \"the group's grid lost its Instance and Ref Des columns\"}\n";
    for (const char* road : {"kx::drag ccp {*}[kxrow 4 Signal] 21", "kx::click ccp {*}[kxrow 4 Signal] border",
                             "kx::select ccp {*}[kxcell MCLK Signal]; kx::answer dialog CKXCustomizeDialog ok add "
                             "{SLEW|Slew|8s|PINPROP|SHOW}; kx::menu 35130"})
        RunScript("group-beside-a-layout.tcl", "kx::show clp -group R1 R2\nkx::open demo.board:sch 3; kx::show clp U1; " +
                                                   std::string(road) + "\n" + kept);
}

// A component deleted by the host's message in a second window on a design the schematic tool changed, the
// delete undone: the window's close asked to save, and saved the tool's change, where the journal's
// DeleteComponent and Undo leave nothing of the window's own and its replay closes without saving. The
// message's delete is the list's own step: undone, the window holds nothing unsaved of its own.
TEST_F(RandomEdits, KeptSeed1600171AHostsDeleteUndoneLeavesNothingForTheCloseToSave) {
    RunKept(1600171, R"TCL(kx::schematic pintype U2 CLK unknown ;# outside the undo history ;# start: pins of no known kind
kx::open demo.board:sch 4; set kxp [kxwindows]; kx::show clp R1; kx::open demo.board:sch 3; set kxl [kxwindows]; kxanswer "the delete" {kx::notify INT_MSG_DELETE_INSTANCE -text R1}; kx::tab $kxp; catch {kx::objects activate R2}; kx::tab $kxl; undo; kx::tab $kxp
if {![catch {kx::tab 3}]} {kx::answer question KXCOMMON-101 yes; catch {kx::close}}; catch {kx::tab 1}; catch {kx::open demo.board:sch 3; openMatrixView pin mv}; catch {kx::schematic net EN NET9}; catch {kx::tab 1} ;# outside the undo history
)TCL");
    RunScript("host-delete-undone.tcl",
              "kx::schematic pintype U2 CLK unknown ;# outside the undo history\n"
              "kx::open demo.board:sch 3; kx::notify INT_MSG_DELETE_INSTANCE -text R1; undo; kx::messages; "
              "kx::answer question KXCOMMON-101 yes; kx::close; if {[lsearch [kx::messages] KXCOMMON-101] >= 0} "
              "{kxfault \"the close asked to save a delete its undo took back\"}\n");
}

// The header band of a pin grid made current (a cell asked for by a name no row shows), then Up in and out
// of a cell edit: the filter cell the key went to was the hidden Instance column's, whose typed pattern hid
// every row while the filter row showed none.
TEST_F(RandomEdits, KeptSeed3000402APatternTypedAfterUpFromTheHeaderBandShowsInTheFilterRow) {
    RunKept(3000402, R"TCL(kx::show clp U1; selectObject pin {DQ<10>}; addTermination pin -type Series -part1 -lib discrete -cell resistor -view sym -physname R0402 -value 33 ;# start: bus bits terminated
kx::answer question KXCOMMON-101 no; kx::close; kx::open demo.board:sch 3; kx::show clp U1
kx::show clp U1; kx::select ccp {*}[kxcell "DQ<4>" Signal]; kx::key ccp F2; kx::key ccp A; kx::key ccp Up; kx::key ccp A; kx::key ccp Enter ;# target: U1
)TCL");
}

// The host's CSV import of a part's pin file: the pin grid shows the file's names in lower case, as the
// import writes them, where a fresh grid shows them as the file does; the rest of the grid is a fresh one's.
TEST_F(RandomEdits, KeptSeed3000276PinNamesImportedInLowerCaseAreTheFreshGridsNames) {
    RunKept(3000276, R"TCL(# pin file demo/FPGA.csv: Pin Number,Pin Name|A12,IO_L5_D|A13,IO_L4_D|A14,IO_L3_D|A15,IO_L2_D|A16,IO_L1_D|B14,GCLK0|C9,RESET_B|C10,IO_L5_D ;# start: a pin file
catch {kx::importcsv}
kx::show clp U1; kx::select ccp {*}[kxcell "io_l5_d" Signal]; kx::key ccp Delete
)TCL");
}

// A pin parted in another window from a signal the matrix shows on two rows: the matrix kept the emptied
// first row above the pin left, where a fresh matrix shows the signal on one row.
TEST_F(RandomEdits, AMatrixLaysOutASignalAPinLeftInAnotherWindow) {
    RunKept(1, R"TCL(openMatrixView pin mv; matrixAdd pin component U1; matrixAdd pin signal MCLK; matrixAdd pin signal {DQ<3..2>}
kx::open demo.board:sch 3; kx::show clp U1; addConnection pin MCLK PGOOD
kx::tab 1; openMatrixView pin mv
kx::tab 2; kx::show clp U1; kx::select ccp {*}[kxcell MCLK Signal]; kx::key ccp Delete
kx::tab 1; openMatrixView pin mv; if {[llength [lsearch -all [split [kx::window ccp] \n] {*: MCLK |*}]] != 1} {kxfault "MCLK shows on other than one row"}
)TCL");
}

// A text the grid refused as a view switch ended its edit left the edit running in the logical window:
// the clipboard viewer's paste after it was taken into that edit, an undo step the journal did not hold.
TEST_F(RandomEdits, KeptSeed1300157APasteAfterATextRefusedAtAViewSwitchIsAStepOfItsOwn) {
    RunKept(1300157, R"TCL(kx::show clp U1; selectObject pin {DQ<14>}; addTermination pin -type Series -part1 -lib discrete -cell resistor -view sym -physname R0402 -value 33 ;# start: bus bits terminated
catch {kx::show clp U1; kx::select ccp {*}[kxcell "DQ<3>" Signal]; kx::key ccp F2; kx::key ccp Backspace}; kx::answer question MSG_HOST_ASK_SAVE yes; kx::menu 35563; catch {kx::key ccp Escape}
catch {kx::tab 1}; saveDesignAs demo "board" "X7"
kx::show slp MCLK; kx::select ccp {*}[kxcell U1 Instance]; kx::key ccp Ctrl+C; kx::show clp U1; kx::select ccp {*}[kxcell "MCLK" Signal]; kx::clipview 1
)TCL");
}

// The same after a signal chosen from a cell's list that the grid refused as a splitter's bar was taken.
TEST_F(RandomEdits, KeptSeed1600213APasteAfterAListChoiceRefusedAtTheSplitterIsAStepOfItsOwn) {
    RunKept(1600213, R"TCL(kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::show clp U1; kx::click ccp {*}[kxcell "MCLK" Signal] button; catch {kx::droplist ccp choose 3}; catch {kx::splitter collapse clp; kx::splitter expand}; catch {kx::show clp U1}; catch {kx::key ccp Escape}; catch {kx::key ccp Escape} ;# target: U1 R2
kx::show slp MCLK; kx::select ccp {*}[kxcell R2 Instance]; kx::key ccp Ctrl+C; kx::show clp U1; kx::select ccp {*}[kxcell "RST_N" Signal]; kx::clipview 1
)TCL");
}

// A component deleted at the host's request and the delete undone in one window, a matrix view made in
// another: the host's request marked the first window modified, which its undo did not take back, so its
// close asked and saved the view, where the replay's DeleteComponent left nothing to save. After the undo
// neither road leaves the window anything of its own, and the session and its replay close alike.
TEST_F(RandomEdits, KeptSeed1400741AWindowWhoseDeleteWasUndoneClosesAlikeInTheReplay) {
    RunKept(1400741, R"TCL(kx::open demo.board:sch 3; kx::show clp R1; kx::notify INT_MSG_DELETE_INSTANCE -text RN1A; undo
kx::open demo.board:sch 3; openMatrixView pin MVS; matrixAdd pin component U1; matrixAdd pin signal MCLK
kx::tab 2; kx::answer question KXCOMMON-101 yes; kx::close
kx::tab 1; kx::show clp U1; deleteConnection pin PGOOD
kx::tab 2; kx::answer question KXCOMMON-101 no; kx::close
)TCL");
}

// A block instance given a reference designator by the automation method, then a pull-down and a
// termination made: each took the first designator no part had, and the block instance's was not counted,
// so that the pull-down carried the block's R3 too. The new parts take designators the block does not have.
TEST_F(RandomEdits, APullDownTakesNoDesignatorABlockInstanceCarries) {
    RunKept(1, R"TCL(kx::call EditRefDes PWR1 R3
kx::show clp U1; selectObject pin MCLK; addPupd pin -type pulldown -dcnet VCC3V3 -value 4k7
kx::show clp U1; selectObject pin RST_N; addTermination pin -type Shunt -part1 -lib discrete -cell resistor -view sym -physname R0402 -value 10
)TCL");
}

// A part deleted by the host's message in the physical view, while other windows show the board, then the
// undo history cleared by another tool: the close of the physical window leaves the change to those windows
// as the replay of its DeleteComponent does, and asks nothing; the board's window of mode 1 then closes in
// both runs alike.
TEST_F(RandomEdits, KeptSeed3700323ADeletionByTheHostsMessageClosesAsItsReplayCloses) {
    RunKept(3700323, R"TCL(kx::open demo.board:sch 1
kx::open demo.board:sch 4; kx::notify INT_MSG_DELETE_INSTANCE -text RN1A ;# target: RN1A
kx::notify MSG_CLEAR_UNDO ;# outside the undo history
kx::tab 3; kx::answer question KXCOMMON-101 yes; catch {kx::close} ;# outside the undo history
)TCL");
}

// A pin grid showing a vector pair lane by lane in one window, its connection deleted on the pair's row of
// another window's grid: the lanes kept showing the pair net's bits, where the design has their legs on the
// leg nets alone. Their rows show the legs, and the pair net's bits again after the undo. (Made smaller from
// seed 3200271, whose commits refuse this Delete.)
TEST_F(RandomEdits, KeptSeed3200271LanesShownApartFollowTheirPairsConnectionDeletedElsewhere) {
    RunKept(1, R"TCL(setViewOption pin bus_off dp_on ;# start: pair rows
kx::open demo.board:sch 1
kx::show clp U1; kx::select ccp {*}[kxcell {TX<3..0>} Signal]; kx::key ccp Delete ;# target: U1
kx::tab 2; undo
kx::tab 2; redo
)TCL");
}

// A bus row renamed by a comma list, its bits carrying their pull-ups over: the bus its first bits leave
// goes as soon as the last of them is renamed, as the journal's rename of each bit alone drops it, so that
// the later bits' new pull-ups take the names its pull-ups left (the first free ones) in both runs.
TEST_F(RandomEdits, KeptSeed3900122ABusRowRenamedByAListGivesItsLaterBitsTheNamesTheBusLeft) {
    RunScript("list-rename-pullups.tcl", R"TCL(kx::show clp U1; kx::answer question KXTABLE-140 yes; kx::select ccp {*}[kxcell "A<12..0>" Signal]; kxanswer "Attach bar" {kx::ccpbar type "B<3..0>,C<8..0>"}
kx::show clp U1; selectObject pin MCLK; addPupd pin -type pullup -dcnet VCC3V3 -value 4k7; kx::select ccp {*}[kxcell MCLK "Pull Up/Down"]; kx::key ccp Ctrl+C; kx::select ccp {*}[kxcell "A<12..0>" "Pull Up/Down"]; paste pin
kx::show clp U1; kx::answer question KXTABLE-140 yes; kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 0 preservePupd 0; renameConnection pin [list U1 "A<12..0>" {} "Y,W<11..0>"]
if {[catch {kx::prop {demo.board:sch@$PU2} DCNET}]} {kxfault "the pull-up name B<3> left was not taken by a later bit"}
catch {kx::tab 1}; saveDesign
)TCL");
}

// A pin number changed by another tool inside a block while the board's physical window shows its lists:
// the regulator's pin left the net EN, whose other pin went with a part the host deleted, and the
// physical signal list kept EN, which no package pin is on any more. The physical lists follow the
// commits to the blocks below their design.
TEST_F(RandomEdits, KeptSeed3400145APhysicalSignalListLetsGoANetAPinNumberInABlockEmptied) {
    RunKept(3400145, R"TCL(kx::open demo.board:sch 4; kx::show clp U1; kx::tab 1
kx::show clp U2; kx::notify INT_MSG_DELETE_INSTANCE -text R1 ;# target: R1
kx::notify MSG_ASSOC_COMP_CHANGED {} {demo.PWR:sch@U10.EN PN 8} ;# outside the undo history
kx::tab 2
)TCL");
}

// The same in the physical window's own design: a commit that changes pin numbers alone leaves a net
// without package pins, which the list lets go, and gives a net its first one, which the list shows.
TEST_F(RandomEdits, APhysicalSignalListFollowsThePinNumbersOfItsOwnDesign) {
    RunKept(1, R"TCL(kx::open demo.board:sch 4; kx::show clp U1
kx::notify MSG_ASSOC_COMP_CHANGED {} {demo.PWR:sch@U10.EN PN 8} ;# outside the undo history
kx::notify MSG_ASSOC_COMP_CHANGED {} {demo.board:sch@R1.B PN 9} ;# outside the undo history
if {[lsearch [split [kx::window slp] \n] EN] >= 0} {kxfault "the physical signal list shows EN, which no package pin is on"}
kx::notify MSG_ASSOC_COMP_CHANGED {} {demo.board:sch@R1.B PN 2} ;# outside the undo history
if {[lsearch [split [kx::window slp] \n] EN] < 0} {kxfault "the physical signal list lacks EN, back on a package pin"}
)TCL");
}

// U1's reference designator taken away with power pins shown: U1 stays of its part, whose power pins the
// design still ties to their nets, and its grid kept the GND, VCCINT and VCCIO rows, where a fresh grid read
// the power pins through the packaged part of the designator and showed none.
TEST_F(RandomEdits, KeptSeed4500020AComponentWithoutItsDesignatorKeepsItsPowerPinRows) {
    RunKept(4500020, R"TCL(kx::powerpins on
kx::select clp U1; kx::call DeleteRefDes
)TCL");
}

// A block's port widened by the schematic tool while the board's window shows the block's instance: the
// instance's pin took the port's bit range in the same commit, and the pin grid kept the one-bit row. The
// grid reads the instance again when one of its pins takes another width.
TEST_F(RandomEdits, KeptSeed4600859APinGridShowsThePinAWidenedPortGaveItsInstance) {
    RunKept(4600859, R"TCL(kx::show clp PWR1
kx::open demo.PWR:sch 1; catch {kx::schematic port PGOOD 1 0} ;# outside the undo history
)TCL");
}

// A window of the physical view open on the board while the block's own window takes a part the host
// places: the board's list of parts, which covers the block, shows it as a fresh window's does.
TEST_F(RandomEdits, KeptSeed4600124APartTheHostPlacesInABlockShowsInThePhysicalViewAbove) {
    RunKept(4600124, R"TCL(kx::open demo.board:sch 4; catch {kx::show clp U10}; kx::pane SelectPinNameCol EN 3; kx::pane AssignModel LVCMOS; saveDesign; catch {kx::tab 1} ;# start: a block's part edited from the physical view
kx::select clp PWR1; kx::call Descend; ascend; kx::close; kx::open demo.PWR:sch 1; kx::call AddSignal ZZP3 {} {}; saveDesign
kx::notify INT_MSG_ADD_PHYSICAL_PART -text {demo.RES:sym R9}
if {[catch {kx::tab 2}]} {kx::open demo.board:sch 4}; catch {kx::show clp RN1}; set c [kxcell 8 "Signal Model"]; kx::select ccp {*}$c; kx::key ccp Delete
)TCL");
}

// A port the schematic tool adds to a block while the board is open in the physical view: the net the
// port brings up to the board shows in the board's list of nets under its name there.
TEST_F(RandomEdits, KeptSeed4600542ANetABlocksNewPortNamesShowsInThePhysicalViewAbove) {
    RunKept(4600542, R"TCL(kx::open demo.board:sch 4; catch {kx::show clp U10}; kx::edit ccp {*}[kxcell PG {Signal Model}] SSTL; catch {kx::tab 1} ;# start: a block's part edited from the physical view
if {![catch {kx::tab 3}]} {kx::answer question KXCOMMON-101 yes; catch {kx::close}}; catch {kx::tab 1}; catch {kx::open -block PWR1 3}; catch {kx::schematic port PGOOD 3 0}; catch {kx::tab 1} ;# outside the undo history
catch {kx::tab 2}
)TCL");
}

// A physical net grid edited, a part shown over it and the power pin option turned on and off: the hidden net
// grid read its rows again and put back its current cell, which named its net in the object window's beam
// while the pane showed the part. The beam stays with the shown grid.
TEST_F(RandomEdits, KeptSeed4701169AHiddenNetGridReadAgainLeavesTheBeamToTheShownPart) {
    RunKept(1, R"TCL(kx::open demo.board:sch 4; catch {kx::show slp RST_IN}; kx::edit ccp {*}[kxcell RN1 "Signal Model"] "RES_MODEL"
kx::powerpins on; kx::show clp U1; kx::powerpins off
)TCL");
}

// A block port widened outside the undo history, its board's net then renamed, the block's window closed
// without saving: the roll-back of the port cannot apply over the rename and leaves the port as it was
// made. The design still differs from its file, so a window opened on it again says it is modified.
TEST_F(RandomEdits, KeptSeed4700372APortARollBackCouldNotTakeBackStaysUnsaved) {
    RunKept(4700372, R"TCL(# pin file demo/FPGA.csv: Pin Number,Pin Name|A1,A<1>|A2,MCLK|A3,A<1>|C10,"D""q"|B14,A<1> ;# start: a pin file of namesakes
kx::show clp U1; setViewOption pin dp_off; addConnection pin LEG_7 {TX_N<0>}; setViewOption pin dp_on ;# start: a pair leg on another net
kx::schematic pintype U1 CLK_P unknown ;# outside the undo history ;# start: pair legs of no known kind
kx::schematic pintype U2 CLK unknown ;# outside the undo history ;# start: pins of no known kind
setViewOption pin bus_off dp_on ;# start: pair rows
kx::powerpins on ;# start: power pins
catch {kx::tab 1}; kx::show clp U1 ;# start: -
kx::answer dialog CKXInstConnDlg ok pins {MCLK PGOOD} fx 35255; kx::answer dialog CKXInstConnDlg ok; kx::instconn U1 2147483646
kx::show clp U2; kx::notify INT_MSG_DELETE_INSTANCE -text R1 ;# target: R1
kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; kx::show slp PG; kx::answer question KXTABLE-140 yes; kx::select ccp {*}[kxcell R2 "Pin Number"]; kx::key ccp F2; kx::key ccp Backspace; catch {kx::resize 1100 900; kx::resize 1280 1024}; catch {kx::key ccp Enter}; catch {kx::key ccp Escape}; catch {kx::key ccp Escape} ;# target: U1 R2
kx::show slp {DQ<5>}; kx::select ccp {*}[kxcell U1 "Pin Number"]; kx::answer dialog CKXTerminationDlg ok type Series; kx::menu 35522 ;# target: U1
kx::show clp U2; kx::notify INT_MSG_DELETE_INSTANCE -text R2 ;# target: R2
kx::show clp U1; renameConnection pin [list U1 MCLK B14]
if {![catch {kx::tab 2}]} {kx::answer question KXCOMMON-101 no; kx::close}
kx::show clp U1; selectObject pin "MCLK"; addPupd pin -type pullup -dcnet VCC3V3 -lib discrete -cell resistor -view sym -physname R0402 -value 1k -k {A=1  B=2 } ;# target: U1
if {[catch {kx::tab 3}]} {kx::open demo.PWR:sch 1}; catch {kx::schematic port EN 1 0} ;# outside the undo history
if {![catch {kx::tab 3}]} {kx::answer question KXCOMMON-101 yes; catch {kx::close}}; catch {kx::tab 1}; catch {kx::open demo.board:sch 4}; catch {kx::schematic net EN NET9} ;# outside the undo history
if {![catch {kx::tab 2}]} {kx::answer question KXCOMMON-101 no; kx::close}
kx::open demo.PWR:sch 1
)TCL");
}

// A pin file that names U1's pin B14 as the design names another pin, then the schematic tool renaming the
// pin MCLK: the grid wrote the new name over the pin file's on the row, which a fresh grid shows by the file.
TEST_F(RandomEdits, KeptSeed4700942APinRenamedOnAPartNamedByItsPinFileKeepsTheFilesName) {
    RunKept(1, R"TCL(# pin file demo/FPGA.csv: Pin Number,Pin Name|A1,MCLK|A2,MCLK|A3,TX<2>|C10,TX<2>|B14,MCLK ;# start: a pin file of namesakes
kx::schematic pin U1 MCLK PIN9 ;# outside the undo history
)TCL");
}
