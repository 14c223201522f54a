// The physical part grid's pin rows: filled from the packaging server, one row
// per package pin, with the pin map from each row to the logical pin bits on it.
#include "physgrids/KXPhysPartDetailsGridWnd.h"

#include "physgrids/KXPhysPartDetailsHeader.h"

#include "grid/KXGridSite.h"

#include "afx/afxwin.h"
#include "kxcommon/KXGenUtils.h"
#include "kxcommon/KXShareGlobalData.h"
#include "kxcontrols/KXProgressBar.h"
#include "rmx/packaging.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace kxphys;

namespace {

// The flags value passed to every row insertion, removal, hide and style write in this file.
constexpr UINT kNoUpdate = 2;

// Narrows an id to the WORD that SetControl and SetUserAttribute take here.
WORD Id(UINT id) {
    return static_cast<WORD>(id);
}

// Turns the int column statics such as s_nPNCol into the ROWCOL the grid calls take.
ROWCOL C(int col) {
    return static_cast<ROWCOL>(col);
}

// Undo off, the read-only lock lifted and updates locked while rows are written; all come back after.
class RowWriteScope {
public:
    // Saves the undo and read-only-lock settings before switching both off, so writes made while
    // the scope lives are not recorded for undo. With lockUpdate false the update lock is left
    // alone, as FillPropertyColumn asks.
    explicit RowWriteScope(CGXGridCore& grid, bool lockUpdate = true)
        : m_grid(grid), m_lockUpdate(lockUpdate) {
        if (CGXGridParam* p = grid.GetParam()) {
            m_undo = p->IsEnableUndo();
            m_readOnly = p->IsLockReadOnly();
            p->EnableUndo(FALSE);
            p->SetLockReadOnly(FALSE);
        }
        // LockUpdate returns the earlier lock state; it is kept so the destructor can put it back
        // instead of always unlocking.
        if (m_lockUpdate) m_locked = grid.LockUpdate(TRUE);
    }
    // Settings come back in reverse order. The redraw runs only when the grid was unlocked before
    // this scope. Example: LoadPhysPart's scope locks the grid, so PopulatePhysPart's inner scope
    // saves TRUE and does not redraw; only the outer scope redraws, once, at the end.
    ~RowWriteScope() {
        if (CGXGridParam* p = m_grid.GetParam()) {
            p->SetLockReadOnly(m_readOnly);
            p->EnableUndo(m_undo);
        }
        if (m_lockUpdate) {
            m_grid.LockUpdate(m_locked);
            if (!m_locked) m_grid.Redraw(2, 1);
        }
    }
    RowWriteScope(const RowWriteScope&) = delete;
    RowWriteScope& operator=(const RowWriteScope&) = delete;

private:
    CGXGridCore& m_grid;
    bool m_lockUpdate;
    BOOL m_undo = FALSE, m_readOnly = FALSE, m_locked = FALSE;
};

// The shared base style of the five pin columns: the value without wrapping, the dot ellipsis
// attribute and IDS_UA_NET_CELL set to "1". Callers add read-only, control and extra attributes on
// top.
CGXStyle PinCell(const CString& value) {
    CGXStyle s;
    s.SetValue(value)
        .SetWrapText(FALSE)
        .SetUserAttribute(Id(kEllipsisAttribute), CGXEllipseUserAttribute(gxDotEllipse))
        .SetUserAttribute(Id(IDS_UA_NET_CELL), "1");
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// Look-ups

CString CKXPhysPartDetailsGridWnd::RowKey(ROWCOL row) {
    // Rows above kPartFirstRow (title and filter rows) or past the end get an empty key. The key
    // is rebuilt from the row's own stored part and pin number texts, so it still matches the pin
    // map after the rows are sorted or moved.
    if (row < kPartFirstRow || row > GetRowCount()) return CString();
    return m_mapPins.Key(StoredText(row, C(s_nPhysPartCol)), StoredText(row, C(s_nPNCol)));
}

// These two cells make up RowKey, so changing either one changes the row's pin map entry.
bool CKXPhysPartDetailsGridWnd::IsRowKeyColumn(ROWCOL col) const {
    return col == C(s_nPhysPartCol) || col == C(s_nPNCol);
}

// Gives null rather than an empty vector. Rows of implicit power pins, and package pins with no
// logical pin bit, never get a map entry, so they give null too.
const std::vector<CInstTermBitContext>* CKXPhysPartDetailsGridWnd::GetRowPins(ROWCOL row) {
    if (row < kPartFirstRow || row > GetRowCount()) return nullptr;
    const std::vector<CInstTermBitContext>* bits = m_mapPins.Find(RowKey(row));
    return bits && !bits->empty() ? bits : nullptr;
}

// Gives the row's first logical pin bit; bit may be null when the caller only needs to know
// whether the row has one.
BOOL CKXPhysPartDetailsGridWnd::GetInstTermOfRow(ROWCOL row, CInstTermBitContext* bit) {
    const std::vector<CInstTermBitContext>* bits = GetRowPins(row);
    if (!bits) return FALSE;
    if (bit) *bit = bits->front();
    return TRUE;
}

// Gives 0 when there are no pin rows. Otherwise the part and pin number key is looked up in the
// keyed-row index that IndexPinRows rebuilds after each fill.
ROWCOL CKXPhysPartDetailsGridWnd::FindPinRow(const CString& refDes, const CString& pinNumber) {
    if (GetRowCount() < kPartFirstRow) return 0;
    return FindKeyedRow(m_mapPins.Key(refDes, pinNumber));
}

ROWCOL CKXPhysPartDetailsGridWnd::FindPinRowByValue(CString value, const CInstanceContext& inst, ROWCOL col,
                                                    ROWCOL startRow) {
    // A search of the pin number column that starts at the top uses the index. Any other column,
    // or a later start row, is scanned row by row with a case-insensitive compare. A startRow of 0
    // means the first pin row.
    if (col == C(s_nPNCol) && startRow <= kPartFirstRow) {
        // A pin number names one package pin of the instance's part: found through the index.
        const char* refDes = inst ? inst.physicalPackageName() : nullptr;
        if (!refDes) return 0;
        const ROWCOL row = FindPinRow(refDes, value);
        const std::vector<CInstTermBitContext>* bits = row ? GetRowPins(row) : nullptr;
        // The indexed row is accepted only when its first logical pin bit belongs to inst. A
        // number found on a row of another logical instance of the same part therefore gives 0.
        return bits && bits->front().instance() == inst ? row : 0;
    }
    // A matching value counts only on a row whose first pin bit is of inst; rows without logical
    // pins never match.
    for (ROWCOL r = startRow ? startRow : kPartFirstRow; r <= GetRowCount(); ++r) {
        if (GetValueRowCol(r, col).CompareNoCase(value) != 0) continue;
        const std::vector<CInstTermBitContext>* bits = GetRowPins(r);
        if (bits && bits->front().instance() == inst) return r;
    }
    return 0;
}

// The caller owns the returned object; it is null when no part is shown.
IPhysPartInst* CKXPhysPartDetailsGridWnd::GetPhysPartInst() {
    if (m_strRefDes.IsEmpty()) return nullptr;
    return getPhysPartInst(&m_designContext, m_strRefDes.GetString());
}

// Gives TRUE only when both bounds parse. A scalar pin, where ParsePinName leaves lsb and msb at
// -1, returns FALSE with first and second emptied.
BOOL CKXPhysPartDetailsGridWnd::ParseRowPinName(ROWCOL row, CString& name, CString& first, CString& second) {
    int lsb = -1, msb = -1;
    if (!CKXGenUtils::ParsePinName(GetValueRowCol(row, C(s_nPinNameCol)), name, lsb, msb)) return FALSE;
    first.Empty();
    second.Empty();
    if (lsb != -1) first.Format("%d", lsb);
    if (msb != -1) second.Format("%d", msb);
    return !first.IsEmpty() && !second.IsEmpty();
}

// When the name has no bounds, name keeps the whole cell text and pFirst and pSecond are left
// untouched.
CString CKXPhysPartDetailsGridWnd::GetRowLogicalPin(CString& name, ROWCOL row, int* pFirst, int* pSecond) {
    name = GetValueRowCol(row, C(s_nPinNameCol));
    CString base, first, second;
    if (!ParseRowPinName(row, base, first, second)) return name;
    name = base;
    if (pFirst) *pFirst = std::atoi(first.GetString());
    if (pSecond) *pSecond = std::atoi(second.GetString());
    return name;
}

// Function numbers are listed only for a part with more than one function. "All" is always added
// last and selected, which matches the reset of m_nFunctionFilter to 0 by callers.
void CKXPhysPartDetailsGridWnd::UpdateFunctionCombo(IPhysPartInst* part, int functionCount) {
    if (!m_pHeader) return;
    m_pHeader->ResetFunctions();
    if (part && functionCount > 1) {
        std::unique_ptr<CPhysIterator<IPhysFunction>> it(part->beginFunction());
        for (; it && it->hasCurrent(); it->advance()) {
            std::unique_ptr<IPhysFunction> f(it->current());
            CString text;
            text.Format("%d", f->functionNumber());
            m_pHeader->AddFunction(text);
        }
    }
    m_pHeader->AddFunction("All");
    m_pHeader->SelectFunction("All");
}

// ---------------------------------------------------------------------------
// Filling

int CKXPhysPartDetailsGridWnd::SetPinRowCells(ROWCOL row, CString part, CString pinName, CString pinNumber,
                                              CString pinType, CString signal, int function) {
    // Undo is switched off before the five cells are written, so the cell writes are not recorded
    // for undo.
    CGXGridParam* param = GetParam();
    if (param) param->EnableUndo(FALSE);
    SetStyleRange(CGXRange(row, C(s_nPhysPartCol)), PinCell(part), gxOverride, 0, kNoUpdate);
    SetStyleRange(CGXRange(row, C(s_nPinNameCol)), PinCell(pinName).SetReadOnly(TRUE), gxOverride, 0,
                  kNoUpdate);
    // The pin number cell carries the function number and a cleared block-filter flag as user
    // attributes. RefreshPinRows reads both back before it refills a row, and RefreshRows sets the
    // flag.
    CGXStyle pn = PinCell(pinNumber);
    pn.SetReadOnly(TRUE)
        .SetControl(Id(kStaticControl))
        .SetUserAttribute(Id(kPinFunction.id), function)
        .SetUserAttribute(Id(kBlockFiltered.id), 0);
    SetStyleRange(CGXRange(row, C(s_nPNCol)), pn, gxOverride, 0, kNoUpdate);
    SetStyleRange(CGXRange(row, C(s_nPinTypeCol)),
                  PinCell(pinType).SetReadOnly(TRUE).SetControl(Id(kStaticControl)), gxOverride, 0,
                  kNoUpdate);
    SetStyleRange(CGXRange(row, C(s_nSignalCol)), PinCell(signal).SetReadOnly(TRUE), gxOverride, 0,
                  kNoUpdate);
    return 1;
}

// Every cell value comes from the package pin. The method returns false without writing when the
// pin is null or its part and number already have a map entry; FillPart then removes the row it
// inserted.
bool CKXPhysPartDetailsGridWnd::FillPinRows(IPhysPin* pin, int function, ROWCOL row) {
    if (!pin) return false;
    CInstTermBitContext bit;
    const bool used = pin->logicalPinBit(bit);
    const CString pinName = used ? CKXGenUtils::GetPinLogicalName(bit) : CString();
    const CString number = pin->pinNumber();
    // An unconnected pin gives a null net and an empty signal cell.
    std::unique_ptr<IPhysNet> net(pin->physNet(1));
    const CString signal = net ? CString(net->name()) : CString();
    std::unique_ptr<IPhysPartInst> part(pin->partInst());
    const CString refDes = part ? CString(part->name()) : CString();
    const CString key = m_mapPins.Key(refDes, number);
    // RefreshPinRows removes the key before calling here, so that an existing row can be refilled
    // in place.
    if (m_mapPins.Find(key)) return false; // the package pin has its row already
    // Only a pin with a logical pin bit gets a map entry, and with it all its logical pin bits.
    if (used) m_mapPins.Set(key, pin->logicalPinBits());
    SetPinRowCells(row, refDes, pinName, number, PinTypeText(pin->direction()), signal, function);
    if (used)
        StyleModelCell(row, bit);
    else
        StyleModelCellWithoutPin(row);
    // Each property column (any type other than Default) is filled for the new row. The logical
    // bit is passed only when the pin has one, so pin-property cells of unused pins come out
    // empty.
    for (const CKXColumnInfoClass* info : Columns().Columns())
        if (info->m_nPropertyType != CKXColumnInfoClass::Default)
            FillPropertyCell(row, static_cast<ROWCOL>(info->m_nColumn), info->m_strPropertyName,
                             info->m_nPropertyType, *pin, used ? &bit : nullptr);
    return true;
}

// The value is taken from the part instance, the logical pin bit or the physical net, depending on
// kind. A property that is not found writes an empty read-only value with the static control. An
// unknown kind is written the same way.
void CKXPhysPartDetailsGridWnd::FillPropertyCell(ROWCOL row, ROWCOL col, const CString& property, int kind,
                                                 IPhysPin& pin, const CInstTermBitContext* bit) {
    CString value;
    bool found = false;
    // Takes ownership of the returned property data so that it is deleted when the lambda returns.
    // A null result leaves value empty and found false.
    auto take = [&](CPQPropertyData* data) {
        std::unique_ptr<CPQPropertyData> p(data);
        if (p) value = p->value();
        found = p != nullptr;
    };
    switch (kind) {
    case CKXColumnInfoClass::InstProp: {
        std::unique_ptr<IPhysPartInst> part(pin.partInst());
        const char* v = part ? part->getProperty(property.GetString(), true) : nullptr;
        value = v ? v : "";
        found = v != nullptr;
        break;
    }
    case CKXColumnInfoClass::PinProp:
        if (bit) take(bit->findProperty(property.GetString(), true));
        break;
    case CKXColumnInfoClass::NetProp: {
        std::unique_ptr<IPhysNet> net(pin.physNet(1));
        // Returning here leaves the cell untouched, unlike the not-found path below, which
        // overwrites it with an empty value.
        if (!net) return; // an unconnected pin leaves its net-property cells alone
        take(net->findProperty(property.GetString(), true));
        break;
    }
    default:
        break;
    }
    CGXStyle s;
    s.SetValue(value).SetReadOnly(TRUE);
    if (!found) s.SetControl(Id(kStaticControl));
    SetStyleRange(CGXRange(row, col), s, gxOverride, 0, kNoUpdate);
}

// A row of (ROWCOL)-1 fills the column on every pin row; any other value restricts the fill to
// that single row.
void CKXPhysPartDetailsGridWnd::FillPropertyColumn(CString property, int kind, ROWCOL col, ROWCOL row) {
    // The column is read as a fresh fill reads it: each shown part's package pins, their rows found by
    // part and pin number (implicit power pins keep their empty cells).
    RowWriteScope scope(*this, false);
    // In single-part mode the set holds just m_strRefDes.
    const std::set<CString> parts = m_bObjectLoaded ? m_mapShownParts : std::set<CString>{m_strRefDes};
    for (const CString& refDes : parts) {
        std::unique_ptr<IPhysPartInst> part(getPhysPartInst(&m_designContext, refDes.GetString()));
        std::unique_ptr<CPhysIterator<IPhysFunction>> fit(part ? part->beginFunction() : nullptr);
        for (; fit && fit->hasCurrent(); fit->advance()) {
            std::unique_ptr<IPhysFunction> function(fit->current());
            std::unique_ptr<CPhysIterator<IPhysPin>> pit(function->beginPin());
            for (; pit && pit->hasCurrent(); pit->advance()) {
                std::unique_ptr<IPhysPin> pin(pit->current());
                // Pins whose part and number have no row are skipped, as are pins on rows other
                // than the requested one.
                const ROWCOL r = pin ? FindPinRow(refDes, pin->pinNumber()) : 0;
                if (!r || (row != static_cast<ROWCOL>(-1) && r != row)) continue;
                CInstTermBitContext bit;
                const bool used = pin->logicalPinBit(bit);
                FillPropertyCell(r, col, property, kind, *pin, used ? &bit : nullptr);
            }
        }
    }
}

// Inserts one row per implicit pin at row and advances row past each one. These rows get function
// 1 and no pin map entry, so GetRowPins gives null for them and RefreshPinRows never refills them.
void CKXPhysPartDetailsGridWnd::AddImplicitPins(IPhysPartInst* part, ROWCOL& row) {
    if (!part) return;
    std::unique_ptr<IPhysPartDefn> defn(part->partDefn());
    if (!defn) return;
    CKXImplicitPinMap pins(10);
    CKXGenUtils::GetImplicitPins(defn.get(), pins);
    const CString refDes = part->name();
    for (POSITION pos = pins.GetStartPosition(); pos;) {
        CString name;
        CKXImplicitPinArray* array = nullptr;
        pins.GetNextAssoc(pos, name, array);
        for (INT_PTR i = 0; array && i < array->GetSize(); ++i) {
            const CImplicitPin* pin = array->GetAt(i);
            InsertRows(row, 1, kNoUpdate);
            SetPinRowCells(row, refDes, name, pin->m_strPinNumber, pin->m_strKind, pin->m_strSignal, 1);
            StyleModelCellWithoutPin(row);
            ++row;
        }
    }
    // The pin arrays gathered by GetImplicitPins are released only after every row has been
    // written.
    CKXGenUtils::FreeImplicitPins(pins);
}

// Inserts a row before each pin is filled and removes it again when FillPinRows declines, so row
// advances only past filled rows. The returned function count decides whether UpdateFunctionCombo
// lists function numbers.
int CKXPhysPartDetailsGridWnd::FillPart(IPhysPartInst* part, ROWCOL& row, KXPhysProgress* progress) {
    int functions = 0;
    int handled = 0;
    std::unique_ptr<CPhysIterator<IPhysFunction>> fit(part->beginFunction());
    for (; fit && fit->hasCurrent(); fit->advance()) {
        std::unique_ptr<IPhysFunction> function(fit->current());
        ++functions;
        std::unique_ptr<CPhysIterator<IPhysPin>> pit(function->beginPin());
        for (; pit && pit->hasCurrent(); pit->advance()) {
            if (progress) {
                // A part with more pins than rows it had passes 100%; a part that had none shows its count.
                const int total = std::max(progress->Total(), 1);
                CString text;
                // Example: with a total of 40 the first pin shows (0+1)*100/40 = 2%, and a
                // fiftieth pin shows 125%. With a total of 0 the divisor becomes 1, so the first
                // pin shows 100% of 0 Pins.
                text.Format("Processed %d%% of %d Pins", (handled + 1) * 100 / total, progress->Total());
                progress->Step(text);
            }
            ++handled;
            std::unique_ptr<IPhysPin> pin(pit->current());
            InsertRows(row, 1, kNoUpdate);
            if (FillPinRows(pin.get(), function->functionNumber(), row))
                ++row;
            else
                RemoveRows(row, row, kNoUpdate);
        }
    }
    return functions;
}

void CKXPhysPartDetailsGridWnd::SetTitle(const CString& title) {
    CGXStyle s;
    s.SetValue(title)
        .SetHorizontalAlignment(DT_LEFT)
        .SetVerticalAlignment(DT_VCENTER)
        .SetControl(Id(IDS_CTRL_PHYSPART_DETAILS_HEADER))
        .SetFont(CGXFont().SetFaceName("Tahoma").SetBold(TRUE));
    // The title goes into the corner cell (0,0), drawn by the header control.
    SetStyleRange(CGXRange(0, 0), s, gxOverride, 0, kNoUpdate);
}

// After a fill: sorted by pin number, the block filter, then the row filter and the function filter.
void CKXPhysPartDetailsGridWnd::FinishLoad() {
    // The sort moves rows, so everything that depends on row positions comes after it.
    SetSortColumn(s_nRowHeaderCol);
    SortColumn(s_nPNCol);
    // RefreshRows unhides every row and then hides the block-excluded ones; the row and function
    // filters then work on that result.
    RefreshRows();
    CWaitCursor wait;
    DeselectAllRows();
    FilterRows(0);
    ApplyFunctionFilter(m_nFunctionFilter, TRUE);
    if (GetRowCount() >= kPartFirstRow) SetTopRow(kPartFirstRow, kNoUpdate);
    // The index is rebuilt after the sort and filters. Built earlier, it would point FindPinRow at
    // rows that have since moved.
    IndexPinRows();
    FitRowHeaderColumn();
    m_bShownInstancesStale = true; // the parts' instances are read on the next commit that needs them
}

void CKXPhysPartDetailsGridWnd::IndexPinRows() {
    IndexKeyedRows();
}

// Multi-part mode is set before any part is populated, so each PopulatePhysPart call appends its
// rows and skips its own FinishLoad. The single scope makes one redraw and one FinishLoad cover
// all the parts.
int CKXPhysPartDetailsGridWnd::LoadPhysPart(CDesignContext design, const std::vector<IPhysPartInst*>& parts,
                                            const CString& excludedPaths) {
    m_bObjectLoaded = 1;
    {
        RowWriteScope scope(*this);
        for (IPhysPartInst* part : parts)
            PopulatePhysPart(design, part, excludedPaths, FALSE);
        FinishLoad();
    }
    return 1;
}

BOOL CKXPhysPartDetailsGridWnd::PopulatePhysPart(CDesignContext, IPhysPartInst* part, CString excludedPaths,
                                                 BOOL bForce) {
    if (!part) return FALSE;
    const bool multiple = m_bObjectLoaded != 0;
    // The part column is shown only when several parts share the grid.
    if (CKXColumnInfoClass* info = Columns().Find(s_nPhysPartCol)) info->m_bShown = multiple ? 1 : 0;
    m_strExcludedPaths = excludedPaths;
    const CString name = part->name();
    CWaitCursor wait;
    // Returns early when the same part name is given again without bForce and no function filter
    // is pending. In multi-part mode m_strRefDes is the last part populated.
    if (!bForce && name == m_strRefDes && !m_bFunctionFilterSet) return TRUE;
    {
        RowWriteScope scope(*this);
        m_mapShownParts.insert(name);
        if (m_bApplyColumnWidths && GetSafeHwnd()) {
            m_bApplyColumnWidths = FALSE;
            ApplyColumnWidths();
        }
        // Single mode clears every row and the pin map. Multi mode removes only the rows of the
        // part being added.
        if (!multiple) {
            if (GetRowCount() >= kPartFirstRow) RemoveRows(kPartFirstRow, GetRowCount(), kNoUpdate);
            ClearPinMap();
        } else {
            RemovePartRows(name); // a part given again is shown once
        }
        m_strRefDes = name;
        CString title = "Physical Part : " + name;
        CString header = name;
        if (multiple) {
            title = header = "Multiple Components";
            if (m_pHeader) m_pHeader->ShowFunctionCombo(FALSE);
        }
        if (m_pHeader) m_pHeader->SetPartText(header);
        SetTitle(title);
        // New rows go after the existing ones, never above kPartFirstRow.
        ROWCOL row = GetRowCount() + 1;
        if (row < kPartFirstRow) row = kPartFirstRow;
        const int functions = FillPart(part, row);
        if (CKXShareGlobalData::m_bShowPowerPins) AddImplicitPins(part, row);
        m_nFunctionFilter = 0;
        UpdateFunctionCombo(part, functions);
        // In multi-part mode the finish is left to LoadPhysPart, after all parts are in.
        if (!multiple) FinishLoad();
        m_bFunctionFilterSet = FALSE;
    }
    // The progress bar is deleted after the scope has closed and redrawn, and the static pointer
    // is nulled.
    delete CKXProgressBar::m_pProgressBar;
    CKXProgressBar::m_pProgressBar = nullptr;
    return TRUE;
}

// Rows go from the bottom up, so a removal never shifts rows still to be visited. Example: pin
// rows 5 to 9 of parts A, B, B, A, B with refDes B. Row 9 starts a run and row 8 (A) removes 9..9;
// rows 7 and 6 form a run that row 5 (A) removes as 6..7. The return value is 3.
int CKXPhysPartDetailsGridWnd::RemovePartRows(const CString& refDes) {
    // From the bottom up, each run of the part's adjacent rows goes in one removal.
    int removed = 0;
    ROWCOL runEnd = 0; // the last row of the run being collected; 0 when none
    auto removeRun = [&](ROWCOL first) {
        if (runEnd) RemoveRows(first, runEnd, kNoUpdate);
        runEnd = 0;
    };
    for (ROWCOL r = GetRowCount(); r >= kPartFirstRow; --r) {
        if (StoredText(r, C(s_nPhysPartCol)) != refDes) {
            removeRun(r + 1);
            continue;
        }
        // The map entry is dropped while the row's cells are still readable, since RowKey reads
        // them.
        m_mapPins.Remove(RowKey(r));
        if (!runEnd) runEnd = r;
        ++removed;
    }
    removeRun(kPartFirstRow);
    return removed;
}

// In single-part mode all rows are cleared and the part is filled anew. In multi-part mode only
// its rows are replaced. The number of rows removed becomes the progress total.
void CKXPhysPartDetailsGridWnd::ReloadPartPins(const CString& refDes) {
    std::unique_ptr<IPhysPartInst> part(getPhysPartInst(&m_designContext, refDes.GetString()));
    if (!part) return;
    CWaitCursor wait;
    {
        RowWriteScope scope(*this);
        const bool multiple = m_bObjectLoaded != 0;
        int total = 0; // the rows the part had: the progress counts the pins against them
        if (!multiple) {
            if (GetRowCount() >= kPartFirstRow) {
                total = static_cast<int>(GetRowCount() - kPartFirstRow + 1);
                RemoveRows(kPartFirstRow, GetRowCount(), kNoUpdate);
            }
            ClearPinMap();
        } else {
            total = RemovePartRows(refDes);
        }
        // Rows are appended after whatever other parts remain; FinishLoad's sort then puts them in
        // pin number order.
        ROWCOL row = std::max<ROWCOL>(GetRowCount() + 1, kPartFirstRow);
        KXPhysProgress progress("Processing Pins", total);
        const int functions = FillPart(part.get(), row, &progress);
        // Implicit pins follow the power-pin option like a first fill does.
        if (CKXShareGlobalData::m_bShowPowerPins) AddImplicitPins(part.get(), row);
        m_nFunctionFilter = 0;
        UpdateFunctionCombo(part.get(), functions);
        // FinishLoad re-sorts, re-filters and re-indexes the whole grid, not just this part.
        FinishLoad();
        m_bFunctionFilterSet = FALSE;
    }
}

// Multi-part mode lists the set in its sorted order; single mode lists the one part, or none when
// empty.
std::vector<CString> CKXPhysPartDetailsGridWnd::ShownParts() const {
    std::vector<CString> shown;
    if (m_bObjectLoaded)
        shown.assign(m_mapShownParts.begin(), m_mapShownParts.end());
    else if (!m_strRefDes.IsEmpty())
        shown.push_back(m_strRefDes);
    return shown;
}

// Parts recorded in m_goneParts no longer resolve in the design and are skipped.
void CKXPhysPartDetailsGridWnd::OnPinsChanged(bool) {
    for (const CString& refDes : ShownParts())
        if (!m_goneParts.count(refDes)) ReloadPartPins(refDes);
}

// Collects the current physical pin numbers of each renamed pin's bits, grouped by shown package.
// Returns false as soon as a pin's instance lies in another design than the grid's context, before
// any row is refreshed; pins of parts not shown are skipped.
bool CKXPhysPartDetailsGridWnd::OnPinsRenamed(const std::vector<const IInstTerm*>& pins) {
    std::map<CString, std::set<CString>> numbers; // of the package pins, by shown part
    for (const IInstTerm* pin : pins) {
        IInstance* instance = pin->instance();
        const char* package = instance->physicalPackageName();
        if (!package || !ShowsPart(package)) continue;
        // An instance inside a block has a context of its own for each placement of the block.
        if (instance->design() != m_designContext.design()) return false;
        const CInstTermContext term = m_designContext.instance(instance).instTerm(pin);
        for (int bit : pin->bits())
            if (const CString number = term.bitContext(bit).physicalPinName(); !number.IsEmpty())
                numbers[package].insert(number);
    }
    for (const auto& [part, set] : numbers)
        if (!m_goneParts.count(part)) RefreshPinRows(part, set);
    return true;
}

// A part that resolves again after being gone is reloaded. One that no longer resolves is recorded
// once in m_goneParts and its rows are cleared; a second pass skips it, because the insert fails.
void CKXPhysPartDetailsGridWnd::FollowShownPartsThatWentOrCame() {
    for (const CString& refDes : ShownParts()) {
        std::unique_ptr<IPhysPartInst> part(getPhysPartInst(&m_designContext, refDes.GetString()));
        if (part) {
            // erase returns 1 only when the part had been recorded as gone, so a part that was
            // always present is not reloaded.
            if (m_goneParts.erase(refDes)) ReloadPartPins(refDes);
            continue;
        }
        if (!m_goneParts.insert(refDes).second) continue;
        RowWriteScope scope(*this);
        if (m_bObjectLoaded) {
            RemovePartRows(refDes);
        } else {
            if (GetRowCount() >= kPartFirstRow) RemoveRows(kPartFirstRow, GetRowCount(), kNoUpdate);
            ClearPinMap();
        }
    }
}

void CKXPhysPartDetailsGridWnd::FollowPartRename(const CString& newRefDes, const CString& oldRefDes) {
    // In multi-part mode the name is swapped in the shown set, and the old rows are removed under
    // a scope that closes before the reload.
    if (m_bObjectLoaded) {
        // The rows of the old name go; the part is read again under its new one, among the others.
        m_mapShownParts.erase(oldRefDes);
        m_mapShownParts.insert(newRefDes);
        if (m_strRefDes == oldRefDes) m_strRefDes = newRefDes;
        RowWriteScope scope(*this);
        RemovePartRows(oldRefDes);
    } else {
        // In single-part mode SetRefDes also updates the header text; ReloadPartPins below clears
        // all rows anyway.
        SetRefDes(newRefDes);
    }
    ReloadPartPins(newRefDes);
    // The pane's title is the shown grid's: a hidden part grid leaves it to the grid shown now.
    if (IKXGridSite* site = Site()) {
        const std::vector<CKXGridWnd*> shown = site->SiteGrids();
        if (std::find(shown.begin(), shown.end(), this) != shown.end()) UpdatePaneTitle();
    }
}

// Empty names are skipped, so single-part mode with no part shown reloads nothing.
LRESULT CKXPhysPartDetailsGridWnd::OnShowPowerPinsChanged(WPARAM, LPARAM) {
    // Every shown part is read again: its implicit power pins come or go with the option.
    const std::set<CString> parts = m_bObjectLoaded ? m_mapShownParts : std::set<CString>{m_strRefDes};
    for (const CString& refDes : parts)
        if (!refDes.IsEmpty()) ReloadPartPins(refDes);
    return 0;
}

// Each number refills its existing row in place. Numbers that have no row, or that the part no
// longer has a pin for, are skipped, and no rows are added or removed.
void CKXPhysPartDetailsGridWnd::RefreshPinRows(const CString& refDes, const std::set<CString>& pinNumbers) {
    std::unique_ptr<IPhysPartInst> part(getPhysPartInst(&m_designContext, refDes.GetString()));
    if (!part) return;
    RowWriteScope scope(*this);
    for (const CString& number : pinNumbers) {
        const ROWCOL row = FindPinRow(refDes, number);
        if (!row) continue;
        std::unique_ptr<IPhysPin> pin(part->getPhysPin(number.GetString()));
        if (!pin) continue;
        const CString key = m_mapPins.Key(refDes, number);
        m_mapPins.Remove(key);
        // The function and block-filter attributes are read before FillPinRows rewrites the pin
        // number cell, which resets the filter flag to 0.
        const KXRowAttrs attrs(*this, row);
        const int function = attrs.Get(C(s_nPNCol), kPinFunction);
        const bool filtered = attrs.Get(C(s_nPNCol), kBlockFiltered);
        FillPinRows(pin.get(), function, row);
        // A row hidden by the block filter keeps its flag, so the next filter pass still treats it
        // as excluded.
        if (filtered)
            SetStyleRange(CGXRange(row, C(s_nPNCol)), WithAttr(CGXStyle(), kBlockFiltered, true), gxOverride,
                          0, kNoUpdate);
        // A row left without a map entry gets an empty, static, read-only model cell in place of
        // the styled one.
        if (!GetRowPins(row)) {
            // The package pin carries no logical pin any more: its model cell is empty.
            SetStyleRange(CGXRange(row, ModelColumn()),
                          CGXStyle().SetValue("").SetControl(Id(kStaticControl)).SetReadOnly(TRUE),
                          gxOverride, 0, kNoUpdate);
        }
    }
}

// ---------------------------------------------------------------------------
// Block filter and renames

// A part every logical instance of which lies in an excluded block is left out of the part list: the
// grid leaves out all its rows too (power pins and pins of no logical pin as well).
bool CKXPhysPartDetailsGridWnd::PartExcluded(const CString& refDes) const {
    // No excluded paths, an empty name or a part that cannot be found means the part is not
    // excluded.
    if (m_strExcludedPaths.IsEmpty() || refDes.IsEmpty()) return false;
    std::unique_ptr<IPhysPartInst> part(getPhysPartInst(&m_designContext, refDes.GetString()));
    if (!part) return false;
    const std::vector<CInstanceContext> instances = part->logicalInstances();
    // A part with no logical instances is kept, since all_of over an empty list would otherwise
    // exclude it.
    return !instances.empty() && std::all_of(instances.begin(), instances.end(), [&](const CInstanceContext& inst) {
        return CKXGenUtils::IsSPathToBeExcluded(m_strExcludedPaths, inst.spath()) != FALSE;
    });
}

// All pin rows are unhidden first, then each excluded row is hidden again. PartExcluded is
// evaluated once per part and cached in partsExcluded.
void CKXPhysPartDetailsGridWnd::RefreshRows() {
    CWaitCursor wait;
    RowWriteScope scope(*this);
    const ROWCOL last = GetRowCount();
    if (last >= kPartFirstRow) HideRows(kPartFirstRow, last, FALSE, nullptr, kNoUpdate, gxDo);
    std::map<CString, bool> partsExcluded;
    for (ROWCOL r = kPartFirstRow; r <= last; ++r) {
        const CString refDes = StoredText(r, C(s_nPhysPartCol));
        auto known = partsExcluded.find(refDes);
        if (known == partsExcluded.end()) known = partsExcluded.emplace(refDes, PartExcluded(refDes)).first;
        bool excluded = known->second;
        // A row of a part that is not excluded is still excluded when any of its logical pin bits
        // lies on an excluded path.
        if (const std::vector<CInstTermBitContext>* bits = excluded ? nullptr : GetRowPins(r))
            for (const CInstTermBitContext& bit : *bits)
                if (!m_strExcludedPaths.IsEmpty() &&
                    CKXGenUtils::IsSPathToBeExcluded(m_strExcludedPaths, bit.spath())) {
                    excluded = true;
                    break;
                }
        // The flag is written on every row, true or false, so a row that leaves the excluded paths
        // loses its flag.
        SetStyleRange(CGXRange(r, C(s_nPNCol)), WithAttr(CGXStyle(), kBlockFiltered, excluded), gxOverride, 0,
                      kNoUpdate);
        if (excluded) HideRows(r, r, TRUE, nullptr, kNoUpdate, gxDo);
    }
    // The filter row is reset to "*" from the pin number column through the last column.
    for (ROWCOL c = C(s_nPNCol); c <= GetColCount(); ++c)
        SetValueRange(CGXRange(kPartFilterRow, c), "*", gxOverride, 0, kNoUpdate);
}

void CKXPhysPartDetailsGridWnd::SetExcludedSpathList(CString refDes, CString excludedPaths) {
    // Acts only when refDes is the single part (compared case-insensitively) or is in the shown
    // set (compared exactly).
    if (refDes.CompareNoCase(m_strRefDes) != 0 && !m_mapShownParts.count(refDes)) return;
    m_strExcludedPaths = excludedPaths;
    RefreshRows();
    FilterRows(0);
    ApplyFunctionFilter(m_nFunctionFilter, TRUE);
}

void CKXPhysPartDetailsGridWnd::RenameSignalInRows(const CString& newName, const CString& oldName) {
    RowWriteScope scope(*this);
    // Only cells that still show the old name, compared case-insensitively, are rewritten.
    const auto rename = [&](ROWCOL r) {
        if (GetValueRowCol(r, C(s_nSignalCol)).CompareNoCase(oldName) == 0)
            SetStyleRange(CGXRange(r, C(s_nSignalCol)), PinCell(newName).SetReadOnly(TRUE), gxOverride, 0,
                          kNoUpdate);
    };
    // The rows that showed the old name are those of the package pins the net has under its new one,
    // found by their numbers; a net with power pins is looked for row by row.
    const std::unique_ptr<IPhysNet> net(getPhysNet(&m_designContext, newName.GetString()));
    const std::unique_ptr<CPhysIterator<IPhysPowerPin>> power(net ? net->beginPowerPin() : nullptr);
    const std::unique_ptr<CPhysIterator<IPhysPin>> pins(net ? net->beginPin() : nullptr);
    // When the net is not found under its new name, an iterator is missing, or the net has power
    // pins (whose rows are not reached through beginPin), every row is checked.
    if (!pins || !power || power->hasCurrent()) {
        for (ROWCOL r = kPartFirstRow; r <= GetRowCount(); ++r) rename(r);
        return;
    }
    for (; pins->hasCurrent(); pins->advance()) {
        const std::unique_ptr<IPhysPin> pin(pins->current());
        const std::unique_ptr<IPhysPartInst> part(pin->partInst());
        // Pins with no part, or with no row in this grid, are skipped.
        if (const ROWCOL row = part ? FindPinRow(part->name(), pin->pinNumber()) : 0) rename(row);
    }
}

void CKXPhysPartDetailsGridWnd::SetRefDes(CString refDes) {
    m_strRefDes = refDes;
    UpdateHeaderText();
}

void CKXPhysPartDetailsGridWnd::UpdateHeaderText() {
    // The header shows one part's name only in single-part mode with a part set.
    if (m_bObjectLoaded || m_strRefDes.IsEmpty() || !m_pHeader) return;
    m_pHeader->SetPartText(m_strRefDes);
    m_pHeader->Invalidate(TRUE);
    m_pHeader->UpdateWindow();
}

// The keyed-row index is cleared with the map, so FindPinRow cannot return rows that have been
// removed.
void CKXPhysPartDetailsGridWnd::ClearPinMap() {
    m_mapPins.Clear();
    ForgetKeyedRows();
}
