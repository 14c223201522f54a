// The object information window: records of the objects shown, their open grids, the beam and the
// drop-down lists (the list control itself is in KXObjectInfoWndList.cpp).
#include "pane/KXObjectInfoWnd.h"

#include "grid/KXGridWnd.h"
#include "grid/KXProjectReader.h"
#include "grid/gxrecordinfo.h"

#include <algorithm>
#include <cstddef>

IMPLEMENT_DYNAMIC(CKXObjectInfoWnd, CGXRecordInfoWnd)
IMPLEMENT_DYNAMIC(CKXObjectInfoBeam, CGXRecordInfoBeam)

namespace {

// Height in pixels of a dropped-down list. LayoutWindows stands it on the beam's top edge, from
// inside.bottom - kListHeight to inside.bottom.
constexpr int kListHeight = 250;
// The dropped list's left edge moves right by this width once per kind. The component list (kind
// 0) starts at the client's left edge; the signal list (kind 1) starts one beam button further
// right.
constexpr int kBeamButtonWidth = CKXObjectInfoBeam::kButtonWidth;
// The project option (program GRIDWORKSHOP) that limits the open grids of each kind.
constexpr char max_open_windows[] = "max_open_windows";
// Kept free at the right edge when the window shows its own vertical bar (m_bOwnScrollBar), so the
// grids end this many pixels short.
constexpr int kScrollBarWidth = 16;
// Width of each separator button put between two side-by-side grids. It is also the step
// LayoutWindows adds after each separator.
constexpr int kSeparatorWidth = 4;
// OnSize lays out again only when both sizes lie in 1..kMaxSize and the window is not minimised.
constexpr int kMaxSize = 32766;           // larger sizes are no real window's
constexpr UINT kGridResizeNotice = 0x7CB; // to the shown grids around a resize: 1 before, 0 after
// The wParam the list control sends for a chosen entry; the lParam then carries the chosen key
// text. A switch cannot repeat a case label, so this value differs from the button codes 0 to 3.
constexpr WPARAM kShowChosen = CKXObjectInfoListCtrl::kShowChosen;
// A button index OnButtonPressed ignores, just as it ignores a negative index from a press that
// hits no button.
constexpr int kNoDropButton = 4;
// Beam text for side-by-side or mode1 shows. It is also the name ShowGroup gives a group record
// that did not exist yet.
constexpr const char* kMultipleSelection = "Multiple Selection";

// Show requests that arrive while one runs (a grid activating itself while it is made) are dropped.
bool g_bActivating = false;
// ShowObjectInfo's guard. It is kept apart from g_bActivating so that ShowObjectInfo can call
// ActivateObjectWindow for a single key without that inner call being dropped.
bool g_bShowing = false;

// Sets the flag for one scope, but only when it was clear. A nested guard on an already set flag
// reports Taken() false and leaves the flag alone on exit, so only the outermost guard clears it.
class GuardFlag {
public:
    explicit GuardFlag(bool& flag) : m_flag(flag), m_taken(!flag) { m_flag = true; }
    ~GuardFlag() {
        if (m_taken) m_flag = false;
    }
    bool Taken() const { return m_taken; }
    GuardFlag(const GuardFlag&) = delete;
    GuardFlag& operator=(const GuardFlag&) = delete;

private:
    bool& m_flag;
    bool m_taken;
};

// Splits a key list at every ':' and drops empty parts. "12::34:" gives {"12","34"}, "" gives
// nothing and "7" gives {"7"}. The loop runs to start == size so that the last part is taken.
std::vector<std::string> SplitKeys(const std::string& keys) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= keys.size()) {
        size_t colon = keys.find(':', start);
        if (colon == std::string::npos) colon = keys.size();
        if (colon > start) parts.push_back(keys.substr(start, colon - start));
        start = colon + 1;
    }
    return parts;
}

// A colon anywhere marks a key that joins several object keys, which is the key a group record is
// stored under.
bool IsGroupKey(const std::string& key) {
    return key.find(':') != std::string::npos;
}

// Reads leading decimal digits only. "12:34" gives 12, and text with no leading digit gives 0,
// which is why group keys are kept out wherever a row id is needed.
DWORD_PTR IdOfKey(const std::string& key) {
    return static_cast<DWORD_PTR>(std::strtoull(key.c_str(), nullptr, 10));
}

// "&" shows as a mnemonic prefix unless it is doubled.
CString Literal(const CString& text) {
    // Doubles every ampersand, so "R&D" becomes "R&&D" and shows as typed.
    CString shown = text;
    shown.Replace("&", "&&");
    return shown;
}

} // namespace

// ------------------------------------------------------------------ beam

void CKXObjectInfoBeam::SetKind(int kind) {
    // Any kind other than 1 counts as 0, so the caption is always either the component or the
    // signal one.
    m_nKind = kind == 1 ? 1 : 0;
    m_strCaption = m_nKind == 0 ? "Component" : "Signal";
}

// Gives the base beam the text, the count and the current record, then overwrites the window text
// with the combined form.
void CKXObjectInfoBeam::SetRecord(const CString& text, long count, long current) {
    SetText(text);
    SetRecordCount(count);
    SetCurrentRecord(current);
    // What the beam shows: its caption, the text and the count; the record field is not typed into.
    CString shown;
    // For example, caption "Signal", text "CLK" and count 12 give "Signal: CLK (12)".
    shown.Format("%s: %s (%ld)", m_strCaption.GetString(), text.GetString(), count);
    SetWindowText(shown);
    SetReadOnlyRecordField(TRUE);
}

// Tooltip for a beam button. Only buttons 0 and 1, the two list buttons, have one; any other index
// gives an empty tip.
const char* CKXObjectInfoBeam::ButtonTip(int button) {
    if (button == 0) return "Component List";
    if (button == 1) return "Signal List";
    return "";
}

// Passes the pressed button index as the wParam of MSG_OBJECT_INFO_LIST. It goes to the
// record-info window, or to the parent when there is none; OnObjectInfoList drops down the list
// for 0 or 1.
void CKXObjectInfoBeam::OnButtonPressed(int button) {
    if (button < 0 || button == kNoDropButton) return;
    CWnd* target = GetRecordInfoWnd() ? GetRecordInfoWnd() : GetParent();
    if (target) target->SendMessage(MSG_OBJECT_INFO_LIST, static_cast<WPARAM>(button), 0);
}

BOOL CKXObjectInfoBeam::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The short casts keep coordinates left of or above the window negative instead of large
    // positive values.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    // A left press is handled here alone and never reaches the base beam.
    if (message == WM_LBUTTONDOWN) {
        OnButtonPressed(ButtonFromPoint(point));
        return TRUE;
    }
    // The tip follows the mouse, so it always names the button under the pointer.
    if (message == WM_MOUSEMOVE) m_strTip = ButtonTip(ButtonFromPoint(point));
    return CGXRecordInfoBeam::OnWndMsg(message, wParam, lParam, pResult);
}

// ------------------------------------------------------------------ record-info interface

namespace {

// Told by every grid whose current cell changes: the object window that holds the grid updates its beam.
class CKXObjectInfoWndInterface : public CGXAbstractRecordInfoWndInterface {
public:
    // Cores that are not CKXGridWnd grids are ignored, as is a grid that has no current cell.
    void UpdateRecordInfo(CGXGridCore* core) override {
        auto* grid = dynamic_cast<CKXGridWnd*>(core);
        // A grid that loses its current cell (another grid took the hands) is not the current one.
        ROWCOL row = 0, col = 0;
        if (!grid || !grid->GetCurrentCell(row, col)) return;
        if (CKXObjectInfoWnd* window = grid ? CKXObjectInfoWnd::EnclosingWindow(grid) : nullptr)
            window->UpdateRecordInfo(grid);
    }
};

// Counts the constructed object windows. The destructor removes the shared interface when this
// count drops back to zero.
int g_nWindows = 0; // object windows alive: the interface is installed while there is one

} // namespace

// Walks up from the grid's parent. At each level it checks the ancestor itself and then that
// ancestor's direct children, so an object window that is only a sibling of a grid's ancestor is
// still found. The first match wins, and a null grid gives null.
CKXObjectInfoWnd* CKXObjectInfoWnd::EnclosingWindow(CWnd* grid) {
    for (CWnd* w = grid ? grid->GetParent() : nullptr; w; w = w->GetParent()) {
        if (auto* info = dynamic_cast<CKXObjectInfoWnd*>(w)) return info;
        for (CWnd* child : w->GetChildren())
            if (auto* info = dynamic_cast<CKXObjectInfoWnd*>(child)) return info;
    }
    return nullptr;
}

// ------------------------------------------------------------------ window

CKXObjectInfoWnd::CKXObjectInfoWnd() {
    // The base record-info window draws and sizes this member beam.
    SetBeam(&m_beam);
    // Any interface installed before goes; the new one serves every object window.
    GXSetRecordInfoWndInterface(new CKXObjectInfoWndInterface);
    // Counted before the project is read, so the destructor's decrement always matches.
    ++g_nWindows;
    // The open-grid limit is read once, when the window is constructed.
    ReadMaxOpenWindows();
}

CKXObjectInfoWnd::~CKXObjectInfoWnd() {
    // The grids belong to the pane; only the records go.
    m_shown.clear();
    m_byWindow.clear();
    // The beam is a member, so its window goes here and the base is told it has no beam any more.
    if (m_beam.GetSafeHwnd()) m_beam.DestroyWindow();
    SetBeam(nullptr);
    // The interface's code goes with this library: it must not outlive the last window.
    if (--g_nWindows == 0) GXSetRecordInfoWndInterface(nullptr);
}

// Makes the window over the parent's client area, then lays out once.
BOOL CKXObjectInfoWnd::CreateInfoWnd(CWnd* parent) {
    CRect rect(0, 0, 0, 0);
    if (parent) parent->GetClientRect(&rect);
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, rect, parent, kWindowId)) return FALSE;
    LayoutWindows(); // the first layout makes the record-info parts
    // FALSE when Create succeeded but CreateCommon in LayoutWindows did not, because m_bCreated is
    // set only after that succeeds.
    return m_bCreated;
}

// Falls back to kDefaultMaxOpenWindows in three cases: the GRIDWORKSHOP program is missing, the
// directive is missing, or the directive is not positive.
void CKXObjectInfoWnd::ReadMaxOpenWindows() {
    CKXProjectReader reader;
    int limit = kDefaultMaxOpenWindows;
    if (reader.ProjectFindProgram("GRIDWORKSHOP") == KXPROJ_OK &&
        reader.ProjectGetIntDirective(max_open_windows, limit) == KXPROJ_OK && limit > 0)
        m_nMaxOpenWindows = limit;
    else
        m_nMaxOpenWindows = kDefaultMaxOpenWindows;
}

// Looks the key up in the map of the kind's slot; null when the key has no record. Records are
// owned by unique_ptr, so the pointer stays valid until that record is erased.
SKXObjectInfo* CKXObjectInfoWnd::Record(const std::string& key, int kind) const {
    const RecordMap& map = m_records[Kind(kind)];
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

const SKXObjectInfo* CKXObjectInfoWnd::FindRecord(const std::string& key, int kind) const {
    return Record(key, kind);
}

CKXGridWnd* CKXObjectInfoWnd::FindWindowById(const std::string& key, int kind) const {
    const SKXObjectInfo* record = Record(key, kind);
    return record ? record->window : nullptr;
}

// A POSITION here is the address of a record in key order. Keys compare as strings, so "10" comes
// before "9".
POSITION CKXObjectInfoWnd::GetFirstWindowPosition(int kind) const {
    const RecordMap& map = m_records[Kind(kind)];
    return map.empty() ? nullptr : reinterpret_cast<POSITION>(map.begin()->second.get());
}

// Finds the successor by the current record's key, so the record at pos must still be in the map.
// Returns that record's grid, which is null for a record with no open grid.
CKXGridWnd* CKXObjectInfoWnd::GetNextWindow(POSITION& pos, int kind) const {
    const auto* record = reinterpret_cast<const SKXObjectInfo*>(pos);
    if (!record) return nullptr;
    const RecordMap& map = m_records[Kind(kind)];
    auto next = map.upper_bound(record->key);
    pos = next == map.end() ? nullptr : reinterpret_cast<POSITION>(next->second.get());
    return record->window;
}

// Returns shown grids one by one from index. It stops, without advancing, at the end or at the
// first shown record of another kind.
CKXGridWnd* CKXObjectInfoWnd::GetNextGrid(size_t& index, int kind) const {
    if (index >= m_shown.size() || m_shown[index]->kind != Kind(kind)) return nullptr;
    return m_shown[index++]->window;
}

// Oldest opened first: OpenAndShow appends to m_open, and TrimOpenWindows closes from the front.
std::vector<CKXGridWnd*> CKXObjectInfoWnd::OpenWindows(int kind) const {
    std::vector<CKXGridWnd*> grids;
    for (const std::string& key : m_open[Kind(kind)])
        if (const SKXObjectInfo* record = Record(key, kind); record && record->window)
            grids.push_back(record->window);
    return grids;
}

std::vector<std::string> CKXObjectInfoWnd::RecordKeys(int kind) const {
    std::vector<std::string> keys;
    for (const auto& [key, record] : m_records[Kind(kind)])
        keys.push_back(key);
    return keys;
}

std::vector<CKXGridWnd*> CKXObjectInfoWnd::ShownGrids() const {
    std::vector<CKXGridWnd*> grids;
    for (const SKXObjectInfo* record : m_shown)
        if (record->window) grids.push_back(record->window);
    return grids;
}

// ------------------------------------------------------------------ records and lists

SKXObjectInfo* CKXObjectInfoWnd::Remember(const std::string& key, const CString& name, int kind, long data) {
    // A signal bit already counted in a run leaves the run when it gets a record of its own;
    // TakeBit does nothing for an id in no run.
    if (Kind(kind) == 1 && !IsGroupKey(key)) TakeBit(IdOfKey(key)); // counted once, as a record
    // operator[] makes an empty slot for a new key. An existing record is reused, and only its
    // fields below are overwritten, so its open grid stays.
    std::unique_ptr<SKXObjectInfo>& slot = m_records[Kind(kind)][key];
    if (!slot) slot = std::make_unique<SKXObjectInfo>();
    // Group keys are gathered per kind so that CloseObjectsHolding can look into the groups alone.
    if (IsGroupKey(key)) m_groups[Kind(kind)].insert(key);
    slot->kind = Kind(kind);
    slot->name = name;
    slot->data = data;
    slot->key = key;
    return slot.get();
}

// Each list is made once. The component list (kind 0) gets true as its first constructor argument,
// the signal list false.
void CKXObjectInfoWnd::CreateLists() {
    for (int kind = 0; kind < kKinds; ++kind) {
        if (m_lists[kind]) continue;
        m_lists[kind] = std::make_unique<CKXObjectInfoListCtrl>(kind == 0, kind);
        m_lists[kind]->CreateList(this);
    }
    // Run rows have no stored texts: each cell is asked of the owner's BitText by id and column,
    // and is empty while there is no owner.
    m_lists[1]->SetRunText([this](DWORD_PTR id, int column) {
        return m_pOwner ? m_pOwner->BitText(id, column) : CString();
    });
}

// An existing record, or a record made on demand for a plain numeric signal key that lies in a bit
// run. Anything else gives null.
SKXObjectInfo* CKXObjectInfoWnd::Recall(const std::string& key, int kind) {
    if (SKXObjectInfo* record = Record(key, kind)) return record;
    if (Kind(kind) != 1 || IsGroupKey(key) || key.empty() || m_bitRuns.empty()) return nullptr;
    const unsigned long long id = IdOfKey(key);
    // The key must be exactly the decimal form of its id. "007" reads as 7 but prints "7", so it
    // is refused.
    if (std::to_string(id) != key) return nullptr;
    if (!InBitRuns(id)) return nullptr;
    // Data 1 marks a record made from a bit. ShowChosen turns that into a nonzero mode2, and the
    // beam then reads "Net Bit".
    return Remember(key, m_pOwner ? m_pOwner->BitText(id, 0) : CString(key.c_str()), 1, 1);
}

// Removes one id from its run by splitting the run around it. [10,20] minus 15 leaves [10,14] and
// [16,20]; minus 10 leaves [11,20]; [5,5] minus 5 leaves nothing.
bool CKXObjectInfoWnd::TakeBit(unsigned long long id) {
    if (!InBitRuns(id)) return false;
    const auto run = std::prev(m_bitRuns.upper_bound(id));
    const unsigned long long low = run->first, high = run->second;
    m_bitRuns.erase(run);
    if (low < id) m_bitRuns.emplace(low, id - 1);
    if (id < high) m_bitRuns.emplace(id + 1, high);
    --m_bitsWithoutRecord;
    return true;
}

// Runs are keyed by their low end and hold their high end. Only the last run starting at or below
// id can hold it: with {[10,20]}, 15 gives true and 5 gives false.
bool CKXObjectInfoWnd::InBitRuns(unsigned long long id) const {
    auto run = m_bitRuns.upper_bound(id);
    return run != m_bitRuns.begin() && std::prev(run)->second >= id;
}

// The list always gets the whole run. The bit bookkeeping covers count consecutive ids that start
// at first, or end at first when step is negative: first 20, count 5 and step -1 cover 16..20.
void CKXObjectInfoWnd::AddBitRows(unsigned long long first, int count, int step) {
    if (count <= 0) return;
    CreateLists();
    m_lists[1]->AddRun(static_cast<DWORD_PTR>(first), count, step);
    const unsigned long long span = static_cast<unsigned long long>(count - 1);
    const unsigned long long low = step < 0 ? first - span : first;
    // Bits remembered already (with a record of their own, or in a run) stay as they are; the others
    // join in runs.
    std::vector<std::pair<unsigned long long, unsigned long long>> runs;
    bool open = false;
    for (unsigned long long id = low; id <= low + span; ++id) {
        // An id is known when it is in a run or has a record. For ids 1..5 with only 3 known, this
        // makes the runs [1,2] and [4,5].
        const bool known = InBitRuns(id) || Record(std::to_string(id), 1);
        if (!known && open)
            runs.back().second = id;
        else if (!known)
            runs.emplace_back(id, id);
        open = !known;
    }
    for (const auto& [from, to] : runs) {
        m_bitRuns.emplace(from, to);
        // m_bitsWithoutRecord grows by the size of each new run; TakeBit takes one off per id that
        // gets a record.
        m_bitsWithoutRecord += to - from + 1;
    }
}

// The row's id is the key's leading number, so keys that share a leading number share an id.
void CKXObjectInfoWnd::AddListRow(const std::string& key, const CString& name, const CString& second,
                                  const CString& third, int kind) {
    CreateLists();
    m_lists[Kind(kind)]->AddRow(IdOfKey(key), name, second, third);
}

// The record is always kept; a list row is added only when neither mode is set.
void CKXObjectInfoWnd::CreateObjectList(const std::string& key, const CString& name, const CString& second,
                                        const CString& third, int kind, long data) {
    CreateLists();
    Remember(key, name, kind, data);
    if (!m_nMode1 && !m_nMode2) AddListRow(key, name, second, third, kind);
}

// Like CreateObjectList, except that the row is added whatever the modes are.
void CKXObjectInfoWnd::AddObjectRow(const std::string& key, const CString& name, const CString& second,
                                    const CString& third, int kind, long data) {
    CreateLists();
    Remember(key, name, kind, data);
    AddListRow(key, name, second, third, kind);
}

// Adds no row in either mode or while the group flag is set. A component row also shows the key
// text in its third column.
void CKXObjectInfoWnd::CreateObjectListByKey(const std::string& key, const CString& name, const CString& second,
                                             const CString& third, int kind, long data) {
    CreateLists();
    Remember(key, name, kind, data);
    if (m_nMode1 || m_nMode2 || m_bGroupFlag) return;
    AddListRow(key, name, second, third, kind);
    CKXObjectInfoListCtrl& list = *m_lists[Kind(kind)];
    if (Kind(kind) == 0) list.SetItemText(list.FindRowById(IdOfKey(key)), 2, key.c_str());
}

// Does nothing before the kind's list exists.
void CKXObjectInfoWnd::RemoveListRows(int kind, const std::set<std::string>& keys) {
    CKXObjectInfoListCtrl* list = m_lists[Kind(kind)].get();
    if (!list) return;
    // A group's key names its first object: the row of that object is not the group's.
    std::set<DWORD_PTR> ids;
    for (const std::string& key : keys)
        if (!IsGroupKey(key)) ids.insert(IdOfKey(key));
    list->RemoveRows(ids);
}

// Saves the column texts of each removed row under its key so Relist can bring the row back. Group
// keys, keys without a record and keys without a row are skipped.
void CKXObjectInfoWnd::Unlist(const std::set<std::string>& keys, int kind) {
    CKXObjectInfoListCtrl* list = m_lists[Kind(kind)].get();
    if (!list || keys.empty()) return;
    std::set<std::string> rows;
    for (const std::string& key : keys) {
        const int row = IsGroupKey(key) || !Record(key, kind) ? -1 : list->FindRowById(IdOfKey(key));
        if (row < 0) continue;
        std::vector<CString>& texts = m_unlisted[Kind(kind)][key];
        for (int column = 0; column < list->GetColumnCount(); ++column)
            texts.push_back(list->GetItemText(row, column));
        rows.insert(key);
    }
    RemoveListRows(kind, rows);
    // The beam is refreshed only when at least one row went and a grid is active.
    if (!rows.empty() && m_pActive) UpdateRecordInfo(m_pActive);
}

// Only a key that Unlist saved comes back. The caller's name and second text replace the saved
// ones, and the saved third column is reused.
void CKXObjectInfoWnd::Relist(const std::string& key, int kind, const CString& name, const CString& second) {
    auto& unlisted = m_unlisted[Kind(kind)];
    const auto it = unlisted.find(key);
    if (it == unlisted.end()) return;
    std::vector<CString> texts = std::move(it->second);
    unlisted.erase(it);
    // A saved row with fewer than three texts gets empty ones, so the third text can always be
    // read.
    texts.resize(3);
    if (SKXObjectInfo* record = Record(key, kind)) record->name = name;
    AddListRow(key, name, second, texts[2], kind);
    if (m_pActive) UpdateRecordInfo(m_pActive);
}

std::vector<std::string> CKXObjectInfoWnd::UnlistedKeys(int kind) const {
    std::vector<std::string> keys;
    for (const auto& [key, texts] : m_unlisted[Kind(kind)])
        keys.push_back(key);
    return keys;
}

// Renames the record, any saved texts of its unlisted row and its list row. Nothing happens for a
// key without a record.
void CKXObjectInfoWnd::RenameObject(const std::string& key, int kind, const CString& name, const CString* second) {
    SKXObjectInfo* record = Record(key, kind);
    if (!record) return;
    record->name = name;
    if (const auto unlisted = m_unlisted[Kind(kind)].find(key); unlisted != m_unlisted[Kind(kind)].end()) {
        std::vector<CString>& texts = unlisted->second;
        // Grows the saved texts to at least two, so both the name and the second text can be
        // written.
        texts.resize(std::max<size_t>(texts.size(), 2));
        texts[0] = name;
        if (second) texts[1] = *second;
    }
    if (CKXObjectInfoListCtrl* list = m_lists[Kind(kind)].get()) {
        const int row = list->FindRowById(IdOfKey(key));
        if (row >= 0) list->SetItemText(row, 0, name);
        if (row >= 0 && second) list->SetItemText(row, 1, *second);
    }
    // The beam shows this name only when the record's grid is the active one.
    if (record->window && record->window == m_pActive) UpdateRecordInfo(record->window);
}

// ------------------------------------------------------------------ showing

void CKXObjectInfoWnd::SwitchBeamKind(int kind) {
    if (m_beam.GetKind() != Kind(kind)) m_beam.SetKind(kind);
}

// The grids are only hidden; they stay open, keep their state and stay counted against the limit.
void CKXObjectInfoWnd::HideShownGrids() {
    for (SKXObjectInfo* record : m_shown)
        if (record->window) record->window->ShowWindow(SW_HIDE);
    m_shown.clear();
}

// Makes the record's grid when it has none and shows it as active.
void CKXObjectInfoWnd::OpenAndShow(SKXObjectInfo& record, BOOL group, int mode2) {
    // Pushed before the trim, so TrimOpenWindows sees this record as shown and never closes it. It
    // is popped again if no grid can be made.
    m_shown.push_back(&record);
    if (!record.window) {
        if (!m_pOwner) {
            m_shown.pop_back();
            return;
        }
        // Trims before the new grid counts, so the kind's open grids stay within the limit.
        TrimOpenWindows(record.kind);
        CKXGridWnd* grid = group ? m_pOwner->CreateGroupObjectGrid(record.kind, record.key, mode2, m_bGroupFlag)
                                 : m_pOwner->CreateObjectGrid(record.kind, record.key, mode2);
        if (!grid) {
            m_shown.pop_back();
            return;
        }
        record.window = grid;
        m_byWindow[grid] = &record;
        m_open[record.kind].push_back(record.key);
    }
    // A kept grid follows the design while hidden and comes back as the user left it: its order,
    // filter and current cell.
    m_pActive = record.window;
    record.window->ShowWindow(SW_SHOW);
}

void CKXObjectInfoWnd::ActivateObjectWindow(const std::string& key, int kind, int mode1, int mode2) {
    GuardFlag guard(g_bActivating);
    // A request that arrives while one runs is dropped.
    if (!guard.Taken()) return;
    m_nMode1 = mode1;
    m_nMode2 = mode2;
    // A single object never shows side by side.
    m_bSideBySide = FALSE;
    SKXObjectInfo* record = Recall(key, kind);
    if (!record) return;
    SwitchBeamKind(record->kind);
    HideShownGrids();
    OpenAndShow(*record, FALSE, mode2);
    LayoutWindows();
    if (m_pActive) UpdateRecordInfo(m_pActive);
}

void CKXObjectInfoWnd::ShowObjectInfo(const std::string& keys, int kind, int mode1, int mode2) {
    GuardFlag guard(g_bShowing);
    if (!guard.Taken()) return;
    // Kind 2 means the kind the beam shows now.
    if (kind == 2) kind = m_beam.GetKind();
    HideShownGrids();
    m_nMode1 = mode1;
    m_nMode2 = mode2;
    // Cleared here, so only a grid this request shows becomes active.
    m_pActive = nullptr;
    const std::vector<std::string> parts = SplitKeys(keys);
    // One key without the group flag shows one grid. Several keys with mode1 clear and no group
    // flag show side by side. Otherwise, when the flag is set or mode1 is set with several keys,
    // one group grid shows the whole key string. So "12:34" with mode1 0 shows two grids, and with
    // mode1 1 shows one group grid.
    if (parts.size() == 1 && !m_bGroupFlag)
        ActivateObjectWindow(parts.front(), kind, mode1, mode2);
    else if (parts.size() > 1 && !mode1 && !m_bGroupFlag)
        ShowSeparate(parts, kind, mode2);
    else if (!parts.empty())
        ShowGroup(keys, kind, mode2);
    // Runs even when nothing was shown, so owner callbacks, scroll bars and layout always follow
    // the request.
    FinishShow();
}

void CKXObjectInfoWnd::ShowSeparate(const std::vector<std::string>& keys, int kind, int mode2) {
    m_bSideBySide = TRUE;
    for (const std::string& key : keys) {
        SKXObjectInfo* record = Recall(key, kind);
        // Other keys still show, so a request can end up showing fewer grids than it named.
        if (!record) continue; // a key without a record shows nothing
        SwitchBeamKind(record->kind);
        OpenAndShow(*record, FALSE, mode2);
    }
    if (!m_shown.empty()) m_pActive = m_shown.front()->window;
    // One grid left is not side by side.
    m_bSideBySide = m_shown.size() > 1;
}

void CKXObjectInfoWnd::ShowGroup(const std::string& keys, int kind, int mode2) {
    m_bSideBySide = FALSE;
    // The joined keys get a record of their own the first time; IsGroupKey makes Remember list it
    // as a group.
    if (!Record(keys, kind)) CreateObjectListByKey(keys, kMultipleSelection, "", "", kind, 0);
    SKXObjectInfo* record = Record(keys, kind);
    SwitchBeamKind(record->kind);
    OpenAndShow(*record, TRUE, mode2);
}

void CKXObjectInfoWnd::FinishShow() {
    // Widths a user dragged apply only to the grids shown together at that time.
    m_widths.clear();
    if (m_pOwner) m_pOwner->AfterObjectsShown(ShownGrids(), m_pActive);
    // Side by side, the grids scroll together under the window's own bar and show none of theirs.
    m_bOwnScrollBar = m_bSideBySide && m_bScrollTogether;
    for (CKXGridWnd* grid : ShownGrids()) {
        grid->ShowScrollBar(SB_VERT, !m_bOwnScrollBar);
        // Horizontal bars are always hidden on shown grids.
        grid->ShowScrollBar(SB_HORZ, FALSE);
        grid->Invalidate();
    }
    LayoutWindows();
    if (m_pActive) UpdateRecordInfo(m_pActive);
}

// ------------------------------------------------------------------ closing

void CKXObjectInfoWnd::CloseRecord(SKXObjectInfo& record, BOOL remove, BOOL removeRow) {
    const int kind = record.kind;
    // Copied, because erasing the record at the end destroys record.key.
    const std::string key = record.key;
    CKXGridWnd* grid = record.window;
    if (removeRow) RemoveListRows(kind, {key});
    if (grid) {
        grid->ShowWindow(SW_HIDE);
        // The grid is unlinked from every list before the owner destroys it. A call back into
        // UpdateRecordInfo or ForgetWindow for it then finds nothing.
        std::erase(m_shown, &record);
        m_byWindow.erase(grid);
        std::erase(m_open[kind], key);
        record.window = nullptr;
        if (grid == m_pActive) {
            // The first grid still shown becomes active in its place.
            m_pActive = m_shown.empty() ? nullptr : m_shown.front()->window;
            LayoutWindows();
        }
        if (m_pOwner) m_pOwner->DestroyObjectGrid(grid);
    }
    // A record shown without a grid leaves the shown list too.
    std::erase(m_shown, &record);
    // Without remove the record stays, so a later show opens a fresh grid for it; TrimOpenWindows
    // closes this way.
    if (remove) {
        m_groups[kind].erase(key);
        m_unlisted[kind].erase(key);
        m_records[kind].erase(key);
    }
    if (grid && m_pActive) UpdateRecordInfo(m_pActive);
}

void CKXObjectInfoWnd::CloseObjectWindowById(unsigned long long id, int kind, BOOL remove) {
    CloseObjectWindowByKey(std::to_string(id), kind, remove);
}

void CKXObjectInfoWnd::CloseObjectWindowByKey(const std::string& key, int kind, BOOL remove) {
    if (SKXObjectInfo* record = Record(key, kind)) CloseRecord(*record, remove);
}

// The rows go in one pass first; each record is then found by its key, so closing k objects
// costs k look-ups and that one pass, however many objects are remembered.
void CKXObjectInfoWnd::CloseObjectWindows(std::set<std::string>& keys, int kind, BOOL remove) {
    RemoveListRows(kind, keys);
    for (const std::string& key : keys)
        if (SKXObjectInfo* record = Record(key, kind)) CloseRecord(*record, remove, FALSE);
    // The caller's set is emptied.
    keys.clear();
}

// ids may hold records, bare bits of runs, or parts of group keys. A group closes when any of its
// parts is in ids: {"34"} closes "12:34".
void CKXObjectInfoWnd::CloseObjectsHolding(const std::set<std::string>& ids, int kind, BOOL remove) {
    std::set<std::string> doomed, bits;
    for (const std::string& id : ids)
        if (Record(id, kind))
            doomed.insert(id);
        else if (Kind(kind) == 1 && !IsGroupKey(id) && InBitRuns(IdOfKey(id)))
            bits.insert(id);
    // A bit remembered without a record has a row and nothing else.
    RemoveListRows(kind, bits);
    // Bits leave their runs only when records are removed; otherwise only their rows go.
    if (remove)
        for (const std::string& id : bits)
            TakeBit(IdOfKey(id));
    // Only the groups are looked into: a record of one object is found by its key.
    for (const std::string& group : m_groups[Kind(kind)])
        for (const std::string& part : SplitKeys(group))
            if (ids.count(part)) {
                doomed.insert(group);
                break;
            }
    if (!doomed.empty()) CloseObjectWindows(doomed, kind, remove);
}

// Closes at most one grid per call, and only when the kind has reached its limit.
void CKXObjectInfoWnd::TrimOpenWindows(int kind) {
    std::deque<std::string>& open = m_open[Kind(kind)];
    // A limit below 1 counts as 1.
    const size_t limit = static_cast<size_t>(std::max(m_nMaxOpenWindows, 1));
    if (open.size() < limit) return;
    // The oldest grid that the request being shown does not show.
    for (auto it = open.begin(); it != open.end(); ++it) {
        SKXObjectInfo* record = Record(*it, kind);
        if (record && std::find(m_shown.begin(), m_shown.end(), record) != m_shown.end()) continue;
        if (!record) {
            open.erase(it);
            return;
        }
        CloseRecord(*record, FALSE);
        return;
    }
}

// For a grid that goes away by other means. Its record stays and only loses the link to the grid.
void CKXObjectInfoWnd::ForgetWindow(CKXGridWnd* grid) {
    auto it = m_byWindow.find(grid);
    if (it == m_byWindow.end()) return;
    SKXObjectInfo* record = it->second;
    m_byWindow.erase(it);
    std::erase(m_open[record->kind], record->key);
    std::erase(m_shown, record);
    record->window = nullptr;
    // As in CloseRecord, the first grid still shown becomes active.
    if (m_pActive == grid) m_pActive = m_shown.empty() ? nullptr : m_shown.front()->window;
}

// ------------------------------------------------------------------ beam text

void CKXObjectInfoWnd::UpdateRecordInfo(CKXGridWnd* grid) {
    // Only grids the window opened update the beam, and that grid becomes active.
    auto it = m_byWindow.find(grid);
    if (it == m_byWindow.end()) return;
    // A grid kept hidden (a physical net grid while a part is shown) that moves its current cell, as a reload
    // does, leaves the beam to the shown grids.
    if (std::find(m_shown.begin(), m_shown.end(), it->second) == m_shown.end()) return;
    const SKXObjectInfo& record = *it->second;
    m_pActive = grid;
    CString text;
    // Side by side or mode1 shows the group text, mode2 shows "Net Bit", and a single record shows
    // its own name.
    if (m_bSideBySide || m_nMode1)
        text = kMultipleSelection;
    else if (m_nMode2)
        text = "Net Bit";
    else
        text = record.name;
    m_beam.SetKind(record.kind);
    // The current record is the key's leading number, so a group key gives its first object's id.
    m_beam.SetRecord(Literal(text), static_cast<long>(GetRecordCount(record.kind)),
                     static_cast<long>(IdOfKey(record.key)));
}

// ------------------------------------------------------------------ layout

// The window covers its parent's inside.
CRect CKXObjectInfoWnd::ClientArea() const {
    CRect client;
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&client);
    else
        GetClientRect(&client);
    return client;
}

// Puts the beam at the bottom, the shown grids left to right above it with separators between
// them, and any dropped list on the beam.
void CKXObjectInfoWnd::LayoutWindows() {
    if (!m_bCreated) {
        // The first call makes the record-info parts. If that fails nothing is laid out and
        // m_bCreated stays FALSE, so the next call tries again.
        if (!CreateCommon(GetParent(), WS_CHILD | WS_VSCROLL | WS_HSCROLL, GetDlgCtrlID())) return;
        SendMessage(MSG_OBJECT_INFO_LIST, 3, 0);
        m_bCreated = TRUE;
    }
    const CRect client = ClientArea();
    CRect inside = client;
    // The beam strip is cut off the bottom, clamped so that a client shorter than the beam leaves
    // an empty area rather than a negative one.
    inside.bottom = std::max(inside.top, inside.bottom - GetBeamHeight());
    if (m_bOwnScrollBar) inside.right = std::max(inside.left, inside.right - kScrollBarWidth);
    if (m_beam.GetSafeHwnd())
        m_beam.MoveWindow(CRect(client.left, inside.bottom, client.right, client.bottom));
    // Separators are made anew on each layout; the old ones go with their objects.
    m_separators.clear();
    const std::vector<CKXGridWnd*> grids = ShownGrids();
    int left = inside.left;
    for (size_t i = 0; i < grids.size(); ++i) {
        const bool last = i + 1 == grids.size();
        // Each grid keeps its width (the one the user gave it, else the one it has), the last one
        // taking what is left; the grids keep their height.
        CRect placed;
        grids[i]->GetWindowRect(&placed);
        // A grid is placed in its own parent's coordinates (the pane's, which share this window's left edge).
        if (CWnd* holder = grids[i]->GetParent()) holder->ScreenToClient(&placed);
        auto width = m_widths.find(grids[i]);
        // With inside 0..600 and two grids, the first 200 wide with no dragged width: it gets
        // 0..200, a separator gets 200..204, and the second gets 204..600.
        const int right = last ? inside.right : left + (width == m_widths.end() ? placed.Width() : width->second);
        // max keeps a grid at zero width at least when the space runs out.
        grids[i]->MoveWindow(CRect(left, placed.top, std::max(left, right), placed.bottom));
        left = std::max(left, right);
        if (last || !m_bSeparators) continue;
        auto separator = std::make_unique<CButton>();
        separator->Create("", WS_CHILD | WS_VISIBLE, CRect(left, inside.top, left + kSeparatorWidth, inside.bottom),
                          this, 0);
        m_separators.push_back(std::move(separator));
        left += kSeparatorWidth;
    }
    if (m_pDropped) {
        // The signal list (kind 1) starts one button width in, the component list at the left
        // edge.
        const int button = m_pDropped->GetKind() * kBeamButtonWidth;
        m_pDropped->MoveWindow(CRect(client.left + button, inside.bottom - kListHeight, client.right, inside.bottom));
    }
}

void CKXObjectInfoWnd::EqualWidths() {
    const std::vector<CKXGridWnd*> grids = ShownGrids();
    if (grids.empty()) return;
    const CRect client = ClientArea();
    // Splits the whole client width evenly, ignoring separators and any own bar. For two grids in
    // 601 pixels each gets 300, and the last one still takes what is left.
    const int width = client.Width() / static_cast<int>(grids.size());
    m_widths.clear();
    for (CKXGridWnd* grid : grids)
        m_widths[grid] = width;
    LayoutWindows();
}

// Shown grids get notice 1 before and 0 after, even when the size is skipped.
void CKXObjectInfoWnd::OnSize(UINT type, int cx, int cy) {
    const std::vector<CKXGridWnd*> grids = ShownGrids();
    for (CKXGridWnd* grid : grids)
        grid->SendMessage(kGridResizeNotice, 1, 0);
    if (type != SIZE_MINIMIZED && cx >= 1 && cx <= kMaxSize && cy >= 1 && cy <= kMaxSize) LayoutWindows();
    for (CKXGridWnd* grid : grids)
        grid->SendMessage(kGridResizeNotice, 0, 0);
}

// Only x counts, with one pixel of slack each side; the first separator that matches wins and -1
// means none.
int CKXObjectInfoWnd::SeparatorAt(CPoint point) const {
    for (size_t i = 0; i < m_separators.size(); ++i) {
        CRect rect;
        m_separators[i]->GetWindowRect(&rect);
        ScreenToClient(&rect); // the press comes in this window's coordinates
        if (point.x >= rect.left - 1 && point.x <= rect.right + 1) return static_cast<int>(i);
    }
    return -1;
}

// Moves dx pixels from the right neighbour to the left grid, keeping their sum. Widths 200 and 300
// with dx 50 become 250 and 250. dx -250 would make -50 and is refused, as are the last separator
// and a zero move.
BOOL CKXObjectInfoWnd::DragSeparator(size_t index, int dx) {
    const std::vector<CKXGridWnd*> grids = ShownGrids();
    if (index + 1 >= grids.size() || dx == 0) return FALSE;
    CRect leftRect, rightRect;
    grids[index]->GetWindowRect(&leftRect);
    grids[index + 1]->GetWindowRect(&rightRect);
    const int leftWidth = leftRect.Width() + dx;
    const int rightWidth = rightRect.Width() - dx;
    if (leftWidth < 0 || rightWidth < 0) return FALSE; // a grid cannot be narrower than nothing
    m_widths[grids[index]] = leftWidth;
    m_widths[grids[index + 1]] = rightWidth;
    LayoutWindows();
    return TRUE;
}

// ------------------------------------------------------------------ drop-down lists

void CKXObjectInfoWnd::HideDroppedList() {
    // Hidden, not destroyed: the list keeps its rows for the next drop.
    if (m_pDropped) m_pDropped->ShowWindow(SW_HIDE);
    m_pDropped = nullptr;
}

void CKXObjectInfoWnd::DropDown(int kind) {
    HideDroppedList();
    CKXObjectInfoListCtrl* list = m_lists[Kind(kind)].get();
    // A list not made yet is not dropped either.
    if (!list || list->GetItemCount() == 0) return; // an empty list is not dropped down
    m_pDropped = list;
    list->ShowWindow(SW_SHOW);
    LayoutWindows();
    // Focus goes to the list so the user can choose from it at once.
    list->SetFocus();
}

void CKXObjectInfoWnd::ShowChosen(const CString& ids) {
    // With no dropped list, kind 2 lets ShowObjectInfo use the beam's kind.
    const int kind = m_pDropped ? m_pDropped->GetKind() : 2;
    HideDroppedList();
    HideShownGrids();
    // A chosen entry always shows as one grid or side by side, never as a group grid.
    m_bGroupFlag = FALSE;
    // Recalled first, so a bit gets its record and its data sets mode2 for the show.
    const SKXObjectInfo* record = Recall(ids.str(), kind == 2 ? m_beam.GetKind() : kind);
    ShowObjectInfo(ids.str(), kind, m_nMode1, record ? static_cast<int>(record->data != 0) : 0);
    if (!m_shown.empty()) {
        // Grids chosen together start with equal widths.
        EqualWidths();
        m_pActive = m_shown.front()->window;
        if (m_pActive) UpdateRecordInfo(m_pActive);
        if (m_pOwner) m_pOwner->AfterObjectsChosen(m_beam.GetKind(), {m_shown.begin(), m_shown.end()});
    }
}

LRESULT CKXObjectInfoWnd::OnObjectInfoList(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    // The beam's two list buttons.
    case 0:
    case 1: DropDown(static_cast<int>(wParam)); break;
    case 2:
    // Codes 2 and 3 do nothing here.
    case 3: break;
    case kShowChosen:
        // lParam points at the chosen key text; null is ignored.
        if (lParam) ShowChosen(reinterpret_cast<const char*>(lParam));
        break;
    // Any other code equalises the shown grids' widths.
    default: EqualWidths(); break;
    }
    return 0;
}

BOOL CKXObjectInfoWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == MSG_OBJECT_INFO_LIST) {
        const LRESULT result = OnObjectInfoList(wParam, lParam);
        // pResult may be null.
        if (pResult) *pResult = result;
        return TRUE;
    }
    if (message == WM_SIZE) {
        OnSize(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return TRUE;
    }
    // Every message gets a point, but only the mouse messages below use it.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (message == WM_LBUTTONDOWN) {
        // A press on a separator starts a drag; the grids keep their widths until the release.
        m_nDragging = SeparatorAt(point);
        m_nPressX = point.x;
        // Capture makes the release arrive even when the mouse leaves the window.
        if (m_nDragging >= 0) SetCapture();
        return TRUE;
    }
    if (message == WM_LBUTTONUP && m_nDragging >= 0) {
        const int separator = m_nDragging;
        m_nDragging = -1;
        ::ReleaseCapture();
        // The drag is the release x minus the press x. Widths change only here, on release.
        DragSeparator(static_cast<size_t>(separator), point.x - m_nPressX);
        return TRUE;
    }
    if (message == WM_VSCROLL) {
        // Side-by-side grids scroll together; otherwise only the active one does.
        for (CKXGridWnd* grid : m_bScrollTogether ? ShownGrids() : std::vector<CKXGridWnd*>{m_pActive})
            if (grid) grid->SendMessage(WM_VSCROLL, wParam, lParam);
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ------------------------------------------------------------------ window classes

namespace {

// Registers a class once per instance handle and returns its name. A registered name is returned
// as it is, and a failed registration throws.
LPCSTR RegisterWindowClass(LPCSTR name, WNDPROC proc, HINSTANCE instance) {
    if (GetClassInfoA(instance, name, nullptr)) return name;
    WNDCLASSA wc{};
    // CS_GLOBALCLASS makes the class usable by windows that name it from other modules of the
    // process.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    if (!::RegisterClassA(&wc)) AfxThrowResourceException();
    return name;
}

// The window object of a window made from a class name takes over the handle and is deleted with it.
template <class Window> LRESULT HookWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* window = new Window;
    if (!window->Attach(hWnd)) {
        delete window;
        return -1;
    }
    GXAddAutoDeleteWnd(window);
    return window->SendMessage(message, wParam, lParam);
}

} // namespace

LPCSTR CKXObjectInfoWnd::RegisterClassA(HINSTANCE hInstance) {
    return RegisterWindowClass("CKXObjectInfoWnd", &WndProcHook, hInstance);
}

BOOL CKXObjectInfoWnd::UnregisterClassA(HINSTANCE hInstance) {
    return ::UnregisterClassA("CKXObjectInfoWnd", hInstance);
}

LRESULT CKXObjectInfoWnd::WndProcHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return HookWindow<CKXObjectInfoWnd>(hWnd, message, wParam, lParam);
}

// The object deletes itself only when GXRemoveAutoDeleteWnd returns nonzero; HookWindow is where
// objects are added with GXAddAutoDeleteWnd.
void CKXObjectInfoWnd::PostNcDestroy() {
    if (GXRemoveAutoDeleteWnd(this)) delete this;
}

LPCSTR CKXObjectInfoBeam::RegisterClassA(HINSTANCE hInstance) {
    return RegisterWindowClass("CKXObjectInfoBeam", &WndProcHook, hInstance);
}

BOOL CKXObjectInfoBeam::UnregisterClassA(HINSTANCE hInstance) {
    return ::UnregisterClassA("CKXObjectInfoBeam", hInstance);
}

LRESULT CKXObjectInfoBeam::WndProcHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return HookWindow<CKXObjectInfoBeam>(hWnd, message, wParam, lParam);
}

// Same rule as the object window: the delete happens only when GXRemoveAutoDeleteWnd returns
// nonzero.
void CKXObjectInfoBeam::PostNcDestroy() {
    if (GXRemoveAutoDeleteWnd(this)) delete this;
}
