// What a session's windows say after each action, against what the library's files hold: a design differs
// from its file exactly when the windows that hold it say they are modified (the window showing it, or,
// while none shows it, each window whose design places it or is placed by it), and no window says so when
// nothing it holds or its own steps changed differs; and at the end the library's files, read by a design database of their own,
// give back every design the session holds as saved.
#include "KXRandomEditsFixture.h"

namespace kxrandom {

namespace {

IDesign* ShownBy(CDocument* doc) {
    auto* kx = dynamic_cast<CKXDocument*>(doc);
    return kx ? kx->GetMasterDesignContext().design() : nullptr;
}

// Whether the top design places the design, at any depth.
bool Places(IDesign* top, IDesign* design, int depth = 0) {
    if (!top || !design || depth > 8) return false;
    for (IInstance* inst : top->beginInstance())
        if (IDesign* master = inst->master(); master && !master->isSymbol() &&
                                              (master == design || Places(master, design, depth + 1)))
            return true;
    return false;
}

// Whether the design has a file in its library (a design made in memory has none, and differs from it).
bool HasFile(IDesign* design) {
    return design && fs::exists(fs::path(design->directory()) /
                                (std::string(design->cellName()) + "." + design->viewName() + ".design"));
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The design as the database writes it; "" when it cannot be written.
std::string WrittenText(IServer* server, IDesign* design, const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    CString error;
    if (!server->saveDesignAs(design, dir.c_str(), design->libName(), design->cellName(), design->viewName(), &error))
        return std::string();
    return FileText(dir / (std::string(design->cellName()) + "." + design->viewName() + ".design"));
}

// The designs the window's own steps changed that no save wrote since (a block's part edited in the
// physical view beside the block's window): the window's close without saving takes them back.
std::set<IDesign*> StepsUnsaved(CDocument* doc) {
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = pos ? doc->GetNextView(pos) : nullptr;
    auto* frame = view ? dynamic_cast<CKXTableChildFrm*>(view->GetParentFrame()) : nullptr;
    IKXConnectivityPane* pane = frame ? frame->GetPane() : nullptr;
    return pane ? pane->UnsavedDesigns() : std::set<IDesign*>();
}

// Why the window says it is modified: marked by hand, its own design or comments, a design it holds, or its
// own steps.
std::string WhyModified(CDocument* doc) {
    auto* table = dynamic_cast<CKXTableDoc*>(doc);
    if (!table) return std::string();
    std::string why = table->CKXDocument::IsModified() ? " marked" : "";
    if (table->OwnDesignHasChanges()) why += " its own design or comments";
    for (IDesign* design : table->OtherDesignsEdited())
        why += std::string(" ") + design->name();
    for (IDesign* design : StepsUnsaved(doc))
        why += std::string(" its steps on ") + design->name();
    return " (" + why.substr(why.empty() ? 0 : 1) + ")";
}

// Whether the window says it is modified only for the mark its grids or a word put on it by hand (no design it
// holds and no comment differs).
bool MarkedByHandAlone(CDocument* doc) {
    auto* table = dynamic_cast<CKXTableDoc*>(doc);
    return table && table->CKXDocument::IsModified() && !table->OwnDesignHasChanges() &&
           table->OtherDesignsEdited().empty();
}

} // namespace

std::vector<CDocument*> RandomEdits::WindowsHolding(const std::string& name) {
    IDesign* design = Server()->findDesign(name.c_str());
    std::vector<CDocument*> own, around;
    for (CDocument* doc : m_app->Documents()) {
        IDesign* shown = ShownBy(doc);
        if (!shown || !design) continue;
        if (shown == design) own.push_back(doc);
        else if (Places(shown, design) || Places(design, shown)) around.push_back(doc);
    }
    return own.empty() ? around : own;
}

std::vector<CDocument*> RandomEdits::WindowsSavingBeside(const std::string& name) {
    std::vector<CDocument*> saving;
    for (CDocument* doc : m_app->Documents()) {
        auto* table = dynamic_cast<CKXTableDoc*>(doc);
        const std::vector<IDesign*> others = table ? table->OtherDesignsEdited() : std::vector<IDesign*>();
        if (std::any_of(others.begin(), others.end(), [&](IDesign* d) { return name == d->name(); }))
            saving.push_back(doc);
    }
    return saving;
}

std::string RandomEdits::MarksFault() {
    const std::map<std::string, std::string> unlike = DesignsUnlikeTheirFiles();
    std::set<CDocument*> holding;
    for (const auto& [name, difference] : unlike) {
        std::vector<CDocument*> windows = WindowsHolding(name);
        if (windows.empty() && Unplaced(Server()->findDesign(name.c_str()))) continue;
        // A block no window's design places any more (its instances deleted) is held by the windows whose
        // save writes it.
        if (windows.empty()) windows = WindowsSavingBeside(name);
        if (windows.empty()) return name + " holds changes its file lacks" + difference + ", and no window holds it";
        for (CDocument* doc : windows) {
            holding.insert(doc);
            if (!doc->IsModified())
                return name + " holds changes its file lacks" + difference + ", yet a window holding it (" +
                       doc->GetTitle().str() + ") does not say it is modified";
        }
    }
    // A window whose own steps made a design differ from its file says so as well.
    for (CDocument* doc : m_app->Documents())
        for (IDesign* design : StepsUnsaved(doc))
            if (unlike.count(design->name())) holding.insert(doc);
    for (CDocument* doc : m_app->Documents())
        if (doc->IsModified() && !holding.count(doc) && HasFile(ShownBy(doc)) &&
            (!MarkedByHandAlone(doc) || RoadOpen(kHandMarkCheck)))
            return "the window " + doc->GetTitle().str() + " says it is modified" + WhyModified(doc) +
                   ", yet every design it holds is as its file holds it";
    return std::string();
}

std::string RandomEdits::ReloadedFilesFault() {
    const std::map<std::string, std::string> unlike = DesignsUnlikeTheirFiles();
    static const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("kxedits-reloaded-" + std::to_string(::getpid()));
    IServer reader;
    CString error;
    if (!reader.loadLibrary(m_lib.c_str(), error)) return "the saved library does not load again: " + error.str();
    std::string fault;
    for (IDesign* design : Server()->beginDesign()) {
        if (design->isSymbol() || unlike.count(design->name()) || !HasFile(design)) continue;
        IDesign* again = reader.findDesign(design->name());
        const std::string held = WrittenText(Server(), design, dir / "held");
        const std::string read = again ? WrittenText(&reader, again, dir / "read") : std::string("<not loaded>");
        if (held != read) {
            fault = std::string(design->name()) + " read again from its file is not the design the session holds" +
                    FirstDifference(read, held);
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return fault;
}

} // namespace kxrandom
