#include "tests/playerconfig/card/CardTestSupport.h"

#include "playlists/PlaylistEditorSession.h"
#include "playlists/PlaylistSave.h"
#include "projects/CardImport.h"
#include "projects/RowFile.h"
#include "projects/WorkingCopy.h"
#include "schedules/ScheduleSave.h"
#include "schedules/ScheduleStore.h"
#include "shell/ProgramState.h"

namespace {

// A project another computer wrote onto a card, imported, edited and saved
// here, then planned for the next card write.
class ImportedProjectCardTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    }

    QString written() const { return path(QStringLiteral("written")); }

    // scheduler.mdb of the written card: one segment, its spots in order.
    void schedule(const QList<Row>& spots) const
    {
        database(kSchedulerDatabase, {}, written());
        ProjectDatabase db;
        ASSERT_TRUE(db.open(written() + QLatin1Char('/') + kSchedulerDatabase).isOk());
        qint64 segment = 0;
        ASSERT_TRUE(db.insertRow(DbTable::Head, {{QStringLiteral("NScheduler"), 0}, {QStringLiteral("StartTime"), "08:00"}},
                                 &segment)
                        .isOk());
        for (const Row& r : spots)
            ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), r.pos},
                                                     {QStringLiteral("FileName"), r.fileName},
                                                     {QStringLiteral("FilePath"), r.filePath},
                                                     {QStringLiteral("Alias"), r.alias},
                                                     {QStringLiteral("NPlaylist"), 0},
                                                     {QStringLiteral("IDSched"), segment}})
                            .isOk());
    }

    // Opens the editor's working copy, swaps the positions of rows 1 and 2 of
    // `swapped` and hands the copy to `save`.
    static void editAndSave(const QString& folder, EditorDatabase which, QPair<qint64, qint64> swapped,
                            const std::function<OpResult(ProjectDatabase&, const WorkingCopy&)>& save)
    {
        const WorkingCopy wc(folder, which);
        ASSERT_TRUE(wc.make().isOk());
        ProjectDatabase db;
        ASSERT_TRUE(db.open(wc.path()).isOk());
        QVariant first, second;
        ASSERT_TRUE(db.lookup(QStringLiteral("SELECT [Pos] FROM [List] WHERE [ID]=?"), {swapped.first}, &first).isOk());
        ASSERT_TRUE(db.lookup(QStringLiteral("SELECT [Pos] FROM [List] WHERE [ID]=?"), {swapped.second}, &second).isOk());
        ASSERT_TRUE(db.executeForEach(QStringLiteral("UPDATE [List] SET [Pos]=? WHERE [ID]=?"),
                                      {{second, swapped.first}, {first, swapped.second}})
                        .isOk());
        const OpResult saved = save(db, wc);
        ASSERT_TRUE(saved.isOk()) << saved.message.toStdString();
    }

    // "card name <- tag" of every MP3 file the next card write of `project` copies.
    QStringList mediaOnCard(int16_t mode, const QString& project) const
    {
        CardWriteInput in = input(mode);
        in.projectFolder = project;
        const CardPlan plan = buildCardPlan(in, roomy());
        EXPECT_TRUE(plan.ok()) << plan.problem.subject.toStdString();
        QStringList onCard;
        for (const CardStage& stage : plan.stages)
            if (stage.position >= 6)
                for (const CardFile& f : stage.files)
                    onCard << QFileInfo(f.destination).fileName() + QStringLiteral(" <- ") +
                                  QString::fromLatin1(mp3files::tagOf(bytesOf(f.source)));
        return onCard;
    }
};

TEST_F(ImportedProjectCardTest, AfterAReorderAndASaveEachCardNameGetsTheAudioOfItsEntry)
{
    const QString elsewhere = QStringLiteral("C:\\Music\\");
    QDir().mkpath(written());
    writeFile(QStringLiteral("written/Config.txt"), "[Config]\r\nVOLU=20\r\n");
    writeFile(QStringLiteral("written/Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=4\r\nPlayerMode=5\r\n");
    database(kPlaylistDatabase, {{QStringLiteral("P01-001.mp3"), QStringLiteral("intro.mp3"), elsewhere, 1, 1},
                                 {QStringLiteral("P01-002.mp3"), QStringLiteral("song.mp3"), elsewhere, 2, 1},
                                 {QStringLiteral("P01-003.mp3"), QStringLiteral("outro.mp3"), elsewhere, 3, 1}},
             written());
    schedule({{QStringLiteral("F0-0011.mp3"), QStringLiteral("jingle.mp3"), elsewhere, 1},
              {QStringLiteral("F0-0012.mp3"), QStringLiteral("news.mp3"), elsewhere, 2}});
    for (const char* audio : {"P01-001 intro", "P01-002 song", "P01-003 outro", "F0-0011 jingle", "F0-0012 news"}) {
        const QByteArray name = QByteArray(audio).split(' ').first();
        writeFile(QStringLiteral("written/") + QString::fromLatin1(name) + QStringLiteral(".mp3"), mp3files::tagged(audio));
    }

    // A project plays playlists or a schedule, not both: the card is imported as each kind in turn.
    const CardImport playlists =
        importCardProject(written() + QLatin1Char('/'), path(QStringLiteral("Projects")), QStringLiteral("Playlists"));
    ASSERT_TRUE(playlists.isOk()) << playlists.message.toStdString();
    writeFile(QStringLiteral("written/Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=4\r\nPlayerMode=2\r\n");
    const CardImport schedules =
        importCardProject(written() + QLatin1Char('/'), path(QStringLiteral("Projects")), QStringLiteral("Schedule"));
    ASSERT_TRUE(schedules.isOk()) << schedules.message.toStdString();

    // The first and last entries change places, and so do the two spots.
    QString folder = playlists.made.folder;
    state().project.PercorsoProgetto = folder; // the editors work on the open project
    editAndSave(folder, EditorDatabase::Playlist, {1, 3}, [&](ProjectDatabase& db, const WorkingCopy& wc) {
        EditorSaveHooks hooks;
        hooks.askGather = [] { return false; };
        return OpResult(savePlaylists(db, wc, {folder, {5, true, 1, {}}}, hooks));
    });
    folder = schedules.made.folder;
    state().project.PercorsoProgetto = folder;
    editAndSave(folder, EditorDatabase::Scheduler, {1, 2}, [&](ProjectDatabase& db, const WorkingCopy& wc) {
        EditorSaveHooks hooks;
        hooks.askGather = [] { return false; };
        return OpResult(saveSchedule(db, wc, {folder, QStringLiteral("Schedule"), QStringLiteral("Segment")}, hooks));
    });

    EXPECT_EQ(mediaOnCard(5, playlists.made.folder), (QStringList{"P01-001.mp3 <- P01-003 outro",
                                                                 "P01-002.mp3 <- P01-002 song",
                                                                 "P01-003.mp3 <- P01-001 intro"}));
    EXPECT_EQ(mediaOnCard(2, schedules.made.folder),
              (QStringList{"F0-0011.mp3 <- F0-0012 news", "F0-0012.mp3 <- F0-0011 jingle"}));
}

// An older version imported the card as it came: no folder list, the rows
// naming the folders of the computer that wrote it, the audio under the card
// names. Such a project is edited here with the editors as they work and
// saved: every card name then gets the audio of the entry that has it now.
TEST_F(ImportedProjectCardTest, AProjectAnOlderVersionImportedGivesEachCardNameItsEntrysAudioAfterAnEdit)
{
    const QString elsewhere = QStringLiteral("C:\\Music\\");
    const auto noGathering = [] {
        EditorSaveHooks hooks;
        hooks.askGather = [] { return false; };
        return hooks;
    };
    struct Case {
        const char* kind;
        int16_t mode;
        QString database;
        QList<Row> rows; // card name, file name, folder, position (one playlist, one segment)
        std::function<void(const QString& folder)> editAndSave;
        QStringList onCard;
    };
    const QList<Case> cases = {
        {"playlists", 5, kPlaylistDatabase,
         {{QStringLiteral("P01-001.mp3"), QStringLiteral("intro.mp3"), elsewhere, 1},
          {QStringLiteral("P01-002.mp3"), QStringLiteral("song.mp3"), elsewhere, 2},
          {QStringLiteral("P01-003.mp3"), QStringLiteral("talk.mp3"), elsewhere, 3},
          {QStringLiteral("P01-004.mp3"), QStringLiteral("outro.mp3"), elsewhere, 4}},
         // The first entry goes down one place, the third is removed.
         [&](const QString& folder) {
             PlaylistEditorSession session;
             ASSERT_TRUE(session.open(folder, PlayerType::Tirk, 5).isOk());
             ASSERT_TRUE(session.current().moveDown().isOk());
             ASSERT_TRUE(session.current().rows().moveTo(2));
             ASSERT_TRUE(session.current().removeCurrent().isOk());
             const PlaylistSaveResult saved =
                 savePlaylists(session.db(), session.workingCopy(), {folder, session.exportKind()}, noGathering());
             ASSERT_TRUE(saved.isOk()) << saved.message.toStdString();
         },
         {"P01-001.mp3 <- P01-002 song", "P01-002.mp3 <- P01-001 intro", "P01-003.mp3 <- P01-004 outro"}},
        {"a schedule", 2, kSchedulerDatabase,
         {{QStringLiteral("F0-0011.mp3"), QStringLiteral("jingle.mp3"), elsewhere, 1, 0},
          {QStringLiteral("F0-0012.mp3"), QStringLiteral("news.mp3"), elsewhere, 2, 0}},
         // The two spots change places.
         [&](const QString& folder) {
             const WorkingCopy wc(folder, EditorDatabase::Scheduler);
             ASSERT_TRUE(wc.make().isOk());
             ProjectDatabase db;
             ASSERT_TRUE(db.open(wc.path()).isOk());
             QVariant segment;
             ASSERT_TRUE(db.lookup(QStringLiteral("SELECT [ID] FROM [HEAD]"), {}, &segment).isOk());
             ASSERT_TRUE(ScheduleStore(db, 0).moveSpot(segment.toLongLong(), 1, true).isOk());
             const EditorSaveResult saved =
                 saveSchedule(db, wc, {folder, QStringLiteral("Schedule"), QStringLiteral("Segment")}, noGathering());
             ASSERT_TRUE(saved.isOk()) << saved.message.toStdString();
         },
         {"F0-0011.mp3 <- F0-0012 news", "F0-0012.mp3 <- F0-0011 jingle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QDir(project()).removeRecursively();
        QDir().mkpath(project());
        parameterFiles();
        database(c.database, c.rows);
        for (const Row& row : c.rows)
            put(row.alias, mp3files::tagged(QFileInfo(row.alias).completeBaseName().toLatin1() + ' ' +
                                            QFileInfo(row.fileName).completeBaseName().toLatin1()));
        state().project.PercorsoProgetto = project();
        ASSERT_EQ(mediaOnCard(c.mode, project()).size(), c.rows.size()); // as imported: each its own audio

        c.editAndSave(project());
        EXPECT_EQ(mediaOnCard(c.mode, project()), c.onCard);
        // The entries keep their own names, and the project lists its folder.
        EXPECT_TRUE(QFileInfo::exists(project() + QLatin1Char('/') + c.rows.first().fileName));
        EXPECT_FALSE(QFileInfo::exists(project() + QLatin1Char('/') + c.rows.first().alias));
        EXPECT_EQ(projectFoldersSavedIn(project()), QStringList{project() + QLatin1Char('/')});
    }
}

} // namespace
