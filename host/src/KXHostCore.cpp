/*
 * Wraps one Tcl interpreter for the host: it evaluates scripts, script files and an interactive
 * loop, and keeps a transcript of every printed line. Commands under ::kx:: pass their arguments
 * to a HostCmdFn as plain strings. System words and ::kx::word pass theirs, split into lists, to
 * the route function m_route. Messages and echoes pile up until they are taken. RunRequest
 * evaluates a line the editor asks for and counts refusals, so a caller can compare the count
 * before and after a command to learn whether any request failed.
 */
#include "KXHostCore.h"

#include <tcl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <fstream>
#include <iostream>
#include <sstream>
#include <csignal>
#include <unistd.h>

// Client data of one ::kx:: command, owned by m_hostCmds; the destructor deletes these only after
// the interpreter, so no command outlives its pointer.
struct CKXHostCore::HostCmd {
    CKXHostCore* host;
    std::string name;
    HostCmdFn fn;
};

namespace {
// Client data of a system word's Tcl command; held by unique_ptr in a process-wide list, so its
// address stays fixed when the vector grows.
struct WordCmd {
    CKXHostCore* host;
    std::string word;
};
std::vector<std::unique_ptr<WordCmd>>& WordCmds() {
    static std::vector<std::unique_ptr<WordCmd>> cmds;
    return cmds;
}

// Set by Ctrl-C while standard input is read: the reading ends as at the end of input.
volatile std::sig_atomic_t g_interrupted = 0;

// Only sets a sig_atomic_t flag, the kind of work a signal handler is limited to; Interactive
// polls it between lines.
void NoteInterrupt(int) {
    g_interrupted = 1;
}

// While it lives, Ctrl-C ends a blocking read (no restart) instead of the process.
class CKXInterruptCatcher {
public:
    // sa_flags 0 leaves out SA_RESTART, so a getline blocked in read fails with EINTR and the
    // Interactive loop ends as at end of input; the previous action is kept so the destructor can
    // restore it.
    CKXInterruptCatcher() {
        struct sigaction action {};
        action.sa_handler = NoteInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        m_installed = sigaction(SIGINT, &action, &m_previous) == 0;
    }
    ~CKXInterruptCatcher() {
        if (m_installed) sigaction(SIGINT, &m_previous, nullptr);
    }
    CKXInterruptCatcher(const CKXInterruptCatcher&) = delete;
    CKXInterruptCatcher& operator=(const CKXInterruptCatcher&) = delete;

private:
    struct sigaction m_previous {};
    bool m_installed = false;
};

// A pure list has the list internal form and no string form; a plain string such as "a b" that
// would parse as a list is not split.
bool IsPureList(Tcl_Obj* obj) {
    static const Tcl_ObjType* listType = Tcl_GetObjType("list");
    return obj->typePtr == listType && obj->bytes == nullptr;
}
} // namespace

CKXHostCore::CKXHostCore(std::ostream& out) : m_out(out) {
    m_interp = Tcl_CreateInterp();
    Tcl_Init(m_interp); // the library scripts are optional: the host needs only the core commands
    // Scripts, journals and the standard streams are UTF-8 whatever the locale, so that a text reaches
    // the editor and its files as it was typed, and comes back the same.
    Tcl_SetSystemEncoding(m_interp, "utf-8");
    Tcl_Eval(m_interp, "foreach channel {stdin stdout stderr} {catch {fconfigure $channel -encoding utf-8}}\n"
                       "namespace eval ::kx {}");
    Tcl_CreateObjCommand(m_interp, "::exit", ExitProc, this, nullptr);
}

// A negative status is stored as 0, so exit -3 exits with 0; the TCL_ERROR with result "exit" is
// what callers see while ExitAsked tells them it was an exit.
int CKXHostCore::ExitProc(void* cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    int status = 0;
    if (objc > 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "?returnCode?");
        return TCL_ERROR;
    }
    if (objc == 2 && Tcl_GetIntFromObj(interp, objv[1], &status) != TCL_OK) return TCL_ERROR;
    static_cast<CKXHostCore*>(cd)->m_exitStatus = status < 0 ? 0 : status;
    // Unwinds every script level, `catch` included: nothing after the exit runs.
    Tcl_CancelEval(interp, Tcl_NewStringObj("exit", -1), nullptr, TCL_CANCEL_UNWIND);
    Tcl_SetObjResult(interp, Tcl_NewStringObj("exit", -1));
    return TCL_ERROR;
}

bool CKXHostCore::Interrupted() const {
    return g_interrupted != 0;
}

// The interpreter goes first, so no command can still run with a freed HostCmd; only this host's
// word entries are dropped from the shared list.
CKXHostCore::~CKXHostCore() {
    Tcl_DeleteInterp(m_interp);
    for (HostCmd* c : m_hostCmds)
        delete c;
    auto& words = WordCmds();
    words.erase(std::remove_if(words.begin(), words.end(), [this](const auto& w) { return w->host == this; }),
                words.end());
}

// TCL_EVAL_GLOBAL runs the script at global level, so its variables are globals even when this is
// reached from inside a running command.
bool CKXHostCore::Eval(const std::string& script, std::string& result) {
    int rc = Tcl_EvalEx(m_interp, script.c_str(), static_cast<int>(script.size()), TCL_EVAL_GLOBAL);
    result = Tcl_GetStringResult(m_interp);
    return rc == TCL_OK;
}

// The probe only gives a short message for an unreadable file; on a real error errorInfo replaces
// the result with the stack trace, but an asked exit counts as success.
bool CKXHostCore::EvalFile(const std::string& path, std::string& result) {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        result = "cannot read script file \"" + path + "\"";
        return false;
    }
    // Evaluated as a script file, so that [info script] names it.
    Tcl_Obj* pathObj = Tcl_NewStringObj(path.c_str(), static_cast<int>(path.size()));
    Tcl_IncrRefCount(pathObj);
    int rc = Tcl_FSEvalFileEx(m_interp, pathObj, "utf-8");
    Tcl_DecrRefCount(pathObj);
    result = Tcl_GetStringResult(m_interp);
    if (rc != TCL_OK && !ExitAsked()) {
        const char* info = Tcl_GetVar(m_interp, "errorInfo", TCL_GLOBAL_ONLY);
        if (info) result = info;
        return false;
    }
    return true;
}

// Lines gather until Tcl_CommandComplete says the buffer is whole: "proc f {} {" waits, and the
// next line "}" completes it, so the whole proc is evaluated once.
void CKXHostCore::Interactive(std::istream& in) {
    const CKXInterruptCatcher catcher;
    std::string buffer, line;
    m_out << "% " << std::flush;
    while (!ExitAsked() && !Interrupted() && std::getline(in, line)) {
        buffer += line;
        buffer += '\n';
        if (!Tcl_CommandComplete(buffer.c_str())) continue;
        std::string result;
        bool ok = Eval(buffer, result);
        if (ExitAsked()) break;
        if (!ok)
            Print("error: " + result);
        else if (!result.empty())
            Print(result);
        buffer.clear();
        m_out << "% " << std::flush;
    }
    m_out << '\n';
}

// Only standard output that is a terminal counts, so redirected output never gets carriage-return
// redraws.
bool CKXHostCore::IsLiveOutput() const {
    return &m_out == &std::cout && ::isatty(STDOUT_FILENO) == 1;
}

// The transcript keeps every line, even in quiet mode.
void CKXHostCore::Print(const std::string& line) {
    m_transcript.push_back(line);
    if (m_quiet) return;
    if (m_progressShown) m_out << '\n'; // a line never overwrites an unfinished progress line
    m_progressShown = false;
    m_out << line << '\n' << std::flush;
}

void CKXHostCore::Progress(const std::string& line, bool done) {
    // A line redrawn in place only makes sense on a terminal; into a file or a
    // pipe only the finished bar is written, so a transcript stays readable.
    // Printed or kept, it reads as the transcript has it: "progress: LINE".
    const std::string shown = "progress: " + line;
    if (!m_quiet && IsLiveOutput()) {
        // A shorter line clears what is left of a longer one before it.
        m_out << '\r' << shown << "\x1b[K" << (done ? "\n" : "") << std::flush;
        m_progressShown = !done;
    } else if (!m_quiet && done) {
        m_out << shown << '\n' << std::flush;
    }
    if (done) m_transcript.push_back(shown);
}

// TakeMessages empties m_messages, but m_messageCount and m_lastMessage survive it.
void CKXHostCore::NoteMessage(const std::string& id, const std::string& text) {
    m_messages.push_back(id);
    ++m_messageCount;
    m_lastMessage = id + ": " + text;
    Print("message " + id + ": " + text);
}

void CKXHostCore::NoteEcho(const std::string& line) {
    m_echoes.push_back(line);
    Print("echo: " + line);
}

void CKXHostCore::NoteUnanswered(const std::string& what) {
    Print("unanswered: " + what);
}

// std::exchange hands back what was gathered and leaves the vector empty, so each call returns
// only what came since the previous one.
std::vector<std::string> CKXHostCore::TakeMessages() {
    return std::exchange(m_messages, {});
}
std::vector<std::string> CKXHostCore::TakeEchoes() {
    return std::exchange(m_echoes, {});
}

// Each Tcl argument becomes a vector of strings: [list a b] gives {"a","b"}, an empty list gives
// no strings, and a one-element list or any other value gives one string.
std::vector<KXHostArg> CKXHostCore::ArgsFromObjs(int objc, Tcl_Obj* const objv[]) {
    std::vector<KXHostArg> args;
    for (int i = 0; i < objc; ++i) {
        KXHostArg arg;
        int n = 0;
        Tcl_Obj** elems = nullptr;
        if (IsPureList(objv[i]) && Tcl_ListObjGetElements(nullptr, objv[i], &n, &elems) == TCL_OK && n != 1) {
            for (int k = 0; k < n; ++k)
                arg.emplace_back(Tcl_GetString(elems[k]));
        } else {
            arg.emplace_back(Tcl_GetString(objv[i]));
        }
        args.push_back(std::move(arg));
    }
    return args;
}

// Rebuilds command text that ArgsFromObjs splits back the same way: one value "a b" becomes {a b};
// values x y become [list x y], which evaluates to a pure list again; no values become "[list ]",
// an empty list.
std::string CKXHostCore::TextOfWords(const std::vector<KXHostArg>& words) {
    std::string text;
    for (const KXHostArg& w : words) {
        if (!text.empty()) text += ' ';
        Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
        Tcl_IncrRefCount(list);
        for (const std::string& v : w)
            Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(v.c_str(), -1));
        if (w.size() == 1) {
            // One value: its list form is the quoted word (braces or backslashes as Tcl needs).
            text += Tcl_GetString(list);
        } else {
            text += "[list ";
            text += Tcl_GetString(list);
            text += ']';
        }
        Tcl_DecrRefCount(list);
    }
    return text;
}

// objv + 1 skips the command's own name, so the route sees only the arguments.
int CKXHostCore::SystemWordProc(void* cd, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    auto* w = static_cast<WordCmd*>(cd);
    return w->host->RouteWord(w->word, objc - 1, objv + 1);
}

int CKXHostCore::WordProc(void* cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 2) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("usage: kx::word WORD ?ARG ...?", -1));
        return TCL_ERROR;
    }
    return static_cast<CKXHostCore*>(cd)->RouteWord(Tcl_GetString(objv[1]), objc - 2, objv + 2);
}

void CKXHostCore::RegisterWordCommand() {
    Tcl_CreateObjCommand(m_interp, "::kx::word", WordProc, this, nullptr);
}

// Without a route, every word fails; on success the route's long becomes the Tcl result.
int CKXHostCore::RouteWord(const std::string& word, int objc, Tcl_Obj* const objv[]) {
    if (!m_route) {
        Tcl_SetObjResult(m_interp, Tcl_NewStringObj("no design window is open", -1));
        return TCL_ERROR;
    }
    std::vector<KXHostArg> args = ArgsFromObjs(objc, objv);
    long result = 0;
    std::string error;
    if (!m_route(word, args, result, error)) {
        Tcl_SetObjResult(m_interp, Tcl_NewStringObj(error.c_str(), -1));
        return TCL_ERROR;
    }
    Tcl_SetObjResult(m_interp, Tcl_NewLongObj(result));
    return TCL_OK;
}

// An existing Tcl command of the same name is left in place: the word is still recorded but is
// reached only through ::kx::word. A word already recorded is ignored.
void CKXHostCore::RegisterSystemWord(const std::string& word) {
    if (IsSystemWord(word)) return;
    Tcl_CmdInfo info;
    if (Tcl_GetCommandInfo(m_interp, word.c_str(), &info)) {
        Print("note: the system word \"" + word + "\" hides no Tcl command; reach it as ::kx::word " + word);
        m_words.push_back(word);
        return;
    }
    auto& cmds = WordCmds();
    cmds.push_back(std::make_unique<WordCmd>(WordCmd{this, word}));
    Tcl_CreateObjCommand(m_interp, word.c_str(), SystemWordProc, cmds.back().get(), nullptr);
    m_words.push_back(word);
}

// Records the word without creating any Tcl command for it.
void CKXHostCore::AdoptSystemWord(const std::string& word) {
    if (!IsSystemWord(word)) m_words.push_back(word);
}

bool CKXHostCore::IsSystemWord(const std::string& word) const {
    return std::find(m_words.begin(), m_words.end(), word) != m_words.end();
}

int CKXHostCore::HostCmdProc(void* cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* c = static_cast<HostCmd*>(cd);
    std::vector<std::string> args;
    for (int i = 1; i < objc; ++i)
        args.emplace_back(Tcl_GetString(objv[i]));
    std::string result;
    bool ok = c->fn(args, result);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(result.c_str(), static_cast<int>(result.size())));
    return ok ? TCL_OK : TCL_ERROR;
}

// The name gets the ::kx:: prefix; the HostCmd stays alive until the destructor.
void CKXHostCore::RegisterHostCommand(const std::string& name, HostCmdFn fn) {
    auto* c = new HostCmd{this, name, std::move(fn)};
    m_hostCmds.push_back(c);
    std::string full = "::kx::" + name;
    Tcl_CreateObjCommand(m_interp, full.c_str(), HostCmdProc, c, nullptr);
}

// A blank line, or one with only separators, returns 0 without counting a refusal. Otherwise the
// line is kept as an echo but printed as a request. A failure, or a result that reads as 0 (any
// non-numeric text included), counts as a refusal.
long CKXHostCore::RunRequest(const std::string& line) {
    if (line.find_first_not_of(" \t\r\n;") == std::string::npos) return 0;
    m_echoes.push_back(line);
    Print("request: " + line);
    ++m_echoDepth;
    std::string result;
    bool ok = Eval(line, result);
    --m_echoDepth;
    if (!ok) {
        Print("error in requested command \"" + line + "\": " + result);
        ++m_refusedRequests;
        return 0;
    }
    const long answer = std::strtol(result.c_str(), nullptr, 10);
    if (answer == 0) ++m_refusedRequests;
    return answer;
}

void CKXHostCore::RecordEcho(const std::string& line) {
    NoteEcho(line);
}
