// Unwritten edits on the window: the editors changed since the last Read, Write or Open carry the
// edit mark, and so does the Write button; Read, Open, Default and Exit ask before they discard
// them (declined: nothing happens; accepted: the command runs).

#include "session/ButtonCommands.h"
#include "support/AppRig.h"
#include "support/TempDir.h"
#include "widgets/Theme.h"

#include <QTest>
#include <gtest/gtest.h>

namespace servo::testing {
namespace {

using widgets::theme::IsMarkedEdited;

class UnwrittenEditsTest : public ::testing::Test {
protected:
    UnwrittenEditsTest() {
        rig.PlugAdapter();
        rig.PlugServo(ServoFamily::FamilyA);
        for (int i = 0; i < 2 && !form.Session().Link().ServoPresent; ++i)
            rig.Tick();
        rig.RestartPoll();
        form.vgcrnrbtnCornerButton1->click(); // Read
        rig.RestartPoll();
    }

    bool WriteMarked() const { return IsMarkedEdited(form.vgcrnrbtnCornerButton2); }
    std::size_t Reports() const { return rig.adapter.received.size(); }

    AppRig rig;
    app::TForm1& form = rig.form;
    params::ui::MainParamPage& page = *rig.form.cxtbsht1;
    TempDir dir;
};

TEST_F(UnwrittenEditsTest, AChangeMarksItsEditorAndWriteUntilWrittenOrReadOrOpened) {
    ASSERT_FALSE(WriteMarked());
    page.vgtrckbrAngle->setValue(150);
    EXPECT_TRUE(IsMarkedEdited(page.lbl2));
    EXPECT_TRUE(IsMarkedEdited(page.lbl11)) << "one travel on both bars";
    EXPECT_FALSE(IsMarkedEdited(page.lbl6));
    EXPECT_TRUE(WriteMarked());
    // Back to the value read: nothing left to write.
    page.vgtrckbrAngle->setValue(200);
    EXPECT_FALSE(IsMarkedEdited(page.lbl2));
    EXPECT_FALSE(WriteMarked());

    // Cleared by each of Write, Read (answered yes) and Open (answered yes).
    page.edtL1Time->setValue(7.65);
    EXPECT_TRUE(IsMarkedEdited(page.edtL1Time));
    form.vgcrnrbtnCornerButton2->click();
    rig.RestartPoll();
    EXPECT_FALSE(IsMarkedEdited(page.edtL1Time));
    EXPECT_FALSE(WriteMarked());

    const std::string file = dir.File("a.svo");
    rig.platform.saveAnswers.push_back(file);
    form.vgcrnrbtnCornerButton4->click();

    page.vgckNB->setChecked(!page.vgckNB->isChecked());
    EXPECT_TRUE(IsMarkedEdited(page.vgckNB));
    form.vgcrnrbtnCornerButton1->click();
    rig.RestartPoll();
    EXPECT_FALSE(IsMarkedEdited(page.vgckNB));
    EXPECT_FALSE(WriteMarked());

    page.vgtrckbrDamping->setValue(420);
    EXPECT_TRUE(IsMarkedEdited(page.lbl4));
    rig.platform.openAnswers.push_back(file);
    form.vgcrnrbtnCornerButton3->click();
    EXPECT_FALSE(IsMarkedEdited(page.lbl4));
    EXPECT_FALSE(WriteMarked());
    EXPECT_EQ(rig.platform.confirmations.size(), 2u) << "Read and Open asked, Write did not";
}

TEST_F(UnwrittenEditsTest, ReadOpenDefaultAndExitAskBeforeDiscardingEdits) {
    form.show();
    const std::string file = dir.File("a.svo");
    rig.platform.saveAnswers.push_back(file);
    form.vgcrnrbtnCornerButton4->click();
    // Nothing to discard: no question.
    form.vgcrnrbtnCornerButton1->click();
    rig.RestartPoll();
    EXPECT_TRUE(rig.platform.confirmations.empty());
    const struct {
        const char* what;
        QPushButton* button;
        const char* question;
    } commands[] = {
        {"Read", form.vgcrnrbtnCornerButton1, session::DiscardForRead},
        {"Open", form.vgcrnrbtnCornerButton3, session::DiscardForOpen},
        {"Default", form.vgcrnrbtnCornerButton9, session::DiscardForDefault},
        {"Exit", form.vgcrnrbtnCornerButton6, session::DiscardForExit},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        c.button->setEnabled(true); // Default is offered by some families only
        page.vgtrckbrAngle->setValue(150);
        rig.platform.confirmations.clear();
        rig.platform.openAnswers.push_back(file);

        // Declined: nothing is sent, no dialog shown, the edit and its mark stay, the window too.
        const std::size_t before = Reports();
        rig.platform.confirmAnswers.push_back(false);
        c.button->click();
        ASSERT_EQ(rig.platform.confirmations.size(), 1u);
        EXPECT_EQ(rig.platform.confirmations[0].first, c.question);
        EXPECT_EQ(rig.platform.confirmations[0].second, session::UnwrittenEditsCaption);
        EXPECT_EQ(Reports(), before);
        EXPECT_EQ(rig.platform.openAnswers.size(), 1u) << "no open dialog";
        EXPECT_EQ(page.vgtrckbrAngle->value(), 150);
        EXPECT_TRUE(WriteMarked());
        EXPECT_TRUE(form.isVisible());

        // Accepted: the command runs.
        rig.platform.confirmAnswers.push_back(true);
        c.button->click();
        rig.RestartPoll();
        EXPECT_EQ(rig.platform.confirmations.size(), 2u);
        if (c.button == form.vgcrnrbtnCornerButton6) {
            EXPECT_FALSE(form.isVisible());
        } else if (c.button == form.vgcrnrbtnCornerButton3) {
            EXPECT_TRUE(rig.platform.openAnswers.empty());
            EXPECT_EQ(page.vgtrckbrAngle->value(), 200);
        } else {
            EXPECT_GT(Reports(), before);
        }
        if (c.button == form.vgcrnrbtnCornerButton1) {
            EXPECT_EQ(page.vgtrckbrAngle->value(), 200) << "Read is the way back to the servo's values";
        }
        rig.platform.openAnswers.clear();
    }
}

} // namespace
} // namespace servo::testing
