// The answer of a script word or automation method, and the message that goes with it.
#include "grid/KXEditResult.h"

#include "afx/afxanswer.h"
#include "afx/afxcall.h"
#include "afx/afxwin.h"
#include "kxerrorhandler/KXErrorHandler.h"
#include "kxmsgsrvr/KXMsgIds.h"
#include "kxnotes/CComments.h"

#include <cassert>
#include <cstdio>

namespace {
// Asked while a connect moves pins that carry associated parts; its Cancel is an answer, not a stop.
constexpr const char* kRetainQuestion = "CKXRetainAssocCompDlg";
// The information shown before a save in the context of the parent: closing it, however, stops nothing.
constexpr const char* kContextSaveInformation = "CKXDontAskAgainDlg";
} // namespace

// The mark records how long the message transcript and the answer log are when it is made. Every
// Since query scans only the entries from those indices on, so a mark made where a word begins
// sees only what that word's own work showed or answered.
KXShownMark::KXShownMark()
    : m_shown(CKXErrorHandler::GetTranscript().size()), m_answered(AfxGetAnswerQueue().GetLog().size()) {}

bool KXShownMark::SaidSince() const {
    return CKXErrorHandler::GetTranscript().size() > m_shown;
}

// Answer relies on this to stay silent on a refusal whose cause the window has already given.
bool KXShownMark::ReadOnlySaidSince() const {
    const std::vector<SKXShownMessage>& shown = CKXErrorHandler::GetTranscript();
    for (std::size_t i = m_shown; i < shown.size(); ++i)
        if (shown[i].id == kKXReadOnlyWindow) return true;
    return false;
}

bool KXShownMark::DialogOpenedSince() const {
    const std::vector<AfxAnswerRecord>& log = AfxGetAnswerQueue().GetLog();
    for (std::size_t i = m_answered; i < log.size(); ++i)
        if (log[i].kind == AfxAnswerRecord::Dialog) return true;
    return false;
}

namespace {

// The two keys named above never count as the work's own dialog. Their Cancel neither stops the
// work nor turns a menu command's 1 into 2.
bool IsOwnDialogClosedWith(const AfxAnswerRecord& r, const char* answer) {
    return r.kind == AfxAnswerRecord::Dialog && r.answer == answer && r.key != kRetainQuestion &&
           r.key != kContextSaveInformation;
}

// A dialog of the work's own, closed with that answer, in the answers logged from the first on.
bool OwnDialogClosedWith(std::size_t first, const char* answer) {
    const std::vector<AfxAnswerRecord>& log = AfxGetAnswerQueue().GetLog();
    for (std::size_t i = first; i < log.size(); ++i)
        if (IsOwnDialogClosedWith(log[i], answer)) return true;
    return false;
}

} // namespace

// A refused answer counts as a cancel, so a dialog logged "refused" makes this true even with no
// "cancel" record. The refusal's text is dropped here.
bool KXShownMark::DialogCancelledSince() const {
    CString why;
    if (DialogRefusedSince(why)) return true;
    return OwnDialogClosedWith(m_answered, "cancel");
}

bool KXShownMark::DialogAnsweredSince() const {
    return OwnDialogClosedWith(m_answered, "ok");
}

// Unlike the dialog checks, no key is excluded here: any question answered "cancel" counts.
bool KXShownMark::QuestionCancelledSince() const {
    const std::vector<AfxAnswerRecord>& log = AfxGetAnswerQueue().GetLog();
    for (std::size_t i = m_answered; i < log.size(); ++i)
        if (log[i].kind == AfxAnswerRecord::Question && log[i].answer == "cancel") return true;
    return false;
}

// Both "no" and "cancel" decline. Keys and answers are compared as exact strings.
bool KXShownMark::QuestionDeclinedSince(const char* id) const {
    const std::vector<AfxAnswerRecord>& log = AfxGetAnswerQueue().GetLog();
    for (std::size_t i = m_answered; i < log.size(); ++i)
        if (log[i].kind == AfxAnswerRecord::Question && log[i].key == id &&
            (log[i].answer == "no" || log[i].answer == "cancel"))
            return true;
    return false;
}

// Stops at the first refused dialog after the mark, so why holds that dialog's text. When there is
// none, why is left as it was.
bool KXShownMark::DialogRefusedSince(CString& why) const {
    const std::vector<AfxAnswerRecord>& log = AfxGetAnswerQueue().GetLog();
    for (std::size_t i = m_answered; i < log.size(); ++i)
        if (log[i].kind == AfxAnswerRecord::Dialog && log[i].answer == "refused") {
            why = log[i].text;
            return true;
        }
    return false;
}

// Uses the same filter as DialogCancelledSince plus QuestionCancelledSince, without the refusals.
// Each matching record's log index is passed to the queue.
void KXShownMark::NoteStopsSince() const {
    CAfxAnswerQueue& queue = AfxGetAnswerQueue();
    const std::vector<AfxAnswerRecord>& log = queue.GetLog();
    for (std::size_t i = m_answered; i < log.size(); ++i)
        if (IsOwnDialogClosedWith(log[i], "cancel") ||
            (log[i].kind == AfxAnswerRecord::Question && log[i].answer == "cancel"))
            queue.NoteWorkStoppedAt(i);
}

bool KXShownMark::ShowDialogRefusal() const {
    CString why;
    if (!DialogRefusedSince(why)) return false;
    CKXErrorHandler::MessageBoxOk("KXTABLE-381", why);
    return true;
}

// A null id becomes empty. Where the assert is compiled out, an empty id falls back to KXPANE-178,
// so Show is never given an empty id.
KXEditResult::KXEditResult(Kind kind, const char* id, std::vector<std::string> args)
    : m_kind(kind), m_id(id ? id : ""), m_args(std::move(args)) {
    // Every refusal and help request names the message that tells the user why.
    assert(!m_id.IsEmpty());
    if (m_id.IsEmpty()) m_id = "KXPANE-178";
}

// With empty text this is a plain refusal that shows KXPANE-178. With text, m_bHostText makes
// Answer send the text itself to the main window instead of showing it as a message id.
KXEditResult KXEditResult::RefusedText(const CString& text) {
    KXEditResult result(Kind::Refused, text.IsEmpty() ? "KXPANE-178" : text.GetString(), {});
    result.m_bHostText = !text.IsEmpty();
    return result;
}

namespace {

// The outside call in which the window last said that it is read-only (0: none, or a direct call).
unsigned long g_readOnlySaidIn = 0;

// For the read-only id, the outer call number is kept. A second show in the same nonzero call
// returns early, while call 0 shows every time. At most three arguments reach the message; any
// further ones are dropped.
void Show(const CString& id, const std::vector<std::string>& a) {
    if (id == kKXReadOnlyWindow) {
        // Said once in a call: every road of the call that ends at the read-only window has the same cause.
        const unsigned long call = AfxOuterCallNumber();
        if (call != 0 && call == g_readOnlySaidIn) return;
        g_readOnlySaidIn = call;
    }
    switch (a.size()) {
    case 0:
        CKXErrorHandler::MessageBoxOk(id);
        break;
    case 1:
        CKXErrorHandler::MessageBoxOk(id, a[0]);
        break;
    case 2:
        CKXErrorHandler::MessageBoxOk(id, a[0], a[1]);
        break;
    default:
        CKXErrorHandler::MessageBoxOk(id, a[0], a[1], a[2]);
        break;
    }
}

} // namespace

// Done answers 1, DoneTwo 2, and Help shows its usage and answers 1. Dialog answers 2 after noting
// stops, however the dialog closed, unless it was given an answer it refused: then KXTABLE-381 is
// shown and the refusal number returned. Said shows its fallback only when nothing was said since
// the mark, so a callee's own message is never doubled.
LRESULT KXEditResult::Answer(const KXShownMark& since, LRESULT refusal) const {
    switch (m_kind) {
    case Kind::Done:
        return 1;
    case Kind::DoneTwo:
        return 2;
    case Kind::Dialog:
        if (since.ShowDialogRefusal()) return refusal;
        since.NoteStopsSince();
        return 2;
    case Kind::Help:
        Show(m_id, m_args);
        return 1;
    case Kind::Said:
        if (!since.SaidSince()) Show(m_id, m_args);
        return refusal;
    case Kind::Refused:
    case Kind::Nothing:
        // A refusal other than the read-only one says nothing when the read-only message already
        // appeared since the mark. The read-only refusal itself falls to Show's once-per-call
        // rule.
        if (m_id != kKXReadOnlyWindow && since.ReadOnlySaidSince()) {
            // The window said it may not edit: that is the cause, and nothing else is said.
        } else if (!m_bHostText) {
            Show(m_id, m_args);
        } else if (CWnd* main = AfxGetMainWnd()) {
            main->SendMessage(MSG_HOST_MESSAGE_TEXT, reinterpret_cast<WPARAM>(m_id.GetString()), 0);
        }
        return refusal;
    }
    return refusal;
}

// A Dialog gives FALSE when refused or cancelled, otherwise TRUE, and notes no stops. Every other
// kind goes through Answer with refusal 0, so Done, DoneTwo and Help give TRUE.
BOOL KXEditResult::AnswerBool(const KXShownMark& since) const {
    if (m_kind == Kind::Dialog) return since.ShowDialogRefusal() || since.DialogCancelledSince() ? FALSE : TRUE;
    return Answer(since) != 0 ? TRUE : FALSE;
}

namespace {
KXMenuAnswer* g_pMenuAnswer = nullptr; // the menu command being run, innermost first
}

// Construction pushes this run onto the chain headed by g_pMenuAnswer and takes the mark. The
// destructor pops back to the outer run, so runs must end in reverse order of their start, as
// scoped locals do.
KXMenuAnswer::KXMenuAnswer() : m_pOuter(g_pMenuAnswer) {
    g_pMenuAnswer = this;
}

// A refused dialog turns any nonzero answer into 0. A run still at 1 becomes 2 when an own dialog
// was cancelled since it began. Stops are noted whenever the result is 2.
LRESULT KXMenuAnswer::Answer() const {
    if (m_answer != 0 && m_mark.ShowDialogRefusal()) return 0;
    const LRESULT answer = m_answer == 1 && m_mark.DialogCancelledSince() ? 2 : m_answer;
    if (answer == 2) m_mark.NoteStopsSince();
    return answer;
}

KXMenuAnswer::~KXMenuAnswer() {
    g_pMenuAnswer = m_pOuter;
}

void KXRefuseReadOnlyWindow() {
    KXMenuAnswer::Report(KXEditResult::Refused(kKXReadOnlyWindow));
}

// Outside any run the mark is fresh, so SaidSince is false and a Said result always shows its
// fallback.
void KXMenuAnswer::Report(const KXEditResult& result) {
    Report(result, g_pMenuAnswer ? g_pMenuAnswer->m_mark : KXShownMark());
}

// Done work reports nothing, and so does a cancelled dialog, because the run's own Answer already
// turns that cancel into 2.
void KXMenuAnswer::ReportWork(BOOL done, const KXShownMark& since, const char* fallback) {
    if (done || since.DialogCancelledSince()) return;
    Report(KXEditResult::Of(FALSE, fallback), since);
}

// The message shows even when no run is active. A refusal forces the run to 0, which no later
// report raises again. A Dialog result lifts 1 to 2 but leaves 0 alone.
void KXMenuAnswer::Report(const KXEditResult& result, const KXShownMark& since) {
    const LRESULT answer = result.Answer(since);
    if (!g_pMenuAnswer) return;
    if (result.IsRefusal() || answer == 0)
        g_pMenuAnswer->m_answer = 0;
    else if (result.GetKind() == KXEditResult::Kind::Dialog && g_pMenuAnswer->m_answer == 1)
        g_pMenuAnswer->m_answer = 2;
}

// On a fault the text is left unchanged and the fault becomes the refusal's argument. Otherwise
// the text takes its stored form.
KXEditResult KXTakeCommentText(CString& text) {
    std::string stored;
    if (const std::string fault = CComments::StoredText(text.str(), stored); !fault.empty())
        return KXEditResult::Refused(KXCause::kCommentText, fault.c_str());
    text = CString(stored);
    return KXEditResult::Done();
}

namespace {

// The stored text is searched for a tab, CR or LF only after the comment check passes, and CR is
// reported as a line break. The position is 1-based and skips UTF-8 continuation bytes (top bits
// 10). For "aé\n", the bytes a, C3 and A9 count 2 characters, so the break is "a line break
// (U+000A) at character 3".
std::string OneLineTextFault(const CString& text, std::string& stored) {
    std::string fault = CComments::StoredText(text.str(), stored);
    if (const std::size_t at = stored.find_first_of("\t\r\n"); fault.empty() && at != std::string::npos) {
        // Characters are counted as the comment's check counts them: a UTF-8 sequence is one.
        std::size_t character = 1;
        for (std::size_t i = 0; i < at; ++i)
            if ((static_cast<unsigned char>(stored[i]) & 0xC0) != 0x80) ++character;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(stored[at]));
        fault = std::string(stored[at] == '\t' ? "a tab" : "a line break") + " (" + code + ") at character " +
                std::to_string(character);
    }
    return fault;
}

} // namespace

KXEditResult KXTakeNameText(CString& text) {
    std::string stored;
    const std::string fault = OneLineTextFault(text, stored);
    if (!fault.empty()) return KXEditResult::Refused(KXCause::kNameText, fault.c_str());
    text = CString(stored);
    return KXEditResult::Done();
}

// Only the fault is returned; the stored text is discarded.
std::string KXOneLineTextFault(const CString& text) {
    std::string stored;
    return OneLineTextFault(text, stored);
}
