// The cells of the matrix: how each kind is written and styled, which object it
// carries in its attributes, and the decoding of a cell back to its net bit or
// pin bit. Rows are found by those attributes (through the row index), never by
// the texts they show.
#include "matrix/KXMatrixGridWnd.h"

#include "grid/KXGridScopes.h"
#include "grid/KXPupdMark.h"
#include "grid/KXGridSite.h"

#include "kxassoccomp/CKXAssocCompAPI.h"
#include "kxcommon/KXCustomizeAPI.h"
#include "kxcommon/KXGenUtils.h"
#include "kxcommon/KXShareGlobalData.h"
#include "kxcontrols/KXCellControls.h"
#include "rmx/schemautil.h"

#include <memory>

using namespace kxmatrix;
using kxgrid::GridWriteScope;

namespace {

// Writes and reads the data cells of a grid in which each signal row shows one net bit and each
// instance group of columns can show one pin bit of that instance on the same row. The net's id
// and bit sit as user attributes on the name cell, and the pin's id and bit sit on the pin name
// and pin number cells of the group; the decoding methods read them back and look the objects up
// in the design. Each writer of a signal row or of connection cells adds a key to m_rowIndex,
// ForgetPin drops a pin's key before its cells are overwritten, and IndexRowsAgain rebuilds the
// whole index from the attributes. The header rows, the pupd and termination texts and the pin
// combo's list are filled here too, the last inside the style lookup, guarded by a static flag.
constexpr UINT kNoUpdate = 0;
constexpr unsigned kMergeVertical = 2;
constexpr int kFrozenHeaderRows = 2;
constexpr COLORREF kButtonFace = 0xEF00000F; // system colour 15
constexpr COLORREF kWindowColour = 0xF9000005; // system colour 5

// Narrows a resource id to the 16-bit form the style calls take, so every id passed through it
// must fit in a WORD.
WORD Id(UINT id) {
    return static_cast<WORD>(id);
}

ROWCOL Col(int col) {
    return static_cast<ROWCOL>(col);
}

// Base style that most writers start from and chain further settings onto; the IDS_UA_DATA_CELL
// mark of "1" is what SetTerminationCellText later copies from a group's pin name cell.
CGXStyle DataCell() {
    CGXStyle style;
    style.SetEnabled(TRUE).SetHorizontalAlignment(DT_LEFT).SetVerticalAlignment(DT_TOP);
    style.SetFont(CGXFont().SetBold(FALSE));
    style.SetUserAttribute(Id(IDS_UA_DATA_CELL), "1");
    return style;
}

// Takes ownership of the property returned by a lookup and deletes it on return; the value is
// copied into the CString first, and a null property gives an empty string.
CString PropertyValue(CPQPropertyData* property) {
    std::unique_ptr<CPQPropertyData> owned(property);
    return owned ? CString(owned->value()) : CString();
}

} // namespace

// Shared by every window of this class: true only while GetStyleRowCol is filling the pin list, so
// a style lookup reached during the fill does not start another.
bool CKXMatrixGridWnd::s_bFillingPinList = false;

// ------------------------------------------------------------------ decoding

INet* CKXMatrixGridWnd::GetCellNetBit(ROWCOL row, int& bit) {
    // bit is reset first so every failure path leaves -1. The ids live only on the name column: a
    // row whose name cell holds net id 7 and bit 3 returns findNet(7) with bit 3, while a missing
    // or negative id returns null.
    bit = -1;
    if (row < kFirstDataRow || row > GetRowCount() || !m_designContext) return nullptr;
    const KXRowAttrs attrs(*this, row);
    const ROWCOL nameCol = Col(Layout().m_nNameCol);
    if (!attrs.Has(nameCol, kAttrNetId)) return nullptr;
    const int id = attrs.Get(nameCol, kAttrNetId);
    if (id < 0) return nullptr;
    bit = attrs.Get(nameCol, kAttrNetBit);
    return m_designContext.design()->findNet(static_cast<unsigned>(id));
}

// Resolves through GetCellPinIds and the group's instance, then rejects a pin that lacks the
// stored bit, or a stored bit of -1 on a pin that is not scalar. Example: pin id 12 with bit 2 in
// group 1 gives group 1's findInstTerm(12) only if it has bit 2.
IInstTerm* CKXMatrixGridWnd::GetCellInstTermBit(ROWCOL row, int col, int& bit) {
    bit = -1;
    int offset = -1, group = -1;
    if (row < kFirstDataRow || row > GetRowCount() || !SplitColumn(col, offset, group)) return nullptr;
    int pinId = -1;
    if (!GetCellPinIds(row, col, pinId, bit)) return nullptr;
    const CInstanceContext instance = GroupInstance(group);
    if (pinId < 0 || !instance) return nullptr;
    IInstTerm* pin = instance.instance()->findInstTerm(static_cast<unsigned>(pinId));
    if (!pin || (bit >= 0 && !pin->hasBit(bit)) || (bit < 0 && !pin->isScalar())) return nullptr;
    return pin;
}

// Whatever column of the group is asked, the ids come from the group's pin name column. A cleared
// cell holds pin id -1, so this returns true with pinId -1 and callers must test pinId themselves.
bool CKXMatrixGridWnd::GetCellPinIds(ROWCOL row, int col, int& pinId, int& bit) {
    pinId = -1;
    bit = -1;
    int offset = -1, group = -1;
    if (row < kFirstDataRow || row > GetRowCount() || !SplitColumn(col, offset, group)) return false;
    const KXRowAttrs attrs(*this, row);
    const ROWCOL pinCol = Col(ColumnOf(group, Layout().m_nPinNameOffset));
    if (!attrs.Has(pinCol, kAttrPinId)) return false;
    pinId = attrs.Get(pinCol, kAttrPinId);
    bit = attrs.Has(pinCol, kAttrPinBit) ? attrs.Get(pinCol, kAttrPinBit) : -1;
    return true;
}

// True only when the current cell lies in a data row and in the termination column of some group.
BOOL CKXMatrixGridWnd::IsCurrentCellTerminationCol() {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    int offset = -1, group = -1;
    return GetCurrentCell(row, col) && row >= kFirstDataRow && SplitColumn(static_cast<int>(col), offset, group) &&
           offset == Layout().m_nTerminationOffset;
}

// Copying is allowed from any cell of a data row; the header rows above kFirstDataRow are
// excluded.
BOOL CKXMatrixGridWnd::CanCopy() {
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    return GetCurrentCell(row, col) && row >= kFirstDataRow;
}

// ------------------------------------------------------------------ writing

CString CKXMatrixGridWnd::SignalName(INet* net, int bit) const {
    // A scalar net, or bit -1 (the whole net), shows the bare name; otherwise the name for that
    // one bit is formed by vectorName.
    if (!net) return CString();
    return net->isScalar() || bit < 0 ? CString(net->name()) : CSchemaUtilities::vectorName(net->name(), bit);
}

CString CKXMatrixGridWnd::PinText(IInstTerm* pin, int bit) const {
    if (!pin) return CString();
    return pin->isScalar() || bit < 0 ? CString(pin->name()) : CSchemaUtilities::vectorName(pin->name(), bit);
}

// net must be non-null, since its id is read for the attributes and the index key even though
// SignalName copes with null.
void CKXMatrixGridWnd::WriteSignalCells(ROWCOL row, INet* net, int bit) {
    const KXMatrixLayout& layout = Layout();
    CGXStyle name = DataCell();
    name.SetValue(SignalName(net, bit)).SetReadOnly(TRUE).SetMergeCell(kMergeVertical);
    kxattr::Put(name, kAttrNetId, static_cast<int>(net->id()));
    kxattr::Put(name, kAttrNetBit, bit);
    WriteCell(row, layout.m_nNameCol, name);
    const CNetBitContext netBit = m_designContext.net(net).bitContext(bit);
    SetPhysNetNameCell(row, netBit);
    SetPupdCellText(row, netBit);
    // Starts at 1 and writes signal column c into grid column c; only columns that show a net
    // property are filled, and the name column is written above.
    for (std::size_t c = 1; c < layout.m_arrSignalColumns.size(); ++c) {
        const CKXColumnInfoClass& info = *layout.m_arrSignalColumns[c];
        if (info.m_nPropertyType != KX_ORIGIN_NETPROP) continue;
        CGXStyle property = DataCell();
        property.SetValue(PropertyValue(netBit.base().findPropertyIncludingAliases(info.m_strPropertyName.GetString())))
            .SetMergeCell(kMergeVertical)
            .SetReadOnly(FALSE);
        WriteCell(row, static_cast<int>(c), property);
    }
    // Without this key SignalRows could not find the row, so RefreshPupdCells would skip it.
    m_rowIndex.Add(KXRowKey::NetBit(net->id(), bit), row);
}

void CKXMatrixGridWnd::SetPhysNetNameCell(ROWCOL row, const CNetBitContext& netBit) {
    // The physical net name reaches a net bit also through its aliases.
    CGXStyle physical = DataCell();
    physical.SetValue(PropertyValue(netBit.base().findPropertyIncludingAliases(PHYS_NET_NAME)))
        .SetReadOnly(TRUE)
        .SetMergeCell(kMergeVertical);
    WriteCell(row, Layout().m_nPhysNetNameCol, physical);
}

ROWCOL CKXMatrixGridWnd::InsertSignalRow(ROWCOL at, INet* net, int bit) {
    // A further row of a signal shows the design as it is: it is no edit and no undo step of its own
    // (recorded, it would join the next edit's step to the one before).
    GridWriteScope undoOff(*this, GridWriteScope::kUndo);
    InsertRows(at, 1, kNoUpdate, gxDo);
    WriteSignalCells(at, net, bit);
    // Each group's cells on the new row start empty: the pin name and pin number cells get the
    // editable combo with pin ids of -1, and every other cell is read-only.
    for (int g = 0; g < GroupCount(); ++g)
        for (int offset = 0; offset < Layout().m_nGroupWidth; ++offset)
            StyleConnectionCell(at, ColumnOf(g, offset),
                                offset == Layout().m_nPinNameOffset || offset == Layout().m_nPnOffset);
    return at;
}

void CKXMatrixGridWnd::RemoveSignalRow(ROWCOL row) {
    // As its insert, the row's removal is no edit: nothing of the design goes with it.
    GridWriteScope undoOff(*this, GridWriteScope::kUndo);
    // The removal asks for no update, so the redraw that follows is what shows it.
    RemoveRows(row, row, kNoUpdate, gxDo);
    Redraw();
}

// An editable cell stores pin id and bit -1, which GetCellPinIds reads as present but showing no
// pin and IndexRowsAgain skips.
void CKXMatrixGridWnd::StyleConnectionCell(ROWCOL row, int col, bool editable) {
    CGXStyle style = DataCell();
    if (editable) {
        style.SetControl(Id(IDS_CTRL_PIN_COMBO)).SetReadOnly(FALSE);
        kxattr::Put(style, kAttrPinId, -1);
        kxattr::Put(style, kAttrPinBit, -1);
    } else {
        // An empty Termination cell tells of no termination, in its tool tip neither.
        style.SetValue("").SetReadOnly(TRUE).SetUserAttribute(Id(IDS_UA_TOOLTIPTEXT), "");
    }
    WriteCell(row, col, style);
}

void CKXMatrixGridWnd::ClearGroupCells(ROWCOL row, int group) {
    GridWriteScope write(*this);
    // Must come before the clearing, because ForgetPin reads the pin id from these cells; once
    // they hold -1 the key could no longer be removed.
    ForgetPin(row, group);
    const KXMatrixLayout& layout = Layout();
    for (int offset = 0; offset < layout.m_nGroupWidth; ++offset) {
        const bool pinCell = offset == layout.m_nPinNameOffset || offset == layout.m_nPnOffset;
        SetConnectionCellValue(row, ColumnOf(group, offset), pinCell);
    }
}

void CKXMatrixGridWnd::SetConnectionCellValue(ROWCOL row, int col, bool editable) {
    // The value is emptied with a bare style before the full connection style is written over it.
    WriteCell(row, col, CGXStyle().SetValue(""));
    StyleConnectionCell(row, col, editable);
}

// pinBit must name a pin, since its id is read without a test.
void CKXMatrixGridWnd::WriteConnectionCells(ROWCOL row, int group, const CInstTermBitContext& pinBit,
                                            const CString& pinName, const CString& pinNumber) {
    GridWriteScope write(*this);
    const KXMatrixLayout& layout = Layout();
    IInstTerm* pin = pinBit.instTerm();
    // The old pin's key goes before its attributes are overwritten, as in ClearGroupCells.
    ForgetPin(row, group);
    // Both the pin name and the pin number cell carry the same id and bit, but decoding and
    // indexing read only the pin name cell.
    for (int offset : {layout.m_nPinNameOffset, layout.m_nPnOffset}) {
        CGXStyle cell = DataCell();
        cell.SetControl(Id(IDS_CTRL_PIN_COMBO)).SetReadOnly(FALSE);
        cell.SetValue(offset == layout.m_nPinNameOffset ? pinName : pinNumber);
        kxattr::Put(cell, kAttrPinId, static_cast<int>(pin->id()));
        kxattr::Put(cell, kAttrPinBit, pinBit.bit());
        WriteCell(row, ColumnOf(group, offset), cell);
    }
    CGXStyle type = DataCell();
    type.SetValue(CKXGenUtils::GetPinType(pin)).SetReadOnly(TRUE);
    WriteCell(row, ColumnOf(group, layout.m_nPinTypeOffset), type);
    // Must follow the pin cells, because SetTerminationCellText finds the pin by decoding the
    // attributes just written.
    SetTerminationCellText(row, ColumnOf(group, layout.m_nTerminationOffset));
    // The index into m_arrInstanceColumns is also the column offset within the group, and only pin
    // property columns are filled.
    for (std::size_t offset = 0; offset < layout.m_arrInstanceColumns.size(); ++offset) {
        const CKXColumnInfoClass& info = *layout.m_arrInstanceColumns[offset];
        if (info.m_nPropertyType != KX_ORIGIN_PINPROP) continue;
        CGXStyle property = DataCell();
        property.SetValue(PropertyValue(pinBit.findProperty(info.m_strPropertyName.GetString()))).SetReadOnly(FALSE);
        WriteCell(row, ColumnOf(group, static_cast<int>(offset)), property);
    }
    IndexPin(row, pin, pinBit.bit());
}

void CKXMatrixGridWnd::IndexPin(ROWCOL row, IInstTerm* pin, int bit) {
    // A null pin adds no key.
    if (pin) m_rowIndex.Add(KXRowKey::PinBit(pin->id(), bit), row);
}

// Rebuilds the index purely from the attributes: one net key per row that has a net id on its name
// cell, and one pin key per group whose pin name cell holds an id of zero or more.
void CKXMatrixGridWnd::IndexRowsAgain() {
    m_rowIndex.Clear();
    const ROWCOL nameCol = Col(Layout().m_nNameCol);
    for (ROWCOL row = kFirstDataRow; row <= GetRowCount(); ++row) {
        const KXRowAttrs attrs(*this, row);
        if (attrs.Has(nameCol, kAttrNetId))
            m_rowIndex.Add(KXRowKey::NetBit(static_cast<unsigned>(attrs.Get(nameCol, kAttrNetId)),
                                            attrs.Get(nameCol, kAttrNetBit)),
                           row);
        for (int group = 0; group < GroupCount(); ++group) {
            const ROWCOL pinCol = Col(ColumnOf(group, Layout().m_nPinNameOffset));
            const int pinId = attrs.Has(pinCol, kAttrPinId) ? attrs.Get(pinCol, kAttrPinId) : -1;
            if (pinId >= 0)
                m_rowIndex.Add(KXRowKey::PinBit(static_cast<unsigned>(pinId), attrs.Get(pinCol, kAttrPinBit)), row);
        }
    }
}

void CKXMatrixGridWnd::ForgetPin(ROWCOL row, int group) {
    const KXRowAttrs attrs(*this, row);
    const ROWCOL pinCol = Col(ColumnOf(group, Layout().m_nPinNameOffset));
    const int pinId = attrs.Has(pinCol, kAttrPinId) ? attrs.Get(pinCol, kAttrPinId) : -1;
    // A group showing no pin, whether it lacks the attribute or holds -1, leaves the index
    // untouched.
    if (pinId < 0) return;
    // Another group of the row may show a pin of the same id: the key stays while one does.
    const int bit = attrs.Get(pinCol, kAttrPinBit);
    for (int g = 0; g < GroupCount(); ++g) {
        if (g == group) continue;
        const ROWCOL other = Col(ColumnOf(g, Layout().m_nPinNameOffset));
        if (attrs.Has(other, kAttrPinId) && attrs.Get(other, kAttrPinId) == pinId && attrs.Get(other, kAttrPinBit) == bit)
            return;
    }
    m_rowIndex.Remove(KXRowKey::PinBit(static_cast<unsigned>(pinId), bit), row);
}

// ------------------------------------------------------------------ texts of the associated components

void CKXMatrixGridWnd::SetPupdCellText(ROWCOL row, const CNetBitContext& netBit) {
    // A null net bit leaves all four flags false, so the mark is taken from four falses.
    bool localUp = false, localDown = false, aliasUp = false, aliasDown = false;
    if (netBit) GetAssocCompApi()->GetPupdInfoOnThisNet(netBit, localUp, localDown, aliasUp, aliasDown);
    const KXPupdMark mark = KXPupdMarkOf(localUp, localDown, aliasUp, aliasDown);
    CString label;
    // The text is the mark's tool tip followed by the signal name.
    label.Format("%s%s", mark.toolTip, SignalName(netBit.net(), netBit.bit()).GetString());
    GridWriteScope write(*this);
    CGXStyle cell = DataCell();
    cell.SetControl(Id(mark.control)).SetValue(label).SetTextColor(kWindowColour).SetReadOnly(TRUE);
    cell.SetMergeCell(kMergeVertical).SetUserAttribute(Id(IDS_UA_TOOLTIPTEXT), mark.toolTip);
    WriteCell(row, Layout().m_nPupdCol, cell);
}

void CKXMatrixGridWnd::SetTerminationCellText(ROWCOL row, int col) {
    int offset = -1, group = -1;
    // Only termination columns are written; any other column returns without a change.
    if (!SplitColumn(col, offset, group) || offset != Layout().m_nTerminationOffset) return;
    int bit = -1;
    IInstTerm* pin = GetCellInstTermBit(row, col, bit);
    if (!pin) return;
    CKXAssocCompAPI* api = GetAssocCompApi();
    // The API works on one current pin bit, so it is swapped in for the queries and restored
    // afterwards, leaving other users of the API on the bit they had set.
    const CInstTermBit saved = api->getInstTermBit();
    api->setInstTermBit(CInstTermBit(pin, bit));
    const CString type = api->getAppliedAssocCompType(CKXAssocCompAPI::TERMINATION);
    // The display text is asked for only when a termination type applies; otherwise the tool tip
    // is empty.
    const CString display = type.IsEmpty() ? CString() : api->getDisplayText(CKXAssocCompAPI::TERMINATION);
    api->setInstTermBit(saved);
    const KXRowAttrs attrs(*this, row);
    const ROWCOL pinCol = Col(ColumnOf(group, Layout().m_nPinNameOffset));
    // The data-cell mark is taken from the group's pin name cell, or "noval" when that cell has
    // none.
    const CString dataCell = attrs.Has(pinCol, IDS_UA_DATA_CELL) ? attrs.Text(pinCol, IDS_UA_DATA_CELL) : "noval";
    // The read-only lock comes back as it was.
    GridWriteScope write(*this);
    CGXStyle cell;
    cell.SetControl(Id(IDS_CTRL_STATIC_TEXT)).SetValue(type).SetReadOnly(TRUE).SetEnabled(TRUE);
    cell.SetUserAttribute(Id(IDS_UA_TOOLTIPTEXT), display).SetUserAttribute(Id(IDS_UA_DATA_CELL), dataCell);
    WriteCell(row, col, cell);
}

void CKXMatrixGridWnd::RefreshPupdCells(const std::vector<unsigned>& netIds) {
    // Refreshing only shows the design again, so none of these writes is recorded for undo.
    GridWriteScope undoOff(*this, GridWriteScope::kUndo);
    auto refreshRow = [this](ROWCOL row) {
        int bit = -1;
        if (INet* net = GetCellNetBit(row, bit)) SetPupdCellText(row, m_designContext.net(net).bitContext(bit));
    };
    // An empty list means every data row is refreshed.
    if (netIds.empty()) {
        for (ROWCOL row = kFirstDataRow; row <= GetRowCount(); ++row)
            refreshRow(row);
        return;
    }
    // The rows of each net's bits (and of the whole net), from the row index.
    for (unsigned id : netIds) {
        const INet* net = m_designContext.design()->findNet(id);
        std::vector<int> bits = net && !net->isScalar() ? net->bits() : std::vector<int>();
        bits.push_back(-1);
        for (int bit : bits)
            for (ROWCOL row : SignalRows(id, bit))
                refreshRow(row);
    }
}

// ------------------------------------------------------------------ header rows

void CKXMatrixGridWnd::SetupFrozenHeader() {
    GridWriteScope write(*this);
    const ROWCOL lastCol = GetColCount();
    // Rows 2 and 4 become thin separator bands: disabled header controls across all columns,
    // covered into one cell each.
    for (ROWCOL row : {ROWCOL{2}, ROWCOL{4}}) {
        SetRowHeight(row, row, kSeparatorHeight, nullptr, kNoUpdate, gxDo);
        CGXStyle separator;
        separator.SetControl(Id(IDS_CTRL_HEADER)).SetEnabled(FALSE).SetInterior(kButtonFace);
        SetStyleRange(CGXRange(row, 0, row, lastCol), separator, gxOverride, 0, kNoUpdate, gxDo);
        SetCoveredCellsRowCol(row, 0, row, lastCol, kNoUpdate);
    }
    SetFrozenRows(kHeaderRows, kFrozenHeaderRows, kNoUpdate);
    // Columns before the first instance column stay frozen: a first instance column of 5 freezes
    // 4, and the max keeps a first column of 0 at 0 frozen columns.
    SetFrozenCols(static_cast<ROWCOL>(std::max(0, Layout().m_nFirstInstanceCol - 1)), 0, kNoUpdate);
    HideCols(0, 0, TRUE, nullptr, kNoUpdate, gxDo);
}

void CKXMatrixGridWnd::RefreshInstanceHeader(int group, const CInstanceContext& instance) {
    const KXMatrixLayout& layout = Layout();
    const CDesignContext contained = instance.containedDesign();
    CString title;
    // An instance with a contained design is titled as a block with that design's name; otherwise
    // as a component with its physical package name, or empty parentheses when there is none.
    if (contained)
        title.Format("Block %s (%s)", instance.instance()->name(), contained.name().GetString());
    else
        title.Format("Component %s (%s)", instance.instance()->name(),
                     instance.physicalPackageName() ? instance.physicalPackageName() : "");
    const int first = ColumnOf(group, 0);
    // Needs at least m_nGroupWidth entries in m_arrInstanceColumns, since each offset of the group
    // indexes it.
    for (int offset = 0; offset < layout.m_nGroupWidth; ++offset) {
        const CKXColumnInfoClass& info = *layout.m_arrInstanceColumns[static_cast<std::size_t>(offset)];
        CGXStyle head;
        head.SetControl(Id(IDS_CTRL_HEADER)).SetValue(title).SetEnabled(TRUE).SetReadOnly(TRUE);
        head.SetHorizontalAlignment(DT_LEFT).SetFont(CGXFont().SetBold(FALSE)).SetMergeCell(3);
        head.SetUserAttribute(Id(IDS_UA_TOOLTIPTEXT), title);
        WriteCell(kTitleRow, first + offset, head);
        CString caption = info.m_strCaption;
        // A block shows ports, so its pin name and pin type captions are renamed, while the tool
        // tip below keeps the caption from the column info.
        if (contained && offset == layout.m_nPinNameOffset) caption = "Port Name";
        if (contained && offset == layout.m_nPinTypeOffset) caption = "Port Type";
        CGXStyle captionCell = head;
        SetCaption(captionCell, info, caption);
        captionCell.SetUserAttribute(Id(IDS_UA_TOOLTIPTEXT), info.m_strCaption);
        WriteCell(kCaptionRow, first + offset, captionCell);
        const ROWCOL col = Col(first + offset);
        SetColWidth(col, col, info.m_nWidth, nullptr, kNoUpdate, gxDo);
        // A column is hidden when its info says so, and for a block the pin number and termination
        // columns are hidden as well.
        const bool hidden = !info.m_bShown ||
                            (contained && (offset == layout.m_nPnOffset || offset == layout.m_nTerminationOffset));
        HideCols(col, col, hidden ? TRUE : FALSE, nullptr, kNoUpdate, gxDo);
    }
    // The title written into each column of the group is covered into one cell across the group's
    // width.
    SetCoveredCellsRowCol(kTitleRow, Col(first), kTitleRow, Col(first + layout.m_nGroupWidth - 1), kNoUpdate);
}

// ------------------------------------------------------------------ the pin combo's list

BOOL CKXMatrixGridWnd::GetStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, GXModifyType mt, int nType) {
    if (!CKXGridWnd::GetStyleRowCol(nRow, nCol, style, mt, nType)) return FALSE;
    int offset = -1, group = -1;
    // Only the current cell of a data row in an instance column, asked with type 0 while a pin
    // list box exists, refills the list; every other lookup returns the base style as it is.
    if (s_bFillingPinList || nType != 0 || nRow < kFirstDataRow || !m_pPinListBox ||
        !DecodeInstanceColumn(static_cast<int>(nCol), offset, group) || !IsCurrentCell(nRow, nCol))
        return TRUE;
    s_bFillingPinList = true;
    // The flag stays set during the fill, so any style lookup it triggers takes the early return
    // above.
    FillPinChoices(group, offset);
    style.SetControl(Id(IDS_CTRL_PIN_COMBO));
    s_bFillingPinList = false;
    return TRUE;
}

void CKXMatrixGridWnd::FillPinChoices(int group, int offset) {
    // The list is cleared first, so a group with no instance ends up with an empty list.
    m_pPinListBox->ResetContent();
    const CInstanceContext instance = GroupInstance(group);
    if (!instance) return;
    // One entry for each bit of each pin: the pin name column lists pin texts, and any other
    // column lists the physical pin names of those bits.
    for (IInstTerm* pin : instance.instance()->beginInstTerm())
        for (int bit : pin->bits())
            m_pPinListBox->AddString(offset == Layout().m_nPinNameOffset
                                         ? PinText(pin, bit)
                                         : instance.instTerm(pin).bitContext(bit).physicalPinName());
}
