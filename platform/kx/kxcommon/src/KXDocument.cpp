/*
 * Ties an editor document to a design through two design contexts: the master, built from the
 * design and its server alone, and the shown one, the design in the hierarchy it was opened in.
 * The template's OpenDocumentFile parks the design, open mode and name in members only for the
 * length of the base class's open, and CreateNewDocument reads them to set up the new document. A
 * save goes through the master's server, refreshes the port snapshot that interface-change checks
 * compare against, and reports its outcome to one listener shared by all documents. Closing a
 * modified document asks a yes/no/cancel question that the answer queue may answer.
 */
#include "kxcommon/KXDocument.h"

#include "afx/afxanswer.h"
#include "kxerrorhandler/KXErrorHandler.h"
#include "rmx/server.h"

#include <algorithm>
#include <set>

IMPLEMENT_DYNCREATE(CKXDocument, COleServerDoc)
IMPLEMENT_DYNAMIC(CKXMultiDocTemplate, CMultiDocTemplate)

BEGIN_MESSAGE_MAP(CKXDocument, COleServerDoc)
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CKXDocument, COleServerDoc)
END_DISPATCH_MAP()

namespace {

// Gives "lib.cell:view" for messages and as the fallback document path, or an empty text for a
// null design.
CString DesignTitle(const IDesign* d) {
    if (!d) return CString();
    CString t;
    t.Format("%s.%s:%s", d->libName(), d->cellName(), d->viewName());
    return t;
}

} // namespace

CKXDocument::CKXDocument() = default;

CKXDocument::~CKXDocument() = default;

void CKXDocument::SetDesignContexts(const CDesignContext& master, const CDesignContext& shown) {
    m_masterDesignContext = master;
    m_designContext = shown;
    UpdateInterfaceInfo();
}

// Each port becomes "name|direction|msb|lsb", for example "d|1|7|0", and the lines are sorted so
// that two snapshots compare whatever order the server lists ports in; empty when the master holds
// no design.
std::vector<CString> CKXDocument::CurrentInterface() const {
    std::vector<CString> ports;
    const IDesign* d = m_masterDesignContext.design();
    if (!d) return ports;
    for (ITerm* port : d->beginPort()) {
        if (!port) continue;
        CString line;
        line.Format("%s|%d|%d|%d", port->name(), port->direction(), port->msb(), port->lsb());
        ports.push_back(line);
    }
    std::sort(ports.begin(), ports.end());
    return ports;
}

// This snapshot is what IsInterfaceChanged compares against; it is retaken when the contexts are
// set and after each successful save.
void CKXDocument::UpdateInterfaceInfo() {
    m_interface = CurrentInterface();
}

// Compares port names for added and removed ports, then whole lines for ports present in both.
// Before {"a|1|0|0"} and now {"a|1|3|0", "b|2|0|0"} give "Added port b\nChanged port a", always
// added before removed before changed. The snapshot itself is left unchanged.
BOOL CKXDocument::IsInterfaceChanged(CString& description) {
    description.Empty();
    std::vector<CString> now = CurrentInterface();
    auto nameOf = [](const CString& line) { return line.Left(line.Find('|')); };
    std::set<CString> before, after;
    for (const auto& l : m_interface)
        before.insert(nameOf(l));
    for (const auto& l : now)
        after.insert(nameOf(l));
    std::vector<CString> lines;
    for (const auto& n : after)
        if (!before.count(n)) lines.push_back("Added port " + n);
    for (const auto& n : before)
        if (!after.count(n)) lines.push_back("Removed port " + n);
    for (const auto& l : now) {
        CString n = nameOf(l);
        if (!before.count(n)) continue;
        // The name survived but its full line is not in the old snapshot, so its direction or
        // bounds differ.
        if (std::find(m_interface.begin(), m_interface.end(), l) == m_interface.end())
            lines.push_back("Changed port " + n);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) description += "\n";
        description += lines[i];
    }
    return lines.empty() ? FALSE : TRUE;
}

// The path is ignored; the design is saved through the master's server. A missing design is shown
// only when not silent, while a server failure is always shown.
BOOL CKXDocument::SaveCurrentDesign(LPCTSTR lpszPathName, BOOL bSilent) {
    (void)lpszPathName;
    IDesign* d = m_masterDesignContext.design();
    IServer* server = m_masterDesignContext.server();
    if (!d || !server) {
        if (!bSilent) CKXErrorHandler::MessageBoxOk("KXCOMMON-102", DesignTitle(d), "no design");
        NoteSaveOutcome(false, "no design");
        return FALSE;
    }
    CString error;
    if (!server->saveDesign(d, &error)) {
        // A failed save is reported; the document stays modified so nothing is lost on close.
        CKXErrorHandler::MessageBoxOk("KXCOMMON-102", DesignTitle(d), error);
        NoteSaveOutcome(false, error);
        return FALSE;
    }
    // The modified flag and the snapshot change only after a successful save, so a failed save
    // leaves both as they were.
    SetModifiedFlag(FALSE);
    UpdateInterfaceInfo();
    NoteSaveOutcome(true);
    return TRUE;
}

namespace {
// A function-local static, so one listener serves every document; it stays empty until
// SetSaveListener fills it.
CKXDocument::SaveListener& SaveListenerSlot() {
    static CKXDocument::SaveListener listener;
    return listener;
}
} // namespace

void CKXDocument::SetSaveListener(SaveListener listener) {
    SaveListenerSlot() = std::move(listener);
}

void CKXDocument::NoteSaveOutcome(bool saved, const CString& why) const {
    // The listener is called only when one is set.
    if (const SaveListener& listener = SaveListenerSlot()) listener(*this, saved, why);
}

// TRUE lets the close go on; FALSE stops it on Cancel or on a failed save.
BOOL CKXDocument::HandleSaveModified() {
    if (!IsModified()) return TRUE;
    CAfxAnswerQueue& answers = AfxGetAnswerQueue();
    // The answer log's length before asking marks where this question's records begin, so a cancel
    // marks only records it added.
    const std::size_t asked = answers.GetLog().size();
    int answer =
        CKXErrorHandler::MessageBoxYesNoCancel("KXCOMMON-101", DesignTitle(m_masterDesignContext.design()));
    if (answer == IDCANCEL) {
        // The close stopped here: a batch run whose question nobody answered is told so.
        for (std::size_t i = asked; i < answers.GetLog().size(); ++i)
            if (answers.GetLog()[i].kind == AfxAnswerRecord::Question && answers.GetLog()[i].key == "KXCOMMON-101")
                answers.NoteWorkStoppedAt(i);
        return FALSE;
    }
    if (answer == IDNO) {
        // m_bSaveOnClose records the choice: 0 after No, 1 only once a Yes has saved.
        m_bSaveOnClose = 0;
        return TRUE;
    }
    if (!SaveCurrentDesign(GetPathName(), FALSE)) return FALSE;
    m_bSaveOnClose = 1;
    return TRUE;
}

CKXMultiDocTemplate::CKXMultiDocTemplate(HINSTANCE hInstance, UINT nIDResource, CRuntimeClass* pDocClass,
                                         CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_hInstance(hInstance) {}

CKXMultiDocTemplate::CKXMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                         CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// Outside OpenDocumentFile m_pOpening is null and the base class's document is returned as it is.
CDocument* CKXMultiDocTemplate::CreateNewDocument() {
    CDocument* doc = CMultiDocTemplate::CreateNewDocument();
    if (!doc || !m_pOpening) return doc;
    auto* kx = dynamic_cast<CKXDocument*>(doc);
    if (!kx) {
        // Only documents of the editors' base can stand for a design.
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    // d is non-null here because OpenDocumentFile returns before opening when the design is null.
    const IDesign* d = m_pOpening->design();
    kx->SetOpenMode(static_cast<EOpenMode>(m_nOpeningMode));
    kx->SetDesignName(m_pOpeningName && *m_pOpeningName ? CString(m_pOpeningName) : CString(d->cellName()));
    // The document shows the design in the hierarchy it was opened in; its master is the design itself.
    kx->SetDesignContexts(CDesignContext(m_pOpening->server(), m_pOpening->design()), *m_pOpening);
    return doc;
}

// The path is "dir/cell.tbl" when the design has a directory (directory "/w/lib1", cell "top" give
// "/w/lib1/top.tbl"), otherwise "lib.cell:view". m_pOpening points at the caller's context, so it
// is cleared after the base open returns, before that context can go out of scope.
CDocument* CKXMultiDocTemplate::OpenDocumentFile(const CDesignContext& design, int openMode,
                                                 BOOL bMakeVisible, const char* designName) {
    const IDesign* d = design.design();
    if (!d) return nullptr;
    CString path;
    if (d->directory() && *d->directory())
        path.Format("%s/%s.tbl", d->directory(), d->cellName());
    else
        path = DesignTitle(d);
    m_pOpening = &design;
    m_nOpeningMode = openMode;
    m_pOpeningName = designName;
    CDocument* doc = CMultiDocTemplate::OpenDocumentFile(path, bMakeVisible);
    m_pOpening = nullptr;
    m_pOpeningName = nullptr;
    return doc;
}

// Linear search; a document matches only on the same open mode and an equal shown context.
CKXDocument* CKXMultiDocTemplate::FindDocument(const CDesignContext& design, int openMode) const {
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        auto* doc = dynamic_cast<CKXDocument*>(GetNextDoc(pos));
        if (doc && doc->GetOpenMode() == openMode && doc->GetDesignContext() == design) return doc;
    }
    return nullptr;
}

// Exported with C linkage and always returns 1.
extern "C" int InitKXCommonDll() {
    // The texts of the library's own message ids; a missing file only leaves the ids shown bare.
    CKXErrorHandler::LoadMessageFile("rmx/kxcommon.txt");
    return 1;
}
