// What a session's saves hold: after a save, each design whose file in the library is not what the
// session holds (its text, as the design database writes it, or the comments of a window on it) has a
// window on it, on a design placing it, or whose save writes it beside its own, that says it holds unsaved
// changes; a save that answered that nothing changed leaves no such design behind it; and the last window
// on a design that holds changes asks before it closes.
#include "KXRandomEditsFixture.h"

namespace kxrandom {

namespace {

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether the window's design is the design, or places it (a block below it, at any depth).
bool Covers(IDesign* top, IDesign* design, int depth = 0) {
    if (!top || depth > 8) return false;
    if (top == design) return true;
    for (IInstance* inst : top->beginInstance())
        if (IDesign* master = inst->master(); master && !master->isSymbol() && Covers(master, design, depth + 1))
            return true;
    return false;
}

IDesign* DesignOf(CDocument* doc) {
    auto* kx = dynamic_cast<CKXDocument*>(doc);
    return kx ? kx->GetMasterDesignContext().design() : nullptr;
}

// Whether the window's save writes the design beside its own: one it holds that differs from its file.
bool SavesBeside(CDocument* doc, IDesign* design) {
    auto* table = dynamic_cast<CKXTableDoc*>(doc);
    const std::vector<IDesign*> others = table ? table->OtherDesignsEdited() : std::vector<IDesign*>();
    return std::find(others.begin(), others.end(), design) != others.end();
}

} // namespace

bool RandomEdits::Unplaced(IDesign* design) {
    // With no window open at all, a change is one no window could tell of.
    if (RoadOpen(kUnplacedBlockCheck) || m_app->Documents().empty()) return false;
    for (CDocument* doc : m_app->Documents())
        if (Covers(DesignOf(doc), design)) return false;
    return true;
}

std::map<std::string, std::string> RandomEdits::DesignsUnlikeTheirFiles() {
    std::map<std::string, std::string> unlike;
    static const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("kxedits-saved-" + std::to_string(::getpid()));
    for (IDesign* d : Server()->beginDesign()) {
        const std::string name = std::string(d->cellName()) + "." + d->viewName() + ".design";
        const fs::path file = fs::path(d->directory()) / name;
        if (d->isSymbol() || !fs::exists(file)) continue;
        std::error_code ec;
        fs::remove_all(dir, ec);
        CString error;
        if (!Server()->saveDesignAs(d, dir.c_str(), d->libName(), d->cellName(), d->viewName(), &error)) {
            unlike[d->name()] = " (it cannot be written: " + error.str() + ")";
            continue;
        }
        if (const std::string held = FileText(dir / name), saved = FileText(file); held != saved)
            unlike[d->name()] = FirstDifference(saved, held);
    }
    for (CDocument* doc : m_app->Documents()) {
        auto* table = dynamic_cast<CKXTableDoc*>(doc);
        CComments* store = table ? table->GetComments() : nullptr;
        IDesign* design = DesignOf(doc);
        if (!store || !design || store->GetFilePath().IsEmpty() || unlike.count(design->name())) continue;
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        // Without a file, a store holding nothing has nothing to save.
        const fs::path file(store->GetFilePath().str());
        if (!fs::exists(file)) {
            if (store->hasChangesToSave()) unlike[design->name()] = " (its comments, which have no file)";
            continue;
        }
        store->saveCommentsAs(dir.c_str(), design->cellName());
        if (FileText(dir / file.filename()) != FileText(file)) unlike[design->name()] = " (its comments)";
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return unlike;
}

std::string RandomEdits::SaveFault(const std::string& line, const std::string& result) {
    // The messages of this line alone: a refusal an earlier save said is not this save's.
    const std::vector<std::string> shown = Messages();
    const std::map<std::string, std::string> unlike = DesignsUnlikeTheirFiles();
    if (unlike.empty()) return std::string();
    const bool nothingChanged = std::find(shown.begin(), shown.end(), "KXTABLE-530") != shown.end();
    CDocument* saving = line.find("saveDesign") != std::string::npos ? m_app->ActiveDocument() : nullptr;
    for (const auto& [name, difference] : unlike) {
        IDesign* design = Server()->findDesign(name.c_str());
        bool told = false, ownWindowTells = false;
        for (CDocument* doc : m_app->Documents()) {
            if (!doc->IsModified() || !(Covers(DesignOf(doc), design) || SavesBeside(doc, design))) continue;
            told = true;
            ownWindowTells = ownWindowTells || (doc != saving && DesignOf(doc) == design);
        }
        if (!told && !Unplaced(design))
            return name + " holds changes its file lacks" + difference + ", and no window on it says so";
        if (saving && nothingChanged && !ownWindowTells && Covers(DesignOf(saving), design))
            return "the save answered " + result + " (KXTABLE-530: nothing to save), yet " + name +
                   " holds changes its file lacks" + difference;
    }
    return std::string();
}

bool RandomEdits::HoldsUnsavedChanges(CDocument* closing) {
    IDesign* design = DesignOf(closing);
    if (!design) return false;
    for (CDocument* doc : m_app->Documents())
        if (doc != closing && DesignOf(doc) == design) return false; // the changes stay in the other window
    for (const auto& [name, difference] : DesignsUnlikeTheirFiles()) {
        IDesign* changed = Server()->findDesign(name.c_str());
        if (Covers(design, changed)) return true;
        // A block no window's design places, held by this window alone, goes with it.
        const std::vector<CDocument*> saving = WindowsSavingBeside(name);
        if (saving.size() == 1 && saving.front() == closing) return true;
    }
    return false;
}

} // namespace kxrandom

namespace kxrandom {

void RandomEdits::WritePinFile(const std::vector<std::string>& lines) {
    const fs::path parts = m_dir / "parts";
    std::error_code ec;
    fs::remove_all(parts, ec);
    fs::create_directories(parts / "demo");
    // The fresh host that replays the session reads the same folder.
    ::setenv("KX_PART_DIR", parts.c_str(), 1);
    CKXPartReader::SetPartDirectory("");
    const std::string mark = kPinFileLine;
    for (const std::string& line : lines) {
        if (line.rfind(mark, 0) != 0) continue;
        std::string text = line.substr(mark.size(), line.find(kStartMark) - mark.size());
        std::replace(text.begin(), text.end(), '|', '\n');
        std::ofstream(parts / "demo" / "FPGA.csv") << text << "\n";
    }
}

std::string RandomEdits::AfterAction(const std::string& line, const std::string& result, bool closeHoldsChanges,
                                     size_t answers, bool grids) {
    if (closeHoldsChanges) {
        const std::vector<std::string> log = AnswerLog();
        const bool asked = std::any_of(log.begin() + static_cast<std::ptrdiff_t>(std::min(answers, log.size())), log.end(),
                                       [](const std::string& answer) { return answer.find("KXCOMMON-101") != std::string::npos; });
        if (!asked) return "the last window on the design closed without asking, holding changes its files lack";
    }
    if (std::string fault = SaveFault(line, result); !fault.empty()) return fault;
    if (std::string fault = MarksFault(); !fault.empty()) return fault;
    if (!grids) return std::string();
    const std::string stale = StaleGrids();
    return stale.empty() ? stale : "a grid does not show what the design holds: " + stale;
}

} // namespace kxrandom
