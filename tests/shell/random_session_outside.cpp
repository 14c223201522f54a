// The roads that change a design outside every window's undo steps, drawn between a session's edits: the
// host's property editor on every kind of object (instances, pins, nets, a block's ports, sections, objects
// inside a block), the host's messages that commit changes or clear the histories, the schematic tool in
// every kind of window (each open mode, a block in its parent, the editable block, a matrix view), a Save
// As of the editable board or block after such changes, and a cell left in edit as the view switches or a
// window closes, the question answered yes, no or cancel. RoadsOutsideTheSteps() lists what they must
// draw; test_random_outside_roads.cpp fails for a road of the list no line takes.
#include "KXRandomEdits.h"

namespace kxrandom {

namespace {

// A kind of window: the line that opens it (from the first window, the board in mode 3 as the session
// starts), and whether it shows the power block rather than the board.
struct WindowKind {
    const char* open;
    bool block;
};

const std::vector<WindowKind>& WindowKinds() {
    static const std::vector<WindowKind> kinds = {
        {"kx::open demo.board:sch 0", false},  {"kx::open demo.board:sch 1", false},
        {"kx::open demo.board:sch 3", false},  {"kx::open demo.board:sch 4", false},
        {"kx::open -block PWR1 2", true},      {"kx::open -block PWR1 3", true},
        {"kx::open -block PWR1 6", true},      {"kx::open demo.PWR:sch 1", true},
        {"kx::open demo.PWR:sch 3", true},     {"kx::open demo.board:sch 3; openMatrixView pin mv", false},
    };
    return kinds;
}

std::string Answer(Rng& rng) {
    static const std::vector<std::string> answers = {"yes", "no", "cancel"};
    return Pick(rng, answers);
}

// Room for one more window: a third one closes first (its question answered yes or no), then the first
// window is the active one, from which the kind opens (a block of the board's instance from there).
std::string OpenWindow(Rng& rng, const WindowKind& kind) {
    return "if {![catch {kx::tab 3}]} {kx::answer question KXCOMMON-101 " + std::string(OneIn(rng, 2) ? "yes" : "no") +
           "; catch {kx::close}}; catch {kx::tab 1}; " + Caught(kind.open) + "; ";
}

// An edit of the schematic tool, renamed back in the same line mostly.
std::string ToolEdit(Rng& rng, const std::string& words, const std::string& from, const std::string& to) {
    const std::string there = Caught("kx::schematic " + words + from + " " + to);
    return OneIn(rng, 3) ? there : there + "; " + BackUntilTaken("kx::schematic " + words + to + " " + from);
}

// The schematic tool's edit of the board: an instance, a pin or a net renamed, or a section of a
// resistor network renamed.
std::string BoardToolEdit(Rng& rng) {
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0: return Caught("kx::schematic instance R1 R11") + "; " + BackUntilTaken("kx::schematic instance R11 R1");
    case 1: return ToolEdit(rng, "pin U1 ", OneIn(rng, 2) ? "MCLK" : "PGOOD", "PIN9");
    case 2: return ToolEdit(rng, "net ", OneIn(rng, 2) ? "EN" : "PG", "NET9");
    default:
        return Caught("kx::schematic instance RN1B RN1C") + "; " + BackUntilTaken("kx::schematic instance RN1C RN1B");
    }
}

// The schematic tool's edit of the power block: its part renamed, a pin or a net renamed, a port renamed,
// widened or given another type.
std::string BlockToolEdit(Rng& rng) {
    const std::string port = OneIn(rng, 2) ? "EN" : "PGOOD";
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0: return Caught("kx::schematic instance U10 U11") + "; " + BackUntilTaken("kx::schematic instance U11 U10");
    case 1: return ToolEdit(rng, "pin U10 ", OneIn(rng, 2) ? "EN" : "PG", "PIN9");
    case 2: return ToolEdit(rng, "net ", OneIn(rng, 2) ? "VCC1V0" : "VCC5V0", "NET9");
    case 3: return ToolEdit(rng, "port ", port, port + "X");
    case 4: return Caught("kx::schematic port " + port + (OneIn(rng, 2) ? " 1 0" : " 3 0"));
    default: return Caught("kx::schematic porttype " + port + (OneIn(rng, 2) ? " inout" : " bidirectional"));
    }
}

// The schematic tool in a window of some kind, then the first window again now and then.
std::string ToolInSomeWindow(Rng& rng, EditWorld&) {
    const WindowKind& kind = Pick(rng, WindowKinds());
    return OpenWindow(rng, kind) + (kind.block ? BlockToolEdit(rng) : BoardToolEdit(rng)) +
           (OneIn(rng, 2) ? "; catch {kx::tab 1}" : "") + OutsideUndo();
}

// The line, when the board still places the power block (a window holds the block through the board): a
// change to a design no window holds is one no window can say or save.
std::string WhilePlaced(const std::string& line) {
    if (line.find("PWR") == std::string::npos) return line;
    return "if {![catch {kx::prop demo.board:sch@PWR1@U10 LOCATION}]} {" + line + "}";
}

// The host's property editor on an object of every kind, from the window some line made active or one
// opened for it.
std::string PropertyEditor(Rng& rng, EditWorld&) {
    static const std::vector<std::string> props = {
        "demo.board:sch@U2 VALUE 64M", "demo.board:sch@R2 VALUE 22k",       // instances
        "demo.board:sch@U1.MCLK SPEED fast", "demo.board:sch@U1.PGOOD PN C11", // pins
        "demo.board:sch@R2.B NOTE {a b}", "demo.board:sch@:EN VOLT 3V3",     // a pin, a net
        "demo.board:sch@:PG NOTE n", "demo.PWR:sch@:PGOOD VOLT 1V0",         // a net, a block's port
        "demo.board:sch@PWR1.EN NOTE p", "demo.board:sch@RN1A SEC 2",        // the port's pin, a section
        "demo.board:sch@RN1B SEC 3", "demo.PWR:sch@U10.EN PN 7",            // a section, inside the block
        "demo.PWR:sch@U10 NOTE v", "demo.board:sch@PWR1@U10 NOTE w"};
    const std::string where = OneIn(rng, 3) ? OpenWindow(rng, Pick(rng, WindowKinds())) : std::string();
    std::string line = where + WhilePlaced(Caught("kx::setprop " + Pick(rng, props)));
    if (OneIn(rng, 3)) line += "; " + WhilePlaced(Caught("kx::setprop " + Pick(rng, props)));
    return line + OutsideUndo();
}

// The host's messages that commit changes or clear the histories: a violation resolved (on the board or
// inside the block), an associated component changed, the automatic model assignment, a cleared history
// after an edit.
std::string HostMessages(Rng& rng, EditWorld& w) {
    static const std::vector<std::string> changes = {"{demo.PWR:sch@U10 NOTE v}", "{demo.PWR:sch@U10.EN PN 8}",
                                                     "{demo.board:sch@U1 SPEED slow}", "{demo.board:sch@:PG VOLT 1V8}",
                                                     "{demo.board:sch@RN1A SEC 4}"};
    std::string line = OneIn(rng, 3) ? OpenWindow(rng, Pick(rng, WindowKinds())) : std::string();
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0:
        line += WhilePlaced(Caught("kx::notify MSG_VIOLATION_RESOLVED " + Pick(rng, changes) +
                                   (OneIn(rng, 2) ? " " + Pick(rng, changes) : std::string())));
        break;
    case 1: line += WhilePlaced(Caught("kx::notify MSG_ASSOC_COMP_CHANGED {} " + Pick(rng, changes))); break;
    case 2: line += Caught("kx::notify INT_MSG_AUTO_ASSIGN_MODEL"); break;
    default:
        line += Caught("addConnection pin " + w.NewSignal("CLR") + " " + Braced(Pick(rng, w.pins))) +
                "; kx::notify MSG_CLEAR_UNDO";
        break;
    }
    return line + OutsideUndo();
}

// The board or the power block in the editable mode, changed outside its steps, then saved under another
// name: the copy holds the changes, the original is as its file holds it.
std::string SaveAsAfterOutsideChanges(Rng& rng, EditWorld& w) {
    const bool block = OneIn(rng, 2);
    std::string line = OpenWindow(rng, WindowKinds()[block ? 7 : 1]);
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0: line += block ? BlockToolEdit(rng) : BoardToolEdit(rng); break;
    case 1: line += Caught(std::string("kx::setprop ") + (block ? "demo.PWR:sch@U10.EN PN 6" : "demo.board:sch@U2 VALUE 64M")); break;
    case 2: line += Caught("kx::notify MSG_VIOLATION_RESOLVED {demo.PWR:sch@U10 NOTE s}"); break;
    default: line += Caught("kx::call AddSignal " + w.NewSignal("SAS") + " {} {}") + "; kx::notify MSG_CLEAR_UNDO"; break;
    }
    return line + "; " + Caught("saveDesignAs demo " + w.NewSignal(block ? "PWR_c" : "board_c")) +
           (OneIn(rng, 2) ? "; catch {kx::tab 1}" : "") + OutsideUndo();
}

std::string WindowGoes(Rng& rng, EditWorld& w);

// A Signal cell of U1 left in edit (a letter typed after F2) in the active window.
std::string CellLeftInEdit(Rng& rng, EditWorld& w) {
    static const std::vector<std::string> keys = {"A", "7", "Backspace"};
    return Caught("kx::show clp U1; kx::select ccp {*}[kxcell " + Braced(Pick(rng, w.pins)) +
                  " Signal]; kx::key ccp F2; kx::key ccp " + Pick(rng, keys)) + "; ";
}

// A cell in edit as the view switches (the menu, or the word that asks) or a window closes, the question
// answered yes, no or cancel; the last window closed is opened again. A view that stays (a cancel, the view
// shown already) leaves the edit to the Escape that ends the line, which stores nothing.
std::string EditAsTheWindowGoes(Rng& rng, EditWorld& w) {
    return WindowGoes(rng, w) + "; catch {kx::key ccp Escape}";
}

std::string WindowGoes(Rng& rng, EditWorld& w) {
    const std::string answer = Answer(rng);
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0: return CellLeftInEdit(rng, w) + "kx::answer question MSG_HOST_ASK_SAVE " + answer + "; kx::menu 35563";
    case 1:
        return CellLeftInEdit(rng, w) + "kx::answer question KXCOMMON-101 " + answer + "; " +
               (OneIn(rng, 2) ? "physicalView" : "logicalView") + " -prompt";
    case 2:
        return "if {![catch {kx::tab 2}]} {" + CellLeftInEdit(rng, w) + "kx::answer question KXCOMMON-101 " + answer +
               "; kx::close}; catch {kx::tab 1}";
    default:
        return "catch {kx::tab 1}; " + CellLeftInEdit(rng, w) + "kx::answer question KXCOMMON-101 " + answer +
               "; kx::close; if {[catch {kx::tab 1}]} {kx::open demo.board:sch 3; kx::show clp U1}";
    }
}

// A pattern matching the text as it is.
std::string Literal(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// The schematic tool's edits each kind of window must see: of the board, or of the block it shows.
void ToolRoads(std::vector<RequiredRoad>& roads) {
    static const std::vector<std::pair<std::string, std::string>> board = {
        {"instance", "instance R1 "}, {"pin", "pin U1 "}, {"net", "net (EN|PG) "}, {"section", "instance RN1B "}};
    static const std::vector<std::pair<std::string, std::string>> block = {
        {"instance", "instance U10 "}, {"pin", "pin U10 "}, {"net", "net VCC"}, {"port rename", "port (EN|PGOOD) \\w+X"},
        {"port width", "port (EN|PGOOD) \\d"}, {"porttype", "porttype "}};
    for (const WindowKind& kind : WindowKinds())
        for (const auto& [edit, words] : kind.block ? block : board)
            roads.push_back({"kx::schematic " + edit + " after " + kind.open, Literal(kind.open) + ".*kx::schematic " + words});
}

} // namespace

const std::vector<RequiredRoad>& RoadsOutsideTheSteps() {
    static const std::vector<RequiredRoad> roads = [] {
        std::vector<RequiredRoad> list = {
            {"kx::setprop on an instance", "kx::setprop demo\\.board:sch@(U|R|J)\\d+ "},
            {"kx::setprop on a pin", "kx::setprop demo\\.board:sch@[A-Z]+\\d+\\."},
            {"kx::setprop on a net", "kx::setprop demo\\.board:sch@:"},
            {"kx::setprop on a block's port", "kx::setprop demo\\.PWR:sch@:(EN|PGOOD) "},
            {"kx::setprop on a block instance's pin", "kx::setprop demo\\.board:sch@PWR1\\."},
            {"kx::setprop on a section", "kx::setprop demo\\.board:sch@RN1[AB] SEC "},
            {"kx::setprop inside the block", "kx::setprop demo\\.PWR:sch@U10"},
            {"kx::setprop inside the block instance", "kx::setprop demo\\.board:sch@PWR1@U10"},
            {"MSG_CLEAR_UNDO after an edit", "addConnection .*kx::notify MSG_CLEAR_UNDO"},
            {"MSG_VIOLATION_RESOLVED on the board", "kx::notify MSG_VIOLATION_RESOLVED \\{demo\\.board"},
            {"MSG_VIOLATION_RESOLVED inside the block", "kx::notify MSG_VIOLATION_RESOLVED \\{demo\\.PWR"},
            {"MSG_ASSOC_COMP_CHANGED", "kx::notify MSG_ASSOC_COMP_CHANGED \\{\\} \\{demo"},
            {"INT_MSG_AUTO_ASSIGN_MODEL", "kx::notify INT_MSG_AUTO_ASSIGN_MODEL"},
            {"Save As of the board in mode 1 after outside changes",
             "kx::open demo\\.board:sch 1\\}?; .*(kx::schematic|kx::setprop|kx::notify).*saveDesignAs"},
            {"Save As of the editable block after outside changes",
             "kx::open demo\\.PWR:sch 1\\}?; .*(kx::schematic|kx::setprop|kx::notify).*saveDesignAs"},
            {"the host's exit with unsaved edits", ";# the host exits"},
        };
        ToolRoads(list);
        for (const char* answer : {"yes", "no", "cancel"}) {
            const std::string a = answer;
            list.push_back({"view switch menu answered " + a + " with a cell in edit",
                            "kx::key ccp F2; .*MSG_HOST_ASK_SAVE " + a + "; kx::menu 35563"});
            list.push_back({"view switch word answered " + a + " with a cell in edit",
                            "kx::key ccp F2; .*KXCOMMON-101 " + a + "; (physical|logical)View -prompt"});
            list.push_back({"close answered " + a + " with a cell in edit", "kx::key ccp F2; .*KXCOMMON-101 " + a + "; kx::close"});
        }
        return list;
    }();
    return roads;
}

std::vector<EditKind> OutsideRoads() {
    return {
        {"the schematic tool in every kind of window", ToolInSomeWindow},
        {"the host's property editor on every kind of object", PropertyEditor},
        {"the host's messages that change designs", HostMessages},
        {"Save As of the editable board or block after changes outside its steps", SaveAsAfterOutsideChanges},
        {"a cell in edit as the view switches or a window closes", EditAsTheWindowGoes},
    };
}

} // namespace kxrandom
