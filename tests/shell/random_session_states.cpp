// The states a session starts from, drawn per session before its first action: buses with some bits
// terminated, pulled, connected elsewhere, swapped or left open; pairs with one lane or one leg
// terminated, a leg on another net, legs and pins of no known kind; the FPGA made a standard FPGA by a
// pin file (its names unlike the pins' own, a name given twice); a part inside the power block edited
// from the physical view; several windows on the board in the modes that show it differently; the
// user's options set first. Each start line ends with its shape's mark, so that a script of the
// lines a failure prints starts from the same state.
#include "KXRandomEdits.h"
#include "KXRandomViews.h"

namespace kxrandom {

namespace {

const char* const kTermination = "-lib discrete -cell resistor -view sym -physname R0402";

std::string Bit(Rng& rng, int low, int high) {
    return std::to_string(std::uniform_int_distribution<int>(low, high)(rng));
}

std::string Terminate(const std::string& pin, const std::string& value) {
    return "selectObject pin " + pin + "; addTermination pin -type Series -part1 " + kTermination + " -value " + value;
}

// A pin file of the FPGA: numbers of its data and clock pins with names of the file's own, one name
// given to two numbers now and then, a number the part lacks now and then.
std::string PinFile(Rng& rng) {
    std::string text = "Pin Number,Pin Name";
    const int first = std::uniform_int_distribution<int>(9, 13)(rng);
    for (int pin = first; pin <= 16; ++pin)
        text += "|A" + std::to_string(pin) + ",IO_L" + std::to_string(17 - pin) + "_D";
    text += "|B14,GCLK0|C9,RESET_B";
    if (OneIn(rng, 2)) text += "|C10,IO_L" + std::to_string(17 - first) + "_D"; // a name given twice
    if (OneIn(rng, 3)) text += "|Z99,NC_PAD";
    return std::string(kPinFileLine) + text;
}

// The pin of the power block's regulator, edited in a physical window on the board.
std::string BlockPartFromThePhysicalView(Rng& rng) {
    static const std::vector<std::string> edits = {
        "kx::pane SelectPinNameCol EN 3; kx::pane AssignModel LVCMOS",
        "kx::edit ccp {*}[kxcell PG {Signal Model}] SSTL",
        "kx::word selectObject pin EN:3; kx::pane ccp AssignPinNumber 5"};
    return "kx::open demo.board:sch 4; catch {kx::show clp U10}; " + Pick(rng, edits) +
           (OneIn(rng, 2) ? "; saveDesign" : "") + "; catch {kx::tab 1}";
}

std::string SeveralWindows(Rng& rng) {
    std::string line;
    for (const char* mode : {"4", "6", "3"})
        if (!OneIn(rng, 3)) line += std::string("kx::open demo.board:sch ") + mode + "; catch {kx::show clp U1}; ";
    return line + "catch {kx::tab 1}";
}

} // namespace

std::vector<StartShape> EveryStartShape() {
    return {
        {"a pin file", PinFile},
        {"a pin file of namesakes", NamesakePinFile},
        {"bus bits terminated",
         [](Rng& rng) { return "kx::show clp U1; " + Terminate("{DQ<" + Bit(rng, 4, 15) + ">}", "33"); }},
        {"bus bits pulled",
         [](Rng& rng) {
             return "kx::show clp U1; selectObject pin {DQ<" + Bit(rng, 2, 15) + ">}; addPupd pin -type pullup -dcnet "
                    "VCC3V3 " + kTermination + " -value 4k7";
         }},
        {"bus bits connected elsewhere",
         [](Rng& rng) { return "kx::show clp U1; addConnection pin SPARE_" + Bit(rng, 1, 9) + " {DQ<" + Bit(rng, 2, 15) + ">}"; }},
        {"bus bits swapped",
         [](Rng& rng) {
             const int a = std::uniform_int_distribution<int>(2, 13)(rng);
             return "kx::show clp U1; swapSignal pin {DQ<" + std::to_string(a) + ">} {DQ<" + std::to_string(a + 2) + ">}";
         }},
        {"bus bits open",
         [](Rng& rng) { return "kx::show clp U1; deleteConnection pin {{A<" + Bit(rng, 0, 12) + ">}}"; }},
        {"a pair lane terminated",
         [](Rng& rng) {
             return "kx::show clp U1; setViewOption pin dp_off; " + Terminate("{TX_P<" + Bit(rng, 0, 3) + ">}", "100") +
                    "; setViewOption pin dp_on";
         }},
        {"a pair leg terminated",
         [](Rng& rng) {
             return "kx::show clp U1; setViewOption pin dp_off; " + Terminate(OneIn(rng, 2) ? "CLK_P" : "CLK_N", "22") +
                    "; setViewOption pin dp_on";
         }},
        {"a pair leg on another net",
         [](Rng& rng) {
             return "kx::show clp U1; setViewOption pin dp_off; addConnection pin LEG_" + Bit(rng, 1, 9) + " " +
                    (OneIn(rng, 2) ? "CLK_N" : "{TX_N<" + Bit(rng, 0, 3) + ">}") + "; setViewOption pin dp_on";
         }},
        {"pair legs of no known kind",
         [](Rng& rng) {
             return "kx::schematic pintype U1 " + std::string(OneIn(rng, 2) ? "CLK_N" : "CLK_P") + " unknown" +
                    OutsideUndo();
         }},
        {"pins of no known kind",
         [](Rng& rng) {
             return "kx::schematic pintype " + std::string(OneIn(rng, 2) ? "U1 PGOOD" : "U2 CLK") + " unknown" +
                    OutsideUndo();
         }},
        {"a block's part edited from the physical view", BlockPartFromThePhysicalView},
        {"windows in modes 3, 4 and 6", SeveralWindows},
        {"the move direction",
         [](Rng& rng) { return "kx::option move_direction " + std::string(OneIn(rng, 2) ? "Down" : "Right"); }},
        {"pair rows", [](Rng& rng) { return "setViewOption pin " + std::string(OneIn(rng, 2) ? "dp_off" : "bus_off dp_on"); }},
        {"power pins", [](Rng&) { return std::string("kx::powerpins on"); }},
        {"custom columns",
         [](Rng& rng) {
             return "kx::show clp U1; kx::select ccp {*}[kxcell MCLK Signal]; kx::answer dialog CKXCustomizeDialog ok "
                    "add " + std::string(OneIn(rng, 2) ? "{SLEW|Slew|8s|PINPROP|SHOW}" : "{IOSTD|Io Std|8s|PINPROP|SHOW}") +
                    "; kx::menu 35130";
         }},
    };
}

std::vector<std::string> StartLines(unsigned seed) {
    Rng rng(seed ^ 0x2545f491u);
    std::vector<std::string> lines;
    for (const StartShape& shape : EveryStartShape()) {
        if (!OneIn(rng, 3) || !StateOpen(shape.name)) continue;
        lines.push_back(shape.line(rng) + kStartMark + shape.name);
    }
    if (!lines.empty()) lines.push_back(std::string("catch {kx::tab 1}; kx::show clp U1") + kStartMark + "-");
    return lines;
}

} // namespace kxrandom
