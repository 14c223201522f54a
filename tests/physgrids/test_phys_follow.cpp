// The physical grids follow what the design holds after changes made outside them (the property editor,
// the schematic tool, the host's options), as grids made afresh would show it: each shown part is read
// again under its own reference designator, a group of parts too, and the power-pin option and a
// customised column fill the rows already shown.
#include "PhysGridTestSupport.h"

#include "physgrids/KXPhysNetDetailsGridWnd.h"

#include <gtest/gtest.h>

namespace {

using N = CKXPhysNetDetailsGridWnd;

class PhysFollow : public PhysGridTest {
protected:
    void BuildDesign(rmx::DesignBuilder& b) override {
        PhysGridTest::BuildDesign(b);
        b.schematic("board").prop("@:N1", "VOLTAGE", "3V3");
    }
    void TearDown() override {
        CKXShareGlobalData::m_bShowPowerPins = FALSE;
        PhysGridTest::TearDown();
    }
    G* Active() { return dynamic_cast<G*>(Ccp()->GetActiveGrid()); }
    // The instance behind a part's package pin row; empty when the grid has no such row or pin.
    std::string InstanceOfRow(G* g, const char* part, const char* number) {
        CInstTermBitContext bit;
        const ROWCOL row = Row(g, part, number);
        return row && g->GetInstTermOfRow(row, &bit) ? bit.instance().name().str() : std::string();
    }
    std::string SetProp(const std::string& path, const char* value) {
        return Run("kx::setprop work.board:sch@" + path + " LOCATION " + value);
    }
};

// The part shown renamed by the property editor: the pane names it by its new reference designator, as
// a pane showing it afresh does.
TEST_F(PhysFollow, ThePaneNamesARenamedPartByItsNewReferenceDesignator) {
    ASSERT_TRUE(Open("work.board:sch", 4));
    ASSERT_EQ(Run("kx::show clp U1"), "1");
    const auto shownName = [this] {
        const std::string text = Run("kx::window ccp");
        const std::size_t from = text.find('\n');
        if (from == std::string::npos) return std::string();
        const std::size_t to = text.find('\n', from + 1);
        return text.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
    };
    ASSERT_EQ(shownName(), "  U1");
    SetProp("U1", "U7");
    EXPECT_EQ(shownName(), "  U7");
    ASSERT_EQ(Run("kx::show clp U7"), "1");
    EXPECT_EQ(shownName(), "  U7");
}

// A section given another part while its part is shown: the grid reads that part again, not a part
// it showed before under another name.
TEST_F(PhysFollow, ASectionLeavingTheShownPartReloadsThatPartAlone) {
    ASSERT_TRUE(Open("work.board:sch", 4));
    ASSERT_EQ(Run("kx::show clp U1"), "1");
    SetProp("U1", "U7");
    ASSERT_EQ(Active()->ShownRefDes(), "U7");
    ASSERT_EQ(Run("kx::show clp RN1"), "1");
    SetProp("RN1A", "RN2");
    G* g = Active();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ShownRefDes(), "RN1");
    EXPECT_EQ(Row(g, "U7", "1"), 0u);
    EXPECT_EQ(InstanceOfRow(g, "RN1", "2"), "RN1B");
    EXPECT_EQ(InstanceOfRow(g, "RN1", "1"), ""); // RN1A's pin left the part
    EXPECT_EQ(g->GetRowCount() - kxphys::kPartFirstRow + 1, 8u); // every package pin, once
}

// Both sections of a part in a grid of several parts take a new reference designator: the rows
// show the part under it, each pin found by its new name.
TEST_F(PhysFollow, APartInAGroupGridIsShownUnderItsNewReferenceDesignator) {
    ASSERT_TRUE(Open("work.board:sch", 4));
    G* g = ShowParts({"U1", "RN1"});
    ASSERT_TRUE(g);
    ASSERT_EQ(g->m_bObjectLoaded, 1);
    SetProp("RN1A", "RN9");
    EXPECT_EQ(InstanceOfRow(g, "RN1", "2"), "RN1B");
    SetProp("RN1B", "RN9");
    EXPECT_EQ(Row(g, "RN1", "2"), 0u);
    EXPECT_EQ(InstanceOfRow(g, "RN9", "1"), "RN1A");
    EXPECT_EQ(InstanceOfRow(g, "RN9", "2"), "RN1B");
    EXPECT_EQ(InstanceOfRow(g, "U1", "1"), "U1");
    EXPECT_TRUE(g->ShowsPart("RN9"));
    EXPECT_FALSE(g->ShowsPart("RN1"));
}

// The schematic tool renames an instance: its part keeps its reference designator, and so does the
// part's row in the physical list.
TEST_F(PhysFollow, AnInstanceRenamedByTheSchematicToolLeavesItsPartsRow) {
    ASSERT_TRUE(Open("work.board:sch", 4));
    ASSERT_EQ(Run("kx::show clp U1"), "1");
    ASSERT_EQ(Run("kx::schematic instance U1 U1X"), "1");
    EXPECT_EQ(Run("kx::select clp U1"), "1");
    EXPECT_EQ(Run("kx::window clp").find("U1X"), std::string::npos);
    EXPECT_EQ(Active()->ShownRefDes(), "U1");
}

// The power-pin option turned on and off reaches the part grids already shown, one part or several.
TEST_F(PhysFollow, ThePowerPinOptionReachesTheShownPartGrids) {
    ASSERT_TRUE(Open("work.board:sch", 4));
    ASSERT_EQ(Run("kx::show clp U1"), "1");
    G* single = Active();
    G* group = ShowParts({"U1", "RN1"});
    ASSERT_TRUE(single && group && single != group);
    ASSERT_EQ(Row(single, "U1", "9"), 0u);
    ASSERT_EQ(Run("kx::powerpins on"), "1");
    for (G* g : {single, group}) {
        const ROWCOL row = Row(g, "U1", "9");
        ASSERT_NE(row, 0u);
        EXPECT_EQ(Cell(g, row, G::s_nPinNameCol), "VCC");
    }
    EXPECT_NE(Row(group, "RN1", "1"), 0u);
    ASSERT_EQ(Run("kx::powerpins off"), "1");
    EXPECT_EQ(Row(single, "U1", "9"), 0u);
    EXPECT_EQ(Row(group, "U1", "9"), 0u);
}

// A net-property column the customise dialog adds is filled on the shown rows as a fresh fill
// fills it: from the physical net of each package pin.
TEST_F(PhysFollow, ACustomisedNetColumnIsFilledOnTheShownRows) {
    ASSERT_TRUE(Open("work.board:sch", 4));
    ASSERT_EQ(Run("kx::show clp U1"), "1");
    G* g = Active();
    ASSERT_TRUE(g);
    Run("kx::answer dialog CKXCustomizeDialog ok add {VOLTAGE|Volts|8s|NETPROP|SHOW}");
    ASSERT_EQ(Run("kx::menu 35130"), "1");
    const int col = g->FindColumnByCaption("Volts");
    ASSERT_GT(col, 0);
    const auto volts = [&](const char* number) { return Cell(g, Row(g, "U1", number), col); };
    EXPECT_EQ(volts("6"), "3V3"); // OUT, on N1
    EXPECT_EQ(volts("5"), "");    // CLK, on CK
    const std::string filled = volts("6") + "|" + volts("5");
    ASSERT_EQ(Run("kx::show clp RN1"), "1");
    ASSERT_EQ(Run("kx::show clp U1"), "1");
    EXPECT_EQ(volts("6") + "|" + volts("5"), filled);
}

} // namespace
