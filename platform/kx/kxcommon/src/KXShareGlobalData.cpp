/*
 * Defines the shared process-wide state and the journal and transaction-log helpers. The journal
 * path is copied into a buffer owned here and m_bAutomation points into it, so the pointer stays
 * valid until the next SetAutomationPath. Each journal write opens, appends to and closes the
 * file, so nothing is held open between calls. The auto-connect-pair-legs option is journalled
 * only when it differs from the value last written, and a replayed value is kept for readers.
 */
#include "kxcommon/KXShareGlobalData.h"
#include "kxcommon/KXAutoConnectDpLeg.h"

#include "afx/afxanswer.h"
#include "kxerrorhandler/KXErrorHandler.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

IServer* CKXShareGlobalData::m_pServer = nullptr;
CDesignContext* CKXShareGlobalData::m_pDesign = nullptr;
CKXVpxProject* CKXShareGlobalData::m_pVpxProject = nullptr;
char* CKXShareGlobalData::m_bAutomation = nullptr;
BOOL CKXShareGlobalData::m_bReplay = FALSE;
int CKXShareGlobalData::m_nReplayStepGroup = 0;
BOOL CKXShareGlobalData::m_bShowPowerPins = FALSE;
BOOL CKXShareGlobalData::m_bOpenJournalled = FALSE;
FILE* CKXShareGlobalData::m_fpTransLogFile = nullptr;
IKXDataAccessContext* CKXShareGlobalData::m_pDataAccessContext = nullptr;
BOOL CKXShareAppData::m_bIsAppClosing = FALSE;

namespace {
// The owned copy of the journal path; m_bAutomation aliases its buffer, and resetting it
// invalidates that pointer.
std::unique_ptr<char[]>& JournalPath() {
    static std::unique_ptr<char[]> path;
    return path;
}
// The value last journalled since the journal began; starting at FALSE, a first note of FALSE
// writes no line.
BOOL g_bJournalledAutoConnectDpLeg = FALSE;
// -1 when nothing was replayed, otherwise the replayed 0 or 1.
int g_nReplayedAutoConnectDpLeg = -1;
} // namespace

// Case-insensitive and first match wins; a null name gives null.
const SKXProjectSection* CKXVpxProject::FindSection(const char* name) const {
    if (!name) return nullptr;
    for (const auto& s : m_sections)
        if (strcasecmp(s.name, name) == 0) return &s;
    return nullptr;
}

const SKXProjectDirective* CKXVpxProject::FindDirective(const SKXProjectSection& section, const char* name) {
    if (!name) return nullptr;
    for (const auto& d : section.directives)
        if (strcasecmp(d.name, name) == 0) return &d;
    return nullptr;
}

// Values are only ever appended: AddValue("s", "d", "a") twice leaves d with {"a", "a"}. The
// pointer into m_sections is used before any later push_back could move it.
void CKXVpxProject::AddValue(const char* section, const char* directive, const char* value) {
    SKXProjectSection* sec = const_cast<SKXProjectSection*>(FindSection(section));
    if (!sec) {
        m_sections.push_back(SKXProjectSection{CString(section), {}});
        sec = &m_sections.back();
    }
    SKXProjectDirective* dir = const_cast<SKXProjectDirective*>(FindDirective(*sec, directive));
    if (!dir) {
        sec->directives.push_back(SKXProjectDirective{CString(directive), {}});
        dir = &sec->directives.back();
    }
    dir->values.emplace_back(value);
}

void CKXShareGlobalData::SetAutomationPath(const char* path) {
    auto& owned = JournalPath();
    g_bJournalledAutoConnectDpLeg = FALSE; // a journal begun says nothing of the option yet
    if (!path) {
        owned.reset();
        m_bAutomation = nullptr;
        return;
    }
    size_t n = std::strlen(path);
    owned = std::make_unique<char[]>(n + 1);
    std::memcpy(owned.get(), path, n + 1);
    m_bAutomation = owned.get();
}

void KXReplayAutoConnectDpLeg(int said) {
    // Normalises: a negative value gives -1, any non-zero value gives 1 (5 gives 1), and a
    // non-negative value is also noted, so the journal written during a replay repeats it.
    g_nReplayedAutoConnectDpLeg = said < 0 ? -1 : said ? 1 : 0;
    if (said >= 0) KXNoteAutoConnectDpLeg(said ? TRUE : FALSE);
}

int KXReplayedAutoConnectDpLeg() {
    return g_nReplayedAutoConnectDpLeg;
}

void KXNoteAutoConnectDpLeg(BOOL on) {
    on = on ? TRUE : FALSE;
    if (g_bJournalledAutoConnectDpLeg == on) return;
    g_bJournalledAutoConnectDpLeg = on;
    CString line;
    // Turning the option on appends a header comment and call RMX.AutoConnectDpLeg("1").
    line.Format("\n\n ' --- Auto Connect Pair Legs ---\n\ncall RMX.AutoConnectDpLeg(\"%d\")", on ? 1 : 0);
    CKXShareGlobalData::AppendToJournal(line);
}

void CKXShareGlobalData::SetReplay(BOOL replay) {
    m_bReplay = replay;
    // The answer queue gets the same flag, so dialogs answered from it follow the replay state
    // too.
    AfxGetAnswerQueue().SetReplay(replay);
}

void CKXShareGlobalData::LogTransactionMessage(const CString& text) {
    if (!m_fpTransLogFile) return;
    // Flushing after every line puts each one in the file at once.
    std::fputs(text, m_fpTransLogFile);
    std::fflush(m_fpTransLogFile);
}

BOOL CKXShareGlobalData::IsJournalling() {
    // ".vbs" may stand anywhere in the path: "run.vbs.bak" counts as journalling.
    return m_bAutomation && std::strstr(m_bAutomation, ".vbs") != nullptr;
}

CString CKXShareGlobalData::JournalString(const CString& text) {
    return CKXErrorHandler::StringLiteral(text);
}

BOOL CKXShareGlobalData::AppendToJournal(const CString& text) {
    if (!IsJournalling()) return FALSE;
    // Binary append writes the text's line breaks byte for byte.
    FILE* f = std::fopen(m_bAutomation, "ab");
    if (!f) return FALSE;
    bool ok = std::fwrite(text.GetString(), 1, static_cast<size_t>(text.GetLength()), f) ==
              static_cast<size_t>(text.GetLength());
    // A failed close counts as a failed write too.
    ok = (std::fclose(f) == 0) && ok;
    return ok ? TRUE : FALSE;
}
