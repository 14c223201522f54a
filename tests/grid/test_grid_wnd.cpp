/*
 * Exercises CKXGridWnd through CRecordingGrid, a test grid that counts the calls it makes outward
 * (cross-selects, selection notes, finds, pane titles) so each test can check both the grid's
 * state and what it reported. Most tests call SetUpGrid first, and the numbers they use show its
 * layout: header rows above, data rows from 6 and data columns from 1. One global environment
 * points the user options away from the real settings, and the fixture resets the simulated key
 * state around every test, so a Ctrl or Shift left down cannot reach the next one. The tests drive
 * the grid as a user would, with keys, clicks, activation, undo, menus and sorting handed to a
 * site, and then check the current cell, the selection and the counters.
 */
#include "GridTestSupport.h"

#include "grid/KXEditControls.h"
#include "grid/KXGridUndo.h"
#include "afx/afxreg.h"
#include "kxcontrols/KXRegistrySettings.h"
#include "kxcontrols/KXStylesMap.h"
#include "kxinstsigpane/CommonInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The grids read and write user options: keep them in memory, never in the
// user's own settings.
class InMemoryRegistry : public ::testing::Environment {
public:
    // gtest calls this once, before the first test, because the environment is registered while
    // statics are initialised; every grid created afterwards reads and writes its options wherever
    // this call points them.
    void SetUp() override { AfxSetRegistryDirectory(""); }
};
::testing::Environment* const g_registry = ::testing::AddGlobalTestEnvironment(new InMemoryRegistry);

// Each test gets a fresh CRecordingGrid. Resetting the key state in both SetUp and TearDown
// matters because some tests set Ctrl or Shift and never release it, for example the Ctrl-click
// test.
class GridWnd : public ::testing::Test {
protected:
    void SetUp() override { AfxResetKeyState(); }
    void TearDown() override { AfxResetKeyState(); }
    CRecordingGrid grid;
};

// Reads the value the grid composes for the cell, not only the value stored there. This is how the
// row-number tests see "1" in column 0 of row 6.
CString Value(CKXGridWnd& g, ROWCOL row, ROWCOL col) {
    CGXStyle style;
    g.ComposeStyleRowCol(row, col, &style);
    return style.GetValue();
}

// Copies the first pointer-sized word of the member pointer and turns the byte offset into a table
// index. For example, on a 64-bit build a raw value of 17 gives (17 - 1) / 8 = 2.
std::ptrdiff_t VirtualSlot(const void* memberPointer) {
    // A pointer to a virtual member holds 1 + its byte offset in the table.
    std::ptrdiff_t raw = 0;
    std::memcpy(&raw, memberPointer, sizeof raw);
    return (raw - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// The static_assert requires a two-word member pointer, so the first word is the one VirtualSlot
// reads. f is taken by value, so &f points at this local copy.
template <class F> std::ptrdiff_t Slot(F f) {
    static_assert(sizeof(F) == 2 * sizeof(void*));
    return VirtualSlot(&f);
}

} // namespace

// Checks the defaults a grid has before Create or InitializeGrid. The second half creates a grid
// through its run-time class, which works only if the class is dynamically creatable and derives
// from CGXGridWnd. unique_ptr deletes the created object.
TEST_F(GridWnd, ConstructionState) {
    EXPECT_EQ(grid.m_nTransState, 0);
    EXPECT_TRUE(grid.m_bSortAscending);
    EXPECT_EQ(grid.m_nSortCol, -1);
    EXPECT_EQ(grid.m_nFirstDataRow, GX_INVALID);
    EXPECT_EQ(grid.m_nHeaderRow, GX_INVALID);
    EXPECT_EQ(grid.m_nSavedRow, GX_INVALID);
    EXPECT_FALSE(grid.m_bUndoDisabled);
    EXPECT_FALSE(grid.m_bCellControlClick);
    EXPECT_FALSE(grid.m_bKeySelectionSync);
    EXPECT_EQ(grid.m_pListHeader, nullptr);
    EXPECT_EQ(grid.m_pUndoHost, nullptr);
    EXPECT_TRUE(grid.m_excludedCommands.empty());
    EXPECT_EQ(grid.m_bMultipleObjects, 0);

    // Created by its run-time class, as the pane creates grids.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CKXGridWnd)->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CKXGridWnd)));
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CGXGridWnd)));
    EXPECT_STREQ(created->GetRuntimeClass()->m_lpszClassName, "CKXGridWnd");
}

// InitializeGrid(6, 2, 2, ...) sets the first data row to 6, the first data column to 2 and the
// header row to 2. Only rows 1 to 5, the rows before the first data row, remain, so the row count
// is 5. The saved cell starts at the first data cell.
TEST_F(GridWnd, InitialisationKeepsOnlyHeaderRowsAndSetsParameters) {
    grid.Create(WS_CHILD, CRect(0, 0, 640, 480), nullptr, 100);
    grid.InitializeGrid(6, 2, 2, nullptr);
    EXPECT_EQ(grid.GetRowCount(), 5u);
    EXPECT_EQ(grid.m_nFirstDataRow, 6u);
    EXPECT_EQ(grid.m_nSavedRow, 6u);
    EXPECT_EQ(grid.m_nFirstDataCol, 2u);
    EXPECT_EQ(grid.m_nSavedCol, 2u);
    EXPECT_EQ(grid.m_nHeaderRow, 2u);
    CGXGridParam* p = grid.GetParam();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsEnableUndo());
    EXPECT_EQ(p->GetSelectionFlags(), 0xF8);
    EXPECT_TRUE(p->IsEnableMoveCols());
    EXPECT_FALSE(p->IsSortColsOnDblClk());
    EXPECT_TRUE(p->IsNumberedRowHeaders());
    EXPECT_EQ(p->GetGridLineStyle(), static_cast<UINT>(PS_DOT));
    EXPECT_EQ(p->GetEnterKeyAction(), GX_DOWN); // no registry value: down
    ASSERT_NE(grid.GetStylesMap(), nullptr);
    EXPECT_TRUE(grid.GetStylesMap()->IsUserAttribute(IDS_UA_TOOLTIPTEXT));
    // The grid's own styles map, with the base styles of the property states.
    ASSERT_NE(grid.m_pStylesMap, nullptr);
    // The grid installs its own styles map. GetStylesMap must return that map, and each of the 8
    // property states must have a base style id.
    EXPECT_EQ(grid.GetStylesMap(), static_cast<CGXStylesMap*>(grid.m_pStylesMap));
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(grid.m_pStylesMap->GetPropStyleId(i), 0) << i;
}

// The value has to be in the registry before the grid is set up, because it is read during
// initialisation. Deleting it at the end means later grids get the default, down.
TEST_F(GridWnd, MoveDirectionComesFromTheRegistry) {
    ASSERT_TRUE(CKXRegistrySettings::OpenRegistryKey());
    CKXRegistrySettings::SetToRegistry("move_direction", "right");
    CRecordingGrid g;
    SetUpGrid(g);
    EXPECT_EQ(g.GetParam()->GetEnterKeyAction(), GX_RIGHT);
    CKXRegistrySettings::OpenRegistryKey();
    CKXRegistrySettings::DeleteFromRegistry("move_direction");
}

// With data from row 6, row r shows r - 5, so row 8 shows "3". Header rows 3 and 5 show nothing.
TEST_F(GridWnd, RowNumbersCountFromTheFirstDataRow) {
    SetUpGrid(grid, 3);
    EXPECT_EQ(Value(grid, 6, 0), "1");
    EXPECT_EQ(Value(grid, 8, 0), "3");
    EXPECT_EQ(Value(grid, 3, 0), "");
    EXPECT_EQ(Value(grid, 5, 0), "");
}

// With 999 rows the width must be the larger of the converted width and 20, plus 3. With two rows
// it is at least 23, the floor of 20 plus 3. A grid without withRowNumberInfo has no descriptor
// for column 0, so GetColumnWidthTip leaves that width as it was.
TEST_F(GridWnd, RowNumberColumnIsFittedToTheLargestNumber) {
    grid.withRowNumberInfo = true;
    SetUpGrid(grid, 999);
    grid.GetColumnWidthTip();
    EXPECT_EQ(grid.GetColWidth(0), std::max(grid.Width_LPtoDP(3000), 20) + 3);

    CRecordingGrid few;
    few.withRowNumberInfo = true;
    SetUpGrid(few, 2);
    few.GetColumnWidthTip();
    EXPECT_GE(few.GetColWidth(0), 23);

    // Without a descriptor for column 0 nothing is fitted.
    CRecordingGrid none;
    SetUpGrid(none, 999);
    const int before = none.GetColWidth(0);
    none.GetColumnWidthTip();
    EXPECT_EQ(none.GetColWidth(0), before);
}

// Hiding column 0 also clears m_bShown in the row-number descriptor, and showing it sets the flag
// again, so the flag always matches what the user sees.
TEST_F(GridWnd, ShowRowNumbersHidesColumnZeroAndRecordsIt) {
    grid.withRowNumberInfo = true;
    SetUpGrid(grid);
    grid.ShowRowNumbers(FALSE);
    EXPECT_TRUE(grid.IsColHidden(0));
    EXPECT_EQ(grid.rowNumberInfo.m_bShown, 0);
    grid.ShowRowNumbers(TRUE);
    EXPECT_FALSE(grid.IsColHidden(0));
    EXPECT_EQ(grid.rowNumberInfo.m_bShown, 1);
}

// Direction words are compared without case. An unknown word such as "sideways" leaves the
// previous action in place, while an empty word sets it back to down.
TEST_F(GridWnd, MoveDirectionWordsWithoutCase) {
    SetUpGrid(grid);
    CGXGridParam* p = grid.GetParam();
    grid.SetMoveDirection("up");
    EXPECT_EQ(p->GetEnterKeyAction(), GX_UP);
    grid.SetMoveDirection("Left");
    EXPECT_EQ(p->GetEnterKeyAction(), GX_LEFT);
    grid.SetMoveDirection("RIGHT");
    EXPECT_EQ(p->GetEnterKeyAction(), GX_RIGHT);
    grid.SetMoveDirection("sideways");
    EXPECT_EQ(p->GetEnterKeyAction(), GX_RIGHT); // unchanged
    grid.SetMoveDirection("");
    EXPECT_EQ(p->GetEnterKeyAction(), GX_DOWN);
    grid.SetMoveDirection("left");
    grid.SetMoveDirection("dOwN");
    EXPECT_EQ(p->GetEnterKeyAction(), GX_DOWN);
}

// A grid that does not do a piece of work refuses it: the base never answers TRUE for nothing.
TEST_F(GridWnd, InterfaceDefaultsThePaneRelyOn) {
    // Calls go through a base reference. The checks on plain use a bare CKXGridWnd, so
    // GetColumnInfo and CanCopy give the base's own answers, not the recording grid's.
    CKXGridWnd& g = grid;
    EXPECT_FALSE(g.CanRemoveModel());
    EXPECT_FALSE(g.CanEditPin());
    EXPECT_FALSE(g.CanAssignModel());
    EXPECT_FALSE(g.CanAddPupd());
    EXPECT_FALSE(g.CanAddTermination());
    EXPECT_FALSE(g.CanPasteSpecial());
    EXPECT_FALSE(g.CanDelete());
    EXPECT_FALSE(g.IsCurrentCellConnectable());
    EXPECT_FALSE(g.HasPupd());
    EXPECT_FALSE(g.HasTermination());
    EXPECT_FALSE(g.CanInsertComment());
    EXPECT_FALSE(g.CanEditComment());
    EXPECT_FALSE(g.CanDeleteComment());
    EXPECT_FALSE(g.CanRenameConnections());
    EXPECT_FALSE(g.IsUndoDisabled());
    g.m_bUndoDisabled = TRUE;
    EXPECT_TRUE(g.IsUndoDisabled());
    CString text = "x";
    EXPECT_FALSE(g.Paste(text, FALSE));
    EXPECT_FALSE(g.PasteFromClipboardViewer(0, 0));
    CMapStringToString values;
    EXPECT_FALSE(g.ChangeCustomColumnValue(values));
    EXPECT_FALSE(g.DeleteSelection());
    EXPECT_FALSE(g.AddConnectionsForPupd(FALSE, FALSE));
    EXPECT_FALSE(g.CanSwapPins());
    EXPECT_FALSE(g.SwapPins(0, ""));
    EXPECT_FALSE(g.CanSwapSignals());
    EXPECT_FALSE(g.SwapSignals(0, ""));
    EXPECT_FALSE(g.DeleteConnections());
    EXPECT_FALSE(g.AddTerminationInstance("", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          "", "", "", 0));
    EXPECT_FALSE(g.EditTermination(nullptr, nullptr, nullptr, nullptr, "", "", "", 0, 0));
    EXPECT_FALSE(g.DeleteTerminations());
    EXPECT_FALSE(g.DeletePupds(nullptr, nullptr));
    EXPECT_FALSE(g.AddPupdInstance("", "", "", "", "", "", "", nullptr, nullptr, FALSE));
    EXPECT_FALSE(g.EditPupd("", "", "", "", nullptr, nullptr, FALSE));
    EXPECT_FALSE(g.AreColumnsKnown(nullptr));
    CKXGridWnd plain;
    EXPECT_EQ(plain.GetColumnInfo(0), nullptr);
    EXPECT_FALSE(plain.CanCopy()); // its OnEditCopy copies nothing
    EXPECT_EQ(g.GetSortColumn(), -1);
    g.SetSortColumn(3);
    EXPECT_EQ(g.GetSortColumn(), 3);
    EXPECT_TRUE(g.IsSortAscending());
    CString out = "kept";
    // None of the three getters may clear or overwrite the string, so out still reads "kept" after
    // all of them.
    g.GetDeleteScriptCommand(out);
    g.GetSelectionAsList(out);
    g.GetShownObjectNames(out);
    EXPECT_EQ(out, "kept");
}

TEST_F(GridWnd, InterfaceSlotsKeepTheirOrder) {
    using G = CKXGridWnd;
    // The array order is the required order of these virtual functions. Each entry must sit
    // exactly one slot after the one before it, so inserting a virtual function among them or
    // reordering them shifts every later slot and fails here.
    const std::ptrdiff_t slots[] = {
        Slot(&G::CanRemoveModel),
        Slot(&G::CanEditPin),
        Slot(&G::CanAssignModel),
        Slot(&G::CanAddPupd),
        Slot(&G::CanAddTermination),
        Slot(&G::CanPasteSpecial),
        Slot(&G::CanDelete),
        Slot(&G::IsCurrentCellConnectable),
        Slot(&G::HasPupd),
        Slot(&G::HasTermination),
        Slot(&G::CanInsertComment),
        Slot(&G::CanEditComment),
        Slot(&G::CanDeleteComment),
        Slot(&G::CanRenameConnections),
        Slot(&G::IsUndoDisabled),
        Slot(&G::Paste),
        Slot(&G::PasteFromClipboardViewer),
        Slot(&G::InitializeGrid),
        Slot(&G::CreateToolTip),
        Slot(&G::RegisterHeaderControl),
        Slot(&G::RegisterBitmapEditControl),
        Slot(&G::RegisterPupdControl),
        Slot(&G::RegisterBitmapButtonControl),
        Slot(&G::RegisterDynComboControl),
        Slot(&G::EnableKeySelectionSync),
        Slot(&G::EnableCellControlClick),
        Slot(&G::OnCellControlClick),
        Slot(&G::EditComment),
        Slot(&G::InsertComment),
        Slot(&G::RequestDeleteComment),
        Slot(&G::DeleteComment),
        Slot(&G::ChangeCustomColumnValue),
        Slot(&G::SortColumn),
        Slot(&G::OnSortColumn),
        Slot(&G::SortRows),
        Slot(&G::NotifySelectionChanged),
        Slot(&G::ShowPropertyEditor),
        Slot(&G::GetSelectedObjectNames),
        Slot(&G::InitCanPasteCallback),
        Slot(&G::UpdatePaneTitle),
        Slot(&G::ReservedHook),
        Slot(&G::OnEditCopy),
        Slot(&G::DeleteSelection),
        Slot(&G::OnKeyF4),
        Slot(&G::ActivateGridView),
        Slot(&G::RemoveListPaneSelection),
        Slot(&G::AddPupd),
        Slot(&G::AddConnectionsForPupd),
        Slot(&G::ShowFindReplace),
        Slot(&G::OnAddTermination),
        Slot(&G::AppendColumnVisibilityMenu),
        Slot(&G::AppendSortMenu),
        Slot(&G::HideUnhideColumns),
        Slot(&G::GetSelectedObjects),
        Slot(&G::MoveToNextCell),
        Slot(&G::SelectAllRows),
        Slot(&G::ShowContextMenu),
        Slot(&G::GetColumnMenuText),
        Slot(&G::SetColumnMode),
        Slot(&G::AssignModel),
        Slot(&G::RefreshRowsByName),
        Slot(&G::RemoveModel),
        Slot(&G::EditPin),
        Slot(&G::SetPinComment),
        Slot(&G::GetSortColumn),
        Slot(&G::SetSortColumn),
        Slot(&G::IsSortAscending),
        Slot(&G::CanSwapPins),
        Slot(&G::SwapPins),
        Slot(&G::CanSwapSignals),
        Slot(&G::SwapSignals),
        Slot(&G::RenameConnections),
        Slot(&G::SetAutoComplete),
        Slot(&G::ShowSignalCombo),
        Slot(&G::ShowRowNumbers),
        Slot(&G::SetMoveDirection),
        Slot(&G::CustomizeColumns),
        Slot(&G::ScrollToFirstRow),
        Slot(&G::SelectRowsByKey),
        Slot(&G::DeleteConnections),
        Slot(&G::AddTerminationInstance),
        Slot(&G::EditTermination),
        Slot(&G::DeleteTerminations),
        Slot(&G::DeletePupds),
        Slot(&G::AddPupdInstance),
        Slot(&G::EditPupd),
        Slot(&G::GetShownObjectNames),
        Slot(&G::GetSelectionAsList),
        Slot(&G::GetDeleteScriptCommand),
        Slot(&G::CrossSelectInHost),
        Slot(&G::AreColumnsKnown),
        Slot(&G::GetColumnInfo),
        Slot(&G::GetColumnWidthTip),
    };
    // The fixed count makes the build fail if an entry is dropped from the list, instead of
    // quietly checking fewer slots.
    static_assert(std::size(slots) == 93);
    // Entry i must be i slots past CanRemoveModel. For example, HasPupd at i = 8 must be at
    // slots[0] + 8.
    for (size_t i = 1; i < std::size(slots); ++i)
        EXPECT_EQ(slots[i], slots[0] + static_cast<std::ptrdiff_t>(i)) << "operation " << 83 + i;
}

// Both controls are looked up by id after registration. The termination edit control must carry
// the termination button bitmap, and the comments icon must be a bitmap button with its own
// bitmap.
TEST_F(GridWnd, RegistersTheSharedControlsUnderTheirIds) {
    SetUpGrid(grid);
    grid.RegisterBitmapEditControl();
    grid.RegisterBitmapButtonControl();
    auto* pEdit = dynamic_cast<CKXBitmapEditButton*>(grid.GetRegisteredControl(IDS_CTRL_TERMINATION_BUTTON));
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->GetID(), IDS_CTRL_TERMINATION_BUTTON);
    EXPECT_EQ(pEdit->GetButton()->GetBitmapId(), IDB_TERMINATION_BUTTON);
    auto* pIcon =
        dynamic_cast<CGXBitmapButton*>(grid.GetRegisteredControl(static_cast<WORD>(IDS_CTRL_COMMENTS_ICON)));
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(pIcon->GetBitmapId(), IDB_COMMENTS_ICON);
}

// InitCanPasteCallback saves the current cell (8,3) and clears it. GetSelectedObjectNames brings
// it back. Once the saved row is hidden and column 9 lies beyond the grid, the grid falls back to
// (6,1), the first data row's first column.
TEST_F(GridWnd, ActivationRestoresTheSavedCellOrFallsBack) {
    SetUpGrid(grid, 4);
    grid.SetCurrentCell(8, 3);
    grid.InitCanPasteCallback();
    EXPECT_EQ(grid.m_nSavedRow, 8u);
    EXPECT_EQ(grid.m_nSavedCol, 3u);
    EXPECT_FALSE(grid.IsCurrentCell());
    grid.GetSelectedObjectNames();
    EXPECT_TRUE(grid.IsCurrentCell(8, 3));

    // The saved row is now hidden and the saved column beyond the grid.
    grid.HideRows(8, 8);
    grid.m_nSavedCol = 9;
    grid.GetSelectedObjectNames();
    EXPECT_TRUE(grid.IsCurrentCell(6, 1));
}

// A range across columns 1 and 2 is refused outright. A range that starts in header row 2 is
// clipped so that it starts at data row 6, and a selection cannot start on header row 3.
TEST_F(GridWnd, SelectionNeverSpansColumnsNorHeaderRows) {
    SetUpGrid(grid, 4);
    CGXRange across(6, 1, 7, 2);
    EXPECT_FALSE(grid.CanChangeSelection(&across, TRUE, FALSE));
    CGXRange intoHeader(2, 1, 7, 1);
    grid.CanChangeSelection(&intoHeader, TRUE, FALSE);
    EXPECT_EQ(intoHeader.top, 6u);
    EXPECT_FALSE(grid.OnStartSelection(3, 1, 0, CPoint()));
    EXPECT_TRUE(grid.OnStartSelection(6, 1, 0, CPoint()));
}

// Ctrl-clicking (8,2) adds it to the selection, and Ctrl-clicking (6,2) again removes it. Ctrl is
// still held when the range (7,3) is added in another column. The next Ctrl change is then refused
// and the whole range list is emptied.
TEST_F(GridWnd, CtrlClickTogglesCellsOfOneColumn) {
    SetUpGrid(grid, 4);
    grid.SetCurrentCell(6, 2);
    grid.SelectRange(CGXRange(6, 2), TRUE);
    AfxSetKeyState(VK_CONTROL, TRUE);
    grid.OnLButtonClickedRowCol(8, 2, MK_CONTROL, CPoint());
    EXPECT_TRUE(grid.IsCellSelected(8, 2));
    EXPECT_TRUE(grid.IsCellSelected(6, 2));
    grid.OnLButtonClickedRowCol(6, 2, MK_CONTROL, CPoint());
    EXPECT_FALSE(grid.IsCellSelected(6, 2));
    EXPECT_TRUE(grid.IsCellSelected(8, 2));

    // A Ctrl selection change while ranges lie outside the current cell's
    // column clears the whole selection.
    grid.SelectRange(CGXRange(7, 3), TRUE);
    CGXRange next(9, 2);
    EXPECT_FALSE(grid.CanChangeSelection(&next, FALSE, FALSE));
    EXPECT_EQ(grid.GetParam()->GetRangeList()->GetCount(), 0);
}

// SelectAllRows leaves neither the selected range nor a current cell behind.
TEST_F(GridWnd, SelectAllRowsTakesSelectionAndCurrentCellAway) {
    SetUpGrid(grid, 4);
    grid.SetCurrentCell(7, 1);
    grid.SelectRange(CGXRange(6, 1, 8, 1), TRUE);
    grid.SelectAllRows();
    EXPECT_FALSE(grid.IsCellSelected(7, 1));
    EXPECT_FALSE(grid.IsCurrentCell());
}

// Tab is the grid's walk through its cells (the key, not only the step it runs).
TEST_F(GridWnd, TabWrapsAroundTheGrid) {
    // Rows 6 to 8 and columns 1 to 4. Tab moves right, goes from column 4 to column 1 of the next
    // row, and goes from the last cell (8,4) back to (6,1).
    SetUpGrid(grid, 3, 4);
    auto tab = [this] { grid.ProcessKeys(&grid, WM_KEYDOWN, VK_TAB, 1, 0); };
    grid.SetCurrentCell(6, 2);
    tab();
    EXPECT_TRUE(grid.IsCurrentCell(6, 3));
    grid.SetCurrentCell(6, 4);
    tab();
    EXPECT_TRUE(grid.IsCurrentCell(7, 1));
    grid.SetCurrentCell(8, 4);
    tab();
    EXPECT_TRUE(grid.IsCurrentCell(6, 1));

    // Shift is held through the simulated key state and released at the end, so the next tests
    // start without it.
    AfxSetKeyState(VK_SHIFT, TRUE);
    grid.SetCurrentCell(6, 1);
    tab();
    EXPECT_TRUE(grid.IsCurrentCell(8, 4));
    tab();
    EXPECT_TRUE(grid.IsCurrentCell(8, 3));
    // Shift belongs to the key: Shift+Tab selects nothing on its way.
    EXPECT_FALSE(grid.IsCellSelected(8, 4));
    grid.SetCurrentCell(7, 1);
    tab();
    // Shift+Tab from the first column goes to the last column of the previous row: (7,1) goes to
    // (6,4).
    EXPECT_TRUE(grid.IsCurrentCell(6, 4));
    AfxSetKeyState(VK_SHIFT, FALSE);
}

// Hidden rows and columns are stepped over: the walk goes through the cells the user sees.
TEST_F(GridWnd, TabStepsOverHiddenRowsAndColumns) {
    // Column 4 and row 7 are hidden, so from (6,3) the next visible cell is (8,1). Once row 9, the
    // last data row, is also hidden, (8,3) wraps to (6,1).
    SetUpGrid(grid, 4, 4);
    grid.HideCols(4, 4, TRUE);
    grid.HideRows(7, 7, TRUE);
    grid.SetCurrentCell(6, 3);
    grid.ProcessKeys(&grid, WM_KEYDOWN, VK_TAB, 1, 0);
    EXPECT_TRUE(grid.IsCurrentCell(8, 1));
    grid.HideRows(9, 9, TRUE);
    grid.SetCurrentCell(8, 3);
    grid.ProcessKeys(&grid, WM_KEYDOWN, VK_TAB, 1, 0);
    EXPECT_TRUE(grid.IsCurrentCell(6, 1));
}

// The disabled cell (6,3) ends the walk along row 6. Tab goes to (7,1) and never reaches (6,4).
TEST_F(GridWnd, TabSkipsADisabledCellToTheNextRow) {
    SetUpGrid(grid, 3, 4);
    grid.SetStyleRange(CGXRange(6, 3), CGXStyle().SetEnabled(FALSE));
    grid.SetCurrentCell(6, 2);
    grid.ProcessKeys(&grid, WM_KEYDOWN, VK_TAB, 1, 0);
    EXPECT_TRUE(grid.IsCurrentCell(7, 1));
}

// Home and End stay in the current row, going to columns 1 and 4. With Ctrl, End goes to the last
// data row, 10, for five rows starting at 6. Ctrl+Home and PageUp never land above data row 6.
TEST_F(GridWnd, HomeEndAndPageUpStayOnDataRows) {
    SetUpGrid(grid, 5, 4);
    grid.SetCurrentCell(8, 2);
    grid.OnGridKeyDown(VK_END, 1, 0);
    EXPECT_TRUE(grid.IsCurrentCell(8, 4));
    grid.OnGridKeyDown(VK_HOME, 1, 0);
    EXPECT_TRUE(grid.IsCurrentCell(8, 1));
    AfxSetKeyState(VK_CONTROL, TRUE);
    grid.OnGridKeyDown(VK_END, 1, 0);
    EXPECT_TRUE(grid.IsCurrentCell(10, 4));
    grid.OnGridKeyDown(VK_HOME, 1, 0);
    ROWCOL row = 0;
    ROWCOL col = 0;
    ASSERT_TRUE(grid.GetCurrentCell(row, col));
    EXPECT_GE(row, 6u);
    EXPECT_EQ(col, 1u);
    AfxResetKeyState();
    grid.SetCurrentCell(10, 2);
    grid.OnGridKeyDown(VK_PRIOR, 1, 0);
    ASSERT_TRUE(grid.GetCurrentCell(row, col));
    EXPECT_GE(row, 6u);
}

// F2 opens the editor and 'Z' is typed. While the editor is active, Home and End are taken by it:
// the keys report handled, the current cell stays, and nothing is committed. Escape, pressed and
// released, closes the editor, after which End moves the current cell to (7,4).
TEST_F(GridWnd, HomeAndEndInACellBeingEditedMoveOnlyTheCaret) {
    SetUpGrid(grid, 3, 4);
    grid.SetStyleRange(CGXRange(7, 2), CGXStyle().SetValue("OLD"));
    grid.SetCurrentCell(7, 2);
    grid.ProcessKeys(&grid, WM_KEYDOWN, VK_F2);
    grid.ProcessKeys(&grid, WM_CHAR, 'Z');
    CGXControl* control = grid.GetCurrentCellControl();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->IsActive());
    for (const UINT key : {VK_HOME, VK_HOME, VK_END, VK_END}) {
        EXPECT_TRUE(grid.ProcessKeys(&grid, WM_KEYDOWN, key)) << key;
        EXPECT_TRUE(grid.IsCurrentCell(7, 2)) << key;
        EXPECT_TRUE(control->IsActive()) << key;
        EXPECT_EQ(Value(grid, 7, 2), "OLD") << key; // nothing committed
    }
    // The caret went home before End: a character typed now lands at the end of the text.
    CString text;
    control->GetCurrentText(text);
    grid.ProcessKeys(&grid, WM_CHAR, '9');
    CString typed;
    control->GetCurrentText(typed);
    EXPECT_EQ(typed, text + "9");
    // Without an edit the keys still move the current cell.
    grid.ProcessKeys(&grid, WM_KEYDOWN, VK_ESCAPE);
    grid.ProcessKeys(&grid, WM_KEYUP, VK_ESCAPE);
    ASSERT_FALSE(control->IsActive());
    grid.ProcessKeys(&grid, WM_KEYDOWN, VK_END);
    EXPECT_TRUE(grid.IsCurrentCell(7, 4));
}

// With sync off, a key changes the cell without reporting it. With sync on, the press sets
// m_bKeyDown, and the release reports once (one cross-select and one note) and clears both flags.
// Releasing F4 counts an F4 press and selects nothing.
TEST_F(GridWnd, KeySelectionSyncReportsOncePerKey) {
    SetUpGrid(grid, 4);
    grid.SetCurrentCell(6, 1);
    grid.OnKeyDown(VK_DOWN, 1, 0);
    grid.OnKeyUp(VK_DOWN, 1, 0);
    EXPECT_EQ(grid.crossSelects, 0); // sync off

    grid.EnableKeySelectionSync(TRUE);
    grid.OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_TRUE(grid.m_bKeyDown);
    grid.OnKeyUp(VK_DOWN, 1, 0);
    EXPECT_EQ(grid.crossSelects, 1);
    EXPECT_EQ(grid.selectionNotes, 1);
    EXPECT_FALSE(grid.m_bKeyDown);
    EXPECT_FALSE(grid.m_bKeySelectionChanged);

    grid.OnKeyUp(VK_F4, 1, 0);
    EXPECT_EQ(grid.f4Presses, 1);
    EXPECT_EQ(grid.crossSelects, 1);
}

// Ctrl+F is counted once even though both its press and its release are handled, and Ctrl+H opens
// replace. DLGC_WANTALLKEYS lets the grid keep Tab, Enter and Escape instead of a dialog taking
// them.
TEST_F(GridWnd, ProcessKeysHandlesTabEscapeAndFind) {
    SetUpGrid(grid, 4);
    grid.SetCurrentCell(6, 1);
    EXPECT_TRUE(grid.ProcessKeys(&grid, WM_KEYDOWN, VK_TAB));
    EXPECT_TRUE(grid.ProcessKeys(&grid, WM_KEYUP, VK_ESCAPE));
    AfxSetKeyState(VK_CONTROL, TRUE);
    // Ctrl+F opens the dialog once, on the press: the release takes the key and opens nothing more.
    EXPECT_TRUE(grid.ProcessKeys(&grid, WM_KEYDOWN, 'F'));
    EXPECT_TRUE(grid.ProcessKeys(&grid, WM_KEYUP, 'F'));
    EXPECT_TRUE(grid.ProcessKeys(&grid, WM_KEYDOWN, 'H'));
    EXPECT_EQ(grid.finds, 1);
    EXPECT_EQ(grid.replaces, 1);
    EXPECT_EQ(grid.OnGetDlgCode(), static_cast<UINT>(DLGC_WANTALLKEYS));
}

// Column 0 (row numbers), column 3 once fixedInfo is marked WidthFixed, and the hidden column 2
// all refuse a width drag. A hit on a hidden column is reported only for column 2.
TEST_F(GridWnd, ColumnTrackingRefusedForRowNumbersHiddenAndFixedColumns) {
    SetUpGrid(grid, 2, 4);
    EXPECT_FALSE(grid.OnTrackColWidth(0));
    grid.fixedInfo.m_nWidthType = CKXColumnInfoClass::WidthFixed;
    EXPECT_FALSE(grid.OnTrackColWidth(3));
    grid.HideCols(2, 2);
    EXPECT_FALSE(grid.OnTrackColWidth(2));
    EXPECT_TRUE(grid.OnHitHiddenCol(1, 2, 0, CPoint()));
    EXPECT_FALSE(grid.OnHitHiddenCol(1, 1, 0, CPoint()));
}

// After two toggles, a single Undo hides column 2 again, so each toggle is its own step. Column 99
// does not exist, and the call does nothing.
TEST_F(GridWnd, HideUnhideColumnsIsOneUndoStep) {
    SetUpGrid(grid, 2, 4);
    grid.HideUnhideColumns(2);
    EXPECT_TRUE(grid.IsColHidden(2));
    grid.HideUnhideColumns(2);
    EXPECT_FALSE(grid.IsColHidden(2));
    grid.Undo();
    EXPECT_TRUE(grid.IsColHidden(2));
    grid.HideUnhideColumns(99); // no such column: nothing
}

// The host takes ownership of each command and must delete it. With m_nTransState at 1, the first
// command is handed over with mode 1 and the state moves to 2, so the second command goes over
// with mode 2 and joins the first. The grid keeps no undo entries of its own.
TEST_F(GridWnd, UndoStepModeIsHandedToTheHostThenJoins) {
    struct Host : CCommonInterface {
        std::vector<int> modes;
        void AddUndoCommand(CGXGridCore*, CGXCommand* cmd, GXCmdType, int mode) override {
            modes.push_back(mode);
            delete cmd;
        }
    } host;
    grid.Create(WS_CHILD, CRect(0, 0, 640, 480), nullptr, 100);
    grid.InitializeGrid(6, 1, 2, &host);
    grid.m_nTransState = 1;
    grid.AddCommand(new CKXSortUndoCmd(&grid, -1, TRUE), gxDo);
    grid.AddCommand(new CKXSortUndoCmd(&grid, -1, TRUE), gxDo);
    ASSERT_EQ(host.modes.size(), 2u);
    EXPECT_EQ(host.modes[0], 1);
    EXPECT_EQ(host.modes[1], 2);
    EXPECT_EQ(grid.m_nTransState, 2);
    EXPECT_FALSE(grid.CanUndo());
    // The pane's own recording bypasses the host.
    grid.AddUndoCommand(new CKXSortUndoCmd(&grid, -1, TRUE), gxDo);
    EXPECT_TRUE(grid.CanUndo());
}

// ---------------------------------------------------------------------------
// Controls of the controls library and the grid menus.

#include "afx/afxanswer.h"
#include "afx/afxmenu.h"
#include "afx/afxres.h"
#include "kxcontrols/KXCellControls.h"

// Each id must have a registered pull-up control. The control for 9018 is disabled, so only its
// enabled flag is checked; the other ids must show the listed mix of local and alias pull-ups and
// pull-downs.
TEST_F(GridWnd, PullUpControlsCarryTheirStates) {
    SetUpGrid(grid);
    grid.RegisterPupdControl();
    struct Expect {
        UINT id;
        BOOL enabled, puL, pdL, puA, pdA;
    };
    const Expect expected[] = {
        {9018, FALSE, 0, 0, 0, 0}, {9021, TRUE, 1, 0, 0, 0}, {9023, TRUE, 0, 1, 0, 0},
        {9048, TRUE, 0, 0, 1, 0},  {9049, TRUE, 0, 0, 0, 1}, {9025, TRUE, 1, 1, 0, 0},
        {9047, TRUE, 0, 0, 1, 1},  {9027, TRUE, 1, 0, 0, 1}, {9029, TRUE, 0, 1, 1, 0},
    };
    for (const Expect& e : expected) {
        auto* pCtrl = dynamic_cast<CKXPupdCtrl*>(grid.GetRegisteredControl(static_cast<WORD>(e.id)));
        ASSERT_NE(pCtrl, nullptr) << e.id;
        EXPECT_EQ(pCtrl->IsPuPdCtrlEnabled() != FALSE, e.enabled != FALSE) << e.id;
        if (!e.enabled) continue;
        EXPECT_EQ(pCtrl->HasLocalPullUp() != FALSE, e.puL != FALSE) << e.id;
        EXPECT_EQ(pCtrl->HasLocalPullDown() != FALSE, e.pdL != FALSE) << e.id;
        EXPECT_EQ(pCtrl->HasAliasPullUp() != FALSE, e.puA != FALSE) << e.id;
        EXPECT_EQ(pCtrl->HasAliasPullDown() != FALSE, e.pdA != FALSE) << e.id;
    }
}

// The header control is both stored in m_pListHeader and registered under its id. The filter combo
// treats only the columns in the look array as look columns: 3 is one, and 2 is not.
TEST_F(GridWnd, HeaderAndFilterControls) {
    SetUpGrid(grid);
    grid.RegisterHeaderControl(2);
    ASSERT_NE(grid.m_pListHeader, nullptr);
    EXPECT_EQ(grid.GetRegisteredControl(static_cast<WORD>(IDS_CTRL_LIST_HEADER)),
              static_cast<CGXControl*>(grid.m_pListHeader));
    CDWordArray look;
    look.Add(3);
    grid.RegisterDynComboControl(
        [](int, CString& key) {
            key = "CCP\\filter";
            return 1;
        },
        look);
    auto* pCombo =
        dynamic_cast<CKXDynCombo*>(grid.GetRegisteredControl(static_cast<WORD>(IDS_CTRL_FILTER_COMBO)));
    ASSERT_NE(pCombo, nullptr);
    EXPECT_TRUE(pCombo->IsLookColumn(3));
    EXPECT_FALSE(pCombo->IsLookColumn(2));
    grid.CreateToolTip();
    EXPECT_NE(dynamic_cast<CKXGridToolTip*>(grid.GetToolTipProxy()), nullptr);
    EXPECT_TRUE(grid.IsGridToolTipsEnabled());
}

// Named gives column n the text "Cn" and disables column 2 in the menu. There are 11 columns, and
// column 3 is hidden.
TEST_F(GridWnd, ColumnAndSortSubmenus) {
    struct Named : CRecordingGrid {
        void GetColumnMenuText(int col, CString& text, BOOL& enabled) override {
            text.Format("C%d", col);
            enabled = col != 2;
        }
    } g;
    SetUpGrid(g, 2, 11);
    g.HideCols(3, 3);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    g.AppendColumnVisibilityMenu(&menu);
    // Filling the menu a second time replaces the items instead of adding more, so the count stays
    // at 11. Column 1 is checked because it is shown, column 3 is not, and column 2 is grayed.
    g.AppendColumnVisibilityMenu(&menu); // filled twice: each column once
    EXPECT_EQ(menu.GetMenuItemCount(), 11);
    EXPECT_EQ(menu.GetMenuState(ID_COLUMN_BASE + 1, MF_BYCOMMAND) & MF_CHECKED,
              static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.GetMenuState(ID_COLUMN_BASE + 3, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(menu.GetMenuState(ID_COLUMN_BASE + 2, MF_BYCOMMAND) & MF_GRAYED, 0u);

    CMenu sort;
    ASSERT_TRUE(sort.CreatePopupMenu());
    g.AppendSortMenu(&sort);
    // The sort items skip the hidden column 3: columns 1, 2, 4 and so on, so the third item is C4
    // and the ninth is C10. Column 2, grayed in the visibility menu, is not grayed here.
    EXPECT_EQ(sort.GetMenuItemCount(), 9 + 3);
    // The hidden column 3 has no sort item: the ninth item sorts column 10; a column the user cannot hide
    // still sorts.
    CString text;
    sort.GetMenuString(ID_SORT_FIRST + 2, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "C4");
    sort.GetMenuString(ID_SORT_LAST, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "C10");
    EXPECT_EQ(g.SortMenuItem(ID_SORT_LAST)->column, 10);
    EXPECT_EQ(sort.GetMenuState(ID_SORT_FIRST + 1, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(GridWnd, ContextMenuOnDataRowsWithoutExcludedCommands) {
    CMessageRecorderWnd main;
    main.CreateEx(0, "MAIN", "main", 0, CRect(0, 0, 10, 10), nullptr, 0);
    AfxSetMainWnd(&main);
    // Registers menu 402 with a popup holding Delete and Comment. The answer queue picks the menu
    // item that a shown menu returns.
    AfxAddMenuResource(
        nullptr, 402,
        {{0, MF_POPUP, 0, "Grid"}, {1, MF_STRING, 35264, "Delete"}, {1, MF_STRING, 35555, "Comment"}});
    SetUpGrid(grid, 3);
    grid.SetFrozenRows(5, 5);
    CAfxAnswerQueue::Get().Reset();

    const CRect header = grid.CalcRectFromRowCol(2, 1);
    CAfxAnswerQueue::Get().PushMenu(35264);
    grid.ShowContextMenu(&grid, CPoint(header.left + 2, header.top + 2), 402, 0);
    // A click on header row 2 shows no menu, so the pushed answer is still waiting.
    EXPECT_EQ(CAfxAnswerQueue::Get().GetPendingCount(), 1); // no menu on the header row

    const CRect data = grid.CalcRectFromRowCol(7, 1);
    grid.m_excludedCommands.insert(35555);
    grid.ShowContextMenu(&grid, CPoint(data.left + 2, data.top + 2), 402, 0);
    // On a data row the menu is shown, the answer is used, and Delete reaches the main window as a
    // WM_COMMAND.
    EXPECT_EQ(CAfxAnswerQueue::Get().GetPendingCount(), 0);
    bool deleted = false;
    for (const auto& r : main.m_received)
        deleted = deleted || (r.message == WM_COMMAND && LOWORD(r.wParam) == 35264);
    EXPECT_TRUE(deleted);

    // Comment is excluded from the menu, so choosing it produces no command.
    CAfxAnswerQueue::Get().PushMenu(35555); // excluded: not offered
    grid.ShowContextMenu(&grid, CPoint(data.left + 2, data.top + 2), 402, 0);
    bool commented = false;
    for (const auto& r : main.m_received)
        commented = commented || (r.message == WM_COMMAND && LOWORD(r.wParam) == 35555);
    EXPECT_FALSE(commented);

    grid.ShowContextMenu(&grid, CPoint(data.left + 2, data.top + 2), 999, 0); // no such menu: nothing
    // Removes the queue, the menu resources and the main window so that no later test sees them.
    CAfxAnswerQueue::Get().Reset();
    AfxRemoveModuleResources(nullptr);
    AfxSetMainWnd(nullptr);
    main.DestroyWindow();
}

// Enter goes down by default, from (7,2) to (8,2). After SetMoveDirection("RIGHT") it goes from
// (8,2) to (8,3).
TEST_F(GridWnd, EnterMovesInTheChosenDirection) {
    SetUpGrid(grid, 4, 4);
    grid.SetCurrentCell(7, 2);
    grid.ProcessKeys(&grid, WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(grid.IsCurrentCell(8, 2));
    grid.SetMoveDirection("RIGHT");
    grid.ProcessKeys(&grid, WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(grid.IsCurrentCell(8, 3));
}

TEST_F(GridWnd, AClickIntoACellControlKeepsTheSelection) {
    struct ControlGrid : CRecordingGrid {
        int clicks = 0;
        void OnCellControlClick(CPoint, BOOL* pKeep) override {
            ++clicks;
            *pKeep = TRUE;
        }
    } g;
    SetUpGrid(g, 4, 2);
    g.SetCurrentCell(7, 1);
    g.SelectRange(CGXRange(6, 1, 8, 1), TRUE);
    const CRect cell = g.CalcRectFromRowCol(7, 1);
    const CPoint pt(cell.left + 2, cell.top + 2);
    g.OnLButtonDown(0, pt);
    // Until EnableCellControlClick is called, a button press never reaches OnCellControlClick.
    EXPECT_EQ(g.clicks, 0); // not enabled
    g.OnLButtonUp(0, pt);

    g.SelectRange(CGXRange(6, 1, 8, 1), TRUE);
    g.EnableCellControlClick(TRUE);
    g.OnLButtonDown(0, pt);
    EXPECT_EQ(g.clicks, 1);
    // The override asks for the selection to be kept, so SetSelection(nullptr) is ignored and
    // (8,1) stays selected. Releasing the button clears m_bMouseDown, but the keep lasts until the
    // next SetCurrentCell.
    EXPECT_TRUE(g.m_bKeepSelection);
    g.SetSelection(nullptr); // ignored while the click is kept
    EXPECT_TRUE(g.IsCellSelected(8, 1));
    g.OnLButtonUp(0, pt);
    EXPECT_FALSE(g.m_bMouseDown);
    g.SetCurrentCell(9, 1); // the next move ends it
    EXPECT_FALSE(g.m_bKeepSelection);
}

// A call that activates the grid again while it is active (every automation call does) keeps the cell
// the user moved to, not the one kept from the grid's last activation.
TEST_F(GridWnd, ActivationOfAnActiveGridKeepsItsNewestCell) {
    SetUpGrid(grid, 4, 3);
    // Moves the cursor off the grid so that activation does not take a cell from the mouse
    // position.
    SetCursorPos(-100, -100);
    grid.SetCurrentCell(6, 1);
    grid.OnActivateGrid(TRUE);
    grid.SetCurrentCell(8, 2);
    grid.SelectRange(CGXRange(8, 2), TRUE);
    // The grid is already active when this activation comes, so it keeps (8,2) and its selection
    // instead of going back to (6,1).
    grid.OnActivateGrid(TRUE);
    EXPECT_TRUE(grid.IsCurrentCell(8, 2));
    EXPECT_TRUE(grid.IsCellSelected(8, 2));
}

// A call that selects while the grid is inactive (a host's selectObject, a journal's select) makes the
// newest cell: the activation every automation call makes comes back to it, the selection kept, and
// not to the cell the grid was left on.
TEST_F(GridWnd, ActivationKeepsTheCellACallMadeCurrentWhileInactive) {
    SetUpGrid(grid, 5, 3);
    SetCursorPos(-100, -100);
    grid.SetCurrentCell(6, 1);
    grid.OnActivateGrid(FALSE);
    grid.SetCurrentCell(9, 2);
    grid.SelectRange(CGXRange(8, 2), TRUE);
    grid.SelectRange(CGXRange(9, 2), TRUE);
    // The cell and selection set while the grid was inactive win over (6,1), the cell it was left
    // on.
    grid.OnActivateGrid(TRUE);
    EXPECT_TRUE(grid.IsCurrentCell(9, 2));
    EXPECT_TRUE(grid.IsCellSelected(8, 2));
    EXPECT_TRUE(grid.IsCellSelected(9, 2));
    EXPECT_FALSE(grid.IsCellSelected(6, 1));
    // Put aside by the pane and activated again: still that cell.
    grid.OnActivateGrid(FALSE);
    // Even after the pane saves the cell away and the grid is activated again, the current cell is
    // (9,2).
    grid.InitCanPasteCallback();
    grid.OnActivateGrid(TRUE);
    EXPECT_TRUE(grid.IsCurrentCell(9, 2));
}

TEST_F(GridWnd, ActivationReportsAndRestoresTheCell) {
    SetUpGrid(grid, 4, 3);
    SetCursorPos(-100, -100); // the mouse is elsewhere
    grid.SetCurrentCell(8, 2);
    grid.OnActivateGrid(FALSE);
    EXPECT_EQ(grid.m_nSavedRow, 8u);
    grid.InitCanPasteCallback(); // the pane put the cell aside
    grid.OnActivateGrid(TRUE);
    EXPECT_TRUE(grid.IsCurrentCell(8, 2));
    // Restoring the cell updates the pane title and cross-selects once each. A selection note is
    // sent only once key-selection sync is on.
    EXPECT_EQ(grid.paneTitles, 1);
    EXPECT_EQ(grid.crossSelects, 1);
    EXPECT_EQ(grid.selectionNotes, 0); // key-selection sync is off
    grid.EnableKeySelectionSync(TRUE);
    grid.OnActivateGrid(TRUE);
    EXPECT_EQ(grid.selectionNotes, 1);
}

TEST_F(GridWnd, APlainGridWithoutHeaderRows) {
    // The pane's own hidden grid is set up without header rows.
    grid.Create(WS_CHILD, CRect(0, 0, 640, 480), nullptr, 8950);
    // With every header argument GX_INVALID there are no header rows. Column 0 shows no row
    // number, and the selection starting at row 1 is not clipped.
    grid.InitializeGrid(GX_INVALID, GX_INVALID, GX_INVALID, nullptr);
    grid.SetColCount(2);
    grid.SetRowCount(3);
    EXPECT_EQ(Value(grid, 1, 0), "");
    CGXRange r(1, 1, 2, 1);
    EXPECT_TRUE(grid.CanChangeSelection(&r, FALSE, FALSE));
    EXPECT_EQ(r.top, 1u);
    grid.ScrollToFirstRow();
    grid.SelectAllRows();
    // Nothing has been saved, so the restore has no cell to go back to.
    grid.GetSelectedObjectNames(); // nothing saved: no crash, no cell
}

TEST_F(GridWnd, ADragStaysInItsColumnAndOnDataRows)
{
    SetUpGrid(grid, 4, 3);
    grid.SetFrozenRows(5, 5);
    auto centre = [this](ROWCOL r, ROWCOL c) {
        const CRect rect = grid.CalcRectFromRowCol(r, c);
        return CPoint(rect.left + 3, rect.top + 3);
    };
    grid.OnLButtonDown(0, centre(7, 2));
    grid.OnMouseMove(MK_LBUTTON, centre(9, 2));
    // Dragging from (7,2) to (9,2) selects the cells in between.
    EXPECT_TRUE(grid.IsCellSelected(8, 2));
    EXPECT_TRUE(grid.IsCellSelected(9, 2));
    // Moving into column 3 leaves the selection in column 2, and (9,3) never joins it.
    grid.OnMouseMove(MK_LBUTTON, centre(9, 3));  // into a second column: refused
    EXPECT_FALSE(grid.IsCellSelected(9, 3));
    EXPECT_TRUE(grid.IsCellSelected(9, 2));
    grid.OnLButtonUp(MK_LBUTTON, centre(9, 3));
    // A release on a data cell cross-selects and notifies the viewers once.
    EXPECT_EQ(grid.crossSelects, 1);
    EXPECT_EQ(grid.selectionNotes, 1);
}

namespace {
// A site that records the sorts it hands on and, as a pane of several grids does, sorts the other
// grids, whose sorts come back to the hand-over.
class CSortingSite : public CFakeGridSite {
public:
    std::vector<std::pair<int, BOOL>> handed;
    std::vector<CKXGridWnd*> others;
    // Records each hand-over and then sorts every other grid. In the test below, this includes the
    // grid that started the sort.
    void SortColumnsInOtherGrids(CGXGridCore*, int col, BOOL ascending) override {
        handed.emplace_back(col, ascending);
        for (CKXGridWnd* g : others)
            g->SortColumnsWithUndo(col);
    }
};
} // namespace

// grid is in others as well, so its own sort comes back to it through the site. s_bSortingColumns
// stops that sort, and other's, from being handed on again.
TEST_F(GridWnd, ASortIsHandedToTheSitesOtherGridsOnce) {
    SetUpGrid(grid);
    CRecordingGrid other;
    SetUpGrid(other);
    CSortingSite site;
    site.others = {&other, &grid};
    grid.SetSite(&site);
    other.SetSite(&site);
    // The grid is set to descending so that the hand-over's direction, FALSE, can be checked.
    grid.m_bSortAscending = FALSE;
    grid.SortColumnsWithUndo(2);
    // The grids the site sorted hand nothing on: one hand-over, in this grid's direction.
    ASSERT_EQ(site.handed.size(), 1u);
    EXPECT_EQ(site.handed[0], std::make_pair(2, FALSE));
    EXPECT_FALSE(CKXGridWnd::s_bSortingColumns) << "the guard is down once the hand-over returned";
    // The next sort is handed on again.
    other.SortColumnsWithUndo(3);
    ASSERT_EQ(site.handed.size(), 2u);
    EXPECT_EQ(site.handed[1].first, 3);
}
