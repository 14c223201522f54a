// The roads check of the random edits: from a state drawn from a seed (the random sessions' start
// shapes and a few of their edits), one edit drawn with every road that offers it
// (random_road_edits.cpp), each road taken in a host of its own on a fresh copy of the library that
// replays the same state. Each road answers by the answer rule (1 it did the work; 0 it refused, with a
// message naming why, and changed nothing; 2 a question or dialog was answered No or Cancel, nothing
// changed), and gives the answer, the messages and the saved files the first road offered gives,
// unless RoadDifference names why it may not. A road whose grid shows no such cell in that state, whose
// menu item is disabled there, or whose dialog is another than the one it answers, is not offered and
// left out. The edits of a known fault whose mend has not landed are left out too; KX_EDIT_ROADS=all
// takes them.
//
// The suite runs kRoadStates states from seed 1; KX_ROAD_STATES=<n> runs n of them, KX_ROAD_SEED=<seed>
// starts at that seed. KX_ROAD_TRACE prints each road's answer as it goes.
#include "KXRandomEditsFixture.h"
#include "KXRandomRoads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kxrandom {

namespace {

constexpr unsigned kRoadStates = 3;

// What a road left: its answer, the messages it showed, and every file of the library after the save.
struct RoadOutcome {
    bool offered = true;
    std::string answer;
    std::vector<std::string> messages;
    std::map<std::string, std::string> files;
};

unsigned EnvCount(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
    return out.empty() ? "none" : out;
}

// The first file whose text differs between two libraries, with its first differing line.
std::string FilesDifference(const std::map<std::string, std::string>& got,
                            const std::map<std::string, std::string>& want) {
    for (const auto& [name, text] : want) {
        const auto other = got.find(name);
        if (other == got.end()) return name + " missing";
        if (other->second != text) return name + FirstDifference(other->second, text);
    }
    for (const auto& [name, text] : got)
        if (!want.count(name)) return name + " extra";
    return std::string();
}

// The names the state's pin file gives pins, by number.
ShownNames PinFileNames(const std::vector<std::string>& state) {
    ShownNames names;
    for (const std::string& line : state) {
        if (line.rfind(kPinFileLine, 0) != 0) continue;
        std::istringstream rows(line.substr(std::string(kPinFileLine).size(), line.find(kStartMark) - std::string(kPinFileLine).size()));
        for (std::string row; std::getline(rows, row, '|');)
            if (const size_t comma = row.find(','); comma != std::string::npos) names[row.substr(0, comma)] = row.substr(comma + 1);
    }
    return names;
}

class RandomRoads : public RandomEdits {
protected:
    // The lines that make the state of a seed: the start shapes and up to two edits of the sessions.
    std::vector<std::string> StateLines(unsigned seed) const {
        std::vector<std::string> lines = StartLines(seed);
        Rng rng(seed ^ 0x6c8e9cf5u);
        EditWorld world;
        for (int i = std::uniform_int_distribution<int>(0, 2)(rng); i > 0; --i)
            lines.push_back(Pick(rng, EditKinds()).line(rng, world));
        lines.push_back("catch {kx::tab 1}; kx::show clp U1");
        return lines;
    }

    std::map<std::string, std::string> LibraryFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_lib)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), m_lib).string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }

    // The road taken in a host of its own, from the state; an empty road leaves the state as it is.
    RoadOutcome Take(const std::vector<std::string>& state, const std::string& road) {
        if (m_taken) Restart();
        m_taken = true;
        RoadOutcome out;
        WritePinFile(state);
        if (!Open("demo.board:sch", 3)) return out.answer = "the design does not open", out;
        Run(kFirstShow);
        Run(kRoadProc);
        for (const std::string& line : state) Run(line);
        CKXImpClipBoard::Reset();
        AfxGetAnswerQueue().ClearPending();
        Messages();
        const size_t transcript = Transcript().size();
        out.answer = road.empty() ? std::string() : Run(road);
        out.messages = Messages();
        std::sort(out.messages.begin(), out.messages.end());
        out.messages.erase(std::unique(out.messages.begin(), out.messages.end()), out.messages.end());
        // A road the window does not offer there: no such cell, a disabled menu item, a cell that takes
        // no typing, a dialog other than the one the road answers (a pull-up's edit where it adds one).
        const std::string said = Transcript().substr(transcript);
        out.offered = out.answer.find(kRoadNotOffered) == std::string::npos &&
                      said.find("is disabled") == std::string::npos && said.find("takes no typing") == std::string::npos &&
                      said.find("unanswered: dialog") == std::string::npos &&
                      out.answer.find("has no button") == std::string::npos;
        AfxGetAnswerQueue().ClearPending();
        Run(kLastSave);
        out.files = LibraryFiles();
        if (std::getenv("KX_ROAD_TRACE")) std::cerr << road << " -> " << out.answer << " " << Joined(out.messages) << "\n";
        return out;
    }

    // Where a road's outcome breaks the answer rule ("" when it keeps it).
    static std::string AnswerRuleFault(const RoadOutcome& o, const RoadOutcome& state) {
        if (o.answer != "0" && o.answer != "1" && o.answer != "2") return "answers \"" + o.answer + "\"";
        if (o.answer == "0" && o.messages.empty()) return "answers 0 with no message naming why";
        if (o.answer != "1")
            if (const std::string changed = FilesDifference(o.files, state.files); !changed.empty())
                return "answers " + o.answer + " but changed " + changed;
        return std::string();
    }

    // Whether one refusal says what the other says and one message more: a road of two calls (a select,
    // then the word or method) refused by its first call may say the second's refusal too.
    static bool SaysOneMore(const std::vector<std::string>& more, const std::vector<std::string>& less) {
        return !less.empty() && more.size() == less.size() + 1 &&
               std::includes(more.begin(), more.end(), less.begin(), less.end());
    }

    // Where the road's outcome is not the first road's ("" when it is).
    static std::string Unlike(const RoadOutcome& o, const RoadOutcome& first) {
        std::string why;
        if (o.answer != first.answer) why += " answers " + o.answer + " where it answers " + first.answer + ";";
        const bool refusals = o.answer == "0" && first.answer == "0";
        const bool saysMore =
            refusals && (SaysOneMore(o.messages, first.messages) || SaysOneMore(first.messages, o.messages));
        if (o.messages != first.messages && !saysMore)
            why += " says " + Joined(o.messages) + " where it says " + Joined(first.messages) + ";";
        if (const std::string files = FilesDifference(o.files, first.files); !files.empty())
            why += " saves " + files + ";";
        return why;
    }

    // Every road of the seed's edit from the seed's state; the faults found, one a line.
    std::string CheckState(unsigned seed) {
        std::vector<std::string> state = StateLines(seed);
        Rng rng(seed);
        const RoadEdit edit = DrawRoadEdit(rng, PinFileNames(state));
        if (!edit.setup.empty()) state.push_back(edit.setup);
        // The state as saved, taken once a road answers that it changed nothing.
        std::optional<RoadOutcome> before;
        auto unchanged = [&]() -> const RoadOutcome& {
            if (!before) before = Take(state, "");
            return *before;
        };
        std::string faults;
        const Road* firstRoad = nullptr;
        RoadOutcome first;
        for (const Road& road : edit.roads) {
            RoadOutcome o = Take(state, road.tcl);
            if (!o.offered) continue;
            // A road whose answer the behaviour makes another: held to its own answer, the rest compared.
            KnownDifference known = RoadDifference(edit, road);
            if (known.awaitingAMend) continue;
            if (known.when && (!firstRoad || first.messages != std::vector<std::string>{known.when})) known = {};
            if (known.extra && o.messages.size() > 1)
                o.messages.erase(std::remove(o.messages.begin(), o.messages.end(), known.extra), o.messages.end());
            if (known.refusal && o.answer == "0" && o.messages == std::vector<std::string>{known.refusal}) continue;
            const bool ownAnswer = known.answer && o.answer == known.answer;
            std::string fault = ownAnswer ? std::string() : AnswerRuleFault(o, o.answer == "1" ? o : unchanged());
            if (ownAnswer) o.answer = "1";
            if (known.ownEdit) {
                // Held to the answer rule alone.
            } else if (!firstRoad) {
                firstRoad = &road;
                first = o;
            } else {
                fault += Unlike(o, first);
            }
            if (!fault.empty())
                faults += "  " + edit.family + ": " + edit.what + ", road " + road.name + ": " + fault + "\n    " +
                          road.tcl + "\n" +
                          (firstRoad && firstRoad != &road ? "    first road " + firstRoad->name + ": " + firstRoad->tcl + "\n" : "");
        }
        if (faults.empty()) return faults;
        std::string lines;
        for (const std::string& line : state) lines += "    " + line + "\n";
        return "seed " + std::to_string(seed) + " (KX_ROAD_SEED=" + std::to_string(seed) + "):\n" + faults +
               "  state:\n" + lines;
    }

    bool m_taken = false;
};

TEST_F(RandomRoads, OneEditGivesOneAnswerAndTheSameFilesOnEveryRoad) {
    const unsigned first = EnvCount("KX_ROAD_SEED", 1), count = EnvCount("KX_ROAD_STATES", kRoadStates);
    for (unsigned seed = first; seed < first + count; ++seed)
        if (const std::string faults = CheckState(seed); !faults.empty()) ADD_FAILURE() << faults;
}

// Every family of edits is drawn, each with more than one road, every road a line of its own.
TEST(RandomRoadEdits, EveryFamilyIsDrawnWithSeveralRoads) {
    std::map<std::string, int> drawn;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Rng rng(seed);
        const RoadEdit edit = DrawRoadEdit(rng);
        EXPECT_GT(edit.roads.size(), 1u) << edit.what;
        for (const Road& road : edit.roads) EXPECT_FALSE(road.tcl.empty()) << edit.what << ": " << road.name;
        ++drawn[edit.family];
    }
    for (const std::string& family : RoadFamilies()) EXPECT_GT(drawn[family], 0) << family;
}

} // namespace

} // namespace kxrandom
