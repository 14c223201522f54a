// The roads check of the random edits: an edit drawn with every road that offers it (the host's word,
// typing into a cell, a dialog, a paste, the pane's automation; in the pin grid, the signal grid and the
// matrix), each road taken from its own copy of one drawn state (random_road_edits.cpp).
#pragma once

#include "KXRandomEdits.h"

#include <map>
#include <string>
#include <vector>

namespace kxrandom {

// One road to an edit: its name and the Tcl that takes it from the drawn state (the pin grid of U1 in
// the first window shown). The line's result is the road's answer.
struct Road {
    std::string name;
    std::string tcl;
};

// An edit drawn with the roads that offer it. Each road must give the answer, the messages and the
// saved files the first road offered gives, unless RoadDifference names why it may not.
struct RoadEdit {
    std::string family; // what kind of edit it is ("termination", "Delete on a column", ...)
    std::string what;   // the edit itself, for a failure's text
    std::string setup;  // what every road's state holds besides (a matrix view), "" for nothing
    std::vector<Road> roads;
};

// The names a pin file gives pins, by pin number: the words name a pin so in its window.
using ShownNames = std::map<std::string, std::string>;
// An edit of a family the seed draws, with its roads.
RoadEdit DrawRoadEdit(Rng& rng, const ShownNames& shown = {});
// Every family DrawRoadEdit draws from (the coverage test holds the draw to them).
const std::vector<std::string>& RoadFamilies();

// What the behaviour gives a road of an edit unlike the others: the answer it gives with the work done
// (then its messages and files are held to the others'), the refusal by which it says it does not take
// that edit (then it is left out), or another edit of its own on that cell (then it is held to the answer
// rule alone); nullptr, false where it has none.
// A road of two calls (the automation's InitTermination and AddTermination) may say, besides the first
// call's refusal, the second's (extra). when: the difference holds only where the first road refused
// with this message.
struct KnownDifference {
    const char* answer = nullptr;
    const char* refusal = nullptr;
    bool ownEdit = false;
    const char* extra = nullptr;
    const char* when = nullptr;
    bool awaitingAMend = false; // a fault of the editor whose mend has not landed: left out meanwhile
};
KnownDifference RoadDifference(const RoadEdit& edit, const Road& road);

// "kxroad TEXT CAPTION": kxcell's cell, or an error saying the road is not offered when the active grid
// shows no such cell (a row shown another way in this state).
inline constexpr const char* kRoadNotOffered = "ROAD NOT OFFERED";
inline constexpr const char* kRoadProc = R"TCL(
proc kxroad {want caption} {
    set c [kxcell $want $caption]
    if {[lindex $c 0] == 0 || [lindex $c 1] == 0} { error "ROAD NOT OFFERED: no cell $want / $caption" }
    return $c
}
proc kxshow {args} {
    if {[catch {kx::show {*}$args} r] || $r ne "1"} { error "ROAD NOT OFFERED: kx::show $args: $r" }
}
)TCL";

} // namespace kxrandom
