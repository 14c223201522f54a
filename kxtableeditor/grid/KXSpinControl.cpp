/*
 * A grid combo-box cell that also works as a spin control. Up and down arrow children send arrow
 * keys, left and right move between the parts of a vector name, and a list box gives entries to
 * cycle through and to complete from. Keys and clicks arrive through WindowProc and the grid's
 * KeyPressed and button handlers, then go to OnEditKeyDown or OnEditChar. The text work is done by
 * kxspin functions, whose KeyResult ApplyResult writes back into the edit window. m_bShowArrows
 * narrows the cell rectangle while the arrows show; typing and validation hide them.
 */
#include "grid/KXSpinControl.h"
#include "grid/KXGridKeys.h"
#include "grid/gxdroplist.h"

#include "rmx/schemautil.h"

#include <algorithm>

namespace {

// The strip is 2 pixels wider than an arrow, which leaves a gap between the text area and the
// arrows.
constexpr int kArrowStrip = 17; // pixels kept free at the right while the arrows are shown
constexpr int kArrowWidth = 15;
constexpr int kUpArrowHeight = 7;
constexpr int kTextMargin = 2; // pixels between the cell's left edge and its text

using kxgrid::ShiftDown;

} // namespace

// ---------------------------------------------------------------------------
// CKXListComboBox

IMPLEMENT_DYNAMIC(CKXListComboBox, CGXComboListBox)

CKXListComboBox::CKXListComboBox(CWnd* pOwner) : CGXComboListBox(pOwner), m_pOwnerWnd(pOwner) {}

BOOL CKXListComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Bordered and sorted.
    return CWnd::Create("LISTBOX", nullptr, dwStyle | 0x800002u, rect, pParentWnd, nID);
}

// Copies the entries in list order, so kxspin's cycling and completion work on plain strings.
std::vector<std::string> CKXListComboBox::GetEntries() const {
    std::vector<std::string> entries;
    const int count = GetCount();
    entries.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        CString text;
        GetText(i, text);
        entries.push_back(text.str());
    }
    return entries;
}

// ---------------------------------------------------------------------------
// CKXSpinControl

CRuntimeClass* CKXSpinControl::GetThisClass() {
    // The runtime class names the combo box as its base, so kind-of checks against CGXComboBox
    // hold for this control.
    static CRuntimeClass rc{"CKXSpinControl", static_cast<int>(sizeof(CKXSpinControl)), 0xFFFF, nullptr,
                            &CGXComboBox::GetThisClass};
    return &rc;
}

CRuntimeClass* CKXSpinControl::GetRuntimeClass() const {
    return GetThisClass();
}

// The arrows are added after the combo box's own children, so neither of them is child 0.
CKXSpinControl::CKXSpinControl(CGXGridCore* pGrid, UINT nEditId, UINT nListBoxId, UINT nFlags,
                               CKXListComboBox* pListBox, BOOL bShowArrows)
    : CGXComboBox(pGrid, nEditId, nListBoxId, nFlags), m_pUpArrow(new CGXUpArrowButton(this)),
      m_pDownArrow(new CGXDownArrowButton(this)), m_pListBox(pListBox), m_bShowArrows(bShowArrows) {
    AddChild(m_pUpArrow);
    AddChild(m_pDownArrow);
    GXSetDroppedList(this, pListBox);
}

// When the control is bound to a cell the children are laid out again at once; otherwise the flag
// takes effect at the next OnInitChildren. The base GetCellRect is used because OnInitChildren
// takes off the arrow strip itself.
void CKXSpinControl::SetShowArrows(BOOL bShow) {
    m_bShowArrows = bShow;
    if (IsInit()) OnInitChildren(GetRow(), GetCol(), CGXComboBox::GetCellRect(GetRow(), GetCol()));
}

// While the arrows show, the cell loses the 17-pixel strip on the right for its text and hit
// tests.
CRect CKXSpinControl::GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem, const CGXStyle* pStyle) {
    CRect rect = CGXComboBox::GetCellRect(nRow, nCol, rectItem, pStyle);
    if (m_bShowArrows) rect.right -= kArrowStrip;
    return rect;
}

void CKXSpinControl::OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) {
    CRect comboRect = rect;
    if (m_bShowArrows) comboRect.right -= kArrowStrip;
    CGXComboBox::OnInitChildren(nRow, nCol, comboRect);
    if (m_bShowArrows) {
        // Example: a cell with right 200, top 10 and bottom 30 gets an up arrow at x 185..200, y
        // 10..17 and a down arrow at y 17..29. The max keeps the down arrow from turning inside
        // out in a cell shorter than 8 pixels.
        const int left = rect.right - kArrowWidth;
        m_pUpArrow->SetRect(CRect(left, rect.top, rect.right, rect.top + kUpArrowHeight));
        m_pDownArrow->SetRect(CRect(left, rect.top + kUpArrowHeight, rect.right,
                                    std::max(rect.bottom - 1, rect.top + kUpArrowHeight)));
    } else {
        // Hidden arrows lie outside the cell, so no click reaches them.
        const CRect outside(rect.right + 1, rect.bottom + 1, rect.right + 1, rect.bottom + 1);
        m_pUpArrow->SetRect(outside);
        m_pDownArrow->SetRect(outside);
    }
}

// An arrow press clears m_bSuppressStep so that the press always steps, then acts as an Up or Down
// key. Any other child goes to the base. When the list has just dropped, it is tied to this
// control and its selection set from the text.
void CKXSpinControl::OnClickedButton(CGXChild* pChild) {
    // The buttons work in a cell being edited: a press starts the edit when the cell is not yet.
    if (!IsActive() && !OnStartEditing()) return;
    if (pChild == m_pUpArrow || pChild == m_pDownArrow) {
        m_bSuppressStep = FALSE;
        OnEditKeyDown(pChild == m_pUpArrow ? VK_UP : VK_DOWN, 1, 0);
        return;
    }
    CGXComboBox::OnClickedButton(pChild);
    if (IsDroppedDown()) {
        CreateListBox();
        OnFillDroppedList();
    }
}

// Typed characters go through the base first. Completion follows for every character but
// backspace, so a deletion is not filled back in.
BOOL CKXSpinControl::KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt, UINT flags) {
    // A child with the focus (an arrow button reached by the keyboard) gets the key first.
    if (CGXChild* focus = GetFocusChild(); focus && focus->KeyPressed(nMessage, nChar, nRepCnt, flags)) return TRUE;
    if (nMessage == WM_CHAR) {
        CGXComboBox::KeyPressed(nMessage, nChar, nRepCnt, flags);
        if (nChar != VK_BACK && CanUseList()) AutoComplete();
        return TRUE;
    }
    return CGXComboBox::KeyPressed(nMessage, nChar, nRepCnt, flags);
}

// Validation switches design bounds back on for the next step lookup and hides the arrows before
// the base validates.
BOOL CKXSpinControl::OnValidate() {
    m_bBoundsFromDesign = TRUE;
    SetShowArrows(FALSE);
    return CGXComboBox::OnValidate();
}

void CKXSpinControl::CreateListBox() {
    if (m_pListBox) m_pListBox->SetSpinControl(this);
}

// Selects the entry equal to the live edit text, or to the cell's stored value when the cell is
// not being edited. When no entry matches, FindStringExact gives -1, which clears the selection.
void CKXSpinControl::OnFillDroppedList() {
    if (!m_pListBox) return;
    CString text;
    if (IsActive()) {
        GetWindowText(text);
    } else if (Grid() && IsInit()) {
        CGXStyle style;
        Grid()->ComposeStyleRowCol(GetRow(), GetCol(), &style);
        text = style.GetValue();
    }
    m_pListBox->SetCurSel(m_pListBox->FindStringExact(-1, text));
}

// With nothing selected the text stays as it is; otherwise the entry replaces the text and is
// selected whole.
void CKXSpinControl::OnStoreDroppedList() {
    if (!m_pListBox) return;
    const int sel = m_pListBox->GetCurSel();
    if (sel < 0) return;
    CString text;
    m_pListBox->GetText(sel, text);
    SetWindowText(text);
    SetModify(TRUE);
    SetSel(0, -1);
}

// A read-only cell keeps its text; OnListEnded still closes the list.
void CKXSpinControl::OnListSelChange() {
    if (IsReadOnly()) return;
    OnStoreDroppedList();
}

void CKXSpinControl::OnListEnded() {
    if (!IsReadOnly()) OnStoreDroppedList();
    ShowDropDown(FALSE);
}

// List notifications, key downs and characters are handled here and not passed to the base. A
// mouse move is noted for drag tracking and then passed on.
LRESULT CKXSpinControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case GX_LIST_SELCHANGE:
        OnListSelChange();
        return 0;
    case GX_LIST_ENDED:
        OnListEnded();
        return 0;
    case WM_KEYDOWN:
        OnEditKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CHAR:
        OnEditChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnEditMouseMove(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)),
                                                          static_cast<short>(HIWORD(lParam))));
        return CGXComboBox::WindowProc(message, wParam, lParam);
    case WM_LBUTTONUP: {
        // The edit window places the caret first; the name part under it is selected after.
        const LRESULT result = CGXComboBox::WindowProc(message, wParam, lParam);
        OnEditLButtonUp(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)),
                                                          static_cast<short>(HIWORD(lParam))));
        return result;
    }
    default:
        return CGXComboBox::WindowProc(message, wParam, lParam);
    }
}

bool CKXSpinControl::CanUseList() {
    return m_pListBox != nullptr && !IsReadOnly();
}

std::string CKXSpinControl::EditText() const {
    CString text;
    GetWindowText(text);
    return text.str();
}

int CKXSpinControl::Caret() const {
    int start = 0;
    int end = 0;
    GetSel(start, end);
    return start;
}

kxspin::VectorParts CKXSpinControl::PartsOf(const std::string& text) const {
    // The host's style first; a name the design wrote in the other style (DQ<5> while the host shows
    // square brackets) is a vector all the same.
    const bool square = CSchemaUtilities::getVectorDisplayFormat() != 0;
    const kxspin::VectorParts parts = kxspin::FindParts(text, square ? '[' : '<', square ? ']' : '>');
    return parts.IsVector() ? parts : kxspin::FindParts(text, square ? '<' : '[', square ? '>' : ']');
}

// A result that was not consumed changes nothing and leaves m_bKeyNotConsumed set, so
// OnEditKeyDown falls back to the list or the edit box. Text is written only when it differs, so a
// pure caret move does not mark the cell modified.
void CKXSpinControl::ApplyResult(const kxspin::KeyResult& result) {
    if (!result.consumed) return;
    m_bKeyNotConsumed = FALSE;
    if (result.text != EditText()) {
        SetWindowText(result.text.c_str());
        SetModify(TRUE);
    }
    SetSel(result.sel.start, result.sel.end);
    if (result.arrowsChanged) SetShowArrows(result.showArrows ? TRUE : FALSE);
}

// With design bounds on, the range resets to 0..25000 and then narrows to the bus net named by the
// text before the opening bracket. Example: DQ<5> on a net with msb 7 and lsb 0 gives 0..7. With
// design bounds off, the earlier bounds stay.
void CKXSpinControl::LookUpBounds(const std::string& text, const kxspin::VectorParts& parts) {
    if (!m_bBoundsFromDesign) return;
    m_nMaximum = 25000;
    m_nMinimum = 0;
    if (m_designContext.isNull() || !parts.IsVector()) return;
    const std::string base = text.substr(0, static_cast<size_t>(parts.open));
    const CNetContext net = m_designContext.net(base.c_str());
    if (net.isNull() || net->isScalar()) return;
    m_nMaximum = std::max(net->msb(), net->lsb());
    m_nMinimum = std::min(net->msb(), net->lsb());
}

// Nothing happens when no number lies under the caret. Otherwise the bounds are refreshed and the
// options built from the control's flags and default.
void CKXSpinControl::StepNumber(int direction) {
    const std::string text = EditText();
    const kxspin::VectorParts parts = PartsOf(text);
    const int caret = Caret();
    if (kxspin::NumberUnderCaretForStep(parts, caret) == 0) return;
    LookUpBounds(text, parts);
    kxspin::StepOptions options;
    options.minimum = m_nMinimum;
    options.maximum = m_nMaximum;
    options.clampMin = m_bClampMin != FALSE;
    options.clampMax = m_bClampMax != FALSE;
    options.emptyUsesDefault = m_bEmptyUsesDefault != FALSE;
    options.defaultValue = m_nDefaultValue;
    ApplyResult(kxspin::Step(text, parts, caret, direction, options));
}

void CKXSpinControl::PreviousPart() {
    const std::string text = EditText();
    ApplyResult(kxspin::PreviousPart(text, PartsOf(text), Caret()));
}

void CKXSpinControl::NextPart() {
    const std::string text = EditText();
    ApplyResult(kxspin::NextPart(text, PartsOf(text), Caret()));
}

// A negative index from CycleIndex means there is no entry to move to. Otherwise the chosen entry
// replaces the whole text and is selected.
void CKXSpinControl::CycleList(int direction) {
    if (!m_pListBox) return;
    const std::vector<std::string> entries = m_pListBox->GetEntries();
    const int index = kxspin::CycleIndex(entries, EditText(), direction);
    if (index < 0) return;
    SetWindowText(entries[static_cast<size_t>(index)].c_str());
    SetModify(TRUE);
    SetSel(0, -1);
}

// When the completion is not taken, the selection from before the call is restored.
void CKXSpinControl::AutoComplete() {
    if (!m_bAutoComplete || !m_pListBox) return;
    int start = 0;
    int end = 0;
    GetSel(start, end);
    const kxspin::KeyResult result = kxspin::Complete(m_pListBox->GetEntries(), EditText());
    if (!result.consumed) {
        SetSel(start, end);
        return;
    }
    SetWindowText(result.text.c_str());
    SetModify(TRUE);
    SetSel(result.sel.start, result.sel.end);
}

// Alt+Up and Alt+Down go to the drop button first. For the other keys m_bKeyNotConsumed is set
// before handling, and a consumed result clears it. An unconsumed Up or Down cycles the list, and
// any other key goes to the edit box. m_bSuppressStep covers one key only. With Shift held, Left
// and Right go to the edit box so the selection can be extended.
void CKXSpinControl::OnEditKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // A key the control does not take is the edit box's: the grid handles it (Enter, Tab, Escape, ...).
    const auto editKey = [&] { CGXComboBox::WindowProc(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags)); };
    if (!CanUseList()) {
        editKey();
        return;
    }
    if ((nChar == VK_DOWN || nChar == VK_UP) && GetKeyState(VK_MENU) < 0) {
        // Alt+Down (or Alt+Up) drops the list, or takes it up again, as the combo button does.
        OnClickedButton(GetChild(0));
        return;
    }
    m_bKeyNotConsumed = TRUE;
    if (nChar == VK_UP && !m_bSuppressStep)
        StepUp();
    else if (nChar == VK_DOWN && !m_bSuppressStep)
        StepDown();
    else if (nChar == VK_RIGHT && !ShiftDown())
        NextPart();
    else if (nChar == VK_LEFT && !ShiftDown())
        PreviousPart();
    m_bSuppressStep = FALSE;

    if (!m_bKeyNotConsumed) return;
    if (nChar == VK_UP || nChar == VK_DOWN)
        CycleList(nChar == VK_DOWN ? +1 : -1);
    else
        editKey();
}

// Typing hides the arrows, then the character goes through the base and may be completed.
void CKXSpinControl::OnEditChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    SetShowArrows(FALSE);
    CGXComboBox::KeyPressed(WM_CHAR, nChar, nRepCnt, nFlags);
    if (nChar != VK_BACK && CanUseList()) AutoComplete();
}

// Any move with the left button down marks a drag, so the button-up keeps the dragged selection.
void CKXSpinControl::OnEditMouseMove(UINT nFlags, CPoint point) {
    (void)point;
    if (nFlags & MK_LBUTTON) m_bDragging = TRUE;
}

// A drag or a Shift-click keeps the selection the user made; a plain click selects the name part
// under the caret.
void CKXSpinControl::OnEditLButtonUp(UINT nFlags, CPoint point) {
    (void)point;
    const bool dragged = m_bDragging != FALSE;
    m_bDragging = FALSE;
    if (dragged || (nFlags & MK_SHIFT)) return;
    const std::string text = EditText();
    ApplyResult(kxspin::PartUnderCaret(text, PartsOf(text), Caret()));
}

// In an active cell a click places the caret from the click position, unless Shift is held to
// extend the selection. The base is not called.
BOOL CKXSpinControl::LButtonDown(UINT nFlags, CPoint pt, UINT nHitState) {
    if (!IsActive()) return CGXComboBox::LButtonDown(nFlags, pt, nHitState);
    m_bDragging = FALSE;
    if (!(nFlags & MK_SHIFT)) {
        const int caret = CaretAt(pt);
        SetSel(caret, caret);
    }
    return TRUE;
}

BOOL CKXSpinControl::LButtonUp(UINT nFlags, CPoint pt, UINT nHitState) {
    if (!IsActive()) return CGXComboBox::LButtonUp(nFlags, pt, nHitState);
    OnEditLButtonUp(nFlags, pt);
    return TRUE;
}

// Estimates the character index as if every character were as wide as "0" in the grid window.
// Example: width 8, text left 52 (cell left 50 plus margin 2) and a click at x 75 give (23 + 4) /
// 8 = 3. The result is clamped to 0..text length, and without a grid window the caret goes to the
// end.
int CKXSpinControl::CaretAt(CPoint point) {
    const std::string text = EditText();
    CWnd* window = Grid() ? Grid()->GridWnd() : nullptr;
    if (!window) return static_cast<int>(text.size());
    CClientDC dc(window);
    const int width = std::max(1, static_cast<int>(dc.GetTextExtent("0", 1).cx));
    const int left = GetCellRect(GetRow(), GetCol()).left + kTextMargin;
    const int caret = (point.x - left + width / 2) / width;
    return std::clamp(caret, 0, static_cast<int>(text.size()));
}

// Only the first child's rectangle is tested; the arrow children are not.
BOOL CKXSpinControl::IsChildOfCurrentCellControl(CPoint point) const {
    const CGXChild* pFirst = GetChildCount() > 0 ? GetChild(0) : nullptr;
    return pFirst && pFirst->PtInRect(point);
}
