#include "tests/playerconfig/card/CardTestSupport.h"

#include "playlists/PlaylistSave.h"
#include "projects/CardImport.h"
#include "projects/WorkingCopy.h"
#include "schedules/ScheduleSave.h"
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

    const auto mediaOnCard = [&](int16_t mode, const QString& project) {
        CardWriteInput in = input(mode);
        in.projectFolder = project;
        const CardPlan plan = buildCardPlan(in, roomy());
        EXPECT_TRUE(plan.ok()) << plan.problem.subject.toStdString();
        QStringList onCard;
        for (const CardStage& stage : plan.stages)
            if (stage.position >= 6)
                for (const CardFile& f : stage.files)
                    onCard << QFileInfo(f.destination).fileName() + QStringLiteral(" <- ") +
                                  QString::fromLatin1(bytesOf(f.source).mid(mp3files::tagged({}).size()));
        return onCard;
    };
    EXPECT_EQ(mediaOnCard(5, playlists.made.folder), (QStringList{"P01-001.mp3 <- P01-003 outro",
                                                                 "P01-002.mp3 <- P01-002 song",
                                                                 "P01-003.mp3 <- P01-001 intro"}));
    EXPECT_EQ(mediaOnCard(2, schedules.made.folder),
              (QStringList{"F0-0011.mp3 <- F0-0012 news", "F0-0012.mp3 <- F0-0011 jingle"}));
}

} // namespace
