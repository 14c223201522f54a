/*
 * Keeps all handler state in one static State built on first use: the loaded texts tagged with the
 * file they came from, the last load error, the failures not yet taken, the data directory, the
 * transcript, the sink and the answer provider. A load parses a whole file into a temporary map
 * and only then swaps out what the same resolved path gave before, so a bad file leaves the
 * earlier texts untouched. Show formats the text, asks the installed provider or else the answer
 * queue, replaces an answer the box cannot give with that box's default, and records the message.
 * ReportSchemaViolation records its message the same way but asks nothing.
 */
#include "kxerrorhandler/KXErrorHandler.h"

#include "afx/afxanswer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace {

// source holds the resolved path, which a reload compares as a string, so one file reached under
// two different path strings counts as two sources.
struct Entry {
    std::string text;
    std::string source; // the file it came from
};

struct State {
    std::map<std::string, Entry> messages;
    std::string lastError;
    std::vector<std::string> loadFailures; // not yet taken by TakeLoadFailures
    std::string dataDir;
    std::vector<SKXShownMessage> transcript;
    CKXErrorHandler::TranscriptSink sink;
    CKXErrorHandler::AnswerProvider answers;
};

State& S() {
    static State s;
    return s;
}

// What an unanswered message box answers.
int DefaultAnswer(UINT type) {
    // Only the low four bits, the button group, pick the answer, so MB_YESNO | MB_ICONWARNING
    // still answers IDNO.
    switch (type & 0xF) {
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_OKCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

// Uses the same mask: IDYES given to an MB_OKCANCEL box is invalid, and Show turns it into
// IDCANCEL.
bool IsValidAnswer(UINT type, int answer) {
    switch (type & 0xF) {
    case MB_YESNOCANCEL:
        return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
        return answer == IDYES || answer == IDNO;
    case MB_OKCANCEL:
        return answer == IDOK || answer == IDCANCEL;
    default:
        return answer == IDOK;
    }
}

int AskAnswerQueue(const char* id, const char* text, UINT type) {
    // The queue answers an unscripted three-way question with Cancel and records that answer.
    return AfxAskQuestion(id, text, type);
}

bool IsIdStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsIdChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

// Resolves escapes of a text line; false with a reason on a bad escape.
bool Unescape(const std::string& in, std::string& out, std::string& why) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (i + 1 >= in.size()) {
            why = "backslash at the end of a line";
            return false;
        }
        // The character after the backslash is consumed here; "a\qb" fails with "unknown escape
        // \q".
        char e = in[++i];
        switch (e) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            why = std::string("unknown escape \\") + e;
            return false;
        }
    }
    return true;
}

std::string ResolvePath(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    // An absolute path is used as given. A relative one goes under dataDir, then a non-empty
    // KX_DATA_DIR, else stays relative to the current directory; "msgs/kx.txt" with dir "data"
    // becomes "data/msgs/kx.txt".
    if (p.is_absolute()) return path;
    std::string dir = S().dataDir;
    if (dir.empty()) {
        const char* env = std::getenv("KX_DATA_DIR");
        if (env && *env) dir = env;
    }
    if (dir.empty()) return path;
    return (fs::path(dir) / p).string();
}

bool ParseMessageFile(std::istream& in, const std::string& name, std::map<std::string, std::string>& out,
                      std::string& error) {
    std::string line;
    int lineNo = 0;
    std::string current; // id of the entry being read
    // The reason carries the line being read when it fails; for a read error that is the last line
    // read.
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // The file is opened in binary mode, so this drops the CR of CRLF endings and both
        // line-ending styles parse alike.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue; // blank
        if (line[first] == '#') continue;
        std::string text;
        std::string why;
        // Comment and blank lines do not reset current, so a continuation after them still extends
        // the entry above them.
        if (first > 0) { // continuation
            if (current.empty()) return fail("continuation line without an entry above it");
            if (!Unescape(line.substr(first), text, why)) return fail(why);
            out[current] += "\n" + text;
            continue;
        }
        // The id ends at the first ':', so the text may hold colons; "KX-1 : text" gives the id
        // "KX-1" once its trailing blanks are trimmed.
        size_t colon = line.find(':');
        if (colon == std::string::npos) return fail("missing ':' after the message id");
        std::string id = line.substr(0, colon);
        while (!id.empty() && (id.back() == ' ' || id.back() == '\t'))
            id.pop_back();
        if (id.empty() || !IsIdStart(id[0])) return fail("bad message id \"" + id + "\"");
        for (char c : id)
            if (!IsIdChar(c)) return fail("bad message id \"" + id + "\"");
        // This catches an id given twice within one file only; an id from another file is
        // overridden when this file is merged in.
        if (out.count(id)) return fail("message id " + id + " given twice");
        size_t start = line.find_first_not_of(" \t", colon + 1);
        if (start == std::string::npos) return fail("message " + id + " has no text");
        if (!Unescape(line.substr(start), text, why)) return fail(why);
        out[id] = text;
        current = id;
    }
    // A getline that stops at end of file sets only failbit, so only bad() counts as a read error.
    if (in.bad()) return fail("read error");
    return true;
}

void Record(SKXShownMessage msg) {
    // The message enters the transcript before the sink runs, so a sink that reads GetTranscript
    // already finds it there.
    S().transcript.push_back(msg);
    if (S().sink) {
        auto sink = S().sink; // the sink may replace itself
        sink(msg);
    }
}

} // namespace

// The failure text is deduplicated exactly: the same file failing twice the same way is listed
// once, but a different reason adds a second entry.
BOOL CKXErrorHandler::LoadMessageFile(const char* path) {
    BOOL ok = LoadMessageFileOnce(path);
    // A missing or bad message file leaves its messages shown as bare ids: the application says so.
    // A file loaded again before the failures were taken (the library set up twice) is told once.
    const std::string failure = S().lastError + "; its messages show as their ids";
    std::vector<std::string>& failures = S().loadFailures;
    if (!ok && std::find(failures.begin(), failures.end(), failure) == failures.end()) failures.push_back(failure);
    return ok;
}

std::vector<std::string> CKXErrorHandler::TakeLoadFailures() {
    // Hands back the list and leaves it empty, so each failure is reported once.
    return std::exchange(S().loadFailures, {});
}

BOOL CKXErrorHandler::LoadMessageFileOnce(const char* path) {
    // Cleared first, so a successful load leaves GetLastLoadError empty.
    S().lastError.clear();
    if (!path || !*path) {
        S().lastError = "no message file given";
        return FALSE;
    }
    std::string resolved = ResolvePath(path);
    std::ifstream in(resolved, std::ios::binary);
    if (!in) {
        S().lastError = resolved + ": cannot open the message file";
        return FALSE;
    }
    std::map<std::string, std::string> parsed;
    std::string error;
    if (!ParseMessageFile(in, resolved, parsed, error)) {
        S().lastError = error;
        return FALSE;
    }
    // Replace what this file gave before.
    for (auto it = S().messages.begin(); it != S().messages.end();) {
        if (it->second.source == resolved)
            it = S().messages.erase(it);
        else
            ++it;
    }
    for (auto& [id, text] : parsed)
        S().messages[id] = Entry{std::move(text), resolved};
    return TRUE;
}

CString CKXErrorHandler::GetLastLoadError() {
    return CString(S().lastError);
}

void CKXErrorHandler::SetDataDirectory(const char* dir) {
    S().dataDir = dir ? dir : "";
}

CString CKXErrorHandler::GetDataDirectory() {
    // Unlike ResolvePath, this does not fall back to the current directory: it returns empty when
    // neither setting exists.
    if (!S().dataDir.empty()) return CString(S().dataDir);
    const char* env = std::getenv("KX_DATA_DIR");
    return CString(env ? env : "");
}

void CKXErrorHandler::ClearMessages() {
    S().messages.clear();
}

BOOL CKXErrorHandler::HasMessage(const char* id) {
    // A null id is never found.
    return id && S().messages.count(id) != 0;
}

namespace {

// Bytes from 0x80 up count as text, so multibyte characters pass through unchanged.
bool IsControlCharacter(char ch) {
    constexpr unsigned char kFirstPrintable = 0x20, kDelete = 0x7f;
    const auto byte = static_cast<unsigned char>(ch);
    return byte < kFirstPrintable || byte == kDelete;
}

// An argument as a text puts it in: as it is, or, where the text quotes it and it holds a control
// character, as the inside of its string literal (the text's own quotes close the literal).
std::string ArgumentText(const std::string& arg, bool quoted) {
    // Example: the argument a<LF>b in "\"%s\"" gives the literal "a" & vbLf & "b"; its outer
    // quotes are cut, so the text's own quotes close it.
    if (!quoted || std::none_of(arg.begin(), arg.end(), IsControlCharacter)) return arg;
    const std::string literal = CKXErrorHandler::StringLiteral(CString(arg)).str();
    return literal.substr(1, literal.size() - 2);
}

} // namespace

// He said "hi" becomes "He said ""hi""", and byte 1 becomes "" & Chr(1) & "".
CString CKXErrorHandler::StringLiteral(const CString& text) {
    std::string out = "\"";
    for (char ch : text.str()) {
        if (ch == '"')
            out += "\"\"";
        else if (ch == '\n')
            out += "\" & vbLf & \"";
        else if (ch == '\r')
            out += "\" & vbCr & \"";
        else if (ch == '\t')
            out += "\" & vbTab & \"";
        else if (IsControlCharacter(ch))
            out += "\" & Chr(" + std::to_string(static_cast<unsigned char>(ch)) + ") & \"";
        else
            out += ch;
    }
    out += '"';
    return CString(std::move(out));
}

CString CKXErrorHandler::Substitute(const char* text, const std::vector<std::string>& args) {
    std::string out;
    if (!text) return CString();
    size_t next = 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        char c = p[1];
        // A placeholder between double quotes: the text quotes the argument.
        const bool quoted = p > text && p[-1] == '"' && c != '\0' && p[2] == '"';
        if (c == '%') {
            out += '%';
            ++p;
        } else if (c == 's') {
            // next advances even when the argument is missing, so each %s consumes a position.
            // %1..%9 leave next alone: "%2 %s" with arguments a, b gives "b a".
            if (next < args.size()) out += ArgumentText(args[next], quoted);
            ++next;
            ++p;
        } else if (c >= '1' && c <= '9') {
            size_t index = static_cast<size_t>(c - '1');
            if (index < args.size()) out += ArgumentText(args[index], quoted);
            ++p;
        } else {
            // The character after this '%' is copied on the next pass, and a '%' at the very end
            // stays as it is.
            out += '%'; // any other '%' is plain text
        }
    }
    return CString(std::move(out));
}

CString CKXErrorHandler::FormatMessage(const char* id, std::initializer_list<KXMsgArg> args) {
    std::vector<std::string> texts;
    for (const auto& a : args)
        texts.push_back(a.text());
    std::string key = id ? id : "";
    auto it = S().messages.find(key);
    // For an unknown id, FormatMessage("Saved", {"", "x.dsn"}) gives "Saved x.dsn". A null id
    // becomes an empty key, which no entry can have.
    if (it != S().messages.end()) return Substitute(it->second.text.c_str(), texts);
    std::string out = key;
    for (const auto& t : texts)
        if (!t.empty()) out += " " + t;
    return CString(std::move(out));
}

int CKXErrorHandler::Show(const char* id, std::initializer_list<KXMsgArg> args, UINT type) {
    SKXShownMessage msg;
    msg.id = id ? id : "";
    msg.text = FormatMessage(id, args);
    msg.type = type;
    int answer = S().answers ? S().answers(msg.id, msg.text, type) : AskAnswerQueue(msg.id, msg.text, type);
    // For example, a provider that returns 0 for MB_YESNO ends up answering IDNO.
    if (!IsValidAnswer(type, answer)) answer = DefaultAnswer(type);
    msg.answer = answer;
    Record(std::move(msg));
    return answer;
}

void CKXErrorHandler::ReportSchemaViolation(const char* id, int errorNumber, const char* objectPath,
                                            const char* pinName) {
    SKXShownMessage msg;
    msg.id = id ? id : "";
    // The pin fills %s or %1 and the path fills %2. For the unknown id "KX-9", error 12, path
    // "top/u1" and pin "A", the text is "KX-9 A top/u1 [error 12, object top/u1, pin A]".
    std::string text = FormatMessage(id, {KXMsgArg(pinName), KXMsgArg(objectPath)}).str();
    text += " [error " + std::to_string(errorNumber);
    if (objectPath && *objectPath) text += std::string(", object ") + objectPath;
    if (pinName && *pinName) text += std::string(", pin ") + pinName;
    text += "]";
    msg.text = CString(std::move(text));
    msg.type = MB_ICONWARNING;
    msg.answer = 0;
    Record(std::move(msg));
}

// The reference stays valid, but later records and ClearTranscript change what it shows.
const std::vector<SKXShownMessage>& CKXErrorHandler::GetTranscript() {
    return S().transcript;
}

void CKXErrorHandler::ClearTranscript() {
    S().transcript.clear();
}

void CKXErrorHandler::SetTranscriptSink(TranscriptSink sink) {
    S().sink = std::move(sink);
}

void CKXErrorHandler::SetAnswerProvider(AnswerProvider provider) {
    S().answers = std::move(provider);
}
