// The physical net grid: window, columns ("PHYSCP"), rows of the pins on physical
// nets read from the packaging server, and their refresh after committed
// transactions.
#include "grid/KXGridScopes.h"
#include "physgrids/KXPhysNetDetailsGridWnd.h"

#include "grid/KXGridSite.h"

#include "afx/afxwin.h"
#include "kxcommon/KXGenUtils.h"
#include "kxcommon/KXShareGlobalData.h"
#include "kxcontrols/KXCellControls.h"
#include "kxcontrols/KXFindReplace.h"
#include "kxcontrols/KXProgressBar.h"
#include "kxmsgsrvr/KXMsgIds.h"
#include "kxmsgsrvr/KXMsgSrvr.h"
#include "rmx/packaging.h"
#include "rmx/server.h"
#include "rmx/transaction.h"

#include <memory>
#include <set>

// Lets MFC create this grid from its runtime class. The message map below routes the three
// messages that InitializeGrid registers for, and sends a committed transaction to the
// CKXPhysGridWnd handler.
IMPLEMENT_DYNCREATE(CKXPhysNetDetailsGridWnd, CKXGridWnd)

BEGIN_MESSAGE_MAP(CKXPhysNetDetailsGridWnd, CKXGridWnd)
ON_MESSAGE(MSG_TRANSACTION_COMMITTED, &CKXPhysGridWnd::OnTransactionCommitted)
ON_MESSAGE(MSG_COLUMN_LAYOUT_CHANGED, &CKXPhysNetDetailsGridWnd::OnColumnLayoutChanged)
ON_MESSAGE(MSG_SHOW_POWER_PINS_CHANGED, &CKXPhysNetDetailsGridWnd::OnShowPowerPinsChanged)
END_MESSAGE_MAP()

using namespace kxphys;

// These column numbers are static, so every grid of this kind shares them. KeyColumnNumbers hands
// out their addresses under their captions, which is why they are plain ints.
int CKXPhysNetDetailsGridWnd::m_nColPhysNetName = 1;
int CKXPhysNetDetailsGridWnd::m_nColLocation = 2;
int CKXPhysNetDetailsGridWnd::m_nColPinNumber = 3;
int CKXPhysNetDetailsGridWnd::m_nColPinName = 4;
int CKXPhysNetDetailsGridWnd::m_nColPinType = 5;
int CKXPhysNetDetailsGridWnd::m_nColSignalModel = 6;
// Points to the grid that most recently took the current cell or was activated. The static paste
// callbacks read it, and the destructor clears it when its grid goes away.
CKXPhysNetDetailsGridWnd* CKXPhysNetDetailsGridWnd::m_pActiveGrid = nullptr;
// Bound to the layout of the function-local model in Columns(), which that call builds if it does
// not exist yet.
const CKXColumnModel::Layout& CKXPhysNetDetailsGridWnd::m_arrColumnInfo =
    CKXPhysNetDetailsGridWnd::Columns().Columns();
std::vector<CString> CKXPhysNetDetailsGridWnd::m_arrColumnCaptions;
// One more than the highest column number above, since column 0 is counted.
int CKXPhysNetDetailsGridWnd::m_nColCount = 7;

namespace {

// One pin of a net processed: "Processing Physical Net: 25% Done".
void StepProgress(CKXProgressBar& progress, int done, int count) {
    // Integer percent of pins done: pin 1 of 4 gives 25 and pin 2 of 3 gives 66. A count of 0
    // shows 100 rather than dividing by zero.
    CString text;
    text.Format("Processing Physical Net: %d%% Done", count ? 100 * done / count : 100);
    progress.SetText(text);
    progress.StepIt();
    progress.PeekAndPump();
}

constexpr UINT kNoUpdate = 2;
constexpr const char* kOrigin = "PHYSCP";

WORD Id(UINT id) {
    return static_cast<WORD>(id);
}

ROWCOL C(int col) {
    return static_cast<ROWCOL>(col);
}

COLORREF ButtonFace() {
    return GetSysColor(COLOR_BTNFACE) | 0xEF000000u;
}

// Every pin cell gets the same look: its value, no wrapping, and the dotted ellipsis attribute.
CGXStyle PinCell(const CString& value) {
    CGXStyle s;
    s.SetValue(value).SetWrapText(FALSE).SetUserAttribute(Id(kEllipsisAttribute),
                                                          CGXEllipseUserAttribute(gxDotEllipse));
    return s;
}

// Undo off, the read-only lock lifted and drawing locked while rows are written; all come back after.
struct WriteScope {
    // The lock is declared first, so it is built first and released last. Drawing stays locked
    // until the write scope has closed.
    explicit WriteScope(CGXGridCore& grid) : lock(grid), write(grid) {}
    kxgrid::LockUpdateScope lock;
    kxgrid::GridWriteScope write;
};

} // namespace

CKXPhysNetDetailsGridWnd::CKXPhysNetDetailsGridWnd()
    : CKXPhysGridWnd(KXGridKind::PhysNet), m_mapRowPins(':') {
    // Turns on MFC OLE automation for this window.
    EnableAutomation();
}

CKXPhysNetDetailsGridWnd::~CKXPhysNetDetailsGridWnd() {
    // CanPasteSignalModel dereferences m_pActiveGrid, so it must not keep pointing at a destroyed
    // grid.
    if (m_pActiveGrid == this) m_pActiveGrid = nullptr;
    // Undoes the registrations made in InitializeGrid, but only while a window handle exists.
    if (IKXMessageServer* server = GetKXMsgSrvr())
        if (GetSafeHwnd()) server->UnregisterWindow(GetSafeHwnd());
}

KXPhysLayout CKXPhysNetDetailsGridWnd::Layout() const {
    // In order: the filter row, the first pin row and the caption row.
    return {kNetFilterRow, kNetFirstRow, kNetCaptionRow};
}

// ---------------------------------------------------------------------------
// Set-up and columns

void CKXPhysNetDetailsGridWnd::InitializeGrid(IKXGridSite* site, CDesignContext design) {
    // Kept for the later net lookups by name in LoadPhysNet, RenamePhysNet, GetShownObjectNames
    // and ReloadRows.
    m_designContext = design;
    SetSite(site);
    CKXGridWnd::InitializeGrid(kNetFirstRow, static_cast<ROWCOL>(m_nColLocation), kNetCaptionRow, nullptr);
    SetupColumns();
    FormatHeaderRows();
    RegisterHeaderControl(static_cast<ULONG>(m_nColLocation));
    CDWordArray look;
    RegisterDynComboControl(&CKXPhysNetDetailsGridWnd::GetColumnSettingsKey, look);
    EnableKeySelectionSync(TRUE);
    EnableCellControlClick(TRUE);
    // Undo stays off while the header rows and controls are set up, so none of this set-up becomes
    // an undo step. It is turned back on at the end. Without a param, neither call is made.
    CGXGridParam* param = GetParam();
    if (param) param->EnableUndo(FALSE);
    m_dropTarget.RegisterTarget(this, design);
    RegisterControl(Id(IDS_CTRL_PROGRAMMABLE_PIN),
                    new CKXBitMapComboBox(this, IDB_PROGRAMMABLE_PIN, IDS_CTRL_PROGRAMMABLE_PIN,
                                          IDS_CTRL_PROGRAMMABLE_PIN_LIST, 1),
                    FALSE, TRUE);
    SetupFindReplace();
    FormatHeaderRows();
    // The destructor unregisters these three messages.
    if (IKXMessageServer* server = GetKXMsgSrvr()) {
        server->RegisterWindow(MSG_TRANSACTION_COMMITTED, GetSafeHwnd());
        server->RegisterWindow(MSG_COLUMN_LAYOUT_CHANGED, GetSafeHwnd());
        server->RegisterWindow(MSG_SHOW_POWER_PINS_CHANGED, GetSafeHwnd());
    }
    if (param) param->EnableUndo(TRUE);
}

// Built on the first call and then shared by every net grid. Both its origin and its registry name
// are "PHYSCP".
CKXColumnModel& CKXPhysNetDetailsGridWnd::Columns() {
    static CKXColumnModel model(kOrigin, KXGridKind::PhysNet, kOrigin,
                                CKXColumnModel::EntryOrder::DefaultsFirst);
    return model;
}

CKXPhysGridWnd::KeyColumns CKXPhysNetDetailsGridWnd::KeyColumnNumbers() const {
    return {{"LOCATION", &m_nColLocation},
            {"PN", &m_nColPinNumber},
            {"PIN_NAME", &m_nColPinName},
            {"PIN_TYPE", &m_nColPinType},
            {"SIGNAL_MODEL", &m_nColSignalModel}};
}

// Any column except -1 reports success. Column -1 still fills the key, but returns 0.
int CKXPhysNetDetailsGridWnd::GetColumnSettingsKey(int col, CString& key) {
    key = Columns().RegistrySubKey(col);
    return col == -1 ? 0 : 1;
}

// Only the signal model entry is enabled. An unknown column leaves both the text and bEnabled as
// they were.
void CKXPhysNetDetailsGridWnd::GetColumnMenuText(int col, CString& text, BOOL& bEnabled) {
    const CKXColumnInfoClass* info = Columns().Find(col);
    if (!info) return;
    text = info->m_strCaption;
    bEnabled = col == m_nColSignalModel;
}

// Rows 0, 2 and 4 each become one covered cell from the first header column to the last. Row 0
// holds the net title; rows 2 and 4 are the separators that FormatHeaderRows styles.
void CKXPhysNetDetailsGridWnd::CoverHeaderRows() {
    const ROWCOL last = GetColCount();
    for (ROWCOL r : {ROWCOL{0}, ROWCOL{2}, ROWCOL{4}})
        SetCoveredCellsRowCol(r, m_nFirstHeaderCol, r, last, kNoUpdate);
}

// A filter combo that starts at "*". RefreshRows also resets the filter texts to "*". It is not
// bold and is left editable, unlike the read-only columns.
CGXStyle CKXPhysNetDetailsGridWnd::FilterCellStyle() const {
    CGXStyle filter;
    filter.SetControl(Id(IDS_CTRL_FILTER_COMBO))
        .SetValue("*")
        .SetVerticalAlignment(DT_VCENTER)
        .SetFont(CGXFont().SetBold(FALSE))
        .SetReadOnly(FALSE);
    return filter;
}

void CKXPhysNetDetailsGridWnd::FormatHeaderRows() {
    WriteScope scope(*this);
    // Only adds header rows when they are missing. Existing pin rows are never cut away here.
    if (GetRowCount() < kNetFirstRow - 1) SetRowCount(kNetFirstRow - 1, kNoUpdate);
    SetColCount(static_cast<ROWCOL>(ColumnCount() - 1), kNoUpdate);
    FormatColumnCaptions();
    StyleNewFilterCells();
    // The separator rows 2 and 4 are drawn thin, at height 4.
    SetRowHeight(2, 2, 4, nullptr, kNoUpdate);
    SetRowHeight(4, 4, 4, nullptr, kNoUpdate);
    CGXStyle separator;
    separator.SetControl(Id(kHeaderControl)).SetEnabled(FALSE).SetInterior(ButtonFace());
    for (ROWCOL r : {ROWCOL{2}, ROWCOL{4}})
        SetStyleRange(CGXRange(r, m_nFirstHeaderCol, r, GetColCount()), separator, gxOverride, 0, kNoUpdate);
    CoverHeaderRows();
    // Keeps the header rows in view while the pin rows scroll.
    SetFrozenRows(4, 2, kNoUpdate);
    // LOCATION to PIN_TYPE are read only; the signal model stays editable.
    for (int c : {m_nColLocation, m_nColPinNumber, m_nColPinName, m_nColPinType})
        SetStyleRange(CGXRange().SetCols(C(c)), CGXStyle().SetReadOnly(TRUE), gxOverride, 0, kNoUpdate);
}

void CKXPhysNetDetailsGridWnd::UpdateTitleRow() {
    // A title appears only for a single named net. A grid of several nets names each row's net in
    // the net column instead.
    if (m_bMultipleNets || m_strNetName.IsEmpty()) return;
    WriteScope scope(*this);
    CGXStyle s;
    s.SetValue(m_strNetName)
        .SetControl(Id(kHeaderControl))
        .SetHorizontalAlignment(DT_LEFT)
        .SetFont(CGXFont().SetFaceName("Tahoma").SetBold(TRUE))
        .SetMergeCell(1)
        .SetEnabled(FALSE);
    SetStyleRange(CGXRange(0, 0), s, gxOverride, 0, kNoUpdate);
}

// A spare row: empty location, name and number cells, instance id 0 on the number cell, and a
// read-only static type cell. Its empty pin number keeps LastPinRow from counting it.
void CKXPhysNetDetailsGridWnd::InitBlankRowStyle(ROWCOL row) {
    for (int c : {m_nColLocation, m_nColPinName, m_nColPinNumber})
        SetStyleRange(CGXRange(row, C(c)), PinCell(""), gxOverride, 0, kNoUpdate);
    SetStyleRange(CGXRange(row, C(m_nColPinNumber)), WithAttr(CGXStyle(), kPinInstanceId, 0), gxOverride, 0,
                  kNoUpdate);
    SetStyleRange(CGXRange(row, C(m_nColPinType)),
                  PinCell("").SetControl(Id(kStaticControl)).SetReadOnly(TRUE), gxOverride, 0, kNoUpdate);
}

LRESULT CKXPhysNetDetailsGridWnd::OnColumnLayoutChanged(WPARAM wParam, LPARAM lParam) {
    // For a layout of this grid's kind, the net column's visibility is reset first, so the applied
    // layout cannot override the rule set in ShowNetColumnAsShownNets.
    if (Columns().IsLayoutOfKind(lParam)) ShowNetColumnAsShownNets();
    return ApplyColumnLayout(wParam, lParam);
}

// ---------------------------------------------------------------------------
// Rows

CString CKXPhysNetDetailsGridWnd::RowKey(ROWCOL row) {
    // Header rows and rows past the end have no key. The key is built from the stored location and
    // pin number.
    if (row < kNetFirstRow || row > GetRowCount()) return CString();
    return m_mapRowPins.Key(StoredText(row, C(m_nColLocation)), StoredText(row, C(m_nColPinNumber)));
}

bool CKXPhysNetDetailsGridWnd::IsRowKeyColumn(ROWCOL col) const {
    // Location and pin number together identify a row. Changing either one changes the row's key.
    return col == C(m_nColLocation) || col == C(m_nColPinNumber);
}

BOOL CKXPhysNetDetailsGridWnd::FindPhysPin(const CString& location, const CString& pinNumber,
                                           CInstTermBitContext* bit) {
    // The map keeps a list of bits per key, and the first one is returned. An empty list counts as
    // not found. With a null bit, only existence is tested, as SelectedPinRows and CanEditPin use
    // it.
    const std::vector<CInstTermBitContext>* bits = m_mapRowPins.Find(m_mapRowPins.Key(location, pinNumber));
    if (!bits || bits->empty()) return FALSE;
    if (bit) *bit = bits->front();
    return TRUE;
}

// Power pin rows never get a map entry, so this returns FALSE for them.
BOOL CKXPhysNetDetailsGridWnd::GetRowPhysPin(ROWCOL row, CInstTermBitContext* bit) {
    if (row < kNetFirstRow || row > GetRowCount()) return FALSE;
    return FindPhysPin(StoredText(row, C(m_nColLocation)), StoredText(row, C(m_nColPinNumber)), bit);
}

// Scans up from the bottom for the last row with a pin number, which includes power pins. With no
// such row it returns kNetFirstRow - 1, so loops of the form r <= LastPinRow() starting at
// kNetFirstRow do nothing.
ROWCOL CKXPhysNetDetailsGridWnd::LastPinRow() {
    ROWCOL last = kNetFirstRow - 1;
    for (ROWCOL r = GetRowCount(); r >= kNetFirstRow; --r)
        if (!GetValueRowCol(r, C(m_nColPinNumber)).IsEmpty()) {
            last = r;
            break;
        }
    return last;
}

// The net name comes from m_strNetName, which PopulatePhysNet sets before writing each net. This
// way each row of a multi-net grid carries its own net. The instance id is stored on the number
// cell as an attribute.
void CKXPhysNetDetailsGridWnd::WritePinCells(ROWCOL row, const CString& location, const CString& pinType,
                                             const CString& pinNumber, int instanceId,
                                             const CString& pinName) {
    SetStyleRange(CGXRange(row, C(m_nColPhysNetName)), PinCell(m_strNetName), gxOverride, 0, kNoUpdate);
    SetStyleRange(CGXRange(row, C(m_nColLocation)), PinCell(location), gxOverride, 0, kNoUpdate);
    SetStyleRange(CGXRange(row, C(m_nColPinType)), PinCell(pinType), gxOverride, 0, kNoUpdate);
    SetStyleRange(CGXRange(row, C(m_nColPinNumber)), WithAttr(PinCell(pinNumber), kPinInstanceId, instanceId),
                  gxOverride, 0, kNoUpdate);
    SetStyleRange(CGXRange(row, C(m_nColPinName)), PinCell(pinName), gxOverride, 0, kNoUpdate);
}

void CKXPhysNetDetailsGridWnd::AppendSpareRows() {
    const ROWCOL first = GetRowCount() + 1;
    // kNetSpareRows blank rows go after all pin rows.
    InsertRows(first, kNetSpareRows, kNoUpdate);
    for (ROWCOL r = first; r < first + kNetSpareRows; ++r)
        InitBlankRowStyle(r);
}

// The multiple flag is set before populating, so PopulatePhysNet appends each net instead of
// clearing the grid. Names the packaging does not know are skipped. FinishLoad runs once, after
// every net is in. Afterwards m_strNetName holds the last net that was populated.
int CKXPhysNetDetailsGridWnd::LoadPhysNet(CDesignContext design, const std::vector<CString>& netNames) {
    m_bMultipleNets = 1;
    m_loadedNets = netNames;
    {
        WriteScope scope(*this);
        for (const CString& name : netNames) {
            std::unique_ptr<IPhysNet> net(getPhysNet(&m_designContext, name.GetString()));
            if (net) PopulatePhysNet(design, net.get(), "");
        }
        FinishLoad();
    }
    return 1;
}

void CKXPhysNetDetailsGridWnd::FinishLoad() {
    // The sort column is cleared so that the next SortColumn sorts ascending. ReloadRows relies on
    // this when it calls SortColumn a second time to get a descending sort. Spare rows are
    // appended after sorting, so they stay at the bottom, and rows are indexed only once their
    // order is final.
    SetSortColumn(-1);
    SortColumn(m_nColLocation);
    RefreshRows();
    AppendSpareRows();
    IndexPinRows();
    ResizeRowHeaderColumn();
}

// The Phys Net Name column says which net a row is on: shown while the grid shows several nets,
// whatever the customisation keeps for a grid of one.
void CKXPhysNetDetailsGridWnd::ShowNetColumnAsShownNets() {
    if (CKXColumnInfoClass* info = Columns().Find(m_nColPhysNetName)) info->m_bShown = m_bMultipleNets ? 1 : 0;
}

int CKXPhysNetDetailsGridWnd::PopulatePhysNet(CDesignContext, IPhysNet* net, CString excludedSpaths) {
    if (!net) return 0;
    // The net column's visibility is set for the current mode before any rows are written.
    ShowNetColumnAsShownNets();
    m_strExcludedSpaths = excludedSpaths;
    CWaitCursor wait;
    WriteScope scope(*this);
    // Column widths that are waiting to be applied take effect once, on the first population.
    if (m_bColumnWidthsPending) {
        m_bColumnWidthsPending = FALSE;
        ApplyColumnWidths();
    }
    // For a single net, every row, key and logical net from before is dropped. A multi-net load
    // keeps the nets already read.
    if (!m_bMultipleNets) {
        if (GetRowCount() >= kNetFirstRow) RemoveRows(kNetFirstRow, GetRowCount(), kNoUpdate);
        m_mapRowPins.Clear();
        ForgetKeyedRows();
        m_logicalNetOf.clear();
    }
    m_strNetName = net->name();
    // Remembers the logical bit behind each shown name, so that FollowRenamedNets can ask for its
    // current physical name.
    m_logicalNetOf[m_strNetName] = net->netBitContext();
    if (!m_bMultipleNets) UpdateTitleRow();
    // With several nets, each new net starts below the last pin row of the nets before it.
    ROWCOL row = m_bMultipleNets ? LastPinRow() + 1 : kNetFirstRow;
    std::unique_ptr<CPhysIterator<IPhysPin>> pins(net->beginPin());
    const int count = pins ? static_cast<int>(pins->count()) : 0;
    CKXProgressBar progress("Processing Physical Net", count, 50, 0, 0);
    for (int k = 1; pins && pins->hasCurrent(); pins->advance(), ++k) {
        StepProgress(progress, k, count);
        std::unique_ptr<IPhysPin> pin(pins->current());
        CInstTermBitContext bit;
        // A pin without a logical bit gets no row, though it still counts as a progress step.
        if (!pin || !pin->logicalPinBit(bit) || !bit) continue;
        const CInstanceContext inst = bit.instance();
        // The physical package name may be null; "" stands in for it in both the cell and the key.
        const char* location = inst.physicalPackageName();
        const CString number = pin->pinNumber();
        InsertRows(row, 1, kNoUpdate);
        WritePinCells(row, location ? location : "", PinTypeText(pin->direction()), number,
                      static_cast<int>(inst.instance()->id()), CKXGenUtils::GetPinLogicalName(bit));
        // A later pin with the same location and number replaces the earlier entry for that key.
        m_mapRowPins.Set(m_mapRowPins.Key(location ? location : "", number), {bit});
        SetSignalModelCellStyle(row);
        // Property columns are filled from the instance, the pin bit or the net, depending on the
        // column's property type. Default columns are skipped because WritePinCells and
        // SetSignalModelCellStyle fill them. A value that is not found becomes an empty static
        // cell, and every value cell is read only.
        for (const CKXColumnInfoClass* info : Columns().Columns()) {
            if (info->m_nPropertyType == CKXColumnInfoClass::Default) continue;
            CString value;
            bool found = false;
            if (info->m_nPropertyType == CKXColumnInfoClass::InstProp ||
                info->m_nPropertyType == CKXColumnInfoClass::PinProp) {
                const CContext& owner = info->m_nPropertyType == CKXColumnInfoClass::InstProp
                                            ? static_cast<const CContext&>(inst)
                                            : static_cast<const CContext&>(bit);
                if (std::unique_ptr<CPQPropertyData> p(
                        owner.findProperty(info->m_strPropertyName.GetString(), true));
                    p) {
                    value = p->value();
                    found = true;
                }
            } else if (info->m_nPropertyType == CKXColumnInfoClass::NetProp) {
                if (std::unique_ptr<CPQPropertyData> p(
                        net->findProperty(info->m_strPropertyName.GetString(), true));
                    p) {
                    value = p->value();
                    found = true;
                }
            }
            CGXStyle s;
            s.SetValue(value).SetReadOnly(TRUE);
            if (!found) s.SetControl(Id(kStaticControl));
            SetStyleRange(CGXRange(row, static_cast<ROWCOL>(info->m_nColumn)), s, gxOverride, 0, kNoUpdate);
        }
        ++row;
    }
    // Power pins are added only while the global flag is set. They go below the signal pins and
    // get no map entry.
    if (CKXShareGlobalData::m_bShowPowerPins) {
        std::unique_ptr<CPhysIterator<IPhysPowerPin>> power(net->beginPowerPin());
        for (; power && power->hasCurrent(); power->advance()) {
            std::unique_ptr<IPhysPowerPin> pin(power->current());
            if (pin) AddPowerPinRow(row++, pin.get());
        }
    }
    // A multi-net load leaves FinishLoad to its caller, which runs it once for all nets.
    if (!m_bMultipleNets) FinishLoad();
    return 1;
}

void CKXPhysNetDetailsGridWnd::AddPowerPinRow(ROWCOL row, IPhysPowerPin* pin) {
    // A power pin has no instance, so its id is 0 and its model cell is styled without a pin.
    InsertRows(row, 1, kNoUpdate);
    WritePinCells(row, pin->location(), pin->typeText(), pin->pinNumber(), 0, pin->pinName());
    StyleModelCellWithoutPin(row);
}

void CKXPhysNetDetailsGridWnd::RefreshRows() {
    CWaitCursor wait;
    WriteScope scope(*this);
    const ROWCOL last = GetRowCount();
    // Every row is shown first and only excluded rows are hidden again, so an emptied exclusion
    // list brings all rows back.
    if (last >= kNetFirstRow) HideRows(kNetFirstRow, last, FALSE, nullptr, kNoUpdate, gxDo);
    for (ROWCOL r = kNetFirstRow; r <= last; ++r) {
        CInstTermBitContext bit;
        // A row counts as excluded only when the list is not empty and the row has a pin whose
        // spath matches the list. The mark is kept on the pin number cell of rows that have a
        // number.
        const bool excluded = !m_strExcludedSpaths.IsEmpty() && GetRowPhysPin(r, &bit) &&
                              CKXGenUtils::IsSPathToBeExcluded(bit.spath(), m_strExcludedSpaths);
        if (!GetValueRowCol(r, C(m_nColPinNumber)).IsEmpty())
            SetStyleRange(CGXRange(r, C(m_nColPinNumber)), WithAttr(CGXStyle(), kBlockFiltered, excluded),
                          gxOverride, 0, kNoUpdate);
        if (excluded) HideRows(r, r, TRUE, nullptr, kNoUpdate, gxDo);
    }
    // Every filter text is reset to "*", from the location column to the last column.
    for (ROWCOL c = C(m_nColLocation); c <= GetColCount(); ++c)
        SetValueRange(CGXRange(kNetFilterRow, c), "*", gxOverride, 0, kNoUpdate);
}

void CKXPhysNetDetailsGridWnd::SetExcludedSpathList(CString netName, CString excludedSpaths) {
    // Acts only on the grid's current net, compared case-insensitively. In a multi-net grid, that
    // is the last net loaded.
    if (netName.CompareNoCase(m_strNetName) != 0) return;
    m_strExcludedSpaths = excludedSpaths;
    RefreshRows();
}

void CKXPhysNetDetailsGridWnd::RenamePhysNet(CString netName) {
    // The current name is taken from the packaging. A name it does not know leaves the grid
    // unchanged.
    std::unique_ptr<IPhysNet> net(getPhysNet(&m_designContext, netName.GetString()));
    if (!net) return;
    m_strNetName = net->name();
    UpdateTitleRow();
}

void CKXPhysNetDetailsGridWnd::RefreshRowsByName(CString location) {
    // An empty location matches nothing. Otherwise every row at that location, in any letter case,
    // has its model cell restyled.
    if (location.IsEmpty()) return;
    WriteScope scope(*this);
    for (ROWCOL r = kNetFirstRow; r <= GetRowCount(); ++r)
        if (GetValueRowCol(r, C(m_nColLocation)).CompareNoCase(location) == 0) SetSignalModelCellStyle(r);
}

// ---------------------------------------------------------------------------
// Refresh after committed transactions

void CKXPhysNetDetailsGridWnd::OnPropertyChanges(const std::vector<KXPhysPropertyChange>& changes) {
    // The grid's own edits restyle their cells themselves.
    if (m_bCommitting) return;
    // Only changes of these kinds are looked at; all others are skipped.
    constexpr int kAdded = 1, kRemoved = 2, kModified = 5;
    bool moved = false, renamed = false;
    std::set<CString> properties;
    for (const KXPhysPropertyChange& c : changes) {
        if (c.changeKind != kAdded && c.changeKind != kRemoved && c.changeKind != kModified) continue;
        // A change only in letter case does not count as a change: "u1" to "U1" is unchanged.
        const bool changed = c.oldValue.CompareNoCase(c.newValue) != 0;
        if (c.Is("PHYS_NET_NAME") && changed)
            renamed = true;
        else if (c.Is("LOCATION") && changed && !c.oldValue.IsEmpty() && !c.newValue.IsEmpty())
            RenameLocationInRows(c.newValue, c.oldValue);
        else if ((c.Is("PN") || c.Is("SEC")) && changed)
            moved = true;
        // This check stands apart from the chain above. A model that is removed (empty new value)
        // or changed always restyles its pin's model cells.
        if (c.Is("PIN_SIGNAL_MODEL") && (c.newValue.IsEmpty() || changed)) RefreshModelCellsOfPin(c.path);
        // The property names of changes that have an owner kind are collected, and their columns
        // are refilled at the end, even after a reload.
        if (c.ownerKind) properties.insert(c.name);
    }
    // A physical name given, changed or taken away (the net is then named by its logical bit).
    if (renamed) FollowRenamedNets();
    // A pin number moves logical pins between package pins, and so between physical nets: the
    // rows are read again (after the models above, which the reading takes in too).
    if (moved) ReloadRows();
    RefillPropertyColumns(properties);
}

// The name is asked again only for a logical net that is still alive. For example, if N1's bit is
// now named PWR_A, then renamed holds N1 to PWR_A and followed holds PWR_A to that bit. Two shown
// names that resolve to one name share one followed entry. With nothing renamed, m_logicalNetOf is
// left as it is.
void CKXPhysNetDetailsGridWnd::FollowRenamedNets() {
    // Each shown net is named as the packaging names its logical bit now (a power net without one keeps
    // its name).
    std::map<CString, CString> renamed;         // old name -> new
    std::map<CString, CNetBitContext> followed; // new name -> logical bit
    for (const auto& [shown, bit] : m_logicalNetOf) {
        const INet* logical = bit.net();
        const CString name = logical && logical->isAlive() ? bit.base().physicalNetName() : shown;
        if (name != shown) renamed[shown] = name;
        followed[name] = bit;
    }
    if (renamed.empty()) return;
    m_logicalNetOf = std::move(followed);
    for (CString& name : m_loadedNets)
        if (const auto r = renamed.find(name); r != renamed.end()) name = r->second;
    {
        WriteScope scope(*this);
        // Only the net column of pin rows is rewritten, since spare rows have no net.
        for (ROWCOL r = kNetFirstRow; r <= LastPinRow(); ++r)
            if (const auto n = renamed.find(GetValueRowCol(r, C(m_nColPhysNetName))); n != renamed.end())
                SetStyleRange(CGXRange(r, C(m_nColPhysNetName)), PinCell(n->second), gxOverride, 0, kNoUpdate);
    }
    // The grid's own net name is changed through RenamePhysNet, which looks the net up again and
    // updates the title.
    if (const auto r = renamed.find(m_strNetName); r != renamed.end()) RenamePhysNet(r->second);
}

void CKXPhysNetDetailsGridWnd::OnDigestBegin(const KXChangeDigest& digest) {
    CKXPhysGridWnd::OnDigestBegin(digest);
    // Cleared at the start of each digest, so that only net renames inside this digest count.
    m_bNetsRenamed = false;
}

void CKXPhysNetDetailsGridWnd::OnNetChange(const IChange& change, INet&) {
    // Only marks the rename. The names are followed once, at the end of the digest, not once per
    // change.
    if (change.kind() == rmx::ChangeKind::Renamed || change.kind() == rmx::ChangeKind::AliasesChanged)
        m_bNetsRenamed = true;
}

void CKXPhysNetDetailsGridWnd::OnDigestEnd(const KXChangeDigest& digest) {
    CKXPhysGridWnd::OnDigestEnd(digest);
    // A logical net renamed or aliased names the physical nets on its bits anew.
    if (m_bNetsRenamed) FollowRenamedNets();
    m_bNetsRenamed = false;
}

// The old key is read before the location cell is overwritten, because RowKey reads that cell.
void CKXPhysNetDetailsGridWnd::RenameLocationInRows(CString newLocation, CString oldLocation) {
    for (ROWCOL r = kNetFirstRow; r <= GetRowCount(); ++r) {
        if (GetValueRowCol(r, C(m_nColLocation)).CompareNoCase(oldLocation) != 0) continue;
        const CString number = GetValueRowCol(r, C(m_nColPinNumber));
        const CString oldKey = RowKey(r);
        SetStyleRange(CGXRange(r, C(m_nColLocation)), PinCell(newLocation), gxOverride, 0, kNoUpdate);
        if (const std::vector<CInstTermBitContext>* bits = m_mapRowPins.Find(oldKey)) {
            // The list is copied before Remove, because bits points at the map's own entry.
            std::vector<CInstTermBitContext> moved = *bits;
            m_mapRowPins.Remove(oldKey);
            m_mapRowPins.Set(m_mapRowPins.Key(newLocation, number), std::move(moved));
        }
    }
}

// The filter texts are saved from the location column on, together with the sort column, its
// direction and the current row's key.
void CKXPhysNetDetailsGridWnd::ReloadRows() {
    // What the user set on the grid stays: the filter texts, the sort and the current pin row.
    std::vector<CString> filters;
    for (ROWCOL c = C(m_nColLocation); c <= GetColCount(); ++c)
        filters.push_back(GetValueRowCol(kNetFilterRow, c));
    const int sortCol = GetSortColumn();
    const BOOL ascending = IsSortAscending();
    ROWCOL currentRow = 0, currentCol = 0;
    const bool current = GetCurrentCell(currentRow, currentCol) && currentRow >= kNetFirstRow;
    const CString currentKey = current ? RowKey(currentRow) : CString();
    {
        WriteScope scope(*this);
        if (GetRowCount() >= kNetFirstRow) RemoveRows(kNetFirstRow, GetRowCount(), kNoUpdate);
        m_mapRowPins.Clear();
        ForgetKeyedRows();
        // A single net is reloaded with its exclusion list; several nets are reloaded with none.
        const std::vector<CString> nets = m_bMultipleNets ? m_loadedNets : std::vector<CString>{m_strNetName};
        bool loaded = false;
        for (const CString& name : nets)
            if (std::unique_ptr<IPhysNet> net(getPhysNet(&m_designContext, name.GetString())); net) {
                PopulatePhysNet(m_designContext, net.get(), m_bMultipleNets ? CString() : m_strExcludedSpaths);
                loaded = true;
            }
        // A single net that has vanished still gets FinishLoad, so the spare rows return.
        // FinishLoad's RefreshRows resets the filters to "*", which is why the saved texts are
        // written back only after it.
        if (m_bMultipleNets || !loaded) FinishLoad();
        for (size_t i = 0; i < filters.size(); ++i)
            SetValueRange(CGXRange(kNetFilterRow, C(m_nColLocation) + static_cast<ROWCOL>(i)), filters[i], gxOverride,
                          0, kNoUpdate);
        // FinishLoad has already sorted by location in ascending order, so that case is skipped.
        // For another column, or for descending order, the sort starts fresh, and a second call
        // reverses it.
        if (sortCol > 0 && (sortCol != m_nColLocation || !ascending)) {
            SetSortColumn(-1);
            SortColumn(sortCol);
            if (!ascending) SortColumn(sortCol);
            IndexPinRows();
        }
        // Rows are hidden according to the restored filter texts.
        HideFilteredRows(LastPinRow());
    }
    // The current cell returns to the same pin, found by its key, if that row is still there and
    // shown. The base SetCurrentCell is called, so m_pActiveGrid is not changed.
    if (const ROWCOL row = current ? FindKeyedRow(currentKey) : 0; row && !IsRowHidden(row))
        CKXGridWnd::SetCurrentCell(row, currentCol, GX_UPDATENOW);
}

void CKXPhysNetDetailsGridWnd::IndexPinRows() {
    IndexKeyedRows();
}

// Gives the indexed row of the location and pin number, or 0 when there is none, as SelectPartPin
// checks.
ROWCOL CKXPhysNetDetailsGridWnd::PinRowOf(const CString& location, const CString& pinNumber) {
    return FindKeyedRow(m_mapRowPins.Key(location, pinNumber));
}

// Kind 1 reads the instance, kind 2 the pin bit, and kind 3 the outer net bit including its
// aliases. A row whose net bit is missing is skipped. Any other kind, or a property that is not
// found, writes an empty read-only static cell.
void CKXPhysNetDetailsGridWnd::RefreshPropertyColumn(CString property, int objectKind, int column) {
    kxgrid::GridWriteScope write(*this);
    for (ROWCOL r = kNetFirstRow; r <= GetRowCount(); ++r) {
        CInstTermBitContext bit;
        // The row's own pin, found by its key (not by its pin number alone).
        if (!GetRowPhysPin(r, &bit)) continue;
        std::unique_ptr<CPQPropertyData> p;
        if (objectKind == 1)
            p.reset(bit.instance().findProperty(property.GetString(), true));
        else if (objectKind == 2)
            p.reset(bit.findProperty(property.GetString(), true));
        else if (objectKind == 3) {
            const CNetBitContext net = bit.netbitOuter();
            if (!net) continue;
            p.reset(net.base().findPropertyIncludingAliases(property.GetString(), true));
        }
        SetStyleRange(CGXRange(r, C(column)),
                      CGXStyle()
                          .SetValue(p ? CString(p->value()) : CString())
                          .SetControl(Id(kStaticControl))
                          .SetReadOnly(TRUE),
                      gxOverride, 0, kNoUpdate);
    }
}

void CKXPhysNetDetailsGridWnd::ShowFindReplace(BOOL bFind) {
    // Hands the grid's find-and-replace object to RunFindReplace, with bFind passed through.
    RunFindReplace(m_pFindReplace, bFind);
}
