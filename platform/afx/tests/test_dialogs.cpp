/*
 * Tests of a dialog and control layer that runs without a user. DoModal takes the next answer
 * pushed to AfxGetAnswerQueue under the dialog's key, writes its fields into controls found by
 * name or by numeric id, runs DoDataExchange, and logs one line per outcome. The other tests cover
 * sorted list and combo searches, edit selections, fixed font metrics, and CAfxItemList checked
 * against a plain item-by-item search. They also cover ReplaceString against a delete plus an add,
 * custom control classes in templates, and fills that wait until a list is first used. Fixtures
 * register a template in SetUp and remove it in TearDown, which then expects no window to be left.
 */
#include "afx/afx.h"
#include "afx/afxwinerror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {
// Template id that SetUp registers and that CNameDlg's constructor loads.
constexpr UINT IDD_NAME = 9100;

// Template dialog whose DoDataExchange binds controls 1001 to 1004 to its members. Its counters
// record how often OnInitDialog and the combo's selection notification ran.
class CNameDlg : public CDialog {
    DECLARE_DYNAMIC(CNameDlg)
public:
    CNameDlg() : CDialog(IDD_NAME) {}
    CString m_strName = "initial";
    int m_nCount = 3;
    // Held as an int because DDX_Check exchanges an int (0 or 1).
    int m_bFlag = 0;
    CString m_strChoice;
    int m_nInitCalls = 0;
    int m_nChoiceChanges = 0;
    CComboBox m_cmb;

protected:
    // Fills the combo box after the base initialisation, so the scripted answer "beta" for item
    // 1003 names an item in the list. Choosing it is what raises the one selection notification
    // that the first test counts.
    BOOL OnInitDialog() override {
        ++m_nInitCalls;
        CDialog::OnInitDialog();
        m_cmb.AddString("alpha");
        m_cmb.AddString("beta");
        return TRUE;
    }
    // DDX_Control comes first so that m_cmb is bound to control 1003 before DDX_CBString reads it.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 1003, m_cmb);
        DDX_Text(pDX, 1001, m_strName);
        // Limits the name to 8 characters. "abc" passes, while "much too long" (13 characters)
        // fails and makes DoModal take the next answer.
        DDV_MaxChars(pDX, m_strName, 8);
        // The exchange into an int fails on text that is not a number, such as "x12" or an empty
        // field. It then shows the "Please enter an integer." message that the log records.
        DDX_Text(pDX, 1002, m_nCount);
        DDX_Check(pDX, 1004, m_bFlag);
        DDX_CBString(pDX, 1003, m_strChoice);
    }
    // Reached through ON_CBN_SELCHANGE for control 1003 in the message map below.
    void OnChoice() { ++m_nChoiceChanges; }
    DECLARE_MESSAGE_MAP()
};
// The answer queue finds this dialog under the key "CNameDlg".
IMPLEMENT_DYNAMIC(CNameDlg, CDialog)
BEGIN_MESSAGE_MAP(CNameDlg, CDialog)
ON_CBN_SELCHANGE(1003, &CNameDlg::OnChoice)
END_MESSAGE_MAP()

// A dialog without a template: its controls come into being through data exchange.
class CBareDlg : public CDialog {
    // It is answered as "CBareDlg", and its single field is answered by the control id "7".
    DECLARE_DYNAMIC(CBareDlg)
public:
    CString m_strText;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 7, m_strText); }
};
IMPLEMENT_DYNAMIC(CBareDlg, CDialog)

class CDialogTest : public ::testing::Test {
protected:
    // Resets the queue so that answers and log lines from an earlier test do not leak in. Each
    // item gives the id, class, text, style, x, y, width, height and an answer name. The combo has
    // no name, so answers address it by its id "1003", and the OK button carries no name at all.
    void SetUp() override {
        AfxGetAnswerQueue().Reset();
        AfxDialogDef def;
        def.caption = "Name";
        def.style = WS_POPUP;
        def.items = {{1001, "EDIT", "", WS_TABSTOP, 0, 0, 50, 12, "name"},
                     {1002, "EDIT", "", 0, 0, 20, 50, 12, "count"},
                     {1003, "COMBOBOX", "", CBS_DROPDOWN, 0, 40, 50, 80, nullptr},
                     {1004, "BUTTON", "Flag", BS_AUTOCHECKBOX, 0, 60, 50, 12, "flag"},
                     {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON, 0, 80, 20, 12}};
        // The null module used here is the same one TearDown clears with AfxRemoveModuleResources.
        AfxAddDialogResource(nullptr, IDD_NAME, def);
    }
    // Every test must destroy the windows it made, because the window count is checked last.
    void TearDown() override {
        AfxRemoveModuleResources(nullptr);
        AfxGetAnswerQueue().Reset();
        EXPECT_EQ(AfxGetWindowCount(), 0);
    }
};
} // namespace

// A single OK answer sets all four fields. After DoModal returns, both the dialog's window and the
// bound combo's window are gone.
TEST_F(CDialogTest, ScriptedOkAppliesFieldsThroughDataExchange) {
    CNameDlg dlg;
    AfxGetAnswerQueue().PushDialog("CNameDlg", TRUE,
                                   {{"name", "abc"}, {"count", "42"}, {"flag", "1"}, {"1003", "beta"}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "abc");
    EXPECT_EQ(dlg.m_nCount, 42);
    EXPECT_EQ(dlg.m_bFlag, 1);
    EXPECT_EQ(dlg.m_strChoice, "beta");
    EXPECT_EQ(dlg.m_nChoiceChanges, 1); // choosing the item notified the dialog
    EXPECT_EQ(dlg.m_nInitCalls, 1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_cmb.m_hWnd, nullptr);
}

// With nothing queued DoModal cancels and logs "(unanswered)". A FALSE answer cancels without
// applying its fields, so m_strName keeps "initial" both times.
TEST_F(CDialogTest, UnansweredOrCancelledDialogKeepsMembers) {
    CNameDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strName, "initial");
    AfxGetAnswerQueue().PushDialog("CNameDlg", FALSE, {{"name", "changed"}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strName, "initial");
    EXPECT_EQ(AfxGetAnswerQueue().GetLogLines(),
              (std::vector<CString>{"dialog CNameDlg: cancel (unanswered)", "dialog CNameDlg: cancel"}));
}

// Each failing answer's validation message finds no answer of its own, so it logs "ok
// (unanswered)" and DoModal moves to the next dialog answer. Traced: dialog answer, integer
// message, dialog answer, length message, then the passing answer, giving five lines.
TEST_F(CDialogTest, ValidationFailureTakesTheNextAnswer) {
    CNameDlg dlg;
    AfxGetAnswerQueue().PushDialog("CNameDlg", TRUE, {{"count", "x12"}});          // not a number
    AfxGetAnswerQueue().PushDialog("CNameDlg", TRUE, {{"name", "much too long"}}); // too long
    AfxGetAnswerQueue().PushDialog("CNameDlg", TRUE, {{"count", "7"}, {"name", "ok"}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 7);
    EXPECT_EQ(dlg.m_strName, "ok");
    auto log = AfxGetAnswerQueue().GetLogLines();
    ASSERT_EQ(log.size(), 5u); // three dialog answers and two validation messages
    EXPECT_EQ(log[1], "question Please enter an integer.: ok (unanswered)");
    // A last failing answer with nothing after it cancels.
    AfxGetAnswerQueue().PushDialog("CNameDlg", TRUE, {{"count", ""}});
    // The empty count fails validation and the queue is empty, so the dialog cancels.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// CBareDlg has no template id. Control 7 exists only through DDX_Text, yet the answer "7" still
// reaches m_strText.
TEST_F(CDialogTest, DialogWithoutTemplateStillExchangesData) {
    CBareDlg dlg;
    dlg.m_strText = "before";
    AfxGetAnswerQueue().PushDialog("CBareDlg", TRUE, {{"7", "after"}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strText, "after");
}

// Sorted ignoring case, the items read b1 (0), B2 (1), D (2), d (3), F10 (4). "D" and "d" form one
// run of equal texts.
TEST_F(CDialogTest, SearchesOfASortedListMissTextsItDoesNotHold) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", 0, CRect(0, 0, 100, 100), nullptr, 0));
    CListBox lb;
    ASSERT_TRUE(lb.Create(LBS_SORT, CRect(), &parent, 5));
    for (const char* text : {"B2", "b1", "D", "d", "F10"})
        lb.AddString(text);
    // Before the first item, between two, after the last, and a longer text of an item's start.
    for (const char* missing : {"A", "C", "E", "G", "B", "F1", "F100", ""})
        EXPECT_EQ(lb.FindStringExact(-1, missing), LB_ERR) << missing;
    // "f10" equals "F10" when case is ignored.
    EXPECT_EQ(lb.FindStringExact(-1, "f10"), 4);
    // Equal texts ignoring case are one run: the search starts after nStartAfter and wraps within it.
    EXPECT_EQ(lb.FindStringExact(-1, "D"), 2);
    // Starting after 2 gives the run's next item, 3. Starting after 3 wraps back to the run's
    // start, 2.
    EXPECT_EQ(lb.FindStringExact(2, "D"), 3);
    EXPECT_EQ(lb.FindStringExact(3, "D"), 2);
    // A prefix finds the first item that starts with it; one no item starts with finds nothing.
    EXPECT_EQ(lb.FindString(-1, "f"), 4);
    EXPECT_EQ(lb.FindString(-1, "b"), 0);
    EXPECT_EQ(lb.FindString(-1, "E"), LB_ERR);
    EXPECT_EQ(lb.FindString(-1, "G"), LB_ERR);
}

// Sorted, the list reads Clock (0), net1 (1), Net2 (2).
TEST_F(CDialogTest, ListAndComboSearchesIgnoreCaseAndWrap) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", 0, CRect(0, 0, 100, 100), nullptr, 0));
    CListBox lb;
    ASSERT_TRUE(lb.Create(LBS_SORT | LBS_NOTIFY, CRect(), &parent, 5));
    lb.AddString("Net2");
    lb.AddString("net1");
    lb.AddString("Clock");
    CString s;
    lb.GetText(0, s);
    EXPECT_EQ(s, "Clock");
    EXPECT_EQ(lb.FindStringExact(-1, "NET1"), 1);
    // Index 2 is "Net2". Wrapping from 2 passes Clock at 0 and stops at net1 at 1.
    EXPECT_EQ(lb.FindString(1, "net"), 2); // starts after 1
    EXPECT_EQ(lb.FindString(2, "net"), 1); // wraps
    // An exact search needs the whole text to match, and no item is just "net".
    EXPECT_EQ(lb.FindStringExact(-1, "net"), LB_ERR);
    // The raw message, with wParam -1 meaning from the start, gives the same answer as the member
    // function.
    EXPECT_EQ(::SendMessage(lb.m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>("clock")),
              0);
    // SelectString searches by prefix, selects the first match after the start, and returns its
    // index.
    EXPECT_EQ(lb.SelectString(-1, "ne"), 1);
    EXPECT_EQ(lb.GetCurSel(), 1);
    // Deleting item 0, which sits above the selected item 1, moves the selection index to 0.
    lb.DeleteString(0);
    EXPECT_EQ(lb.GetCurSel(), 0); // the selection follows its item
    // Index 5 lies past the two remaining items.
    EXPECT_EQ(lb.GetText(5, s), LB_ERR);

    CComboBox cb;
    ASSERT_TRUE(cb.Create(CBS_DROPDOWNLIST, CRect(), &parent, 6));
    cb.AddString("one");
    cb.AddString("two");
    // Selecting by prefix also puts the item's text into the combo's edit text.
    EXPECT_EQ(cb.SelectString(-1, "TW"), 1);
    cb.GetWindowText(s);
    EXPECT_EQ(s, "two");
    // A SelectString that fails leaves the earlier selection (1) in place.
    EXPECT_EQ(cb.SelectString(-1, "zzz"), CB_ERR);
    EXPECT_EQ(cb.GetCurSel(), 1);
    // A selection of -1 clears both the selection and the text.
    cb.SetCurSel(-1);
    cb.GetWindowText(s);
    EXPECT_TRUE(s.IsEmpty());

    CEdit ed;
    ASSERT_TRUE(ed.Create(0, CRect(), &parent, 7));
    ed.SetWindowText("hello world");
    ed.SetSel(0, 5);
    // The 7-character "goodbye" replaces "hello" (0..5). The caret ends just after the inserted
    // text, at 7.
    ed.ReplaceSel("goodbye");
    ed.GetWindowText(s);
    EXPECT_EQ(s, "goodbye world");
    int a, b;
    ed.GetSel(a, b);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 7);
    // The range 0..-1 selects everything, so the end is 13, the length of "goodbye world".
    ed.SetSel(0, -1);
    ed.GetSel(a, b);
    EXPECT_EQ(b, 13);
    parent.DestroyWindow();
}

// The point size is given in tenths, so 85 means 8.5 points, stored as a height of -11.
// Measurements are fixed per font: 6 pixels a character for the normal weight, 7 for bold. A DC
// with no font selected measures 7 by 13 per character.
TEST_F(CDialogTest, FontMetricsAreDeterministic) {
    CFont f;
    ASSERT_TRUE(f.CreatePointFont(85, "Tahoma"));
    LOGFONT lf;
    f.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    CDC dc;
    dc.SelectObject(&f);
    // Four characters at 6 pixels each.
    EXPECT_EQ(dc.GetTextExtent("abcd").cx, 4 * 6);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmHeight, 11);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    dc.SelectObject(&bold);
    EXPECT_EQ(dc.GetTextExtent("abcd").cx, 4 * 7);
    CDC plain;
    EXPECT_EQ(plain.GetTextExtent(CString("ab")), CSize(14, 13)); // the default font
    // A window's font is what a DC on it measures with, and WM_GETFONT returns it.
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", 0, CRect(), nullptr, 0));
    w.SetFont(&f);
    // WM_GETFONT returns the very CFont that was set, and a client DC on the window measures with
    // it.
    EXPECT_EQ(reinterpret_cast<CFont*>(w.SendMessage(WM_GETFONT)), &f);
    CClientDC wdc(&w);
    EXPECT_EQ(wdc.GetTextExtent("a").cx, 6);
    w.DestroyWindow();
}

namespace kxtest {
// No run-time class information and inside a namespace: still answered by its own name.
class CPlainDlg : public CDialog {
public:
    CString m_strValue;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1, m_strValue); }
};
} // namespace kxtest

// The dialog has no run-time class and sits in namespace kxtest, yet its key is the bare class
// name. There is no fixture, so the queue is reset at both ends.
TEST(DialogKeys, AnsweredByTheObjectsOwnClassName) {
    AfxGetAnswerQueue().Reset();
    kxtest::CPlainDlg dlg;
    EXPECT_EQ(dlg.GetAnswerKey(), "CPlainDlg");
    AfxGetAnswerQueue().PushDialog("CPlainDlg", TRUE, {{"1", "v"}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strValue, "v");
    AfxGetAnswerQueue().Reset();
}

// The item list answers as a plain item-by-item search would, whether its items are in order
// (binary searches) or were put out of order by inserts and unsorted adds.
TEST(ItemList, SearchesAndSortedAddsMatchAnItemByItemSearch) {
    // Reference search: it starts just after `after` (or at 0 when `after` is out of range) and
    // wraps once. A prefix match compares the item's first key-length characters ignoring case, so
    // an empty key matches the start item. Example: items {a, ab, b}, after 1, prefix "a": it
    // checks b, then a, and returns 0.
    auto reference = [](const std::vector<CString>& items, int after, const CString& key, bool exact) {
        const int n = static_cast<int>(items.size());
        const int start = (after < 0 || after >= n) ? 0 : after + 1;
        for (int k = 0; k < n; ++k) {
            const int i = (start + k) % n;
            const CString& t = items[static_cast<size_t>(i)];
            if (exact ? t.CompareNoCase(key) == 0 : t.Left(key.GetLength()).CompareNoCase(key) == 0) return i;
        }
        return static_cast<int>(LB_ERR);
    };
    // Case variants, shared prefixes and the empty text exercise ties and prefix searches.
    const char* words[] = {"a", "A", "ab", "AB", "abc", "b", "B1", "b10", "b2", "net", "NET1", "net1", "Net2", ""};
    // A fixed seed keeps every round's sequence of operations the same from run to run.
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        CAfxItemList list;
        std::vector<CString> mirror;
        // Even rounds only add in sorted order, so the list stays in order. Odd rounds mix in
        // inserts (op 6 and 7) and deletes (op 8 and 9), which can break the order.
        const bool sortedOnly = round % 2 == 0;
        for (int step = 0; step < 60; ++step) {
            const CString w = words[rng() % std::size(words)];
            const int op = static_cast<int>(rng() % 10);
            if (op < 6 || sortedOnly) {
                // pos lies past the last item that is less than or equal to w ignoring case, so a
                // text equal to existing ones lands after them. Example: {a, B} plus "A" gives pos
                // 1. The position is checked only while the list is in order.
                size_t pos = 0;
                while (pos < mirror.size() && mirror[pos].CompareNoCase(w) <= 0) ++pos;
                const bool inOrder = std::is_sorted(mirror.begin(), mirror.end(), [](const CString& x, const CString& y) {
                    return x.CompareNoCase(y) < 0;
                });
                const int at = list.Add(w, TRUE);
                if (inOrder) {
                    EXPECT_EQ(at, static_cast<int>(pos));
                }
                // The mirror follows the index the list reports, so it stays equal even when the
                // list is out of order.
                mirror.insert(mirror.begin() + at, w);
            } else if (op < 8) {
                // The position is drawn from 0..size, so appending at the end is included.
                const int at = list.Insert(static_cast<int>(rng() % (mirror.size() + 1)), w);
                mirror.insert(mirror.begin() + at, w);
            } else if (!mirror.empty()) {
                const int at = static_cast<int>(rng() % mirror.size());
                list.Delete(at);
                mirror.erase(mirror.begin() + at);
            }
            ASSERT_EQ(list.Count(), static_cast<int>(mirror.size()));
            // After every step the whole list is compared with the mirror, item by item.
            for (int i = 0; i < list.Count(); ++i) ASSERT_EQ(list.m_items[static_cast<size_t>(i)].text, mirror[static_cast<size_t>(i)]);
            // The start positions include -1 and the last index (which is -1 for an empty list).
            // Each key is tried both exact and as a prefix.
            for (const char* key : {"a", "ab", "B", "b1", "net1", "NET", "zz", ""})
                for (int after : {-1, 0, 2, 5, list.Count() - 1})
                    for (bool exact : {true, false})
                        ASSERT_EQ(list.Find(after, key, exact), reference(mirror, after, key, exact))
                            << "key " << key << " after " << after << (exact ? " exact" : " prefix");
        }
    }
}

// Many items added at once land where the same items added one by one would, with their data,
// and a followed index (a combo box's selection) still names the same item.
TEST(ItemList, ABatchAddEqualsTheSameAddsOneByOne) {
    // Words with the same case ties as the test above, but without the empty text.
    const char* words[] = {"a", "A", "ab", "AB", "abc", "b", "B1", "b10", "b2", "net", "NET1", "net1", "Net2"};
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        CAfxItemList batch, single;
        // Every third round puts "zz" at the front, which leaves the list out of order.
        const bool outOfOrder = round % 3 == 2;
        for (int k = 0; k < static_cast<int>(rng() % 12); ++k) {
            const CString w = words[rng() % std::size(words)];
            batch.Add(w, TRUE);
            single.Add(w, TRUE);
        }
        if (outOfOrder) {
            batch.Insert(0, "zz");
            single.Insert(0, "zz");
        }
        // The followed index stands for a combo's selection. Its item is marked with data 1000 in
        // both lists so AddMany can be checked to keep pointing at it.
        int followed = batch.Count() > 0 ? static_cast<int>(rng() % static_cast<unsigned>(batch.Count())) : -1;
        const CString followedText = followed >= 0 ? batch.m_items[static_cast<size_t>(followed)].text : CString();
        const DWORD_PTR mark = 1000;
        if (followed >= 0) {
            batch.m_items[static_cast<size_t>(followed)].data = mark;
            single.m_items[static_cast<size_t>(followed)].data = mark;
        }
        // Each new item carries data k+1, so the check below can trace where each one landed.
        std::vector<CAfxItemList::NewItem> added;
        for (int k = 0; k < static_cast<int>(rng() % 20); ++k)
            added.push_back({words[rng() % std::size(words)], static_cast<DWORD_PTR>(k + 1)});
        // The one-by-one list sets each item's data at the index that Add reports.
        for (const auto& n : added) {
            const int at = single.Add(n.text, TRUE);
            single.m_items[static_cast<size_t>(at)].data = n.data;
        }
        // AddMany updates followed through the pointer, just as the individual adds would move it.
        batch.AddMany(added, TRUE, &followed);
        ASSERT_EQ(batch.Count(), single.Count());
        for (size_t i = 0; i < single.m_items.size(); ++i) {
            ASSERT_EQ(batch.m_items[i].text, single.m_items[i].text) << "round " << round << " item " << i;
            ASSERT_EQ(batch.m_items[i].data, single.m_items[i].data) << "round " << round << " item " << i;
        }
        if (followed >= 0) {
            EXPECT_EQ(batch.m_items[static_cast<size_t>(followed)].text, followedText);
            EXPECT_EQ(batch.m_items[static_cast<size_t>(followed)].data, mark);
        }
        for (const char* key : {"a", "b1", "net1", "zz"})
            EXPECT_EQ(batch.Find(-1, key, TRUE), single.Find(-1, key, TRUE));
    }
}

// A string replaced in a sorted list box or combo box ends as DeleteString and then AddString (AddStrings
// for a list box with a current item) leave it: the same texts, data and selection, the current index on
// the same item, in lists in order and out of order, the item moving up, down or staying.
TEST_F(CDialogTest, AReplacedStringEndsWhereADeleteAndAnAddPutIt) {
    // Replaces a string in sorted list boxes and combo boxes and compares the result with a delete
    // followed by an add.
    const char* words[] = {"a", "A", "ab", "AB", "abc", "b", "B1", "b10", "b2", "net", "NET1", "net1", "Net2"};
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", 0, CRect(0, 0, 100, 100), nullptr, 0));
    std::mt19937 rng(5);
    for (int round = 0; round < 80; ++round) {
        CListBox replacedList, addedList;
        CComboBox replacedCombo, addedCombo;
        ASSERT_TRUE(replacedList.Create(LBS_SORT, CRect(), &parent, 5) && addedList.Create(LBS_SORT, CRect(), &parent, 6));
        ASSERT_TRUE(replacedCombo.Create(CBS_SORT, CRect(), &parent, 7) && addedCombo.Create(CBS_SORT, CRect(), &parent, 8));
        const int count = 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < count; ++k) {
            const char* w = words[rng() % std::size(words)];
            // Each item's data is its add order, k+1, so items with equal texts can be told apart.
            for (CListBox* l : {&replacedList, &addedList}) l->SetItemData(l->AddString(w), static_cast<DWORD_PTR>(k + 1));
            for (CComboBox* c : {&replacedCombo, &addedCombo}) c->SetItemData(c->AddString(w), static_cast<DWORD_PTR>(k + 1));
        }
        // Every fourth round puts "zz" at index 0, which makes the lists out of order.
        if (round % 4 == 3) { // out of order
            for (CListBox* l : {&replacedList, &addedList}) l->InsertString(0, "zz");
            for (CComboBox* c : {&replacedCombo, &addedCombo}) c->InsertString(0, "zz");
        }
        const int n = replacedList.GetCount();
        // One round in three has no current item (-1). In the others a random item is current.
        const int current = round % 3 == 0 ? -1 : static_cast<int>(rng() % static_cast<unsigned>(n));
        for (CListBox* l : {&replacedList, &addedList}) l->SetCurSel(current);
        for (CComboBox* c : {&replacedCombo, &addedCombo}) c->SetCurSel(current);
        const int gone = static_cast<int>(rng() % static_cast<unsigned>(n));
        const CString text = words[rng() % std::size(words)];
        const DWORD_PTR data = 99;
        // The returned index is where the new text landed, and it must hold data 99.
        const int listAt = replacedList.ReplaceString(gone, text, data);
        addedList.DeleteString(static_cast<UINT>(gone));
        // This is the reference side's choice between AddString and AddStrings. Its result is what
        // ReplaceString is compared against.
        if (addedList.GetCurSel() == LB_ERR) {
            addedList.SetItemData(addedList.AddString(text), data);
        } else {
            addedList.AddStrings({{text, data}});
        }
        const int comboAt = replacedCombo.ReplaceString(gone, text, data);
        addedCombo.DeleteString(static_cast<UINT>(gone));
        addedCombo.SetItemData(addedCombo.AddString(text), data);
        ASSERT_EQ(replacedList.GetCount(), addedList.GetCount());
        for (int i = 0; i < addedList.GetCount(); ++i) {
            CString a, b;
            replacedList.GetText(i, a);
            addedList.GetText(i, b);
            ASSERT_EQ(a, b) << "round " << round << " item " << i;
            ASSERT_EQ(replacedList.GetItemData(i), addedList.GetItemData(i)) << "round " << round << " item " << i;
            // Compares each item's selected state as well as its text and data.
            ASSERT_EQ(replacedList.GetSel(i), addedList.GetSel(i)) << "round " << round << " item " << i;
            replacedCombo.GetLBText(i, a);
            addedCombo.GetLBText(i, b);
            ASSERT_EQ(a, b) << "round " << round << " item " << i;
            ASSERT_EQ(replacedCombo.GetItemData(i), addedCombo.GetItemData(i)) << "round " << round << " item " << i;
        }
        EXPECT_EQ(replacedList.GetCurSel(), addedList.GetCurSel()) << "round " << round;
        EXPECT_EQ(replacedCombo.GetCurSel(), addedCombo.GetCurSel()) << "round " << round;
        EXPECT_EQ(replacedList.GetItemData(listAt), data);
        EXPECT_EQ(replacedCombo.GetItemData(comboAt), data);
        for (CListBox* l : {&replacedList, &addedList}) l->DestroyWindow();
        for (CComboBox* c : {&replacedCombo, &addedCombo}) c->DestroyWindow();
    }
    // An empty list has no item 0 to replace.
    CListBox empty;
    ASSERT_TRUE(empty.Create(LBS_SORT, CRect(), &parent, 9));
    EXPECT_EQ(empty.ReplaceString(0, "a", 1), LB_ERR);
}

// ---------------------------------------------------------------- custom controls of a template
namespace {
// Template id shared by the dialog and the form view below.
constexpr UINT IDD_CUSTOM = 9110;
constexpr UINT kCustomId = 1201;

// Count of live CCustomProbe objects. TearDown expects 0, so every probe must be deleted along
// with its window.
int g_customAlive = 0;

// The window object a registered class's procedure attaches to each window made from the class.
class CCustomProbe : public CWnd {
public:
    CCustomProbe() { ++g_customAlive; }
    ~CCustomProbe() override { --g_customAlive; }
    // The probe deletes itself when its window is destroyed, because nothing else owns it.
    void PostNcDestroy() override { delete this; }
};

// Procedure of the registered class. It makes a probe for each message it receives; when Attach
// fails, the new probe is deleted at once and -1 is returned. Otherwise the message goes on
// through the attached object.
LRESULT CustomProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* w = new CCustomProbe;
    if (!w->Attach(hWnd)) {
        delete w;
        return -1;
    }
    return w->SendMessage(message, wParam, lParam);
}

// Refuses creation by returning -1 for WM_CREATE, and returns 0 for everything else.
LRESULT RefusingCustomProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_CREATE ? -1 : 0;
}

// Records whether the custom control already existed, with a probe attached, when OnInitDialog
// ran.
class CCustomDlg : public CDialog {
    DECLARE_DYNAMIC(CCustomDlg)
public:
    CCustomDlg() : CDialog(IDD_CUSTOM) {}
    bool m_bCustomAtInit = false;

protected:
    BOOL OnInitDialog() override {
        // The cast succeeds only when the item's window object is a CCustomProbe, that is, when
        // CustomProc made it.
        m_bCustomAtInit = dynamic_cast<CCustomProbe*>(GetDlgItem(static_cast<int>(kCustomId))) != nullptr;
        return CDialog::OnInitDialog();
    }
};
IMPLEMENT_DYNAMIC(CCustomDlg, CDialog)

class CCustomForm : public CFormView {
public:
    CCustomForm() : CFormView(IDD_CUSTOM) {}
};

class TemplateCustomControls : public ::testing::Test {
protected:
    // Clears the last error so that tests which read GetLastError see only what their own calls
    // set.
    void SetUp() override {
        AfxGetAnswerQueue().Reset();
        ::SetLastError(0);
    }
    void TearDown() override {
        // The class, registered by AddTemplate or by the test, always uses this name.
        UnregisterClassA("ProbeCustom", nullptr);
        AfxRemoveModuleResources(nullptr);
        AfxGetAnswerQueue().Reset();
        EXPECT_EQ(g_customAlive, 0);
        EXPECT_EQ(AfxGetWindowCount(), 0); // nothing half made is left behind
    }
    // A template with an edit box, then a control of the class cls (registered with proc when given).
    static void AddTemplate(const char* cls, WNDPROC proc = nullptr) {
        // The class is always named "ProbeCustom" and is registered only when proc is given. A cls
        // such as "ProbeNobody" names no registered class. The ASSERT sits in braces inside a
        // function that returns void.
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "ProbeCustom";
        if (proc) { ASSERT_NE(RegisterClassA(&wc), 0); }
        AfxDialogDef def;
        def.style = WS_POPUP;
        // The custom item has text "inside" and is 120 by 60 at (5, 20); the test checks that size
        // and text.
        def.items = {{1202, "EDIT", "", WS_TABSTOP, 0, 0, 50, 12, "text"},
                     {kCustomId, cls, "inside", WS_VISIBLE, 5, 20, 120, 60, "custom"}};
        AfxAddDialogResource(nullptr, IDD_CUSTOM, def);
    }
};
} // namespace

// The class is found with a lowercase name. The control exists before OnInitDialog, with the
// template's text and size and the dialog's font. The modal path builds it too.
TEST_F(TemplateCustomControls, AControlOfARegisteredClassIsMadeByItsClassProcedure) {
    AddTemplate("probecustom", CustomProc); // class names compare without regard to case
    CCustomDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_CUSTOM));
    EXPECT_TRUE(dlg.m_bCustomAtInit); // there before the dialog initialises
    auto* custom = dynamic_cast<CCustomProbe*>(dlg.GetDlgItem(static_cast<int>(kCustomId)));
    ASSERT_NE(custom, nullptr);
    CString text;
    custom->GetWindowText(text);
    EXPECT_EQ(text, "inside");
    CRect r;
    custom->GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(120, 60));
    EXPECT_EQ(custom->GetFont(), dlg.GetFont());
    dlg.DestroyWindow(); // the attached object goes with its window
    EXPECT_EQ(g_customAlive, 0);
    CCustomDlg modal;
    AfxGetAnswerQueue().PushDialog("CCustomDlg", TRUE, {{"text", "x"}});
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_TRUE(modal.m_bCustomAtInit);
}

// An unregistered class makes DoModal return -1 with ERROR_CANNOT_FIND_WND_CLASS, and modeless
// Create fail. A class whose procedure refuses WM_CREATE also fails. Neither path leaves a window
// open.
TEST_F(TemplateCustomControls, AClassNotRegisteredOrAControlRefusedKeepsTheDialogFromOpening) {
    AddTemplate("ProbeNobody");
    CCustomDlg modal;
    AfxGetAnswerQueue().PushDialog("CCustomDlg", TRUE, {});
    EXPECT_EQ(modal.DoModal(), -1);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_FALSE(modal.m_bCustomAtInit || modal.m_hWnd); // never initialised, nothing left open
    CCustomDlg modeless;
    EXPECT_FALSE(modeless.Create(IDD_CUSTOM));
    EXPECT_EQ(modeless.m_hWnd, nullptr);
    AddTemplate("ProbeCustom", RefusingCustomProc);
    EXPECT_FALSE(modeless.Create(IDD_CUSTOM));
    EXPECT_EQ(modeless.m_hWnd, nullptr);
}

// A refused control says so, whatever error an earlier call left: the class was found.
TEST_F(TemplateCustomControls, ARefusedControlIsNotReportedAsAClassNotRegistered) {
    AddTemplate("ProbeCustom", RefusingCustomProc);
    ::SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    CCustomDlg dlg;
    EXPECT_FALSE(dlg.Create(IDD_CUSTOM));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_CANNOT_CREATE_WINDOW));
    // It is unregistered first so that it can be registered again by hand, this time without a
    // procedure.
    UnregisterClassA("ProbeCustom", nullptr);
    AddTemplate("ProbeCustom");
    WNDCLASSA noProc{};
    noProc.lpszClassName = "ProbeCustom";
    ASSERT_NE(RegisterClassA(&noProc), 0);
    ::SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    // A class registered with no procedure also fails as ERROR_CANNOT_CREATE_WINDOW, not as a
    // class that cannot be found.
    EXPECT_FALSE(dlg.Create(IDD_CUSTOM));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_CANNOT_CREATE_WINDOW));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// A system control class works in a template without being registered.
TEST_F(TemplateCustomControls, TheSystemsOwnControlClassesNeedNoRegistration) {
    AddTemplate("msctls_updown32");
    CCustomDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_CUSTOM));
    EXPECT_NE(dlg.GetDlgItem(static_cast<int>(kCustomId)), nullptr);
    dlg.DestroyWindow();
}

TEST_F(TemplateCustomControls, AFormWhoseTemplateCannotBeMadeIsNotCreated) {
    AddTemplate("ProbeNobody");
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "frame", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 1));
    // Allocated with new because a failed Create deletes the view. The test never deletes it;
    // m_pDeletedFlag reports that the deletion happened.
    auto* form = new CCustomForm;
    bool deleted = false;
    form->m_pDeletedFlag = &deleted;
    EXPECT_FALSE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1, nullptr));
    EXPECT_TRUE(deleted); // the view went with its window, as a view does
    EXPECT_TRUE(parent.GetChildren().empty());
    parent.DestroyWindow();
}

// A pending fill runs once, at the first read or change of the list, before it: the list then reads,
// finds and selects as if the items had been added at once, and a selection made before follows its item.
TEST_F(CDialogTest, APendingFillRunsOnceBeforeTheListIsFirstUsed) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", 0, CRect(0, 0, 100, 100), nullptr, 0));
    CListBox lb;
    ASSERT_TRUE(lb.Create(LBS_SORT, CRect(), &parent, 5));
    lb.AddString("M");
    ASSERT_EQ(lb.SetCurSel(0), 0);
    int runs = 0;
    // The fill adds three items with data. runs counts how many times it executes.
    lb.SetPendingFill([&] {
        ++runs;
        lb.AddStrings({{"C", 3}, {"A", 1}, {"Z", 26}});
    });
    EXPECT_TRUE(lb.HasPendingFill());
    EXPECT_EQ(runs, 0);
    // GetCurSel runs the fill first. "M" was at 0, and after A and C it sits at 2; Z lands at 3
    // with data 26.
    EXPECT_EQ(lb.GetCurSel(), 2); // "M" after "A" and "C"
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(lb.HasPendingFill());
    EXPECT_EQ(lb.GetCount(), 4);
    EXPECT_EQ(lb.GetItemData(3), 26u);
    EXPECT_EQ(runs, 1);

    // Each way in runs it: a search, an add (which goes in after the fill's items), a selection.
    CComboBox cb;
    ASSERT_TRUE(cb.Create(CBS_SORT, CRect(), &parent, 6));
    // The search runs the fill first, which gives net1 (0) and net2 (1).
    cb.SetPendingFill([&] { cb.AddStrings({{"net1", 1}, {"net2", 2}}); });
    EXPECT_EQ(cb.FindStringExact(-1, "NET2"), 1);
    cb.SetPendingFill([&] { cb.AddStrings({{"b", 3}}); });
    // The fill first puts "b" ahead of net1 and net2. Then "a" sorts before "b" at 0, for 4 items
    // in all.
    EXPECT_EQ(cb.AddString("a"), 0);
    EXPECT_EQ(cb.GetCount(), 4);
    cb.SetPendingFill([&] { cb.AddStrings({{"0", 4}}); });
    // The fill's "0" sorts before "a", so the item selected at 0 is "0", and the combo shows it.
    EXPECT_EQ(cb.SetCurSel(0), 0);
    CString s;
    cb.GetWindowText(s);
    EXPECT_EQ(s, "0");
    // A reset drops a fill that has not run: its items would go with the rest.
    cb.SetPendingFill([&] { cb.AddStrings({{"late", 5}}); });
    // The reset discards the fill before it ever runs, so the count stays 0.
    cb.ResetContent();
    EXPECT_EQ(cb.GetCount(), 0);
}
