#include "tests/playerconfig/card/CardTestSupport.h"

#include "playerconfig/KindDatabases.h"
#include "playerconfig/card/CardNotices.h"
#include "shell/Language.h"
#include "shell/ProgramState.h"

#include <QRegularExpression>
#include <sys/stat.h>
#include <algorithm>
#include <climits>

namespace {

using Kind = CardPlanProblem::Kind;

TEST_F(CardTest, InputsProjectPutsItsFilesAndEachCombinationsFileFlatInTheRoot)
{
    put(QStringLiteral("Shop.htm"), "<html>");
    put(QStringLiteral("logo_menu.jpg"), "jpg");
    put(QStringLiteral("Tirk.gif"), "gif");                   // the player picture stays home
    put(QStringLiteral("PLAYLIST.TXT"), "P01-001\r\n");       // so does the plain list
    put(QStringLiteral("tmpPlaylist.mdb"), "working copy");   // and an editor's working copy
    put(QStringLiteral("door.mp3"), "a copy under its own name");
    song(QStringLiteral("door.mp3"));
    song(QStringLiteral("bell.mp3"));
    // One file for two combinations: both card names get it.
    database(QStringLiteral("inputcfg.mdb"), {{QStringLiteral("3.mp3"), QStringLiteral("bell.mp3"), {}, 3},
                                              {QStringLiteral("1.mp3"), QStringLiteral("door.mp3"), {}, 1},
                                              {QStringLiteral("5.mp3"), QStringLiteral("door.mp3"), {}, 5}});

    const CardPlan plan = buildCardPlan(input(1, /*inputsUsed=*/true, /*analyzer=*/true), roomy());
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(layout(plan), (QStringList{
                                "1 inputcfg.mdb <- inputcfg.mdb",
                                "2 Config.txt <- Config.txt",
                                "2 Config.cfg <- Config.cfg",
                                "4 Shop.htm <- Shop.htm",
                                "4 logo_menu.jpg <- logo_menu.jpg",
                                "5 Analyzer.mp3 <- Analyzer.mp3",
                                "5 1.mp3 <- door.mp3",
                                "5 3.mp3 <- bell.mp3",
                                "5 5.mp3 <- door.mp3",
                            }));
    // The combinations' files come from where the rows say, not from the project's copies.
    const CardFile& first = plan.stages[4].files[1];
    EXPECT_EQ(first.source, music() + QStringLiteral("/door.mp3"));
    EXPECT_EQ(first.destination, card() + QStringLiteral("/1.mp3"));
    EXPECT_EQ(plan.fileCount, 9);
}

TEST_F(CardTest, ListsOfEachPlaylistKindReachTheCardAndNamedPlaylistsDropLocalLists)
{
    struct Case {
        int16_t mode;
        QStringList projectLists;
        QStringList onCardBefore;
        QStringList copied;
        QStringList deleted;
    };
    const QList<Case> cases = {
        {4, {"PLAYLIST.M3U", "PLAYLIST_LOCAL_.M3U"}, {"old_LOCAL_.m3u"}, {"PLAYLIST.M3U", "PLAYLIST_LOCAL_.M3U"}, {}},
        {5, {"1.m3u", "1_LOCAL_.m3u", "2.m3u", "2_LOCAL_.m3u"}, {}, {"1.m3u", "1_LOCAL_.m3u", "2.m3u", "2_LOCAL_.m3u"}, {}},
        {9, {"Morning.m3u", "stale_LOCAL_.m3u"}, {"old_LOCAL_.m3u", "Other.m3u"}, {"Morning.m3u"}, {"old_LOCAL_.m3u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QDir(project()).removeRecursively();
        QDir(card()).removeRecursively();
        QDir().mkpath(card());
        parameterFiles();
        for (const QString& name : c.projectLists)
            put(name, name.toUtf8());
        for (const QString& name : c.onCardBefore)
            writeFile(QStringLiteral("card/") + name, "old");
        song(QStringLiteral("a.mp3"));
        database(QStringLiteral("playlist.mdb"),
                 {{c.mode == 9 ? QStringLiteral("a.mp3") : QStringLiteral("P01-001.mp3"), QStringLiteral("a.mp3"), {}, 1, 1}});

        const CardPlan plan = buildCardPlan(input(c.mode), roomy());
        ASSERT_TRUE(plan.ok());
        QStringList copied, deleted;
        for (const CardFile& f : plan.stages[2].files)
            copied << QFileInfo(f.destination).fileName();
        for (const QString& f : plan.stages[2].deletions)
            deleted << QFileInfo(f).fileName();
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(deleted, c.deleted);
        EXPECT_EQ(layout(plan).filter(QStringLiteral("6 ")),
                  QStringList{QStringLiteral("6 %1 <- a.mp3").arg(c.mode == 9 ? "a.mp3" : "P01-001.mp3")});
    }
}

// The lists, reports and images keep their project names on the card: a name
// a FAT card refuses, or two that differ only in letter case (one file
// there), stops the plan before anything is written, naming the files.
TEST_F(CardTest, AFileNameTheCardCannotHoldStopsThePlanBeforeAnythingIsWritten)
{
    copyResources();
    state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    struct Case {
        const char* what;
        QStringList files;
        Kind kind;
        QString subject;
        QString other;
    };
    const QList<Case> cases = {
        {"a character FAT refuses", {"Morning.m3u", "q?.m3u"}, Kind::BadFileName, "q?.m3u", ""},
        {"all of them", {"a<b>:\"|*.m3u"}, Kind::BadFileName, "a<b>:\"|*.m3u", ""},
        {"a device name", {"CON.htm"}, Kind::BadFileName, "CON.htm", ""},
        {"lists in other letters", {"POP.m3u", "Pop.m3u", "pop.m3u"}, Kind::CaseTwinFileNames, "POP.m3u", "Pop.m3u"},
        {"a schedule file", {"1.pal", "1.PAL"}, Kind::CaseTwinFileNames, "1.PAL", "1.pal"},
        {"two reports", {"config.txt.htm", "CONFIG.TXT.HTM"}, Kind::CaseTwinFileNames,
         "CONFIG.TXT.HTM", "config.txt.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(project()).removeRecursively();
        parameterFiles();
        database(kPlaylistDatabase, {});
        for (const QString& name : c.files)
            put(name, name.toUtf8());
        const CardPlan plan = buildCardPlan(input(9), roomy());
        EXPECT_EQ(plan.problem.kind, c.kind);
        EXPECT_EQ(plan.problem.subject, project() + QLatin1Char('/') + c.subject);
        EXPECT_EQ(plan.problem.file, c.other.isEmpty() ? QString() : project() + QLatin1Char('/') + c.other);
        const CardNotice notice = planProblemNotice(plan.problem);
        EXPECT_TRUE(notice.text.contains(plan.problem.subject)) << notice.text.toStdString();
        EXPECT_TRUE(notice.text.endsWith(LeggiStringaLingua("0060021"))) << notice.text.toStdString();
        EXPECT_TRUE(tree(card()).isEmpty());
    }
}

TEST_F(CardTest, ScheduleSpotsGetOneFileEachAndPlaylistRowsOfOneFileOne)
{
    put(QStringLiteral("PALIN.TXT"), "00:05\tF0-0011\t\r\n");
    put(QStringLiteral("1.pal"), "pal");
    song(QStringLiteral("jingle.mp3"));
    song(QStringLiteral("news.mp3"));
    database(QStringLiteral("scheduler.mdb"), {{QStringLiteral("F0-0011.mp3"), QStringLiteral("jingle.mp3"), {}, 1, 0},
                                               {QStringLiteral("F0-0012.mp3"), QStringLiteral("news.mp3"), {}, 2, 0},
                                               {QStringLiteral("F0-0021.mp3"), QStringLiteral("jingle.mp3"), {}, 1, 0}});
    const CardPlan schedule = buildCardPlan(input(2), roomy());
    ASSERT_TRUE(schedule.ok());
    EXPECT_EQ(layout(schedule).filter(QRegularExpression(QStringLiteral("^[1367] "))),
              (QStringList{"1 scheduler.mdb <- scheduler.mdb", "3 PALIN.TXT <- PALIN.TXT", "3 1.pal <- 1.pal",
                           "7 F0-0011.mp3 <- jingle.mp3", "7 F0-0021.mp3 <- jingle.mp3", "7 F0-0012.mp3 <- news.mp3"}));

    // Rows of one file share its card name: it goes to the card once.
    QFile::remove(project() + QStringLiteral("/scheduler.mdb"));
    database(QStringLiteral("playlist.mdb"), {{QStringLiteral("P01-001.mp3"), QStringLiteral("news.mp3"), {}, 1, 1},
                                              {QStringLiteral("P01-001.mp3"), QStringLiteral("news.mp3"), {}, 2, 1},
                                              {QStringLiteral("P01-003.mp3"), QStringLiteral("jingle.mp3"), {}, 3, 1}});
    const CardPlan playlists = buildCardPlan(input(5), roomy());
    ASSERT_TRUE(playlists.ok());
    EXPECT_EQ(layout(playlists).filter(QRegularExpression(QStringLiteral("^[167] "))),
              (QStringList{"1 playlist.mdb <- playlist.mdb", "6 P01-001.mp3 <- news.mp3", "6 P01-003.mp3 <- jingle.mp3"}));
}

// Rows of a playlist or schedule the project's kind cannot have - a stray
// database beside the kind's own, or numbers the kind does not use - never
// reach the card: the plan stops naming the number and the row's file.
TEST_F(CardTest, RowsOfPlaylistsOrSchedulesTheKindDoesNotHaveStopThePlan)
{
    song(QStringLiteral("ok.mp3"));
    struct Case {
        const char* what;
        int16_t type;
        int16_t mode;
        QString database;
        qint64 number;
        Kind kind; // None: the row reaches the card
    };
    const QList<Case> cases = {
        {"playlist rows beside an inputs project", PlayerType::Tirk, 1, "playlist.mdb", 1, Kind::BadListNumber},
        {"a kind without playlists", PlayerType::Tirk, 9, "playlist.mdb", 1, Kind::BadListNumber},
        {"a huge number", PlayerType::Tirk, 9, "playlist.mdb", 99999999999, Kind::BadListNumber},
        {"named playlists: a huge number", PlayerType::Talvo, 9, "playlist.mdb", 99999999999, Kind::BadListNumber},
        {"named playlists: a negative number", PlayerType::Talvo, 9, "playlist.mdb", -1, Kind::BadListNumber},
        {"named playlists: a number of theirs", PlayerType::Talvo, 9, "playlist.mdb", 3, Kind::None},
        {"spots beside a playlist project", PlayerType::Tirk, 5, "scheduler.mdb", 0, Kind::BadScheduleNumber},
        {"a weekday in the daily schedule", PlayerType::Tirk, 2, "scheduler.mdb", 1, Kind::BadScheduleNumber},
        {"the daily schedule", PlayerType::Tirk, 2, "scheduler.mdb", 0, Kind::None},
        {"the daily schedule in a weekly one", PlayerType::Tirk, 3, "scheduler.mdb", 0, Kind::BadScheduleNumber},
        {"Sunday in a weekly schedule", PlayerType::Tirk, 3, "scheduler.mdb", 7, Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* db : {"inputcfg.mdb", "playlist.mdb", "scheduler.mdb"})
            QFile::remove(project() + QLatin1Char('/') + QLatin1String(db));
        database(c.database, {{c.database == "playlist.mdb" ? QStringLiteral("ok.mp3") : QStringLiteral("F0-0011.mp3"),
                               QStringLiteral("ok.mp3"), {}, 1, int(std::clamp<qint64>(c.number, INT_MIN, INT_MAX))}});
        for (const QString& needed : databasesOfKind(c.mode == 1, c.type, c.mode))
            if (needed != c.database)
                database(needed, {});
        if (c.number > INT_MAX) {
            ProjectDatabase db;
            ASSERT_TRUE(db.open(project() + QLatin1Char('/') + c.database).isOk());
            ASSERT_TRUE(db.execute(QStringLiteral("UPDATE [List] SET [NPlaylist]=?"), {c.number}).isOk());
        }
        CardWriteInput in = input(c.mode, c.mode == 1);
        in.playerType = c.type;
        const CardPlan plan = buildCardPlan(in, roomy());
        EXPECT_EQ(plan.problem.kind, c.kind);
        if (c.kind != Kind::None) {
            EXPECT_EQ(plan.problem.subject, QString::number(c.number));
            EXPECT_EQ(plan.problem.file, music() + QStringLiteral("/ok.mp3"));
        }
    }
}

TEST_F(CardTest, TheRowsOwnFileComesFirstAndACardNamedProjectFileStandsInOnlyForAMissingOne)
{
    // A project that came from a card keeps the card's files under their card
    // names. Two rows already point at theirs, and a reorder gave them each
    // other's card name: each must still take its own file.
    put(QStringLiteral("P01-001.mp3"), mp3files::tagged("first"));
    put(QStringLiteral("P01-002.mp3"), mp3files::tagged("second"));
    // The third still names the folder of the computer that wrote the card.
    put(QStringLiteral("p01-003.MP3"), mp3files::tagged("third"));
    const QString projectFolder = project() + QLatin1Char('/');
    database(QStringLiteral("playlist.mdb"),
             {{QStringLiteral("P01-001.mp3"), QStringLiteral("P01-002.mp3"), projectFolder, 1, 1},
              {QStringLiteral("P01-002.mp3"), QStringLiteral("P01-001.mp3"), projectFolder, 2, 1},
              {QStringLiteral("P01-003.mp3"), QStringLiteral("c.mp3"), QStringLiteral("C:\\Music\\"), 3, 1}});

    const CardPlan plan = buildCardPlan(input(5), roomy());
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(layout(plan).filter(QStringLiteral("6 ")),
              (QStringList{"6 P01-001.mp3 <- P01-002.mp3", "6 P01-002.mp3 <- P01-001.mp3",
                           "6 P01-003.mp3 <- p01-003.MP3"}));
    EXPECT_EQ(plan.stages[5].files[2].source, project() + QStringLiteral("/p01-003.MP3"));
}

// A project that lists no folders (made by the wizard, or imported by an older
// version) in each kind: row A plays the project file named like row B's card
// name, and B's own file is gone. B is missing; it never takes A's audio. The
// card-named file stands in for B only while no row names it as its own.
TEST_F(CardTest, ACardNamedProjectFileThatIsAnotherRowsOwnNeverStandsInForAMissingOne)
{
    struct Case {
        const char* database;
        int mode;
        Row a, b; // b names music/door.mp3, which is gone
        qint64 combination;
    };
    const QString projectFolder = project() + QLatin1Char('/');
    const QList<Case> cases = {
        {"inputcfg.mdb", 1, {"3.mp3", "5.mp3", projectFolder, 3}, {"5.mp3", "door.mp3", {}, 5}, 5},
        {"playlist.mdb", 5, {"P01-001.mp3", "P01-002.mp3", projectFolder, 1}, {"P01-002.mp3", "door.mp3", {}, 2}, 0},
        {"scheduler.mdb", 2, {"F0-0011.mp3", "F0-0012.mp3", projectFolder, 1, 0}, {"F0-0012.mp3", "door.mp3", {}, 2, 0}, 0},
    };
    song(QStringLiteral("a.mp3"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        for (const char* db : {"inputcfg.mdb", "playlist.mdb", "scheduler.mdb"})
            QFile::remove(project() + QLatin1Char('/') + QLatin1String(db));
        put(c.a.fileName, mp3files::tagged("row A's own"));
        database(QLatin1String(c.database), {c.a, c.b});
        const CardPlan plan = buildCardPlan(input(c.mode, /*inputsUsed=*/c.mode == 1), roomy());
        EXPECT_EQ(plan.problem.kind, Kind::MissingSource);
        EXPECT_EQ(plan.problem.subject, music() + QStringLiteral("/door.mp3"));
        EXPECT_EQ(plan.problem.inputCombination, c.combination);

        // Row A's file elsewhere: the card file is no row's own, and stands in.
        Row a = c.a;
        a.fileName = QStringLiteral("a.mp3");
        a.filePath = QString();
        database(QLatin1String(c.database), {a, c.b});
        const CardPlan kept = buildCardPlan(input(c.mode, c.mode == 1), roomy());
        ASSERT_TRUE(kept.ok()) << kept.problem.subject.toStdString();
        EXPECT_EQ(layout(kept).filter(QStringLiteral(" <- ") + c.a.fileName).size(), 1);
        QFile::remove(projectFolder + c.a.fileName);
    }
}

TEST_F(CardTest, MissingSourcesAndUnfitCardNamesStopThePlanNamingThem)
{
    copyResources();
    state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    song(QStringLiteral("ok.mp3"));
    writeFile(QStringLiteral("music/text.mp3"), "not audio at all");
    writeFile(QStringLiteral("music/audio.txt"), mp3files::tagged("audio under another name"));
    QDir().mkpath(music() + QStringLiteral("/folder.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(music() + QStringLiteral("/pipe.mp3")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), music() + QStringLiteral("/zero.mp3")));
    const QString elsewhere = path(QStringLiteral("gone")) + QLatin1Char('/');
    struct Case {
        const char* what;
        QString database;
        Row row;
        Kind kind;
        QString subject;
        qint64 inputCombination = 0;
    };
    put(QStringLiteral("ok.mp3"), mp3files::tagged("the project's own ok.mp3"));
    const QList<Case> cases = {
        // The whole path and the combination, also when the project holds a file of that name.
        {"input row: its path and combination", "inputcfg.mdb", {"7.mp3", "ok.mp3", elsewhere, 7}, Kind::MissingSource,
         elsewhere + "ok.mp3", 7},
        {"playlist row: the whole path", "playlist.mdb", {"P01-001.mp3", "lost.mp3", elsewhere}, Kind::MissingSource,
         elsewhere + "lost.mp3"},
        // A name that names no file is told by the entry and the name it holds.
        {"a file name that climbs out", "playlist.mdb", {"P01-001.mp3", "../music/ok.mp3", music() + "/"},
         Kind::UnusableName, "../music/ok.mp3"},
        {"no file name", "scheduler.mdb", {"F0-0011.mp3", "", project() + "/", 1, 0}, Kind::UnusableName, ""},
        {"no folder", "playlist.mdb", {"P01-001.mp3", "ok.mp3", QString("")}, Kind::MissingSource, "/ok.mp3"},
        {"a relative folder", "playlist.mdb", {"P01-001.mp3", "ok.mp3", QString("music")}, Kind::MissingSource,
         "music/ok.mp3"},
        {"empty card name", "playlist.mdb", {"", "ok.mp3"}, Kind::BadCardName, ""},
        {"a path", "scheduler.mdb", {"../../x.mp3", "ok.mp3"}, Kind::BadCardName, "../../x.mp3"},
        {"a device name", "playlist.mdb", {"CON.mp3", "ok.mp3"}, Kind::BadCardName, "CON.mp3"},
        {"a character FAT refuses", "playlist.mdb", {"a:b.mp3", "ok.mp3"}, Kind::BadCardName, "a:b.mp3"},
        {"a project file's name", "playlist.mdb", {"config.TXT", "ok.mp3"}, Kind::BadCardName, "config.TXT"},
        // Only MP3 audio leaves the computer.
        {"a text file named .mp3", "playlist.mdb", {"P01-001.mp3", "text.mp3"}, Kind::NotMp3, music() + "/text.mp3"},
        {"audio not named .mp3", "inputcfg.mdb", {"1.mp3", "audio.txt", {}, 1}, Kind::NotMp3, music() + "/audio.txt"},
        // What is there under an MP3 file's name but is no file is no MP3 audio file.
        {"a folder named .mp3", "scheduler.mdb", {"F0-0011.mp3", "folder.mp3", {}, 1, 0}, Kind::NotMp3,
         music() + "/folder.mp3"},
        {"a pipe named .mp3", "playlist.mdb", {"P01-001.mp3", "pipe.mp3"}, Kind::NotMp3, music() + "/pipe.mp3"},
        {"a link to a device", "playlist.mdb", {"P01-001.mp3", "zero.mp3"}, Kind::NotMp3, music() + "/zero.mp3"},
        {"a system file", "playlist.mdb", {"P01-001.mp3", "passwd", "/etc/"}, Kind::NotMp3, "/etc/passwd"},
        // A number no playlist or schedule of the kind has never names a list.
        {"a negative playlist", "playlist.mdb", {"P01-001.mp3", "ok.mp3", {}, 1, -5}, Kind::BadListNumber, "-5"},
        {"a playlist past the kind's", "playlist.mdb", {"P01-001.mp3", "ok.mp3", {}, 1, 9}, Kind::BadListNumber, "9"},
        {"a schedule past Sunday", "scheduler.mdb", {"F8-0011.mp3", "ok.mp3", {}, 1, 8}, Kind::BadScheduleNumber, "8"},
        // A segment has slots 1 to 8: the editor shows no other, so none reaches the card.
        {"a spot past slot 8", "scheduler.mdb", {"F0-00110.mp3", "ok.mp3", {}, 10, 0}, Kind::BadSpotSlot, "10"},
        {"a spot of slot 0", "scheduler.mdb", {"F0-0010.mp3", "ok.mp3", {}, 0, 0}, Kind::BadSpotSlot, "0"},
    };
    // From here the relative folder would reach the file.
    const QString started = QDir::currentPath();
    QDir::setCurrent(path(QString()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* db : {"inputcfg.mdb", "playlist.mdb", "scheduler.mdb"})
            QFile::remove(project() + QLatin1Char('/') + QLatin1String(db));
        const CardWriteInput in = input(c.database == "scheduler.mdb" ? 2 : 5, /*inputsUsed=*/true);
        for (const QString& needed : databasesOfKind(in.inputsUsed, in.playerType, in.playerMode))
            database(needed, {});
        database(c.database, {c.row});
        const CardPlan plan = buildCardPlan(in, roomy());
        EXPECT_EQ(plan.problem.kind, c.kind);
        EXPECT_EQ(plan.problem.subject, c.subject);
        EXPECT_EQ(plan.problem.inputCombination, c.inputCombination);
        // Whatever its names hold, the refusal names the row and its database.
        EXPECT_TRUE(plan.problem.row.endsWith(QStringLiteral(" in ") + project() + QLatin1Char('/') + c.database))
            << plan.problem.row.toStdString();
        if (QLatin1String(c.what) == QLatin1String("no file name")) {
            EXPECT_TRUE(plan.problem.row.startsWith(QStringLiteral("schedule 0, segment starting at 08:00, slot 1 in ")));
        }
        if (QLatin1String(c.what) == QLatin1String("empty card name")) {
            EXPECT_TRUE(plan.problem.row.startsWith(QStringLiteral("playlist 1, position 1 in ")));
        }
    }
    QDir::setCurrent(started);

    // Two different files would take one card name (named playlists: their
    // own name); both are named. The very same bytes under another folder are one file.
    QFile::remove(project() + QStringLiteral("/scheduler.mdb"));
    writeFile(QStringLiteral("other/ok.mp3"), mp3files::tagged("another ok"));
    writeFile(QStringLiteral("same/ok.mp3"), bytesOf(music() + QStringLiteral("/ok.mp3")));
    database(QStringLiteral("playlist.mdb"), {{"ok.mp3", "ok.mp3", {}, 1, 1}, {"ok.mp3", "ok.mp3", path("same/"), 2, 1}});
    EXPECT_TRUE(buildCardPlan(input(9), roomy()).ok());
    database(QStringLiteral("playlist.mdb"), {{"ok.mp3", "ok.mp3", {}, 1, 1}, {"ok.mp3", "ok.mp3", path("other/"), 2, 1}});
    const CardPlan shared = buildCardPlan(input(9), roomy());
    EXPECT_EQ(shared.problem.kind, Kind::SharedCardName);
    EXPECT_EQ(shared.problem.subject, music() + QStringLiteral("/ok.mp3"));
    EXPECT_EQ(shared.problem.file, path(QStringLiteral("other/ok.mp3")));

    QFile::remove(project() + QStringLiteral("/Config.txt"));
    EXPECT_EQ(buildCardPlan(input(5), roomy()).problem.subject, QStringLiteral("Config.txt"));
    put(QStringLiteral("Config.txt"), "[Config]\r\n");
    QFile::remove(path(QStringLiteral("Analyzer.mp3")));
    EXPECT_EQ(buildCardPlan(input(5, false, /*analyzer=*/true), roomy()).problem.subject,
              path(QStringLiteral("Analyzer.mp3")));
}

TEST_F(CardTest, AnUnreadableDatabaseStopsThePlanAndStaysAsItWas)
{
    // The database the kind keeps its files in is missing: the project is incomplete.
    struct Missing {
        int16_t mode;
        bool inputs;
        QString database;
    };
    for (const Missing& m : {Missing{5, false, "playlist.mdb"}, Missing{2, false, "scheduler.mdb"},
                             Missing{1, true, "inputcfg.mdb"}}) {
        SCOPED_TRACE(m.database.toStdString());
        const CardPlan plan = buildCardPlan(input(m.mode, m.inputs), roomy());
        EXPECT_EQ(plan.problem.kind, Kind::UnreadableDatabase);
        EXPECT_EQ(plan.problem.file, project() + QLatin1Char('/') + m.database);
        EXPECT_TRUE(plan.problem.subject.contains(project() + QLatin1Char('/') + m.database));
    }

    put(QStringLiteral("playlist.mdb"), QByteArray("Standard Jet DB").rightJustified(200, '\0'));
    const QByteArray before = bytesOf(project() + QStringLiteral("/playlist.mdb"));
    const CardPlan plan = buildCardPlan(input(5), roomy());
    EXPECT_EQ(plan.problem.kind, Kind::UnreadableDatabase);
    EXPECT_EQ(plan.problem.file, project() + QStringLiteral("/playlist.mdb"));
    EXPECT_EQ(bytesOf(project() + QStringLiteral("/playlist.mdb")), before);
}

TEST_F(CardTest, RoomCountsWholeBlocksTheFilesReplacedAndTheLargestFileWrittenBesideItsOldOne)
{
    put(QStringLiteral("Config.txt"), QByteArray(5000, 'x'));     // 2 blocks of 4096
    put(QStringLiteral("Config.cfg"), QByteArray(9000, 'y'));     // 3 blocks
    writeFile(QStringLiteral("card/Config.txt"), QByteArray(4096, 'o')); // replaced: its block comes back
    const CardPlan plan = buildCardPlan(input(1), {qint64(1) << 30, 4096});
    ASSERT_TRUE(plan.ok());
    // Config.txt: 2 blocks beside the old one, 1 net once renamed over it;
    // then Config.cfg's 3: 4 blocks at the end, more than at any moment before.
    EXPECT_EQ(plan.roomNeeded, 4 * 4096);

    const CardPlan tight = buildCardPlan(input(1), {4 * 4096 - 1, 4096});
    EXPECT_EQ(tight.problem.kind, Kind::NoRoom);
    EXPECT_EQ(tight.problem.needed, 4 * 4096);
    EXPECT_EQ(tight.problem.available, 4 * 4096 - 1);
    EXPECT_TRUE(buildCardPlan(input(1), {4 * 4096, 4096}).ok());
}

} // namespace
