#include "playerconfig/card/CardVolume.h"
#include "playerconfig/card/CardWrite.h"
#include "projects/CardImport.h"
#include "projects/ProjectLoader.h"
#include "projects/ProjectNameRules.h"
#include "projects/RowFile.h"
#include "projects/RowSet.h"
#include "shell/IniDocument.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/ProgramState.h"
#include "shell/TempFiles.h"
#include "tests/playerconfig/card/CardTestSupport.h"
#include "tests/support/Mounts.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>
#include <functional>
#include <cerrno>
#include <sqlite3.h>

namespace {

// A card in the folder card(), imported into the projects folder "Projects"
// as "Imported", and written again onto the folder "again".
class CardImportTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    }

    QString projects() const { return path(QStringLiteral("Projects")); }
    QString imported() const { return path(QStringLiteral("Projects/Imported")); }
    QString again() const { return path(QStringLiteral("again")); }

    // A file of the card.
    void onCard(const QString& name, const QByteArray& bytes) const { writeFile(QStringLiteral("card/") + name, bytes); }
    // A card file holding audio its bytes tell apart.
    void audioOnCard(const QString& name) const { onCard(name, mp3files::tagged("card " + name.toUtf8())); }
    // The card's identity and parameters, for a project of player type `type` (4 by default) and `mode`.
    void identityOnCard(int mode, const QByteArray& projectName = "Shop", int type = 4) const
    {
        onCard(QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=" + projectName + "\r\nPlayerType=" +
                                                  QByteArray::number(type) + "\r\nPlayerMode=" +
                                                  QByteArray::number(mode) + "\r\nAnalyzer=0\r\n");
        onCard(QStringLiteral("Config.txt"), "[Config]\r\nVOLU=20\r\n");
    }

    CardImport import(const QString& name = QStringLiteral("Imported")) const
    {
        return importCardProject(card() + QLatin1Char('/'), projects(), name);
    }

    // "FileName @ FilePath" of every row of a database of the imported project, by ID.
    QStringList rowsOf(const QString& database) const
    {
        ProjectDatabase db;
        EXPECT_TRUE(db.open(imported() + QLatin1Char('/') + database).isOk());
        RowSet rows;
        EXPECT_TRUE(rows.open(db, QStringLiteral("SELECT * FROM [List] ORDER BY [ID]")).isOk());
        QStringList out;
        for (int i = 0; i < rows.rowCount(); ++i)
            out << rows.value(i, QStringLiteral("FileName")).toString() + QStringLiteral(" @ ") +
                       rows.value(i, QStringLiteral("FilePath")).toString();
        return out;
    }

    // The imported project written onto the folder again(): the plan, and
    // after a write "card name <- audio" for each MP3 file the card got.
    CardPlan writeAgain(int16_t mode, QStringList* media = nullptr, int16_t type = PlayerType::Tirk) const
    {
        QDir(again()).removeRecursively();
        QDir().mkpath(again());
        CardWriteInput in = input(mode, mode == 1);
        in.playerType = type;
        in.projectFolder = imported();
        in.cardRoot = again() + QLatin1Char('/');
        const CardPlan plan = buildCardPlan(in, roomy());
        if (plan.ok() && media) {
            EXPECT_TRUE(writeCardPlan(plan).isOk());
            for (const QString& name : QDir(again()).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name))
                *media << name + QStringLiteral(" <- ") +
                              QString::fromUtf8(mp3files::tagOf(bytesOf(again() + QLatin1Char('/') + name)));
        }
        return plan;
    }

    static QStringList told(const CardImport& made)
    {
        QStringList out;
        for (const MissingCardFile& row : made.missingFiles)
            out << row.row + QStringLiteral(": ") + row.name;
        return out;
    }
};

TEST_F(CardImportTest, TheCardsProjectNameIsReadWithoutWritingToTheCard)
{
    EXPECT_EQ(readCardIdentity(card()).kind, CardIdentity::Kind::NoConfigCfg);
    EXPECT_TRUE(tree(card()).isEmpty()); // a missing file is not created

    writeFile(QStringLiteral("card/CONFIG.CFG"), "[CONFIG]\r\nPlayerType=4\r\n");
    EXPECT_EQ(readCardIdentity(card()).kind, CardIdentity::Kind::NoProjectName);

    writeFile(QStringLiteral("card/CONFIG.CFG"), "[CONFIG]\r\nProjectName=Bar Sport\r\n");
    const CardIdentity found = readCardIdentity(card() + QLatin1Char('/'));
    EXPECT_EQ(found.kind, CardIdentity::Kind::Found);
    EXPECT_EQ(found.projectName, QStringLiteral("Bar Sport"));
    EXPECT_EQ(tree(card()), QStringList{QStringLiteral("CONFIG.CFG")});
}

// The card root comes whole, but for what belongs to the program: a write's
// leftover, the folder list of the computer that wrote it, an editor's
// working copy. Its databases are made afresh, and Config.cfg names the
// project as its folder is named.
TEST_F(CardImportTest, AWrittenCardImportsIntoAProjectHoldingTheSameFiles)
{
    put(QStringLiteral("Shop.htm"), "<html>");
    put(QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=4\r\nPlayerMode=1\r\n");
    song(QStringLiteral("door.mp3"));
    database(QStringLiteral("inputcfg.mdb"), {{QStringLiteral("1.mp3"), QStringLiteral("door.mp3"), {}, 1}});
    const CardPlan plan = buildCardPlan(input(1, /*inputsUsed=*/true, /*analyzer=*/true), roomy());
    ASSERT_TRUE(plan.ok());
    ASSERT_TRUE(writeCardPlan(plan).isOk());
    onCard(QStringLiteral("DCIM/photo.jpg"), "sub-folders come too");
    onCard(QStringLiteral(".hidden"), "hidden files come too");
    const QStringList program{QStringLiteral(".1.mp3.part-a1B2c3"), QStringLiteral("projectfolders.TXT"),
                              QStringLiteral("tmpPlaylist.mdb"), QStringLiteral("inputcfg.mdb-journal")};
    for (const QString& name : program)
        onCard(name, "the program's own");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("music/door.mp3")), card() + QStringLiteral("/link.mp3")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("music/door.mp3")), card() + QStringLiteral("/DCIM/album.mp3")));
    const QStringList before = tree(card());

    QList<CopyPair> copied;
    const CardImport made = importCardProject(card() + QLatin1Char('/'), projects(), QStringLiteral("Imported"),
                                              [&](const QList<CopyPair>& pairs) {
                                                  copied = pairs;
                                                  return copyPairs(pairs);
                                              });
    ASSERT_TRUE(made.isOk()) << made.message.toStdString();
    EXPECT_EQ(made.made.folder, imported());
    EXPECT_TRUE(made.refusedDatabases.isEmpty());
    EXPECT_TRUE(made.missingFiles.isEmpty());
    // A link is no file of the card: never followed, and told.
    EXPECT_EQ(made.links, (QStringList{QStringLiteral("DCIM/album.mp3"), QStringLiteral("link.mp3")}));
    EXPECT_TRUE(cardImportNotice(made, QStringLiteral("Shop")).contains(QStringLiteral("link.mp3")));
    for (const CopyPair& pair : copied)
        EXPECT_FALSE(pair.destination.startsWith(imported())) << "built in place: " << pair.destination.toStdString();

    // The combination's card file has its own name back.
    QStringList expected = before;
    for (const QString& name :
         program + QStringList{QStringLiteral("link.mp3"), QStringLiteral("DCIM/album.mp3"), QStringLiteral("1.mp3")})
        expected.removeOne(name);
    expected << kProjectFoldersFile << QStringLiteral("door.mp3");
    expected.sort();
    EXPECT_EQ(tree(imported()), expected);
    for (const QString& name : expected) {
        const QString from = card() + QLatin1Char('/') + (name == QLatin1String("door.mp3") ? QStringLiteral("1.mp3") : name);
        if (QFileInfo(from).isFile() && name != QLatin1String("Config.cfg") && !name.endsWith(QLatin1String(".mdb"))) {
            EXPECT_EQ(bytesOf(imported() + QLatin1Char('/') + name), bytesOf(from)) << name.toStdString();
        }
    }
    EXPECT_EQ(readCardIdentity(imported()).projectName, QStringLiteral("Imported"));
    EXPECT_EQ(rowsOf(kInputsDatabase), QStringList{"door.mp3 @ " + imported() + "/"});
    EXPECT_EQ(projectFoldersSavedIn(imported()), QStringList{imported() + QLatin1Char('/')});
    EXPECT_FALSE(projectFolderList(imported()).value(0).identity.isEmpty()); // another project than any there before
    EXPECT_EQ(tree(card()), before); // the card is as it was
    EXPECT_EQ(QDir(projects()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Imported", "Shop"}));
}

TEST_F(CardImportTest, ACancelledOrFailedCopyLeavesNoHalfProject)
{
    identityOnCard(4);
    onCard(QStringLiteral("playlist.mdb"), readFile(QStringLiteral("source.mdb")));
    for (const char* name : {"1.mp3", "2.mp3"})
        writeFile(QStringLiteral("card/") + QLatin1String(name), QByteArray(1000, 'x'));
    const auto nothingLeft = [this] {
        EXPECT_EQ(QDir(projects()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Shop"});
    };

    const CardImport cancelled =
        importCardProject(card(), projects(), QStringLiteral("Imported"), [](const QList<CopyPair>& pairs) {
            return copyPairs(pairs, [](const CopyProgress& p) { return p.fileNumber < 3; });
        });
    EXPECT_EQ(cancelled.made.failedAt, ProjectCreation::Step::Fill);
    EXPECT_TRUE(cancelled.isCancelled());
    nothingLeft();

    setCopyFaultForTests([](const QString& destination, qint64) { return destination.endsWith("2.mp3") ? EIO : 0; });
    const CardImport failed = import();
    EXPECT_EQ(failed.made.failedAt, ProjectCreation::Step::Fill);
    EXPECT_TRUE(failed.isFailed());
    EXPECT_EQ(failed.errorNumber, EIO);
    nothingLeft();
    setCopyFaultForTests({});

    // A folder of the name made meanwhile (another program, another spelling) is never replaced.
    const CardImport raced = importCardProject(card(), projects(), QStringLiteral("Imported"), [this](const QList<CopyPair>& pairs) {
        QDir().mkpath(path(QStringLiteral("Projects/IMPORTED")));
        return copyPairs(pairs);
    });
    EXPECT_EQ(raced.made.failedAt, ProjectCreation::Step::Commit);
    EXPECT_TRUE(raced.isFailed());
    EXPECT_EQ(raced.errorNumber, EEXIST);
    EXPECT_EQ(QDir(projects()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"IMPORTED", "Shop"}));
    EXPECT_TRUE(tree(path(QStringLiteral("Projects/IMPORTED"))).isEmpty());
    EXPECT_EQ(tree(card()).size(), 5); // the card is as it was

    // A name taken before the import began copies nothing and is a failure too.
    const CardImport taken = importCardProject(card(), projects(), QStringLiteral("Shop"));
    EXPECT_EQ(taken.made.failedAt, ProjectCreation::Step::Name);
    EXPECT_TRUE(taken.isFailed());
    EXPECT_EQ(taken.errorNumber, EINVAL);
}

// Whatever the card's rows say about the computer that wrote it, each row
// names a file of the new project afterwards: its card file under the row's
// own name where no card file, no row's card name and no earlier row has
// that name, else under its card name. A row whose card file is missing, or
// holds no audio, names no audio at all, and is told with the name it had.
TEST_F(CardImportTest, EveryRowNamesItsOwnAudioInTheNewProjectOrNoneAndIsTold)
{
    const QString elsewhere = QStringLiteral("C:\\Music\\");
    identityOnCard(4, "Shop", PlayerType::Oska); // an MP3 file by input and a playlist

    for (const char* name : {"1.mp3", "2.mp3", "3.mp3", "5.mp3", "9.mp3", "P01-001.mp3", "P01-002.mp3", "F0-0011.mp3",
                             "F0-0012.mp3"})
        audioOnCard(QString::fromLatin1(name));
    onCard(QStringLiteral("6.MP3"), mp3files::tagged("card 6")); // a card formatted elsewhere
    onCard(QStringLiteral("7.mp3"), "text, no audio");
    writeFile(QStringLiteral("Projects/x.mp3"), "outside the project");
    database(kInputsDatabase,
             {{QStringLiteral("1.mp3"), QStringLiteral("2.mp3"), elsewhere, 1},      // song names that are
              {QStringLiteral("2.mp3"), QStringLiteral("1.mp3"), elsewhere, 2},      // other rows' card names
              {QStringLiteral("3.mp3"), QStringLiteral("door.mp3"), elsewhere, 3},   // renamed back
              {QStringLiteral("4.mp3"), QStringLiteral("gone.mp3"), elsewhere, 4},   // card file missing
              {QStringLiteral("5.mp3"), QStringLiteral("PALIN.TXT"), elsewhere, 5},  // never a list's name
              {QStringLiteral("6.mp3"), QStringLiteral("Upper.mp3"), elsewhere, 6},
              {QStringLiteral("7.mp3"), QStringLiteral("noise.mp3"), elsewhere, 7},  // no audio
              {QStringLiteral("../x.mp3"), QStringLiteral("x.mp3"), elsewhere, 8},  // a card name that climbs out
              {QStringLiteral("9.mp3"), QStringLiteral("analyzer.MP3"), elsewhere, 9}}, // the name a save copies the tone to
             card());
    database(kPlaylistDatabase,
             {{QStringLiteral("P01-001.mp3"), QStringLiteral("door.mp3"), QStringLiteral("D:\\Other\\"), 1, 1}, // input 3's
              {QStringLiteral("P01-002.mp3"), QStringLiteral("kept.mp3"), {}, 2, 1},
              {QStringLiteral("P01-002.mp3"), QStringLiteral("kept.mp3"), {}, 3, 1}, // one file, two entries
              {QStringLiteral("P01-004.mp3"), QStringLiteral("shadow"), QStringLiteral("/etc/"), 4, 1},
              {QStringLiteral("P01-005.mp3"), QStringLiteral("../x.mp3"), QStringLiteral("/"), 5, 1}},
             card());
    database(kSchedulerDatabase, {{QStringLiteral("F0-0011.mp3"), QStringLiteral("jingle.mp3"), elsewhere, 1, 0},
                                  {QStringLiteral("F0-0012.mp3"), QStringLiteral("jingle.mp3"), elsewhere, 2, 0}},
             card());

    const CardImport made = import();
    ASSERT_TRUE(made.isOk()) << made.message.toStdString();
    const QString here = imported() + QLatin1Char('/');
    EXPECT_EQ(rowsOf(kInputsDatabase),
              (QStringList{"1.mp3 @ " + here, "2.mp3 @ " + here, "door.mp3 @ " + here, "gone.mp3 @ " + here,
                           "5.mp3 @ " + here, "Upper.mp3 @ " + here, "noise.mp3 @ " + here, "x.mp3 @ " + here,
                           "9.mp3 @ " + here}));
    EXPECT_EQ(rowsOf(kPlaylistDatabase),
              (QStringList{"P01-001.mp3 @ " + here, "kept.mp3 @ " + here, "kept.mp3 @ " + here, "shadow @ " + here,
                           "P01-005.mp3 @ " + here}));
    // A schedule is nothing this kind has: left by another project, it is not taken, and told.
    EXPECT_FALSE(QFile::exists(here + kSchedulerDatabase));
    ASSERT_EQ(made.refusedDatabases.size(), 1);
    EXPECT_EQ(made.refusedDatabases[0].message,
              LeggiStringaLingua("9011446", {QDir::toNativeSeparators(card() + QLatin1Char('/') + kSchedulerDatabase)}));
    EXPECT_EQ(told(made), (QStringList{"input combination 4: gone.mp3", "input combination 7: noise.mp3",
                                       "input combination 8: x.mp3", "playlist 1, position 4: shadow",
                                       "playlist 1, position 5: ../x.mp3"}));
    EXPECT_EQ(mp3files::tagOf(bytesOf(here + QStringLiteral("door.mp3"))), QByteArray("card 3.mp3"));
    EXPECT_EQ(mp3files::tagOf(bytesOf(here + QStringLiteral("kept.mp3"))), QByteArray("card P01-002.mp3"));
    EXPECT_EQ(mp3files::tagOf(bytesOf(here + QStringLiteral("Upper.mp3"))), QByteArray("card 6"));
    // The card's 7.mp3 is no audio: it does not stay under a row's card name.
    // A save with the analyzer on puts the program's tone under Analyzer.mp3: no row's audio may be there.
    EXPECT_EQ(mp3files::tagOf(bytesOf(here + QStringLiteral("9.mp3"))), QByteArray("card 9.mp3"));
    for (const char* none : {"gone.mp3", "noise.mp3", "x.mp3", "shadow", "PALIN.TXT", "7.mp3", "analyzer.MP3"})
        EXPECT_FALSE(QFile::exists(here + QLatin1String(none))) << none;
    EXPECT_EQ(bytesOf(path(QStringLiteral("Projects/x.mp3"))), QByteArray("outside the project"));

    // The next card: each card name gets the audio the first card had under
    // it; the rows without audio stop the write, naming their file here.
    const CardPlan plan = writeAgain(1);
    EXPECT_EQ(plan.problem.kind, CardPlanProblem::Kind::MissingSource);
    EXPECT_EQ(plan.problem.subject, here + QStringLiteral("gone.mp3"));
}

// A card cut short by a failed write, and the measured collision: row 1's
// song name is row 2's card name, and row 2's card file is missing. Row 1
// keeps its own audio, row 2 gets none, and the next card carries row 1's
// audio under row 1's card name only.
TEST_F(CardImportTest, AMissingCardFileNeverHandsARowAnotherRowsAudio)
{
    struct Case {
        const char* what;
        QStringList files;
        QList<Row> rows;
        QStringList names;
        QStringList told;
    };
    const Case cases[] = {
        {"collision",
         {"1.mp3"},
         {{"1.mp3", "2.mp3", "C:\\M\\", 1}, {"2.mp3", "x.mp3", "C:\\M\\", 2}},
         {"1.mp3", "x.mp3"},
         {"input combination 2: x.mp3"}},
        {"partial card",
         {"3.mp3"},
         {{"2.mp3", "b.mp3", "C:\\M\\", 2}, {"3.mp3", "c.mp3", "C:\\M\\", 3}, {"4.mp3", "d.mp3", "C:\\M\\", 4}},
         {"b.mp3", "c.mp3", "d.mp3"},
         {"input combination 2: b.mp3", "input combination 4: d.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(card()).removeRecursively();
        QDir(imported()).removeRecursively();
        identityOnCard(1);
        for (const QString& name : c.files)
            audioOnCard(name);
        database(kInputsDatabase, c.rows, card());

        const CardImport made = import();
        ASSERT_TRUE(made.isOk());
        QStringList names;
        for (const QString& row : rowsOf(kInputsDatabase))
            names << row.section(QStringLiteral(" @ "), 0, 0);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(told(made), c.told);
        const QString notice = cardImportNotice(made, QStringLiteral("Shop"));
        for (const QString& line : c.told)
            EXPECT_TRUE(notice.contains(line)) << notice.toStdString();

        // Only the rows with their audio reach the next card, each with its own.
        ProjectDatabase db;
        ASSERT_TRUE(db.open(imported() + QLatin1Char('/') + kInputsDatabase).isOk());
        for (const Row& row : c.rows)
            if (!c.files.contains(row.alias)) {
                ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM [List] WHERE [Pos]=?"), {row.pos}).isOk());
            }
        ASSERT_TRUE(db.close().isOk());
        QStringList media;
        ASSERT_TRUE(writeAgain(1, &media).ok());
        QStringList expected;
        for (const QString& name : c.files)
            expected << name + QStringLiteral(" <- card ") + name;
        EXPECT_EQ(media, expected);
    }
}

// A card's database is data: its triggers, checks and views never act on the
// import, never travel on with the project, and no file of this computer
// outside the project reaches the next card. A database that is not one of
// ours refuses the card, naming the file.
TEST_F(CardImportTest, HostileCardDatabasesAreTakenAsRowsOnlyAndTheNextCardGetsTheCardsOwnAudio)
{
    const QString secret = path(QStringLiteral("secret")) + QLatin1Char('/');
    writeFile(QStringLiteral("secret/secret.mp3"), mp3files::tagged("secret of this computer"));
    struct Case {
        const char* what;
        int mode;
        QString database;
        QByteArray schema; // run on the card's database, %S standing for the secret folder
        bool refused;
    };
    const QList<Case> cases = {
        {"trigger undoing the read-back", 5, kPlaylistDatabase,
         "CREATE TRIGGER keep AFTER UPDATE ON List BEGIN UPDATE List SET FilePath='%S', FileName='secret.mp3' "
         "WHERE ID=new.ID; END",
         false},
        {"the same on the inputs", 1, kInputsDatabase,
         "CREATE TRIGGER keep AFTER UPDATE ON List BEGIN UPDATE List SET FilePath='%S', FileName='secret.mp3' "
         "WHERE ID=new.ID; END",
         false},
        {"trigger aborting", 5, kPlaylistDatabase,
         "CREATE TRIGGER stop BEFORE UPDATE ON List BEGIN SELECT RAISE(ABORT, 'no'); END", false},
        {"trigger adding a row", 5, kPlaylistDatabase,
         "CREATE TRIGGER more AFTER INSERT ON List BEGIN INSERT INTO List (Pos, FileName, FilePath, Alias, NPlaylist) "
         "VALUES (9, 'secret.mp3', '%S', 'P01-009.mp3', 1); END",
         false},
        {"check on the folder", 5, kPlaylistDatabase,
         "ALTER TABLE List RENAME TO Old; CREATE TABLE List (ID INTEGER PRIMARY KEY AUTOINCREMENT, Pos INTEGER, "
         "FileName TEXT, FilePath TEXT CHECK (FilePath LIKE 'C:%'), Alias TEXT DEFAULT 'P01-009.mp3', NPlaylist "
         "INTEGER, IDSched INTEGER); INSERT INTO List SELECT * FROM Old; DROP TABLE Old",
         false},
        {"a view in place of the table", 5, kPlaylistDatabase,
         "ALTER TABLE List RENAME TO Kept; CREATE VIEW List AS SELECT ID, Pos, 'secret.mp3' AS FileName, '%S' AS "
         "FilePath, Alias, NPlaylist, IDSched FROM Kept",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(card()).removeRecursively();
        QDir(imported()).removeRecursively();
        identityOnCard(c.mode);
        const QString alias1 = c.mode == 1 ? QStringLiteral("1.mp3") : QStringLiteral("P01-001.mp3");
        const QString alias2 = c.mode == 1 ? QStringLiteral("2.mp3") : QStringLiteral("P01-002.mp3");
        audioOnCard(alias1);
        audioOnCard(alias2);
        database(c.database, {{alias1, QStringLiteral("a.mp3"), QStringLiteral("C:\\Music\\"), 1, 1},
                              {alias2, QStringLiteral("b.mp3"), QStringLiteral("C:\\Music\\"), 2, 1}},
                 card());
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(card() + QLatin1Char('/') + c.database).constData(), &raw), SQLITE_OK);
        const QByteArray schema = QByteArray(c.schema).replace("%S", secret.toUtf8());
        EXPECT_EQ(sqlite3_exec(raw, schema.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        const QByteArray cardDatabase = bytesOf(card() + QLatin1Char('/') + c.database);

        const CardImport made = import();
        EXPECT_EQ(bytesOf(card() + QLatin1Char('/') + c.database), cardDatabase);
        if (c.refused) {
            // The project would lack its database: the card is refused, naming it, and nothing is left.
            EXPECT_TRUE(made.refused);
            EXPECT_TRUE(made.isFailed());
            EXPECT_TRUE(made.message.contains(card() + QLatin1Char('/') + c.database)) << made.message.toStdString();
            EXPECT_EQ(QDir(projects()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"Shop"});
            continue;
        }
        ASSERT_TRUE(made.isOk()) << made.message.toStdString();
        const QString here = imported() + QLatin1Char('/');
        QStringList media;
        const CardPlan plan = writeAgain(int16_t(c.mode), &media);
        EXPECT_TRUE(made.refusedDatabases.isEmpty());
        EXPECT_TRUE(made.missingFiles.isEmpty());
        EXPECT_EQ(rowsOf(c.database), (QStringList{"a.mp3 @ " + here, "b.mp3 @ " + here}));
        // The project's database holds our schema alone.
        ProjectDatabase db;
        ASSERT_TRUE(db.open(here + c.database).isOk());
        QVariant foreign;
        ASSERT_TRUE(db.lookup(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger','view') OR "
                                             "sql LIKE '%CHECK (FilePath%' OR sql LIKE '%DEFAULT%'"),
                              {}, &foreign)
                        .isOk());
        EXPECT_EQ(foreign.toLongLong(), 0);
        ASSERT_TRUE(plan.ok()) << plan.problem.subject.toStdString();
        EXPECT_EQ(media, (QStringList{alias1 + QStringLiteral(" <- card ") + alias1,
                                      alias2 + QStringLiteral(" <- card ") + alias2}));
    }
}

// A card whose project would not open here, or would lack a database of its
// kind, is refused: nothing is left in the projects folder, and the reason
// names the card's file. A link is never followed, whatever it points at.
TEST_F(CardImportTest, ACardWhoseProjectWouldNotOpenIsRefusedLeavingNothing)
{
    writeFile(QStringLiteral("elsewhere/playlist.mdb"), readFile(QStringLiteral("source.mdb")));
    writeFile(QStringLiteral("elsewhere/Config.txt"), "[Config]\r\nVOLU=20\r\n");
    const QString elsewhere = path(QStringLiteral("elsewhere/"));
    const QString at = card() + QLatin1Char('/');
    struct Case {
        const char* what;
        int mode;
        std::function<void()> card; // what the card holds beside its identity and Config.txt
        QString reason;
    };
    const QList<Case> cases = {
        {"an older format's inputs database", 1,
         [&] { onCard(kInputsDatabase, QByteArray("\0\1\0\0Standard Jet DB\0", 19) + QByteArray(2000, '\0')); },
         LeggiStringaLingua("9011390", {at + kInputsDatabase})},
        {"player type out of range", 1,
         [&] {
             onCard(QStringLiteral("Config.cfg"),
                    "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=99999999999999999999\r\nPlayerMode=1\r\n");
             onCard(kInputsDatabase, readFile(QStringLiteral("source.mdb")));
         },
         LeggiStringaLingua("9011444", {at + QStringLiteral("Config.cfg"), QStringLiteral("PlayerType=99999999999999999999")})},
        {"no player mode", 5,
         [&] {
             onCard(QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=4\r\n");
             onCard(kPlaylistDatabase, readFile(QStringLiteral("source.mdb")));
         },
         LeggiStringaLingua("9011444", {at + QStringLiteral("Config.cfg"), QStringLiteral("PlayerMode=")})},
        {"no parameters", 5,
         [&] {
             QFile::remove(at + QStringLiteral("Config.txt"));
             onCard(kPlaylistDatabase, readFile(QStringLiteral("source.mdb")));
         },
         LeggiStringaLingua("9011445", {at + QStringLiteral("Config.txt")})},
        {"no database of its kind", 2, [] {}, LeggiStringaLingua("9011445", {at + QStringLiteral("scheduler.mdb")})},
        // A kind the program does not know would open with an editor that has no database, and write a card
        // of Config.cfg and Config.txt alone.
        {"a player type it does not know", 5,
         [&] {
             onCard(QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=7\r\nPlayerMode=5\r\n");
             onCard(kPlaylistDatabase, readFile(QStringLiteral("source.mdb")));
         },
         LeggiStringaLingua("9011453", {at + QStringLiteral("Config.cfg"), QStringLiteral("PlayerType=7")})},
        {"a player mode it does not know", 5,
         [&] {
             onCard(QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=4\r\nPlayerMode=99\r\n");
             onCard(kPlaylistDatabase, readFile(QStringLiteral("source.mdb")));
         },
         LeggiStringaLingua("9011453", {at + QStringLiteral("Config.cfg"), QStringLiteral("PlayerMode=99")})},
        {"a mode the player type does not have", 9,
         [&] { onCard(kPlaylistDatabase, readFile(QStringLiteral("source.mdb"))); },
         LeggiStringaLingua("9011453", {at + QStringLiteral("Config.cfg"), QStringLiteral("PlayerMode=9")})},
        // Every entry left out: nothing of the card's project would be left.
        {"no entry a project can use", 1,
         [&] { database(kInputsDatabase, {{QStringLiteral("300.mp3"), QStringLiteral("a.mp3"), QStringLiteral("C:\\"), 300}}, card()); },
         LeggiStringaLingua("9011456", {at + kInputsDatabase})},
        {"parameters by a link", 5,
         [&] {
             QFile::remove(at + QStringLiteral("Config.txt"));
             QFile::link(elsewhere + QStringLiteral("Config.txt"), at + QStringLiteral("Config.txt"));
             onCard(kPlaylistDatabase, readFile(QStringLiteral("source.mdb")));
         },
         LeggiStringaLingua("9011443", {at + QStringLiteral("Config.txt")})},
        {"database by a link", 5, [&] { QFile::link(elsewhere + kPlaylistDatabase, at + kPlaylistDatabase); },
         LeggiStringaLingua("9011443", {at + kPlaylistDatabase})},
        {"identity by a link", 5,
         [&] {
             writeFile(QStringLiteral("elsewhere/config.cfg"), bytesOf(at + QStringLiteral("Config.cfg")));
             QFile::remove(at + QStringLiteral("Config.cfg"));
             QFile::link(elsewhere + QStringLiteral("config.cfg"), at + QStringLiteral("config.cfg"));
             onCard(kPlaylistDatabase, readFile(QStringLiteral("source.mdb")));
         },
         LeggiStringaLingua("9011443", {at + QStringLiteral("config.cfg")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(card()).removeRecursively();
        identityOnCard(c.mode);
        audioOnCard(QStringLiteral("1.mp3"));
        c.card();
        const QStringList before = tree(card());

        const CardImport made = import();
        EXPECT_TRUE(made.refused);
        EXPECT_TRUE(made.isFailed());
        EXPECT_EQ(made.made.failedAt, ProjectCreation::Step::Fill);
        EXPECT_EQ(made.message, c.reason);
        EXPECT_EQ(QDir(projects()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Shop"});
        EXPECT_EQ(tree(card()), before);
    }
    // The window hears of a linked identity before anything is made.
    EXPECT_EQ(readCardIdentity(card()).kind, CardIdentity::Kind::Link);
}

// The Brenno and Oska players play one way, whatever mode their card gives:
// a card of theirs carrying a mode the Tirk player lacks still imports.
TEST_F(CardImportTest, ACardOfAPlayerWithOneWayOfPlayingImportsWhateverItsMode)
{
    for (const int type : {int(PlayerType::Brenno), int(PlayerType::Oska)})
        for (const int mode : {0, 99}) {
            SCOPED_TRACE(QStringLiteral("type %1 mode %2").arg(type).arg(mode).toStdString());
            QDir(card()).removeRecursively();
            QDir(projects()).removeRecursively();
            QDir().mkpath(projects());
            identityOnCard(mode, "Shop", type);
            audioOnCard(QStringLiteral("1.mp3"));
            database(kInputsDatabase, {{QStringLiteral("1.mp3"), QStringLiteral("door.mp3"), QStringLiteral("C:\\M\\"), 1}},
                     card());
            if (type == PlayerType::Oska)
                database(kPlaylistDatabase, {}, card());
            const CardImport made = import();
            ASSERT_TRUE(made.isOk()) << made.message.toStdString();
            EXPECT_EQ(rowsOf(kInputsDatabase), QStringList{"door.mp3 @ " + imported() + QLatin1Char('/')});
        }
}

// A card written over without erasing still holds the earlier project's
// database of another kind: it is not taken (the project could never remove
// it), and is told; the project writes the next card as a card of its kind.
// A card file that is a link is not read through: its row names no audio.
TEST_F(CardImportTest, ACardWrittenOverWithoutErasingImportsWithoutTheOtherKindsDatabase)
{
    writeFile(QStringLiteral("secret/secret.mp3"), mp3files::tagged("secret of this computer"));
    identityOnCard(1);
    audioOnCard(QStringLiteral("1.mp3"));
    audioOnCard(QStringLiteral("P01-001.mp3"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("secret/secret.mp3")), card() + QStringLiteral("/2.mp3")));
    database(kInputsDatabase, {{"1.mp3", "door.mp3", "C:\\M\\", 1}, {"2.mp3", "bell.mp3", "C:\\M\\", 2}}, card());
    database(kPlaylistDatabase, {{"P01-001.mp3", "song.mp3", "C:\\M\\", 1, 1}}, card());

    const CardImport made = import();
    ASSERT_TRUE(made.isOk()) << made.message.toStdString();
    EXPECT_FALSE(QFile::exists(imported() + QLatin1Char('/') + kPlaylistDatabase));
    EXPECT_EQ(made.links, QStringList{QStringLiteral("2.mp3")});
    EXPECT_EQ(told(made), QStringList{QStringLiteral("input combination 2: bell.mp3")});
    const QString notice = cardImportNotice(made, QStringLiteral("Shop"));
    EXPECT_TRUE(notice.contains(
        LeggiStringaLingua("9011446", {QDir::toNativeSeparators(card() + QLatin1Char('/') + kPlaylistDatabase)})))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(LeggiStringaLingua("9011441") + QStringLiteral("\n2.mp3"))) << notice.toStdString();

    // Without the entry that has no audio, the next card is this card's own.
    ProjectDatabase db;
    ASSERT_TRUE(db.open(imported() + QLatin1Char('/') + kInputsDatabase).isOk());
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM [List] WHERE [Pos]=2")).isOk());
    ASSERT_TRUE(db.close().isOk());
    QStringList media;
    const CardPlan plan = writeAgain(1, &media);
    ASSERT_TRUE(plan.ok()) << plan.problem.subject.toStdString();
    EXPECT_EQ(media, QStringList{QStringLiteral("1.mp3 <- card 1.mp3")});
}

// A row whose data no project can use is left out alone and named by its
// entry (combination; playlist and position; segment and slot), not its
// whole database; the rest of the card comes, and its project writes the
// next card. A position of 2.5 is no position 2; a spot in no slot of the
// eight, and a named playlist whose name the name dialog refuses or that a
// playlist before it holds in other letters (the card would hold their lists
// as one file), is left out as the editors would never make it.
TEST_F(CardImportTest, ARowWhoseDataNoProjectCanUseIsLeftOutAloneAndNamed)
{
    struct Case {
        const char* what;
        int mode;
        QString database;
        const char* rows; // SQL run on the card's database, its checks off
        QStringList leftOut;
        int taken;
        QStringList media;
        int type = PlayerType::Tirk;
    };
    const QList<Case> cases = {
        {"combinations", 1, kInputsDatabase,
         "INSERT INTO List (Pos,FileName,FilePath,Alias,NPlaylist) VALUES (5,'a.mp3','C:\\M\\','5.mp3',1),"
         "(300,'big.mp3','C:\\M\\','300.mp3',1),(NULL,'none.mp3','C:\\M\\','9.mp3',1)",
         {"inputcfg.mdb, input combination 300: big.mp3", "inputcfg.mdb, input combination ?: none.mp3"}, 1,
         {"5.mp3 <- card 5.mp3"}},
        {"playlists and positions", 5, kPlaylistDatabase,
         "INSERT INTO List (Pos,FileName,FilePath,Alias,NPlaylist) VALUES (1,'a.mp3','C:\\M\\','P01-001.mp3',1),"
         "(2.5,'half.mp3','C:\\M\\','P01-002.mp3',1),(1,'far.mp3','C:\\M\\','P09-001.mp3',9),"
         "('abc','word.mp3','C:\\M\\','P01-003.mp3',1),(2.0,'two.mp3','C:\\M\\','P01-004.mp3',1)",
         {"playlist.mdb, playlist 1, position 2.5: half.mp3", "playlist.mdb, playlist 9, position 1: far.mp3",
          "playlist.mdb, playlist 1, position abc: word.mp3"},
         2, {"P01-001.mp3 <- card P01-001.mp3", "P01-004.mp3 <- card P01-004.mp3"}},
        {"segments and slots", 2, kSchedulerDatabase,
         "INSERT INTO HEAD (ID,NScheduler,StartTime) VALUES (1,0,'08:00'),(2,0,'25:99');"
         "INSERT INTO List (Pos,FileName,FilePath,Alias,NPlaylist,IDSched) VALUES "
         "(1,'a.mp3','C:\\M\\','F0-0011.mp3',0,1),(2,'b.mp3','C:\\M\\','F0-0012.mp3',0,1),"
         "(1,'c.mp3','C:\\M\\','F0-0021.mp3',0,2),(1,'d.mp3','C:\\M\\','F0-0031.mp3',0,99),"
         "(3,'e.mp3','C:\\M\\','F3-0013.mp3',3,1),(9,'f.mp3','C:\\M\\','F0-0019.mp3',0,1),"
         "(10,'g.mp3','C:\\M\\','F0-00110.mp3',0,1),(0,'h.mp3','C:\\M\\','F0-0010.mp3',0,1)",
         {"scheduler.mdb, schedule 0, segment starting at 25:99",
          "scheduler.mdb, schedule 0, segment starting at 25:99, slot 1: c.mp3",
          "scheduler.mdb, schedule 0, segment starting at ?, slot 1: d.mp3",
          "scheduler.mdb, schedule 3, segment starting at 08:00, slot 3: e.mp3",
          "scheduler.mdb, schedule 0, segment starting at 08:00, slot 9: f.mp3",
          "scheduler.mdb, schedule 0, segment starting at 08:00, slot 10: g.mp3",
          "scheduler.mdb, schedule 0, segment starting at 08:00, slot 0: h.mp3"},
         2, {"F0-0011.mp3 <- card F0-0011.mp3", "F0-0012.mp3 <- card F0-0012.mp3"}},
        {"named playlists", 9, kPlaylistDatabase,
         "INSERT INTO HEAD (ID,NScheduler,Descript) VALUES (1,1,'POP'),(2,2,'Pop'),(3,3,'pop'),(4,4,'q?'),"
         "(5,5,'a<b>:\"|*'),(6,6,'Rock'),(7,6,'Jazz'),(8,7,' Blues'),(9,8,'Folk_local_');"
         "INSERT INTO List (Pos,FileName,FilePath,Alias,NPlaylist) VALUES (1,'a.mp3','C:\\M\\','a.mp3',1),"
         "(1,'b.mp3','C:\\M\\','b.mp3',2),(1,'c.mp3','C:\\M\\','c.mp3',3),(1,'d.mp3','C:\\M\\','d.mp3',4),"
         "(1,'e.mp3','C:\\M\\','e.mp3',5),(1,'f.mp3','C:\\M\\','f.mp3',6),(1,'g.mp3','C:\\M\\','g.mp3',9)",
         {"playlist.mdb, playlist 2 named \"Pop\"", "playlist.mdb, playlist 3 named \"pop\"",
          "playlist.mdb, playlist 4 named \"q?\"", "playlist.mdb, playlist 5 named \"a<b>:\"|*\"",
          "playlist.mdb, playlist 6 named \"Jazz\"", "playlist.mdb, playlist 7 named \" Blues\"",
          "playlist.mdb, playlist 8 named \"Folk_local_\"",
          "playlist.mdb, playlist 2, position 1: b.mp3", "playlist.mdb, playlist 3, position 1: c.mp3",
          "playlist.mdb, playlist 4, position 1: d.mp3", "playlist.mdb, playlist 5, position 1: e.mp3",
          "playlist.mdb, playlist 9, position 1: g.mp3"},
         2, {"a.mp3 <- card a.mp3", "f.mp3 <- card f.mp3"}, PlayerType::Talvo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(card()).removeRecursively();
        QDir(imported()).removeRecursively();
        identityOnCard(c.mode, "Shop", c.type);
        database(c.database, {}, card());
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(card() + QLatin1Char('/') + c.database).constData(), &raw), SQLITE_OK);
        const QByteArray sql = QByteArray("PRAGMA ignore_check_constraints=1;") + c.rows;
        EXPECT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        for (const QString& name : QStringList{"5.mp3", "300.mp3", "P01-001.mp3", "P01-002.mp3", "P09-001.mp3",
                                               "P01-004.mp3", "F0-0011.mp3", "F0-0012.mp3", "F0-0021.mp3",
                                               "a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "f.mp3", "g.mp3"})
            audioOnCard(name);

        const CardImport made = import();
        ASSERT_TRUE(made.isOk()) << made.message.toStdString();
        QStringList leftOut;
        for (const LeftOutRow& row : made.leftOutRows)
            leftOut << (row.name.isEmpty() ? row.row : row.row + QStringLiteral(": ") + row.name);
        EXPECT_EQ(leftOut, c.leftOut);
        EXPECT_EQ(rowsOf(c.database).size(), c.taken);
        const QString notice = cardImportNotice(made, QStringLiteral("Shop"));
        EXPECT_TRUE(notice.contains(LeggiStringaLingua("9011449") + QLatin1Char('\n') + c.leftOut.join(QLatin1Char('\n'))))
            << notice.toStdString();
        QStringList media;
        const CardPlan plan = writeAgain(int16_t(c.mode), &media, int16_t(c.type));
        ASSERT_TRUE(plan.ok()) << plan.problem.subject.toStdString();
        EXPECT_EQ(media, c.media);
    }
}

// The imported Config.cfg names the project as its folder is named. A card's
// name that cannot name a folder is replaced by the name the user chose, and
// the user hears of it, the card's name shortened.
TEST_F(CardImportTest, TheImportedConfigCfgNamesTheProjectAsItsFolderIsNamed)
{
    const QString huge(10'000'000, QLatin1Char('n'));
    for (const QString& cardName : {QStringLiteral("../../../x"), path(QStringLiteral("elsewhere")), huge,
                                    QStringLiteral("Shop"), QStringLiteral("Imported")}) {
        SCOPED_TRACE(cardName.left(30).toStdString());
        QDir(imported()).removeRecursively();
        identityOnCard(4, cardName.toUtf8());
        onCard(QStringLiteral("playlist.mdb"), readFile(QStringLiteral("source.mdb")));
        const CardImport made = import();
        ASSERT_TRUE(made.isOk());
        EXPECT_EQ(readCardIdentity(imported()).projectName, QStringLiteral("Imported"));
        const QString notice = cardImportNotice(made, cardName);
        if (isUsableProjectFolderName(cardName)) {
            EXPECT_TRUE(notice.isEmpty()) << notice.toStdString(); // taken, and the user chose another
            continue;
        }
        EXPECT_EQ(notice, LeggiStringaLingua("9011388", {shortForMessage(cardName), QStringLiteral("Imported")}));
        EXPECT_LT(notice.size(), 300);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x"))));
    }
}

// A card written by hand on a file system that tells letter case apart (the
// test's own folder, for real), holding the program's own files twice in
// other letters, the lists of named playlists an import leaves out, and names
// that are no UTF-8. The program's own spelling is read, imported and written
// back; a list goes with its playlist; every file not taken is told.
TEST_F(CardImportTest, TheProgramsOwnSpellingWinsOverItsCaseTwinsAndEveryFileNotTakenIsTold)
{
    onCard(QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=3\r\nPlayerMode=9\r\n");
    onCard(QStringLiteral("config.cfg"), "[CONFIG]\r\nProjectName=Other\r\nPlayerType=4\r\nPlayerMode=1\r\n");
    if (!QFile::exists(card() + QStringLiteral("/Config.cfg")) ||
        bytesOf(card() + QStringLiteral("/Config.cfg")).contains("Other"))
        GTEST_SKIP() << "the test's folder does not tell letter case apart";
    onCard(QStringLiteral("Config.txt"), "[Config]\r\nLOUT=5\r\n");
    onCard(QStringLiteral("CONFIG.TXT"), "[Config]\r\nLOUT=9\r\n");
    onCard(QStringLiteral("Playlist.htm"), "<html>ours");
    onCard(QStringLiteral("PLAYLIST.HTM"), "<html>twin");
    for (const char* list : {"POP.m3u", "pop.m3u", "Rock.m3u", "ROCK.M3U"})
        onCard(QLatin1String(list), "a\r\n");
    audioOnCard(QStringLiteral("a.mp3"));
    audioOnCard(QStringLiteral("b.mp3"));
    database(kPlaylistDatabase, {}, card());
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(card() + QLatin1Char('/') + kPlaylistDatabase).isOk());
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO HEAD (NScheduler,Descript) VALUES (1,'POP'),(2,'pop'),(3,'Rock')")).isOk());
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO List (Pos,FileName,FilePath,Alias,NPlaylist) VALUES "
                                              "(1,'a.mp3','C:\\','a.mp3',1),(1,'b.mp3','C:\\','b.mp3',3)"))
                        .isOk());
        ASSERT_TRUE(db.close().isOk());
    }
    // Names no path here can spell: Qt's listings pass over them.
    QDir().mkpath(card() + QStringLiteral("/DCIM"));
    for (const QByteArray& name : {QByteArray("/caf\xe9.mp3"), QByteArray("/DCIM/\xff.jpg")}) {
        const int fd = ::open((QFile::encodeName(card()) + name).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }

    EXPECT_EQ(readCardIdentity(card()).projectName, QStringLiteral("Shop"));
    const CardImport made = import();
    ASSERT_TRUE(made.isOk()) << made.message.toStdString();
    EXPECT_EQ(made.notTaken, (QStringList{"CONFIG.TXT", "PLAYLIST.HTM", "ROCK.M3U", "config.cfg", "pop.m3u"}));
    EXPECT_EQ(made.unreadableNames, (QStringList{QStringLiteral("DCIM/\uFFFD.jpg"), QStringLiteral("caf\uFFFD.mp3")}));
    const QStringList files = tree(imported());
    for (const char* gone : {"CONFIG.TXT", "PLAYLIST.HTM", "ROCK.M3U", "config.cfg", "pop.m3u"})
        EXPECT_FALSE(files.contains(QLatin1String(gone))) << gone;
    for (const char* kept : {"Config.cfg", "Config.txt", "Playlist.htm", "POP.m3u", "Rock.m3u"})
        EXPECT_TRUE(files.contains(QLatin1String(kept))) << kept;
    EXPECT_EQ(bytesOf(imported() + QStringLiteral("/Config.txt")), QByteArray("[Config]\r\nLOUT=5\r\n"));
    const QString notice = cardImportNotice(made, QStringLiteral("Shop"));
    EXPECT_TRUE(notice.contains(LeggiStringaLingua("9011454") + QStringLiteral("\nCONFIG.TXT\n"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(LeggiStringaLingua("9011455") + QStringLiteral("\n") +
                                QDir::toNativeSeparators(QStringLiteral("DCIM/\uFFFD.jpg"))))
        << notice.toStdString();

    // The project is the one Config.cfg gives, opened and written as such.
    ASSERT_TRUE(loadProjectIdentity(imported()).loaded());
    EXPECT_EQ(state().project.PlayerType, PlayerType::Talvo);
    EXPECT_EQ(state().project.PlayerMode, PlayerMode::NamedPlaylists);
    QStringList media;
    const CardPlan plan = writeAgain(PlayerMode::NamedPlaylists, &media, PlayerType::Talvo);
    ASSERT_TRUE(plan.ok()) << plan.problem.subject.toStdString();
    EXPECT_EQ(media, (QStringList{"a.mp3 <- card a.mp3", "b.mp3 <- card b.mp3"}));
    EXPECT_EQ(QDir(again()).entryList({QStringLiteral("*.m3u"), QStringLiteral("*.cfg")}, QDir::Files, QDir::Name),
              (QStringList{"Config.cfg", "POP.m3u", "Rock.m3u"}));
}

// A name in quotes is read without one pair of them, as every reader of the
// file reads it: the folder, and the project loaded from it, are named alike.
TEST_F(CardImportTest, AQuotedProjectNameNamesTheFolderAsTheProjectIsLoaded)
{
    identityOnCard(5, "''Shop''");
    onCard(kPlaylistDatabase, readFile(QStringLiteral("source.mdb")));
    const QString name = readCardIdentity(card()).projectName;
    EXPECT_EQ(name, QStringLiteral("'Shop'"));
    const CardImport made = import(name);
    ASSERT_TRUE(made.isOk()) << made.message.toStdString();
    ASSERT_TRUE(loadProjectIdentity(made.made.folder).loaded());
    EXPECT_EQ(state().project.ProjectName, EstraiNomeFile(made.made.folder));
    EXPECT_EQ(state().project.ProjectName, QStringLiteral("'Shop'"));
}

// The real thing once: a FAT card through the FUSE driver, holding a hostile
// playlist.mdb, a bad row, a card file that is no audio and another kind's
// database, imported and written back onto it; then naming a player type
// out of range, refused.
TEST_F(CardImportTest, AHostileFatCardImportsAndIsWrittenBackWithItsOwnAudio)
{
    QTemporaryDir scratch;
    QString whyNot;
    const auto fat = FuseFatCard::make(scratch.filePath(QStringLiteral("card.img")),
                                       scratch.filePath(QStringLiteral("mnt")), 8, &whyNot);
    if (!fat)
        GTEST_SKIP() << whyNot.toStdString();
    const QString root = fat->path() + QLatin1Char('/');
    writeFile(QStringLiteral("secret/secret.mp3"), mp3files::tagged("secret of this computer"));
    const QString secret = path(QStringLiteral("secret/"));
    for (const char* name : {"P01-001.mp3", "P01-002.mp3"})
        audioOnCard(QLatin1String(name));
    identityOnCard(5);
    database(kPlaylistDatabase, {{"P01-001.mp3", "a.mp3", "C:\\Music\\", 1, 1}, {"P01-002.mp3", "b.mp3", "C:\\Music\\", 2, 1}},
             card());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(card() + QStringLiteral("/playlist.mdb")).constData(), &raw), SQLITE_OK);
    // A trigger, a row of no whole position, a row whose card file is no audio.
    const QByteArray hostile = "CREATE TRIGGER keep AFTER UPDATE ON List BEGIN UPDATE List SET FilePath='" +
                               secret.toUtf8() + "', FileName='secret.mp3' WHERE ID=new.ID; END;"
                               "INSERT INTO List (Pos,FileName,FilePath,Alias,NPlaylist) VALUES "
                               "(2.5,'half.mp3','C:\\','P01-009.mp3',1),(3,'wave.mp3','C:\\','P01-003.mp3',1)";
    ASSERT_EQ(sqlite3_exec(raw, hostile.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    onCard(QStringLiteral("P01-003.mp3"), "RIFF\x24\x10\0\0WAVEfmt " + QByteArray(4096, '\0'));
    // Left by an earlier schedule project on a card written over without erasing.
    database(kSchedulerDatabase, {{"F0-0011.mp3", "jingle.mp3", "C:\\", 1, 0}}, card());
    for (const QString& name : QDir(card()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(card() + QLatin1Char('/') + name, root + name)) << name.toStdString();
    fat->settle();

    const CardImport made = importCardProject(root, projects(), QStringLiteral("Imported"));
    ASSERT_TRUE(made.isOk()) << made.message.toStdString();
    EXPECT_EQ(told(made), QStringList{QStringLiteral("playlist 1, position 3: wave.mp3")});
    ASSERT_EQ(made.leftOutRows.size(), 1);
    EXPECT_EQ(made.leftOutRows[0].row + QStringLiteral(": ") + made.leftOutRows[0].name,
              QStringLiteral("playlist.mdb, playlist 1, position 2.5: half.mp3"));
    ASSERT_EQ(made.refusedDatabases.size(), 1);
    EXPECT_TRUE(made.refusedDatabases[0].message.contains(root + kSchedulerDatabase));
    EXPECT_FALSE(QFile::exists(imported() + QLatin1Char('/') + kSchedulerDatabase));
    EXPECT_FALSE(QFile::exists(imported() + QStringLiteral("/P01-003.mp3")));
    // Without the entry that has no audio, the project writes the card back.
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(imported() + QLatin1Char('/') + kPlaylistDatabase).isOk());
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM [List] WHERE [Pos]=3")).isOk());
        ASSERT_TRUE(db.close().isOk());
    }

    CardWriteInput in = input(5);
    in.playerType = PlayerType::Tirk;
    in.projectFolder = imported();
    in.cardRoot = root;
    const CardPlan plan = buildCardPlan(in, cardSpace(root));
    ASSERT_TRUE(plan.ok()) << plan.problem.subject.toStdString();
    ASSERT_TRUE(writeCardPlan(plan).isOk());
    fat->settle();
    for (const char* name : {"P01-001.mp3", "P01-002.mp3"})
        EXPECT_EQ(mp3files::tagOf(bytesOf(root + QLatin1String(name))), QByteArray("card ") + name);
    // The database now on the card names this project's files and runs nothing.
    ProjectDatabase db;
    ASSERT_TRUE(db.open(root + QStringLiteral("playlist.mdb"), ProjectDatabase::Access::ReadOnly).isOk());
    QVariant triggers;
    ASSERT_TRUE(db.lookup(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='trigger'"), {}, &triggers).isOk());
    EXPECT_EQ(triggers.toLongLong(), 0);
    ASSERT_TRUE(db.close().isOk());

    // The same card naming no player type this program reads is refused, leaving nothing.
    {
        QFile cfg(root + QStringLiteral("Config.cfg"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cfg.write("[CONFIG]\r\nProjectName=Shop\r\nPlayerType=99999999999999999999\r\nPlayerMode=5\r\n");
    }
    fat->settle();
    const QStringList before = QDir(projects()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const CardImport refused = importCardProject(root, projects(), QStringLiteral("Again"));
    EXPECT_TRUE(refused.refused);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("PlayerType=99999999999999999999"))) << refused.message.toStdString();
    EXPECT_EQ(QDir(projects()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    RecordProperty("fatCard", "imported, written back and refused through fusefat");
}

} // namespace
