/*
 * Checks the editor library's entry points: initialisation and the order of its steps, a host
 * start that initialises the editor it finds, the main entry's reason codes, the document
 * template's strings, and what a first open wires together. Each test that reads the record of
 * steps from KXTableEditorInitSteps clears it first, so only its own calls show.
 */
#include "KXShellFixture.h"

#include "KXTableEditor.h"
#include "pane/KXBottomPaneContainerView.h"
#include "shell/KXTableChildFrm.h"
#include "shell/KXTableDoc.h"

#include "afx/afxdoc.h"
#include "afx/afxres.h"
#include "kxmsgsrvr/KXMsgIds.h"
#include "kxerrorhandler/KXErrorHandler.h"

#include <gtest/gtest.h>

using EntryTest = KXShellFixture;

TEST_F(EntryTest, InitialisationRunsTheSiblingsInTheirOrderEveryTime) {
    KXTableEditorClearInitSteps();
    InitKXTableEditorDLL();
    // The second call runs every step again instead of being skipped, so the expected record is
    // the ten steps twice in the same order.
    InitKXTableEditorDLL();
    const std::vector<std::string> once = {
        "resources",     "kxcontrols",    "kxcommon",    "kxclipboard",       "kxaddblock",
        "kxmodelassign", "kxinstsigpane", "kxassoccomp", "rmx/tblerrors.txt", "factories"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(KXTableEditorInitSteps(), twice);
    // The message file gave its texts.
    EXPECT_TRUE(CKXErrorHandler::HasMessage("KXTABLE-169"));
}

TEST_F(EntryTest, AHostStartedWhereTheEditorIsLoadedInitialisesThatEditor) {
    // A host started in a process that holds the editor (this program, whichever way it was linked) takes
    // that editor; a second copy loaded beside it would be initialised instead, with globals of its own.
    m_app->Stop();
    // The fixture's host is stopped and the record cleared, so the steps seen come only from this
    // new host's start.
    KXTableEditorClearInitSteps();
    std::ostringstream out;
    CKXHostCore core(out);
    core.SetQuiet(true);
    CKXHostApp app(core);
    std::string err;
    ASSERT_TRUE(app.Start("", "", err, KXEditorLibraryPath())) << err;
    ASSERT_FALSE(KXTableEditorInitSteps().empty());
    // With "factories" as the last step, the start ran the whole sequence the first test lists.
    EXPECT_EQ(KXTableEditorInitSteps().back(), "factories");
    app.Stop();
}

TEST_F(EntryTest, ThreadNotificationsChangeNothingAndToolbarsAreNone) {
    KXTableEditorClearInitSteps();
    // Reason codes 2 and 3 return 1 but record no step, so they leave the editor uninitialised.
    EXPECT_EQ(KXTableEditorDllMain(nullptr, 2, nullptr), 1);
    EXPECT_EQ(KXTableEditorDllMain(nullptr, 3, nullptr), 1);
    EXPECT_TRUE(KXTableEditorInitSteps().empty());
    EXPECT_EQ(DllAddToolBars(), 1);
    // Attaching with no module handle fails the load before anything is initialised.
    EXPECT_EQ(KXTableEditorDllMain(nullptr, 1, nullptr), 0);
    EXPECT_TRUE(KXTableEditorInitSteps().empty());
}

TEST_F(EntryTest, TheTemplateIsTheTableDocumentType) {
    std::unique_ptr<CDocTemplate> tmpl(DllGetDocTemplate());
    ASSERT_TRUE(tmpl);
    CString s;
    // GetDocString picks one newline-separated field of the IDR_KXTABLETYPE string checked below:
    // filterName is the fourth field, filterExt the fifth and regFileTypeId the sixth.
    ASSERT_TRUE(tmpl->GetDocString(s, CDocTemplate::regFileTypeId));
    EXPECT_EQ(s, CString("KXTable.Document"));
    ASSERT_TRUE(tmpl->GetDocString(s, CDocTemplate::filterExt));
    EXPECT_EQ(s, CString(".tbl"));
    ASSERT_TRUE(tmpl->GetDocString(s, CDocTemplate::filterName));
    EXPECT_EQ(s, CString("Design Editor Table Files (*.tbl)"));
    CString whole;
    ASSERT_TRUE(whole.LoadString(IDR_KXTABLETYPE));
    EXPECT_EQ(whole, CString("\nKXTable\nKXTable\nDesign Editor Table Files "
                             "(*.tbl)\n.tbl\nKXTable.Document\nKXTable Document"));
}

TEST_F(EntryTest, OpeningCreatesDocumentFrameAndPanesWiredTogether) {
    ASSERT_TRUE(Open("work.board:sch", 1));
    ASSERT_TRUE(Doc());
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Ccp());
    ASSERT_TRUE(Clp());
    ASSERT_TRUE(Slp());
    // Pointer equality shows the panes use the very frame and comment store the document holds.
    EXPECT_EQ(Ccp()->GetChildFrame(), Frame());
    EXPECT_EQ(Frame()->GetInstancePaneView(), Clp());
    EXPECT_EQ(Frame()->GetSignalPaneView(), Slp());
    EXPECT_TRUE(Doc()->GetComments());
    EXPECT_EQ(Ccp()->GetCommentStore(), Doc()->GetComments());
    // Exactly one opened notification shows the open announced the design once.
    EXPECT_EQ(Notifications(MSG_DESIGN_OPENED).size(), 1u);
}
