#include "playerconfig/frmPlayerConfig.h"
#include "projects/ProjectCreation.h"
#include "projects/ProjectDatabase.h"
#include "projects/ProjectLoader.h"
#include "projects/SaveMarker.h"
#include "shell/FileCopy.h"
#include "shell/Language.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/frmProgress.h"
#include "shell/windows/frmSelectFlash.h"
#include "tests/projects/ProjectWindowTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/WindowHelpers.h"

#include <QComboBox>
#include <QDirIterator>
#include <QRegularExpression>
#include <QLabel>
#include <cerrno>

namespace {

// An inputs project with two combinations, opened in the configuration
// window; an empty folder stands in for the card the platform lists.
class CardWindowTest : public ConfigWindowTest {
protected:
    void SetUp() override
    {
        ConfigWindowTest::SetUp();
        writeFile(QStringLiteral("Music/song.mp3"), mp3files::mpeg1());
        writeFile(QStringLiteral("Music/other.mp3"), mp3files::mpeg1(500));
        QDir().mkpath(card());
        m_fake->volumes = {card()};
        NewProjectKind kind;
        kind.playerMode = PlayerMode::LogicInputs;
        kind.playerConfigDesc = QStringLiteral("Tirk (Inputs)");
        ASSERT_TRUE(createProject(state().settings.ProjectsDir, QStringLiteral("Shop"), kind, programFolder()).ok());
    }

    static frmPlayerConfig& w() { return frmPlayerConfig::instance(); }
    QString card() const { return path(QStringLiteral("card/")); }
    static QString label() { return textOf(w(), QStringLiteral("lblPathMemoryCard")); }

    void open()
    {
        ASSERT_TRUE(loadProjectIdentity(project(QStringLiteral("Shop"))).loaded());
        w().Funzione = kProjectFromDisk;
        w().show();
        ASSERT_TRUE(w().inputsDatabase().assign(1, QStringLiteral("song.mp3"), path(QStringLiteral("Music"))));
        ASSERT_TRUE(w().inputsDatabase().assign(6, QStringLiteral("other.mp3"), path(QStringLiteral("Music"))));
        m_fake->messages.clear();
    }
    // Write memory card, answered Yes: it is refused naming `file` (a path
    // under the test folder) missing for `combination`, and the card holds nothing.
    void expectWriteRefusedAsMissing(const QString& file, int combination)
    {
        SiNoSeen missing;
        answerNextSiNo(SiNoAnswer::Yes, &missing);
        click(w(), QStringLiteral("lblRecordFlash"));
        EXPECT_EQ(missing.title, QStringLiteral("File not found"));
        EXPECT_TRUE(missing.text.contains(QLatin1Char('\n') + path(file) +
                                          QStringLiteral(" (input combination %1)\n").arg(combination)))
            << missing.text.toStdString();
        EXPECT_TRUE(onCard().isEmpty());
    }
    QStringList onCard() const
    {
        QStringList out;
        QDirIterator it(card(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(card()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
};

TEST_F(CardWindowTest, TheFirstWriteAsksForTheCardWritesItSilentlyAndShowsItsPath)
{
    open();
    EXPECT_EQ(label(), QStringLiteral("Memory Card Path not selected"));
    // The write's caption is also the title of its probe notice.
    EXPECT_EQ(textOf(w(), QStringLiteral("lblRecordFlash")), LeggiStringaLingua("0040037"));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblCancellaFlash")), LeggiStringaLingua("0040036"));
    whenModalShows([] { click(frmSelectFlash::instance(), QStringLiteral("lblOk")); });
    click(w(), QStringLiteral("lblRecordFlash"));

    EXPECT_EQ(onCard(), (QStringList{"1.mp3", "6.mp3", "Config.cfg", "Config.txt", "inputcfg.mdb"}));
    EXPECT_EQ(bytesOf(card() + QStringLiteral("6.mp3")), mp3files::mpeg1(500));
    EXPECT_EQ(label(), QStringLiteral("Memory card: ") + card());
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_EQ(pendingModalActions(), 0);
    EXPECT_FALSE(frmProgress::instance().isLoaded());
    EXPECT_TRUE(w().widget()->isEnabled());
    EXPECT_TRUE(w().inputsDatabase().isOpen()); // closed for the copy, open again
    EXPECT_EQ(m_fake->busyDepth, 0);

    // The card stays chosen: the next write asks nothing.
    click(w(), QStringLiteral("lblRecordFlash"));
    EXPECT_EQ(pendingModalActions(), 0);
}

TEST_F(CardWindowTest, ACardChosenElsewhereShowsFromTheLoadAndADoubleClickChoosesAnother)
{
    state().card.PercorsoMemoryCard = card();
    open();
    EXPECT_EQ(label(), QStringLiteral("Memory card: ") + card());

    m_fake->volumes = {card(), path(QStringLiteral("other/"))};
    whenModalShows([] {
        frmSelectFlash::instance().control<QComboBox>(QStringLiteral("cmdFlash"))->setCurrentIndex(1);
        click(frmSelectFlash::instance(), QStringLiteral("lblOk"));
    });
    emit w().control<ClickableLabel>(QStringLiteral("lblPathMemoryCard"))->doubleClicked();
    EXPECT_EQ(label(), QStringLiteral("Memory card: ") + path(QStringLiteral("other/")));

    // A screen reader's press on the label is its double-click.
    whenModalShows([] {
        frmSelectFlash::instance().control<QComboBox>(QStringLiteral("cmdFlash"))->setCurrentIndex(0);
        click(frmSelectFlash::instance(), QStringLiteral("lblOk"));
    });
    pressAccessibly(w().control<QWidget>(QStringLiteral("lblPathMemoryCard")));
    EXPECT_EQ(label(), QStringLiteral("Memory card: ") + card());
}

TEST_F(CardWindowTest, APulledCardIsNeitherWrittenNorErasedAndMustBeChosenAgain)
{
    for (const char* button : {"lblRecordFlash", "lblCancellaFlash"}) {
        SCOPED_TRACE(button);
        state().card.PercorsoMemoryCard = card();
        open();
        writeFile(QStringLiteral("card/keep.txt"), "x");
        m_fake->volumes.clear(); // its folder is still there, the volume is not
        m_fake->answers.enqueue(Platform::Answer::Yes);
        m_fake->answers.enqueue(Platform::Answer::Yes);
        SiNoSeen seen;
        answerNextSiNo(SiNoAnswer::Yes, &seen);
        click(w(), QLatin1String(button));
        EXPECT_TRUE(seen.text.startsWith(QStringLiteral("The chosen memory card is no longer there:\n") + card()));
        EXPECT_EQ(onCard(), QStringList{QStringLiteral("keep.txt")});
        EXPECT_EQ(state().card.PercorsoMemoryCard, QString());
        EXPECT_EQ(label(), QStringLiteral("Memory Card Path not selected"));
        m_fake->volumes = {card()};
        m_fake->answers.clear();
    }
}

TEST_F(CardWindowTest, ARefusedPlanOrAFailedWriteIsToldAndARefusedPlanTouchesNothing)
{
    state().card.PercorsoMemoryCard = card();
    open();
    QFile::remove(path(QStringLiteral("Music/other.mp3")));
    expectWriteRefusedAsMissing(QStringLiteral("Music/other.mp3"), 6);

    writeFile(QStringLiteral("Music/other.mp3"), mp3files::mpeg1(500));
    enum class Ending { Cancel, Failure, CardPulled };
    for (const Ending ending : {Ending::Cancel, Ending::Failure, Ending::CardPulled}) {
        SCOPED_TRACE(int(ending));
        setCopyFaultForTests([this, ending](const QString& destination, qint64) {
            if (!destination.endsWith(QLatin1String("6.mp3")))
                return 0;
            switch (ending) {
            case Ending::Cancel: frmProgress::instance().picAnnulla_Click(); break;
            case Ending::Failure: return ENOSPC; // EIO on the card is a card that died
            case Ending::CardPulled: QDir(card()).removeRecursively(); break;
            }
            return 0;
        });
        SiNoSeen seen;
        answerNextSiNo(SiNoAnswer::Yes, &seen);
        click(w(), QStringLiteral("lblRecordFlash"));
        EXPECT_EQ(seen.title, QStringLiteral("Result"));
        EXPECT_EQ(seen.color, QColor(255, 128, 0));
        const QString expected =
            ending == Ending::Cancel    ? QStringLiteral("The write was cancelled")
            : ending == Ending::Failure ? QStringLiteral("N\u00B0:28\n") + card() + QStringLiteral("6.mp3")
                                        : QStringLiteral("The chosen memory card is no longer there:\n") + card();
        EXPECT_TRUE(seen.text.contains(expected)) << seen.text.toStdString();
        // 1.mp3 went before: the card holds part of the project.
        EXPECT_TRUE(seen.text.contains(QStringLiteral("the memory card holds only part of the project.")))
            << seen.text.toStdString();
        EXPECT_FALSE(onCard().contains(QStringLiteral("6.mp3")));
        EXPECT_TRUE(w().inputsDatabase().isOpen());
        EXPECT_TRUE(w().widget()->isEnabled());
    }
    // A pulled card must be chosen again.
    EXPECT_EQ(state().card.PercorsoMemoryCard, QString());
    EXPECT_EQ(label(), QStringLiteral("Memory Card Path not selected"));
}

// A new project lists no folders. Combination 3 plays the project's own
// 5.mp3, combination 5's own file is gone: the write names combination 5's
// file and touches nothing, rather than putting combination 3's audio on the
// card as 5.mp3. With its file back, each card name gets its own audio.
TEST_F(CardWindowTest, ACombinationWhoseFileIsGoneIsToldNotWrittenWithTheProjectFileOfItsCardName)
{
    state().card.PercorsoMemoryCard = card();
    const QString shop = project(QStringLiteral("Shop"));
    writeFile(QStringLiteral("Projects/Shop/5.mp3"), mp3files::mpeg1(700));
    writeFile(QStringLiteral("Music/door.mp3"), mp3files::mpeg1(900));
    open();
    ASSERT_TRUE(w().inputsDatabase().assign(3, QStringLiteral("5.mp3"), shop));
    ASSERT_TRUE(w().inputsDatabase().assign(5, QStringLiteral("door.mp3"), path(QStringLiteral("Music"))));
    const QByteArray door = bytesOf(path(QStringLiteral("Music/door.mp3")));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Music/door.mp3"))));

    expectWriteRefusedAsMissing(QStringLiteral("Music/door.mp3"), 5);

    writeFile(QStringLiteral("Music/door.mp3"), door);
    click(w(), QStringLiteral("lblRecordFlash"));
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_EQ(bytesOf(card() + QStringLiteral("3.mp3")), bytesOf(shop + QStringLiteral("/5.mp3")));
    EXPECT_EQ(bytesOf(card() + QStringLiteral("5.mp3")), door);
}

// A project whose kind keeps its files in a database that is missing is
// incomplete: the window says so when it opens, the save and the report never
// say they completed, and the card write refuses naming the file.
TEST_F(CardWindowTest, AProjectLackingItsDatabaseIsToldAtLoadNeverSavedAsCompleteAndNeverWritten)
{
    const std::pair<int16_t, QString> kinds[] = {{PlayerMode::PlaylistsByInput, QStringLiteral("playlist.mdb")},
                                                 {PlayerMode::DailySchedule, QStringLiteral("scheduler.mdb")}};
    for (const auto& [mode, database] : kinds) {
        SCOPED_TRACE(database.toStdString());
        NewProjectKind kind;
        kind.playerMode = mode;
        kind.playerConfigDesc = QStringLiteral("Tirk (Kind)");
        const ProjectCreation made =
            createProject(state().settings.ProjectsDir, QStringLiteral("Lacks ") + database, kind, programFolder());
        ASSERT_TRUE(made.ok());
        const QString file = made.folder + QLatin1Char('/') + database;
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(loadProjectIdentity(made.folder).loaded());
        w().Funzione = kProjectFromDisk;
        SiNoSeen atLoad;
        answerNextSiNo(SiNoAnswer::Yes, &atLoad);
        w().show();
        EXPECT_TRUE(atLoad.text.contains(file)) << atLoad.text.toStdString();

        m_fake->messages.clear();
        click(w(), QStringLiteral("lblSave"));
        click(w(), QStringLiteral("lblReport"));
        ASSERT_EQ(m_fake->messages.size(), 2);
        for (const auto& message : m_fake->messages) {
            EXPECT_NE(message.text, QStringLiteral("Save completed."));
            EXPECT_TRUE(message.text.contains(file)) << message.text.toStdString();
        }

        state().card.PercorsoMemoryCard = card(); // the main menu forgot it when the last project was left
        SiNoSeen refused;
        answerNextSiNo(SiNoAnswer::Yes, &refused);
        click(w(), QStringLiteral("lblRecordFlash"));
        EXPECT_TRUE(refused.text.contains(file)) << refused.text.toStdString();
        EXPECT_TRUE(onCard().isEmpty());
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(pendingModalActions(), 0);
        leave(Platform::Answer::Yes);
    }
}

TEST_F(CardWindowTest, AnInputsDatabaseThatDoesNotOpenAgainIsToldAndGetsNothingMore)
{
    state().card.PercorsoMemoryCard = card();
    open();
    const QString inputs = project(QStringLiteral("Shop")) + QStringLiteral("/inputcfg.mdb");
    const QString aside = path(QStringLiteral("aside.mdb"));
    // The project's database goes as its copy is put in place on the card.
    setSystemCallHookForTests([&](SystemCall call, const QByteArray& p) {
        if (call == SystemCall::Rename && p == QFile::encodeName(card() + QStringLiteral("inputcfg.mdb"))) {
            EXPECT_TRUE(QFile::rename(inputs, aside));
        }
        return 0;
    });
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    click(w(), QStringLiteral("lblRecordFlash"));
    setSystemCallHookForTests({});

    EXPECT_TRUE(seen.text.startsWith(LeggiStringaLingua("9011320") + QStringLiteral("\nN\u00B0:")))
        << seen.text.toStdString();
    EXPECT_TRUE(onCard().contains(QStringLiteral("inputcfg.mdb")));
    EXPECT_TRUE(w().widget()->isEnabled());
    EXPECT_FALSE(w().inputsDatabase().isOpen());

    // Back in place, the database gets nothing from the window: not a change,
    // nor the next card write's reopening.
    ASSERT_TRUE(QFile::rename(aside, inputs));
    const QByteArray before = bytesOf(inputs);
    EXPECT_TRUE(w().inputsDatabase().assign(2, QStringLiteral("song.mp3"), path(QStringLiteral("Music"))).isFailed());
    EXPECT_TRUE(w().inputsDatabase().remove(1).isFailed());
    click(w(), QStringLiteral("lblRecordFlash"));
    EXPECT_FALSE(w().inputsDatabase().isOpen());
    EXPECT_EQ(bytesOf(inputs), before);
    EXPECT_EQ(pendingModalActions(), 0);
}

TEST_F(CardWindowTest, AnInputsDatabaseThatCannotBeClosedStopsTheWriteBeforeTheCard)
{
    state().card.PercorsoMemoryCard = card();
    open();
    SiNoSeen seen, after;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    answerNextSiNo(SiNoAnswer::Yes, &after); // a write that went on would end in a notice of its own
    // A transaction under way on the window's connection: the database
    // refuses to close, so the card must not get a copy of it.
    const OpResult r = w().inputsDatabase().database().transaction([] {
        click(w(), QStringLiteral("lblRecordFlash"));
        return OpResult::ok();
    });
    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    EXPECT_TRUE(seen.text.startsWith(LeggiStringaLingua("9011321") + QStringLiteral("\nN\u00B0:")))
        << seen.text.toStdString();
    EXPECT_FALSE(after.shown) << after.text.toStdString();
    EXPECT_EQ(pendingModalActions(), 1);
    clearModalActions();
    EXPECT_TRUE(onCard().isEmpty());
    EXPECT_TRUE(w().inputsDatabase().isOpen());
    EXPECT_FALSE(frmProgress::instance().isLoaded());
    EXPECT_TRUE(w().widget()->isEnabled());
}

TEST_F(CardWindowTest, ListsOfASaveCutShortAreWrittenAgainBeforeTheCardIsPlanned)
{
    // A playlist save put playlist.mdb in place and was cut short before its
    // lists: the card gets lists made from the saved rows, never the old ones.
    NewProjectKind kind;
    kind.playerMode = 5;
    kind.playerConfigDesc = QStringLiteral("Tirk (Playlists)");
    ASSERT_TRUE(createProject(state().settings.ProjectsDir, QStringLiteral("Bar"), kind, programFolder()).ok());
    const QString folder = project(QStringLiteral("Bar"));
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(folder + QStringLiteral("/playlist.mdb")).isOk());
        ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("NPlaylist"), 1}, {QStringLiteral("Pos"), 1},
                                                 {QStringLiteral("FileName"), QStringLiteral("song.mp3")},
                                                 {QStringLiteral("FilePath"), path(QStringLiteral("Music/"))},
                                                 {QStringLiteral("Alias"), QStringLiteral("P01-001.mp3")}})
                        .isOk());
    }
    writeFile(QStringLiteral("Projects/Bar/2.m3u"), "P02-004\r\n");
    ASSERT_TRUE(markSave(folder, SaveMarker::Playlists).isOk());
    state().card.PercorsoMemoryCard = card();
    ASSERT_TRUE(loadProjectIdentity(folder).loaded());
    w().Funzione = 1;
    w().show();

    click(w(), QStringLiteral("lblRecordFlash"));

    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("card/1.m3u")), "P01-001\r\n");
    EXPECT_FALSE(onCard().contains(QStringLiteral("2.m3u")));
    EXPECT_TRUE(onCard().contains(QStringLiteral("P01-001.mp3")));
    EXPECT_FALSE(isSaveMarked(folder, SaveMarker::Playlists));

    // Lists that cannot be made again stop the write before the card is touched.
    QDir(card()).removeRecursively();
    QDir().mkpath(card());
    ASSERT_TRUE(markSave(folder, SaveMarker::Playlists).isOk());
    writeFile(QStringLiteral("Projects/Bar/1.m3u"), "kept\r\n");
    setSystemCallHookForTests([](SystemCall call, const QByteArray& p) {
        return call == SystemCall::Unlink && p.endsWith(".pending") ? EROFS : 0;
    });
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    click(w(), QStringLiteral("lblRecordFlash"));
    EXPECT_TRUE(seen.text.startsWith(LeggiStringaLingua("0040140"))) << seen.text.toStdString();
    EXPECT_TRUE(onCard().isEmpty());
}

TEST_F(CardWindowTest, EraseAsksTwiceNamingTheCardAndDeletesOnlyAfterTwoYes)
{
    state().card.PercorsoMemoryCard = card();
    open();
    using A = Platform::Answer;
    struct Case {
        QList<A> answers;
        bool filesThere;
        QStringList left;
        QString result;
    };
    const Case cases[] = {
        {{A::No}, true, {"1.mp3", "DCIM", "DCIM/a.jpg"}, ""},
        {{A::Yes, A::No}, true, {"1.mp3", "DCIM", "DCIM/a.jpg"}, ""},
        {{A::Yes, A::Yes}, true, {"DCIM", "DCIM/a.jpg"}, "The memory card has been erased."},
        {{A::Yes, A::Yes}, false, {"DCIM", "DCIM/a.jpg"}, "The memory card holds no files to erase."},
    };
    for (const Case& c : cases) {
        if (c.filesThere)
            writeFile(QStringLiteral("card/1.mp3"), "x");
        writeFile(QStringLiteral("card/DCIM/a.jpg"), "x");
        m_fake->messages.clear();
        m_fake->answers.clear();
        for (const A a : c.answers)
            m_fake->answers.enqueue(a);
        click(w(), QStringLiteral("lblCancellaFlash"));
        EXPECT_EQ(onCard(), c.left);
        ASSERT_EQ(m_fake->messages.size(), c.answers.size() + (c.result.isEmpty() ? 0 : 1));
        const auto& first = m_fake->messages[0];
        // The question whole, then the card's name on a line of its own, so no box breaks it inside.
        EXPECT_TRUE(first.text.startsWith(QStringLiteral("Erase every file on the memory card?\n") + card()));
        EXPECT_FALSE(first.text.contains(QStringLiteral(" ?")));
        EXPECT_EQ(first.buttons, Platform::Buttons::YesNo);
        EXPECT_EQ(first.defaultButton, A::No);
        if (c.answers.size() > 1) {
            EXPECT_TRUE(m_fake->messages[1].text.contains(QStringLiteral(":\n") + card()));
            EXPECT_TRUE(m_fake->messages[1].text.contains(QStringLiteral("Folders stay. Go on?")));
        }
        if (!c.result.isEmpty()) {
            EXPECT_EQ(m_fake->messages.last().text, c.result);
        }
    }
}

// The card's size is written as the language in use writes it ("67,0 MB" in
// Italian), whatever the computer's locale.
TEST_F(CardWindowTest, TheEraseQuestionWritesTheCardsSizeAsTheLanguageInUse)
{
    state().settings.FileLingua = path(QStringLiteral("Language/Italiano.lan"));
    state().card.PercorsoMemoryCard = card();
    open();
    m_fake->answers.enqueue(Platform::Answer::No);
    click(w(), QStringLiteral("lblCancellaFlash"));
    ASSERT_EQ(m_fake->messages.size(), 1);
    const QString question = m_fake->messages[0].text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("Cancellare tutti i file della memory card?\n") + card()));
    EXPECT_TRUE(question.contains(QRegularExpression(QStringLiteral("\\d,\\d [kMGT]B\\)$")))) << question.toStdString();
}

} // namespace
