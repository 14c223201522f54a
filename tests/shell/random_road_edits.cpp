// The edits of the roads check and the roads that offer each: terminations and pull-ups/pull-downs
// (on single pins, a pair row, a leg of a terminated pair, a vector row), connections made, renamed and
// taken off (comma lists with range entries too), pin comments, models, a copied termination pasted,
// and Delete on each column kind; through the host's words, typing, the dialogs, the clipboard and the
// pane's automation, in the pin grid, the signal grid and the matrix.
#include "KXRandomRoads.h"

#include <algorithm>
#include <cstdlib>

namespace kxrandom {

namespace {

// A pin of U1 as each grid names it: its name (the words' key), the text of its row in the pin grid
// (its number, or its name where the row shows several numbers), its number as the automation's
// select methods take it, and its net ("" when open).
struct RoadPin {
    std::string name, row, number, net;
    std::string view;    // what the pin grid needs to show its row ("dp_off": a pair's leg, "bus_off": a bus bit)
    std::string numbers; // the row's Pin Number text, as renameConnection keys it
    std::string key;     // how the words name it, when not by its name alone
};

// The pin as the words name it.
std::string Key(const RoadPin& pin) { return Braced(pin.key.empty() ? pin.name : pin.key); }

const std::vector<RoadPin>& RoadPins() {
    static const std::vector<RoadPin> pins = {
        {"MCLK", "B14", "B14", "MCLK", "", "B14", ""},
        {"PGOOD", "C10", "C10", "PG", "", "C10", ""},
        {"RST_N", "C9", "C9", "RESET_N", "", "C9", ""},
        {"DQ<3>", "A13", "A13", "DQ<3>", "bus_off", "A13", ""},
        {"CLK_P", "B15", "B15", "SYSCLK_P", "dp_off", "B15", ""},
        {"CLK", "CLK", "", "", "", "B15,B16", ""},
        {"A<12..0>", "A<12..0>", "", "", "", "B1,B2,B3,B4,B5,B6,B7,B8,B9,B10,B11,B12,B13", ""}};
    return pins;
}

// A pin drawn, named as the window shows it: a pin file's name in place of its own.
// A name the file gives two pins names the pin with its number ("NAME:NUMBER"), as the words take it.
RoadPin PickPin(Rng& rng, const ShownNames& shown) {
    RoadPin pin = Pick(rng, RoadPins());
    const auto named = shown.find(pin.number);
    if (pin.number.empty() || named == shown.end()) return pin;
    const bool twice = std::count_if(shown.begin(), shown.end(), [&](const auto& n) { return n.second == named->second; }) > 1;
    pin.name = named->second;
    if (twice) pin.key = pin.name + ":" + pin.number;
    return pin;
}

constexpr const char* kPart = "-lib discrete -cell resistor -view sym -physname R0402";

std::string B(const std::string& text) { return Braced(text); }

// The pin grid of U1 showing the pin's row.
std::string PinGrid(const RoadPin& pin) {
    return "kxshow clp U1; " + (pin.view.empty() ? std::string() : "setViewOption pin " + pin.view + "; ");
}
// The signal grid of the pin's net, and the matrix of U1 against it.
std::string SignalGrid(const RoadPin& pin) { return "kxshow slp " + B(pin.net) + "; "; }
// The matrix view of U1 against the net is made once for every road (a view is kept with the design's
// notes); its roads show it again.
std::string MatrixMade(const RoadPin& pin) {
    return pin.net.empty() ? std::string()
                           : "openMatrixView pin RV; matrixAdd pin component U1; matrixAdd pin signal " + B(pin.net) +
                                 "; kx::show clp U1";
}
std::string Matrix(const RoadPin&) { return "openMatrixView pin RV; "; }
// The cell of the pin in the active grid: its row in the pin grid, in the signal grid and in the matrix
// the row showing its number (a net may hold other pins of U1).
std::string PinCell(const RoadPin& pin, const std::string& caption) {
    return "{*}[kxroad " + B(pin.row) + " " + B(caption) + "]";
}
std::string NetCell(const RoadPin& pin, const std::string& caption) {
    return "{*}[kxroad " + B(pin.number.empty() ? pin.name : pin.number) + " " + B(caption) + "]";
}
std::string MatrixCell(const RoadPin& pin, const std::string& caption) {
    return "{*}[kxroad " + B(pin.number.empty() ? pin.net : pin.number) + " " + B(caption) + "]";
}
// The automation's select of the pin: its name and number (a row of several numbers by its name alone).
std::string AutoKey(const RoadPin& pin) { return B(pin.name) + " " + B(pin.numbers); }

// The roads of one cell of the pin over the three grids: the Tcl after the grid is shown and the cell
// selected, under a name for each grid.
void OverGrids(RoadEdit& edit, const RoadPin& pin, const std::string& caption, const std::string& name,
               const std::string& action) {
    edit.roads.push_back({"pin grid " + name, PinGrid(pin) + "kx::select ccp " + PinCell(pin, caption) + "; " + action});
    if (pin.net.empty()) return;
    edit.roads.push_back(
        {"signal grid " + name, SignalGrid(pin) + "kx::select ccp " + NetCell(pin, caption) + "; " + action});
    edit.roads.push_back({"matrix " + name, Matrix(pin) + "kx::select ccp " + MatrixCell(pin, caption) + "; " + action});
}

RoadEdit Termination(Rng& rng, const ShownNames& shown) {
    const RoadPin pin = PickPin(rng, shown);
    const std::string type = OneIn(rng, 2) ? "Series" : "Shunt", value = OneIn(rng, 2) ? "47" : "33";
    RoadEdit edit{"termination", type + " " + value + " on U1 " + pin.name, MatrixMade(pin), {}};
    const std::string word = "addTermination pin -type " + type + " -part1 " + kPart + " -value " + value;
    edit.roads.push_back({"word", PinGrid(pin) + "selectObject pin " + Key(pin) + "; " + word});
    const std::string dialog = "kx::answer dialog CKXTerminationDlg ok type " + type + " value0 " + value + " physname0 R0402; ";
    OverGrids(edit, pin, "Termination", "word", word);
    OverGrids(edit, pin, "Termination", "dialog", dialog + "kx::menu 35522");
    edit.roads.push_back({"pin grid button", PinGrid(pin) + dialog + "kx::click ccp " + PinCell(pin, "Termination") + " button"});
    edit.roads.push_back({"automation", PinGrid(pin) + "kx::pane SelectTerminationCol " + AutoKey(pin) +
                                            "; kx::pane InitTermination {type=" + type +
                                            ";delay=;slots=1;0.id=R;0.lib=discrete;0.cell=resistor;0.view=sym;"
                                            "0.phys=R0402;0.value=" + value + ";0.refdes=;0.k=;0.i=}; "
                                            "kx::pane AddTermination"});
    return edit;
}

RoadEdit PullUpDown(Rng& rng, const ShownNames& shown) {
    const RoadPin pin = PickPin(rng, shown);
    const bool up = OneIn(rng, 2);
    const std::string type = up ? "pullup" : "pulldown", net = up ? "VCC3V3" : "GND";
    RoadEdit edit{"pull-up/down", type + " to " + net + " on U1 " + pin.name, MatrixMade(pin), {}};
    const std::string word = "addPupd pin -type " + type + " -dcnet " + net + " " + kPart + " -value 4k7";
    edit.roads.push_back({"word", PinGrid(pin) + "selectObject pin " + Key(pin) + "; " + word});
    OverGrids(edit, pin, "Pull Up/Down", "word", word);
    const std::string dialog = "kx::answer dialog CKXOpenPinConnectionDlg ok common 0; kx::answer dialog CKXPupdDlg ok "
                               "type " + type + " dcnet " + net + " value 4k7 lib discrete cell resistor view sym physname R0402; ";
    OverGrids(edit, pin, "Pull Up/Down", "dialog", dialog + "kx::menu 35509");
    edit.roads.push_back({"automation", PinGrid(pin) + "kx::pane SelectPUPDCol " + AutoKey(pin) +
                                            "; kx::pane InitPUPD {type=" + (up ? "PullUp" : "PullDown") +
                                            ";delay=;high=;low=;dcnet=" + net + ";slots=1;0.id=R;0.lib=discrete;"
                                            "0.cell=resistor;0.view=sym;0.phys=R0402;0.value=4k7;0.refdes=;0.k=;0.i=}; "
                                            "kx::pane AddPUPD"});
    return edit;
}

// What a pin is given: a new net, a net the board has, a comma list with a range entry.
std::string ConnectText(Rng& rng, const RoadPin& pin) {
    static const std::vector<std::string> nets = {"RW_NEW", "PG", "EN", "MCLK"};
    if (pin.name == "A<12..0>" && OneIn(rng, 2))
        return OneIn(rng, 2) ? "ADDR<12..2>,X1,X2" : "X<12..1>,Z";
    if (pin.name == "CLK" && OneIn(rng, 2)) return "NETA,NETB";
    return Pick(rng, nets);
}

RoadEdit Connect(Rng& rng, const ShownNames& shown) {
    const RoadPin pin = PickPin(rng, shown);
    const std::string net = ConnectText(rng, pin);
    RoadEdit edit{"connection", "U1 " + pin.name + " given " + net, "", {}};
    // The questions an edit may ask: the same answers on every road.
    const std::string answers = "kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; ";
    edit.roads.push_back({"word", PinGrid(pin) + answers + "addConnection pin " + B(net) + " " + Key(pin)});
    edit.roads.push_back({"typing", PinGrid(pin) + answers + "kx::edit ccp " + PinCell(pin, "Signal") + " " + B(net)});
    edit.roads.push_back({"automation", PinGrid(pin) + answers + "kx::pane SelectSignalCol " + AutoKey(pin) +
                                            "; kx::pane AddConnection " + B(net)});
    return edit;
}

// A pin's connection renamed: the old net's properties go with it to the new one.
RoadEdit Rename(Rng& rng, const ShownNames& shown) {
    const RoadPin pin = PickPin(rng, shown);
    const std::string net = ConnectText(rng, pin);
    RoadEdit edit{"rename", "U1 " + pin.name + "'s connection renamed " + net, "", {}};
    const std::string answers = "kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1; ";
    edit.roads.push_back({"renameConnection", PinGrid(pin) + answers + "renameConnection pin [list U1 " + B(pin.name) +
                                                  " " + B(pin.numbers) + " " + B(net) + "]"});
    edit.roads.push_back({"automation", PinGrid(pin) + answers + "kx::pane SelectSignalCol " + AutoKey(pin) +
                                            "; kx::pane RenameConnection " + B(net)});
    edit.roads.push_back({"Modify Values", PinGrid(pin) + answers + "kx::select ccp " + PinCell(pin, "Signal") +
                                               "; kx::answer dialog CKXDlgEditValues ok value0 " + B(net) +
                                               "; kx::menu 35096"});
    return edit;
}

RoadEdit Disconnect(Rng& rng, const ShownNames& shown) {
    const RoadPin pin = PickPin(rng, shown);
    RoadEdit edit{"disconnection", "U1 " + pin.name + " taken off its net", MatrixMade(pin), {}};
    edit.roads.push_back({"word", PinGrid(pin) + "deleteConnection pin [list " + Key(pin) + "]"});
    edit.roads.push_back({"typing", PinGrid(pin) + "kx::edit ccp " + PinCell(pin, "Signal") + " {}"});
    edit.roads.push_back({"renameConnection", PinGrid(pin) + "renameConnection pin [list U1 " + B(pin.name) + " " +
                                                  B(pin.numbers) + "]"});
    OverGrids(edit, pin, "Signal", "Delete key", "kx::key ccp Delete");
    // The signal grid and the matrix show the connection as the pin's cells.
    OverGrids(edit, pin, "Pin Name", "Delete key on the pin", "kx::key ccp Delete");
    edit.roads.push_back({"pin grid menu", PinGrid(pin) + "kx::select ccp " + PinCell(pin, "Signal") + "; kx::menu 35264"});
    edit.roads.push_back({"pin grid automation", PinGrid(pin) + "kx::pane SelectSignalCol " + AutoKey(pin) +
                                                     "; kx::pane Delete"});
    return edit;
}

RoadEdit PinComment(Rng& rng, const ShownNames& shown) {
    const RoadPin pin = PickPin(rng, shown);
    const std::string text = OneIn(rng, 2) ? "roads note" : SomeText(rng);
    RoadEdit edit{"pin comment", "U1 " + pin.name + " commented " + text, "", {}};
    edit.roads.push_back({"word", PinGrid(pin) + "addComment pin " + B(text) + " " + Key(pin)});
    edit.roads.push_back({"typing", PinGrid(pin) + "kx::edit ccp " + PinCell(pin, "Comments") + " " + B(text)});
    edit.roads.push_back({"automation", PinGrid(pin) + "kx::pane SelectSignalCol " + AutoKey(pin) +
                                            "; kx::pane InsertComment " + B(text)});
    return edit;
}

RoadEdit Model(Rng& rng, const ShownNames& shown) {
    const RoadPin pin = PickPin(rng, shown);
    const std::string model = OneIn(rng, 2) ? "LVCMOS33" : "SSTL";
    RoadEdit edit{"model", model + " on U1 " + pin.name, MatrixMade(pin), {}};
    edit.roads.push_back({"word", PinGrid(pin) + "assignModel pin " + model + " " + Key(pin)});
    edit.roads.push_back(
        {"automation", PinGrid(pin) + "kx::pane SelectPinNameCol " + AutoKey(pin) + "; kx::pane AssignModel " + model});
    if (!pin.number.empty() && !pin.net.empty())
        edit.roads.push_back({"signal grid automation", SignalGrid(pin) + "kxroad " + pin.number +
                                                            " Instance; kx::pane SelectPinNameCol U1 " + pin.number +
                                                            "; kx::pane AssignModel " + model});
    if (!pin.net.empty())
        edit.roads.push_back({"matrix word", Matrix(pin) + "kx::select ccp " + MatrixCell(pin, "Pin Name") +
                                                 "; assignModel pin " + model + " [list " + B(pin.net) + " U1]"});
    return edit;
}

// MCLK's termination (the board's RT2) copied and pasted onto the pin's Termination cell.
RoadEdit PastedTermination(Rng& rng, const ShownNames& shown) {
    const RoadPin pin = PickPin(rng, shown);
    RoadEdit edit{"pasted termination", "MCLK's termination pasted on U1 " + pin.name, MatrixMade(pin), {}};
    const std::string copy = "copy pin MCLK Termination; ";
    edit.roads.push_back({"word", copy + PinGrid(pin) + "kx::pane SelectTerminationCol " + AutoKey(pin) + "; paste pin"});
    edit.roads.push_back({"pin grid Ctrl+V", copy + PinGrid(pin) + "kx::select ccp " + PinCell(pin, "Termination") +
                                                 "; kx::key ccp Ctrl+V"});
    if (pin.net.empty()) return edit;
    edit.roads.push_back({"signal grid Ctrl+V", copy + SignalGrid(pin) + "kx::select ccp " + NetCell(pin, "Termination") +
                                                    "; kx::key ccp Ctrl+V"});
    edit.roads.push_back({"matrix Ctrl+V", copy + Matrix(pin) + "kx::select ccp " + MatrixCell(pin, "Termination") +
                                               "; kx::key ccp Ctrl+V"});
    return edit;
}

RoadEdit DeleteOnAColumn(Rng& rng, const ShownNames& shown) {
    static const std::vector<std::string> captions = {"Signal",     "Termination", "Pull Up/Down", "Comments",
                                                      "Pin Name",   "Pin Number",  "Speed",        "Pin Type",
                                                      "Instance"};
    const RoadPin pin = PickPin(rng, shown);
    const std::string& caption = Pick(rng, captions);
    RoadEdit edit{"Delete on a column", "Delete on U1 " + pin.name + "'s " + caption, MatrixMade(pin), {}};
    // A comment to take off first, on every road alike, now and then.
    const std::string comment = OneIn(rng, 2) ? "addComment pin {old note} " + Key(pin) + "; kx::show clp U1; " : std::string();
    OverGrids(edit, pin, caption, "Delete key", "kx::key ccp Delete");
    edit.roads.push_back({"pin grid menu", PinGrid(pin) + "kx::select ccp " + PinCell(pin, caption) + "; kx::menu 35264"});
    edit.roads.push_back(
        {"pin grid automation", PinGrid(pin) + "kx::select ccp " + PinCell(pin, caption) + "; kx::pane Delete"});
    if (!comment.empty()) edit.setup = comment + edit.setup;
    if (!comment.empty()) edit.what += " (commented first)";
    return edit;
}

struct Family {
    const char* name;
    RoadEdit (*draw)(Rng&, const ShownNames&);
};

const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {"termination", Termination},       {"pull-up/down", PullUpDown},
        {"connection", Connect},            {"rename", Rename},
        {"disconnection", Disconnect},
        {"pin comment", PinComment},        {"model", Model},
        {"pasted termination", PastedTermination}, {"Delete on a column", DeleteOnAColumn}};
    return families;
}

} // namespace

RoadEdit DrawRoadEdit(Rng& rng, const ShownNames& shown) { return Pick(rng, Families()).draw(rng, shown); }

const std::vector<std::string>& RoadFamilies() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Family& f : Families()) all.emplace_back(f.name);
        return all;
    }();
    return names;
}

KnownDifference RoadDifference(const RoadEdit& edit, const Road& road) {
    struct Known {
        const char* family;
        const char* road; // the road's name starts so
        KnownDifference difference;
        const char* what = ""; // the edit's text holds it
    };
    static const std::vector<Known> known = {
        // The host's addConnection by a plain signal name answers 2 with its work done (it is the word the
        // pin grid journals for a typed name, whose replay must not stop).
        {"connection", "word", {"2", nullptr}},
        // Typing into a Signal cell the net it shows is no edit of the cell, which says so.
        {"connection", "typing", {nullptr, "KXTABLE-348"}},
        // The pull-up words act on the pin grid's and the matrix's rows alone; elsewhere they say so.
        {"pull-up/down", "signal grid word", {nullptr, "KXPANE-178"}},
        // The automation prepares a termination, then adds it: a refused preparation leaves the add
        // nothing to add, which it says too.
        {"termination", "automation", {nullptr, nullptr, false, "KXPANE-586"}},
        // On a pin with a termination of its own the dialog edits that one (its menu item reads Edit
        // Termination), where the word refuses to add another.
        {"termination", "pin grid dialog", {nullptr, nullptr, true, nullptr, "KXTABLE-209"}},
        {"termination", "pin grid button", {nullptr, nullptr, true, nullptr, "KXTABLE-209"}},
        {"termination", "signal grid dialog", {nullptr, nullptr, true, nullptr, "KXTABLE-209"}},
        {"termination", "matrix dialog", {nullptr, nullptr, true, nullptr, "KXTABLE-209"}},
        // A pin grid's row is a pin, whose name and number Delete does not take off; a signal grid's or a
        // matrix's row is a connection, which Delete on its pin's cells takes off.
        {"disconnection", "pin grid Delete key on the pin", {nullptr, "KXTABLE-480"}},
        // A matrix's Signal cell is its row's net, which Delete does not take off.
        {"disconnection", "matrix Delete key", {nullptr, "KXTABLE-480"}},
        {"Delete on a column", "pin grid", {nullptr, "KXTABLE-480"}, "'s Pin Name"},
        {"Delete on a column", "pin grid", {nullptr, "KXTABLE-480"}, "'s Pin Number"},
        // A matrix's Signal cell is its row's net, which Delete does not take off.
        {"Delete on a column", "matrix", {nullptr, "KXTABLE-480"}, "'s Signal"},
        // The signal grid's Delete takes a row's terminations off in the Termination column and the row's
        // connection in every other one.
        {"Delete on a column", "signal grid", {nullptr, nullptr, true}, "'s Signal"},
        {"Delete on a column", "signal grid", {nullptr, nullptr, true}, "'s Pull Up/Down"},
        {"Delete on a column", "signal grid", {nullptr, nullptr, true}, "'s Comments"},
        {"Delete on a column", "signal grid", {nullptr, nullptr, true}, "'s Pin Type"},
        {"Delete on a column", "signal grid", {nullptr, nullptr, true}, "'s Speed"},
    };
    // Awaiting a mend: a termination on a leg of a pair that carries one is refused by some roads and taken
    // by others, so that the start states leave legs under two terminations; the roads then part on it.
    static const std::vector<Known> awaiting = {
        {"termination", "", {}, "on U1 CLK_P"},
        {"pasted termination", "", {}, "on U1 CLK_P"},
    };
    const char* asked = std::getenv("KX_EDIT_ROADS"); // "all": the roads awaiting a mend too
    if (!asked || std::string(asked) != "all")
        for (const Known& k : awaiting)
            if (edit.family == k.family && edit.what.find(k.what) != std::string::npos) {
                KnownDifference difference;
                difference.awaitingAMend = true;
                return difference;
            }
    for (const Known& k : known)
        if (edit.family == k.family && road.name.rfind(k.road, 0) == 0 && edit.what.find(k.what) != std::string::npos)
            return k.difference;
    return {};
}

} // namespace kxrandom
