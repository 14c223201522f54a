// What a window shows, read from its text, set beside what a fresh window on the same design shows: every
// grid kind (the matrix too), row by row both ways and column by column in order with their captions; the
// lists; the object window (random_session_views.cpp).
#pragma once

#include "KXRandomEdits.h"

#include <string>
#include <vector>

namespace kxrandom {

// One grid of a pane's text (kx::window ccp): its head ("component \"U1\""), its captions in the order
// shown (and a matrix's group titles), whether its filter row filters, and its data rows, each as its
// cells in column order.
struct ShownGrid {
    std::string head;
    std::vector<std::string> titles; // a matrix's group titles
    std::vector<std::string> captions;
    bool filtered = false;
    std::vector<std::vector<std::string>> rows;
};

// The grids of a pane's text.
std::vector<ShownGrid> ShownGridsOf(const std::string& paneText);

// Where a shown grid is not the fresh grid of the same objects; "" when both show the same columns
// (captions in the same order) and the same rows, cell by cell. Rows are matched by what names them, not
// by their place (a fresh grid has no sort of the user's); a row one grid shows and the other lacks is a
// difference, unless the shown grid's filter or a bus or pair row opened in one of them hides it (rows
// the shown grid lacks count only when `lacking`).
std::string ShownGridDifference(const ShownGrid& shown, const ShownGrid& fresh, bool lacking = true);

// What kx::show (or openMatrixView) takes to show the grids of a pane's text again in a fresh window;
// "" when a grid is of a kind a fresh window cannot show the same way.
std::string FreshShowOf(const std::vector<ShownGrid>& grids, const std::string& paneText);

// Where a window's list (kx::window clp|slp) is not a fresh window's: a name one holds that the other
// lacks, or holds another number of times; "" when the same.
std::string ListDifference(const std::string& which, const std::string& shown, const std::string& fresh);

// Whether the design holds a part ("component") or a physical net ("signal") of that name that the
// physical view's block filter leaves out of its lists: the object window may remember it, as the grid
// it was shown in stays.
using FilteredOut = std::function<bool(const std::string& kind, const std::string& name)>;

// Where a window's object window (kx::objects) shows what the design no longer holds: a remembered
// component or signal whose name no list of a fresh window shows (and that is not filtered out), or a beam
// that names other objects than the fresh window's beam once it shows the same objects; "" when none.
std::string ObjectWindowDifference(const std::string& shown, const std::string& fresh,
                                   const std::string& freshParts, const std::string& freshNets,
                                   const FilteredOut& filtered = {});

// Names and views: comma lists with range entries, leg lists on pair rows, the retain dialog answered
// every way, Customize Columns on every grid kind, stored matrix views in two windows, renames beside
// several grids, deletes beside the physical view, power pins with the instance connectivity dialog
// (random_session_draws.cpp).
std::vector<EditKind> DrawRoads();
// A pin file of the FPGA whose names repeat another pin's bit or lane name or hold ":", "," or quotes.
std::string NamesakePinFile(Rng& rng);

// "kxanswer WHAT SCRIPT": the script's answer, which must be 0, 1 or 2, and a 0 must come with a message
// naming its cause while the road "a refusal names its cause" is taken (kxcauses), unless LINED says the
// road names it on a line of the host's ("kxanswer WHAT SCRIPT 1": typing's "edit refused:"). "kxwindows": how many design windows are open (the newest one's number).
// "kxstays WHAT SCRIPT": the active window shows the grids it showed before the script after it (of the
// same kinds, of as many objects each: a rename may rename them).
inline constexpr const char* kDrawProcs = R"TCL(
set kxcauses 0
proc kxanswer {what script {lined 0}} {
    kx::messages
    set answer [uplevel 1 $script]
    set shown [kx::messages]
    if {$answer ni {0 1 2}} { kxfault "$what answered \"$answer\", not 0, 1 or 2" }
    if {$answer eq "0" && $shown eq "" && !$lined && $::kxcauses} { kxfault "$what answered 0 naming no cause" }
    return $answer
}
proc kxwindows {} { regexp -all -line {^window [0-9]+$} [kx::history] }
proc kxheads {} {
    set heads {}
    foreach line [split [kx::window ccp] \n] {
        if {[regexp {^  grid [0-9]+(?: \(active\))?: ([^"]*)"([^"]*)", first data row} $line -> kind names]} {
            lappend heads "$kind[llength $names]"
        }
    }
    return [lsort $heads]
}
proc kxstays {what script} {
    set before [kxheads]
    uplevel 1 $script
    set after [kxheads]
    if {$before ne $after} { kxfault "$what: the pane showed the grids $before and shows $after" }
}
)TCL";

} // namespace kxrandom
