/*
 * Tests the memory-card chooser that chooseMemoryCard shows over a caller window. Each test queues
 * its clicks with whenModalShows before the call, because the chooser runs its own modal loop. The
 * tests then check what the call returned, the stored card path and cancel flag, that the chooser
 * is unloaded and that the caller is shown again. The fixture gives every test two fake volumes
 * and an earlier card path, so each test can see whether that path changed.
 */
#include "shell/ProgramState.h"
#include "shell/windows/frmSelectFlash.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include <QComboBox>

namespace {

class SelectFlashTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        // Two volumes, so a test can move the selection from index 0 to index 1 and see that the
        // returned path follows it.
        m_fake->volumes = {QStringLiteral("/media/u/CARD/"), QStringLiteral("/media/u/STICK/")};
        // The earlier choice; the ways out that return "" must leave it untouched.
        state().card.PercorsoMemoryCard = QStringLiteral("/media/u/EARLIER/");
    }
    static frmSelectFlash& chooser() { return frmSelectFlash::instance(); }

    StandInWindow m_caller; // shown again when the chooser closes
};

TEST_F(SelectFlashTest, EachWayOutLeavesThePathAndTheCancelFlagAsTheCallerExpects)
{
    struct Case {
        const char* how;
        QString returned;
        QString path;
        bool cancelled;
    };
    // OK by picture or label returns and stores the second volume with the flag false. Both
    // cancels return "" with the flag set. The close box returns "" with the flag false, and the
    // earlier path stays in all three.
    const Case cases[] = {
        {"picOk", "/media/u/STICK/", "/media/u/STICK/", false},
        {"lblOk", "/media/u/STICK/", "/media/u/STICK/", false},
        {"lblCancel", "", "/media/u/EARLIER/", true},
        {"picCancel", "", "/media/u/EARLIER/", true},
        {"close", "", "/media/u/EARLIER/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Reset per case, since the OK cases overwrite the path.
        state().card.PercorsoMemoryCard = QStringLiteral("/media/u/EARLIER/");
        // Set to true so the check inside the window proves that showing the chooser cleared it.
        state().card.AnnullaSelezioneFlash = true; // every showing starts with it cleared
        QStringList listed;
        whenModalShows([&] {
            auto* list = chooser().control<QComboBox>(QStringLiteral("cmdFlash"));
            EXPECT_FALSE(list->isEditable());
            for (int i = 0; i < list->count(); ++i)
                listed << list->itemText(i);
            EXPECT_EQ(list->currentIndex(), 0);
            EXPECT_FALSE(state().card.AnnullaSelezioneFlash);
            EXPECT_EQ(textOf(chooser(), QStringLiteral("lblExplore")), QStringLiteral("Explore"));
            // Picks the second volume before leaving, so an OK must return "/media/u/STICK/" and
            // not the preselected first.
            list->setCurrentIndex(1);
            if (QLatin1String(c.how) == QLatin1String("close"))
                chooser().widget()->close();
            else
                click(chooser(), QLatin1String(c.how));
        });
        EXPECT_EQ(chooseMemoryCard(&m_caller), c.returned);
        EXPECT_EQ(listed, m_fake->volumes);
        EXPECT_EQ(state().card.PercorsoMemoryCard, c.path);
        EXPECT_EQ(state().card.AnnullaSelezioneFlash, c.cancelled);
        EXPECT_FALSE(chooser().isLoaded());
        EXPECT_TRUE(m_caller.isVisible());
        // Unloads the caller so the next case's visibility check cannot pass on this case's
        // showing.
        m_caller.unload();
    }
}

TEST_F(SelectFlashTest, WithoutACardANoticeShowsAndTheChooserNever)
{
    m_fake->volumes.clear();
    SiNoSeen seen;
    // The single queued action must be taken by the notice; a count of 0 afterwards shows no
    // second modal window was waited for.
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    EXPECT_EQ(chooseMemoryCard(&m_caller), QString());
    EXPECT_EQ(seen.title, QStringLiteral("Memory card"));
    EXPECT_EQ(seen.text, QStringLiteral("No memory card found. Insert one and try again."));
    EXPECT_TRUE(seen.oneButton);
    EXPECT_FALSE(chooser().isLoaded());
    EXPECT_EQ(state().card.PercorsoMemoryCard, QStringLiteral("/media/u/EARLIER/"));
    EXPECT_FALSE(state().card.AnnullaSelezioneFlash);
    EXPECT_EQ(pendingModalActions(), 0);
}

TEST_F(SelectFlashTest, ExploreOpensTheCardAndTheChooserStays)
{
    whenModalShows([&] {
        // With nothing selected by hand, Explore opens the first volume, index 0.
        click(chooser(), QStringLiteral("lblExplore"));
        EXPECT_TRUE(chooser().isVisible());
        click(chooser(), QStringLiteral("lblOk"));
    });
    EXPECT_EQ(chooseMemoryCard(&m_caller), QStringLiteral("/media/u/CARD/"));
    EXPECT_EQ(m_fake->opened, QStringList{QStringLiteral("/media/u/CARD/")});
}

} // namespace
