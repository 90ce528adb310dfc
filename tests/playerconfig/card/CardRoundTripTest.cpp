#include "playerconfig/LogicInputs.h"
#include "playerconfig/ProjectSave.h"
#include "playerconfig/card/CardWrite.h"
#include "projects/CardImport.h"
#include "projects/GatherMp3.h"
#include "projects/RowFile.h"
#include "projects/RowSet.h"
#include "shell/ProgramState.h"
#include "tests/playerconfig/card/CardTestSupport.h"
#include "tests/support/Mounts.h"

#include <cctype>
#include <cstdlib>

namespace {

// Every kind of project: two different files of one name in two rows, song
// names that are other rows' card names, one file in two rows.
struct KindRow {
    const char* alias;
    const char* fileName;
    const char* folder; // "A" or "B"
    int pos;
    int number;
};

struct Kind {
    const char* name;
    int16_t type;
    int16_t mode;
    const char* database;
    bool inputs;
    QList<KindRow> rows;
};

const QList<Kind>& kinds()
{
    using R = KindRow;
    static const QList<Kind> all = {
        {"logic inputs", 4, 1, "inputcfg.mdb", true,
         {R("1.mp3", "2.mp3", "A", 1, 1), R("2.mp3", "1.mp3", "B", 2, 1), R("3.mp3", "door.mp3", "A", 3, 1),
          R("5.mp3", "door.mp3", "B", 5, 1), R("6.mp3", "door.mp3", "A", 6, 1)}},
        {"single playlist", 2, 1, "playlist.mdb", false,
         {R("P01-001.mp3", "P01-002.mp3", "A", 1, 1), R("P01-002.mp3", "P01-001.mp3", "B", 2, 1),
          R("P01-003.mp3", "door.mp3", "A", 3, 1), R("P01-004.mp3", "door.mp3", "B", 4, 1),
          R("P01-003.mp3", "door.mp3", "A", 5, 1)}},
        {"playlists by input", 4, 5, "playlist.mdb", false,
         {R("P01-001.mp3", "P02-001.mp3", "A", 1, 1), R("P02-001.mp3", "P01-001.mp3", "B", 1, 2),
          R("P03-001.mp3", "door.mp3", "A", 1, 3), R("P03-002.mp3", "door.mp3", "B", 2, 3)}},
        {"default playlist and six", 3, 8, "playlist.mdb", false,
         {R("P00-001.mp3", "P06-001.mp3", "A", 1, 0), R("P06-001.mp3", "P00-001.mp3", "B", 1, 6),
          R("P01-001.mp3", "door.mp3", "A", 1, 1), R("P01-002.mp3", "door.mp3", "B", 2, 1)}},
        {"named playlists", 3, 9, "playlist.mdb", false,
         {R("door.mp3", "door.mp3", "A", 1, 1), R("bell.mp3", "bell.mp3", "B", 2, 1),
          R("door.mp3", "door.mp3", "A", 1, 2)}},
        {"daily schedule", 4, 2, "scheduler.mdb", false,
         {R("F0-0011.mp3", "F0-0012.mp3", "A", 1, 0), R("F0-0012.mp3", "F0-0011.mp3", "B", 2, 0),
          R("F0-0013.mp3", "door.mp3", "A", 3, 0), R("F0-0014.mp3", "door.mp3", "B", 4, 0),
          R("F0-0015.mp3", "door.mp3", "A", 5, 0)}},
    };
    return all;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Where each row's audio comes from decides what the card holds: a project
// written to a card, imported and written again, a project moved or copied
// after its files were gathered, and rows whose gathering was refused.
class CardRoundTripTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        QDir().mkpath(path(QStringLiteral("A")));
        QDir().mkpath(path(QStringLiteral("B")));
    }

    // An MP3 file in folder A or B; its bytes tell it apart.
    QString audio(const QString& file, const QByteArray& tag)
    {
        writeFile(file, mp3files::tagged(tag));
        return path(file);
    }
    QString folderOf(const char* name) const { return path(QLatin1String(name)) + QLatin1Char('/'); }

    // Plans and writes `project` onto `cardFolder` (made when missing).
    void writeCard(const QString& project, const QString& cardFolder, int16_t type, int16_t mode, bool inputs)
    {
        QDir().mkpath(cardFolder);
        // The card carries the project's kind, as a card the import takes must
        // (an Oska player without inputs has a configuration above 2).
        QFile cfg(project + QStringLiteral("/Config.cfg"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cfg.write(QStringLiteral("[CONFIG]\r\nProjectName=Shop\r\nPlayerType=%1\r\nPlayerConfig=%2\r\nPlayerMode=%3\r\n")
                      .arg(type)
                      .arg(inputs ? 0 : 3)
                      .arg(mode)
                      .toUtf8());
        cfg.close();
        CardWriteInput in = input(mode, inputs);
        in.playerType = type;
        in.projectFolder = project;
        in.cardRoot = cardFolder + QLatin1Char('/');
        const CardPlan plan = buildCardPlan(in, roomy());
        ASSERT_TRUE(plan.ok()) << int(plan.problem.kind) << " " << plan.problem.subject.toStdString();
        ASSERT_TRUE(writeCardPlan(plan).isOk());
    }

    CardPlan planFor(const QString& project, int16_t type, int16_t mode, bool inputs) const
    {
        CardWriteInput in = input(mode, inputs);
        in.playerType = type;
        in.projectFolder = project;
        return buildCardPlan(in, roomy());
    }

    // The MP3 files the plan copies, as "card name <- source".
    static QStringList media(const CardPlan& plan)
    {
        QStringList out;
        for (const CardStage& stage : plan.stages)
            if (stage.position >= 5)
                for (const CardFile& f : stage.files)
                    out << QFileInfo(f.destination).fileName() + QStringLiteral(" <- ") + f.source;
        return out;
    }

    void roundTrip(const Kind& kind, const QString& card1, const QString& card2);

    static QList<Mp3Row> rowsOf(const QString& database)
    {
        ProjectDatabase db;
        EXPECT_TRUE(db.open(database).isOk());
        RowSet set;
        EXPECT_TRUE(set.open(db, QStringLiteral("SELECT [ID],[FileName],[FilePath] FROM [List] ORDER BY [ID]")).isOk());
        QList<Mp3Row> rows;
        for (int i = 0; i < set.rowCount(); ++i)
            rows.append({set.value(i, 0).toLongLong(), set.value(i, 1).toString(), set.value(i, 2).toString()});
        return rows;
    }

    // Gathers the rows of one of the editors' databases, as their saves do on Yes.
    static OpResult gatherRows(const QString& project, const QString& name, GatherReport* report,
                               const GatherOptions& options = {})
    {
        ProjectDatabase db;
        EXPECT_TRUE(db.open(project + QLatin1Char('/') + name).isOk());
        return gatherMp3Files(db, project, rowsOf(project + QLatin1Char('/') + name), {}, report, options);
    }
    static GatherReport gather(const QString& project, const QString& name, const GatherOptions& options = {})
    {
        GatherReport report;
        const OpResult r = gatherRows(project, name, &report, options);
        EXPECT_TRUE(r.isOk()) << r.message.toStdString();
        return report;
    }

    // The project save with the box ticked: the inputs' files copied into the project.
    void saveInputs(const QString& project)
    {
        InputsDatabase inputs;
        ASSERT_TRUE(inputs.open(project).isOk());
        QList<InputRow> rows;
        ASSERT_TRUE(inputs.rows(&rows).isOk());
        ProjectSaveRequest request;
        request.project.folder = project;
        request.project.projectName = QStringLiteral("Shop");
        request.project.usesInputs = true;
        request.project.inputs = rows;
        request.copyInputMp3 = true;
        ProjectSaveSteps steps;
        steps.pointInputsAt = [&](const QList<RowInProject>& rows, const QString& folder) {
            return inputs.pointAt(rows, folder);
        };
        const ProjectSaveResult result = saveProject(request, steps);
        EXPECT_FALSE(result.isFailed()) << result.message.toStdString();
        EXPECT_FALSE(result.missingFile.has_value());
    }
};

// Writes the kind's project onto `card1`, imports that card into a new
// project, writes it onto `card2` and compares the two cards.
void CardRoundTripTest::roundTrip(const Kind& kind, const QString& card1, const QString& card2)
{
    QList<Row> rows;
    for (const KindRow& r : kind.rows) {
        rows.append(Row(QLatin1String(r.alias), QLatin1String(r.fileName), folderOf(r.folder), r.pos, r.number));
        audio(QLatin1String(r.folder) + QLatin1Char('/') + QLatin1String(r.fileName), QByteArray(r.folder) + ' ' + r.fileName);
    }
    database(QLatin1String(kind.database), rows);
    if (kind.mode == PlayerMode::NamedPlaylists)
        namePlaylists();
    writeCard(project(), card1, kind.type, kind.mode, kind.inputs);
    // Card 1 holds each row's own audio under its card name.
    for (const Row& row : std::as_const(rows))
        EXPECT_EQ(bytesOf(card1 + QLatin1Char('/') + row.alias), bytesOf(row.filePath + row.fileName)) << row.alias.toStdString();
    // This computer's folders now hold other audio under those names: it must not count.
    for (const KindRow& r : kind.rows)
        audio(QLatin1String(r.folder) + QLatin1Char('/') + QLatin1String(r.fileName), "changed since card 1");

    // Under the card's own project name, so Config.cfg comes back as it went.
    QDir(path(QStringLiteral("Imported"))).removeRecursively();
    QDir().mkpath(path(QStringLiteral("Imported")));
    const CardImport imported =
        importCardProject(card1 + QLatin1Char('/'), path(QStringLiteral("Imported")), QStringLiteral("Shop"));
    ASSERT_TRUE(imported.isOk());
    EXPECT_TRUE(imported.missingFiles.isEmpty());
    writeCard(imported.made.folder, card2, kind.type, kind.mode, kind.inputs);

    const QStringList onCard1 = filesIn(card1);
    EXPECT_EQ(filesIn(card2), onCard1);
    for (const QString& name : onCard1) {
        if (!name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) { // the databases now name the new project's files
            EXPECT_EQ(bytesOf(card2 + QLatin1Char('/') + name), bytesOf(card1 + QLatin1Char('/') + name))
                << name.toStdString();
        }
    }
}

std::string kindName(const ::testing::TestParamInfo<Kind>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

// The round trip of each kind, each on a fresh test folder.
class RoundTripTest : public CardRoundTripTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(RoundTripTest, AnImportedCardWrittenAgainHoldsTheSameBytes)
{
    roundTrip(GetParam(), path(QStringLiteral("card1")), path(QStringLiteral("card2")));
}

// The same onto memory cards as the player reads them: FAT, where names
// differ only by letter case to none.
TEST_P(RoundTripTest, OnFatCardsTheRoundTripHoldsTheSameBytes)
{
    // The cards are let go before the test folder is removed, which a mount inside it would keep.
    QString whyNot;
    const auto card1 = TestMount::fat(path(QStringLiteral("card1.img")), path(QStringLiteral("card1")), 4096, &whyNot);
    const auto card2 = TestMount::fat(path(QStringLiteral("card2.img")), path(QStringLiteral("card2")), 4096, &whyNot);
    if (!card1 || !card2)
        GTEST_SKIP() << whyNot.toStdString();
    roundTrip(GetParam(), card1->path(), card2->path());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RoundTripTest, ::testing::ValuesIn(kinds()), kindName);

// A project of each kind whose rows name two different door.mp3 files, the
// first in folder A, the second in folder B, saved with copying, then copied,
// moved, and its files changed on either side. Named playlists are left out:
// two files of one name never reach their card.
class MovedAndCopiedProjectTest : public CardRoundTripTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override
    {
        CardRoundTripTest::SetUp();
        for (const KindRow& r : GetParam().rows)
            if (QLatin1String(r.fileName) == QLatin1String("door.mp3"))
                m_doors.append(r);
    }

    // The door rows with their folders: A and B, or as `folderOf` says.
    void makeDatabase(const std::function<QString(const KindRow&)>& folderOf) const
    {
        QList<Row> rows;
        for (const KindRow& r : m_doors)
            rows.append(Row(QLatin1String(r.alias), QStringLiteral("door.mp3"), folderOf(r), r.pos, r.number));
        database(QLatin1String(GetParam().database), rows);
    }
    // The save with copying: the inputs' project save, or an editor's gathering.
    void saveWithCopying(const QString& folder)
    {
        if (GetParam().inputs)
            saveInputs(folder);
        else
            gather(folder, QLatin1String(GetParam().database));
    }
    CardPlan plan(const QString& folder) const { return planFor(folder, GetParam().type, GetParam().mode, GetParam().inputs); }
    // The file each door row's card name comes from, first of A's rows, then of B's.
    QStringList sources(const QString& folder) const
    {
        const CardPlan p = plan(folder);
        EXPECT_TRUE(p.ok()) << p.problem.subject.toStdString();
        QHash<QString, QString> byCardName;
        for (const QString& line : media(p))
            byCardName.insert(line.section(QStringLiteral(" <- "), 0, 0), line.section(QStringLiteral(" <- "), 1));
        QStringList out;
        for (const char* folderName : {"A", "B"})
            for (const KindRow& r : m_doors)
                if (!qstrcmp(r.folder, folderName) && !out.contains(byCardName.value(QLatin1String(r.alias))))
                    out << byCardName.value(QLatin1String(r.alias));
        return out;
    }
    // Writes the card (a fresh folder unless given one) and checks each door
    // row's card file: A's rows hold `a`, B's `b`.
    void expectCard(const QString& folder, const QByteArray& a, const QByteArray& b, QString card = {})
    {
        if (card.isEmpty()) {
            card = path(QStringLiteral("card"));
            QDir(card).removeRecursively();
        }
        writeCard(folder, card, GetParam().type, GetParam().mode, GetParam().inputs);
        for (const KindRow& r : m_doors)
            EXPECT_EQ(bytesOf(card + QLatin1Char('/') + QLatin1String(r.alias)),
                      mp3files::tagged(!qstrcmp(r.folder, "A") ? a : b))
                << r.alias;
    }

    // Shop gathers its doors and is renamed Shop-2025 (with mv); a new Shop
    // made in its place gathers other doors of the same names. Each writes
    // its own onto the card, also after Shop-2025 is saved with copying,
    // which brings nothing in. `olderList`: Shop's folder list was written by
    // an older version. Returns the renamed project.
    QString renameAndMakeAnother(bool olderList, const QString& card = {})
    {
        makeDatabase([this](const KindRow& r) { return folderOf(r.folder); });
        audio(QStringLiteral("A/door.mp3"), "A door");
        audio(QStringLiteral("B/door.mp3"), "B door");
        saveWithCopying(project());
        if (olderList)
            writeFile(QStringLiteral("Projects/Shop/") + kProjectFoldersFile, project().toUtf8() + "/\r\n");
        const QString renamed = path(QStringLiteral("Projects/Shop-2025"));
        EXPECT_EQ(std::system(("mv '" + project() + "' '" + renamed + "'").toLocal8Bit().constData()), 0);

        QDir().mkpath(project());
        parameterFiles();
        makeDatabase([this](const KindRow& r) { return folderOf(r.folder); });
        audio(QStringLiteral("A/door.mp3"), "new A door");
        audio(QStringLiteral("B/door.mp3"), "new B door");
        saveWithCopying(project());

        expectCard(renamed, "A door", "B door", card);
        saveWithCopying(renamed);
        EXPECT_EQ(QDir(renamed).entryList({QStringLiteral("door*")}), (QStringList{"door (2).mp3", "door.mp3"}));
        EXPECT_EQ(sources(renamed), (QStringList{renamed + QStringLiteral("/door.mp3"), renamed + QStringLiteral("/door (2).mp3")}));
        expectCard(renamed, "A door", "B door", card);
        expectCard(project(), "new A door", "new B door", card);
        return renamed;
    }

    QList<KindRow> m_doors;
};

TEST_P(MovedAndCopiedProjectTest, ACopyUsesTheOriginalsFilesUntilItsSaveAndAMovedProjectItsOwn)
{
    makeDatabase([this](const KindRow& r) { return folderOf(r.folder); });
    audio(QStringLiteral("A/door.mp3"), "A door");
    audio(QStringLiteral("B/door.mp3"), "B door");
    saveWithCopying(project());
    EXPECT_EQ(bytesOf(project() + QStringLiteral("/door.mp3")), mp3files::tagged("A door"));
    EXPECT_EQ(bytesOf(project() + QStringLiteral("/door (2).mp3")), mp3files::tagged("B door"));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("A/door.mp3"))));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("B/door.mp3"))));

    // A copy while the original is there: the original's files, changed or not.
    const QString copy = path(QStringLiteral("Projects/Copy"));
    ASSERT_EQ(std::system(("cp -r '" + project() + "' '" + copy + "'").toLocal8Bit().constData()), 0);
    audio(QStringLiteral("Projects/Shop/door.mp3"), "changed in the original");
    EXPECT_EQ(sources(copy), (QStringList{project() + QStringLiteral("/door.mp3"), project() + QStringLiteral("/door (2).mp3")}));
    // Saved with copying, it holds them itself; what it had under those names stays.
    saveWithCopying(copy);
    EXPECT_EQ(sources(copy), (QStringList{copy + QStringLiteral("/door (3).mp3"), copy + QStringLiteral("/door (2).mp3")}));
    EXPECT_EQ(bytesOf(copy + QStringLiteral("/door.mp3")), mp3files::tagged("A door"));
    expectCard(copy, "changed in the original", "B door");

    // The original moved away: its own files, changed or not; the copy keeps its own.
    const QString moved = path(QStringLiteral("Elsewhere/Shop"));
    QDir().mkpath(path(QStringLiteral("Elsewhere")));
    ASSERT_TRUE(QDir().rename(project(), moved));
    audio(QStringLiteral("Elsewhere/Shop/door.mp3"), "changed after the move");
    EXPECT_EQ(sources(moved), (QStringList{moved + QStringLiteral("/door.mp3"), moved + QStringLiteral("/door (2).mp3")}));
    EXPECT_EQ(ProjectFiles(moved).fileOf({QStringLiteral("door.mp3"), project() + QLatin1Char('/'), {}}).path,
              moved + QStringLiteral("/door.mp3")); // the previews ask the same rule
    expectCard(copy, "changed in the original", "B door");
    saveWithCopying(moved);
    EXPECT_EQ(QDir(moved).entryList({QStringLiteral("door*")}), (QStringList{"door (2).mp3", "door.mp3"}));
    expectCard(moved, "changed after the move", "B door");
}

TEST_P(MovedAndCopiedProjectTest, ARenamedProjectKeepsItsOwnFilesWhenANewOneIsMadeInItsPlace)
{
    renameAndMakeAnother(false);
}

TEST_P(MovedAndCopiedProjectTest, ARenamedProjectOfAnOlderVersionKeepsItsOwnFilesToo)
{
    renameAndMakeAnother(true);
}

// The same onto a FAT memory card, written over without erasing.
TEST_P(MovedAndCopiedProjectTest, OnAFatCardARenamedProjectKeepsItsOwnFiles)
{
    QString whyNot;
    const auto card = TestMount::fat(path(QStringLiteral("card.img")), path(QStringLiteral("fat")), 4096, &whyNot);
    if (!card)
        GTEST_SKIP() << whyNot.toStdString();
    renameAndMakeAnother(false, card->path());
}

// A project of an older version lists no folders: moved, its rows name the
// folder it was moved from, and a save with copying in its new place points
// them at its own files.
TEST_P(MovedAndCopiedProjectTest, AMovedProjectWithoutAFolderListIsMadeWholeByASaveWithCopying)
{
    const QString old = path(QStringLiteral("Old/Shop/"));
    makeDatabase([&](const KindRow&) { return old; });
    audio(QStringLiteral("Projects/Shop/door.mp3"), "door");
    ASSERT_FALSE(QFileInfo::exists(project() + QLatin1Char('/') + kProjectFoldersFile));
    EXPECT_EQ(plan(project()).problem.kind, CardPlanProblem::Kind::MissingSource);

    saveWithCopying(project());
    EXPECT_EQ(sources(project()), QStringList{project() + QStringLiteral("/door.mp3")});
    expectCard(project(), "door", "door");
}

QList<Kind> kindsWithTwoDoors()
{
    QList<Kind> out;
    for (const Kind& kind : kinds())
        if (kind.mode != PlayerMode::NamedPlaylists)
            out.append(kind);
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MovedAndCopiedProjectTest, ::testing::ValuesIn(kindsWithTwoDoors()), kindName);

// Names as a Linux folder holds them: pattern characters beside the names
// they would match, two files whose names differ only in letter case, a
// backslash, a name of 250 bytes.
QStringList ordinaryNames()
{
    return {QStringLiteral("Who Are You?.mp3"), QStringLiteral("Who Are YouX.mp3"), QStringLiteral("a*b.mp3"),
            QStringLiteral("aXb.mp3"),          QStringLiteral("[live].mp3"),       QStringLiteral("l.mp3"),
            QStringLiteral("song.mp3"),         QStringLiteral("Song.mp3"),         QStringLiteral("back\\slash.mp3"),
            QString(246, QLatin1Char('n')) + QStringLiteral(".mp3")};
}

class OrdinaryNamesTest : public MovedAndCopiedProjectTest {
protected:
    // The kind's card name of its `i`-th row (1-based) and the row's list
    // number; a schedule's spots fill the eight slots of a segment, then the next.
    std::pair<QString, int> cardNameOf(int i) const
    {
        if (GetParam().inputs)
            return {QStringLiteral("%1.mp3").arg(i), 1};
        if (QLatin1String(GetParam().database) == QLatin1String("scheduler.mdb"))
            return {QStringLiteral("F0-%1%2.mp3").arg(segmentOf(i), 3, 10, QLatin1Char('0')).arg(slotOf(i)), 0};
        return {QStringLiteral("P01-%1.mp3").arg(i, 3, 10, QLatin1Char('0')), 1};
    }
    static int segmentOf(int i) { return (i - 1) / 8 + 1; }
    static int slotOf(int i) { return (i - 1) % 8 + 1; }
    QString databaseOf(const QString& project) const { return project + QLatin1Char('/') + QLatin1String(GetParam().database); }

    // Each row names a file of `project` holding the audio of its name in
    // `names`, and no other file or folder holds audio.
    void expectOwnFiles(const QString& project, const QStringList& names)
    {
        const QList<Mp3Row> rows = rowsOf(databaseOf(project));
        ASSERT_EQ(rows.size(), names.size());
        QStringList named;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].filePath, project + QLatin1Char('/')) << names[i].toStdString();
            EXPECT_EQ(bytesOf(project + QLatin1Char('/') + rows[i].fileName), mp3files::tagged(names[i].toUtf8()))
                << names[i].toStdString() << " named as " << rows[i].fileName.toStdString();
            named << rows[i].fileName;
        }
        named.sort();
        QStringList audio; // and folders, which a name taken for a pattern would make
        for (const QString& entry : tree(project)) {
            const QString file = project + QLatin1Char('/') + entry;
            if (QFileInfo(file).isDir() || bytesOf(file).startsWith(mp3files::tagged({})))
                audio << entry;
        }
        EXPECT_EQ(audio, named);
    }
    // One row for each of `names`, its file in folder A.
    void makeRows(const QStringList& names)
    {
        QList<Row> rows;
        for (qsizetype i = 0; i < names.size(); ++i) {
            audio(QStringLiteral("A/") + names[i], names[i].toUtf8());
            const auto [alias, number] = cardNameOf(int(i) + 1);
            const bool spot = QLatin1String(GetParam().database) == QLatin1String("scheduler.mdb");
            rows.append(Row(alias, names[i], folderOf("A"), spot ? slotOf(int(i) + 1) : int(i) + 1, number,
                            segmentOf(int(i) + 1)));
        }
        database(QLatin1String(GetParam().database), rows);
    }
    // Saved with copying, written onto `card1`, imported from it and written onto `card2`.
    void saveWriteImportWrite(const QStringList& names, const QString& card1, const QString& card2)
    {
        saveWithCopying(project());
        expectOwnFiles(project(), names);
        // The second of the twins came in under a name of its own.
        EXPECT_EQ(rowsOf(databaseOf(project()))[7].fileName, QStringLiteral("Song (2).mp3"));
        writeCard(project(), card1, GetParam().type, GetParam().mode, GetParam().inputs);
        expectOwnCardFiles(card1, names);

        // Imported, the card files take their rows' names again; written again, the card is the same.
        QDir().mkpath(path(QStringLiteral("Imported")));
        const CardImport imported =
            importCardProject(card1 + QLatin1Char('/'), path(QStringLiteral("Imported")), QStringLiteral("Shop"));
        ASSERT_TRUE(imported.isOk()) << imported.message.toStdString();
        EXPECT_TRUE(imported.missingFiles.isEmpty());
        expectOwnFiles(imported.made.folder, names);
        writeCard(imported.made.folder, card2, GetParam().type, GetParam().mode, GetParam().inputs);
        expectOwnCardFiles(card2, names);
    }
    // Each row's card file holds the audio of its name, and the card holds nothing else.
    void expectOwnCardFiles(const QString& cardFolder, const QStringList& names)
    {
        QStringList cardNames;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString alias = cardNameOf(int(i) + 1).first;
            EXPECT_EQ(bytesOf(cardFolder + QLatin1Char('/') + alias), mp3files::tagged(names[i].toUtf8()))
                << names[i].toStdString();
            cardNames << alias;
        }
        cardNames << QStringLiteral("Config.cfg") << QStringLiteral("Config.txt") << QLatin1String(GetParam().database);
        if (QFileInfo::exists(cardFolder + QStringLiteral("/Shop.htm")))
            cardNames << QStringLiteral("Shop.htm");
        cardNames.sort();
        QStringList onCard = tree(cardFolder);
        onCard.removeIf([](const QString& n) { return n.endsWith(QLatin1String(".jpg")) || n.endsWith(QLatin1String(".gif")); });
        EXPECT_EQ(onCard, cardNames);
    }
};

// Saved with copying, written to a card, imported from it and written again,
// and with the two case twins side by side in the project folder itself: each
// row keeps its own audio, no name is taken for a pattern, and nothing comes
// along that no row names.
TEST_P(OrdinaryNamesTest, EachRowKeepsItsOwnAudioWhateverItsNameHolds)
{
    const QStringList names = ordinaryNames();
    makeRows(names);
    saveWriteImportWrite(names, card(), path(QStringLiteral("card2")));

    // song.mp3 and Song.mp3 side by side in the project folder, one row each.
    ASSERT_TRUE(QFile::rename(project() + QStringLiteral("/Song (2).mp3"), project() + QStringLiteral("/Song.mp3")));
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(databaseOf(project())).isOk());
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE [List] SET [FileName]='Song.mp3' WHERE [FileName]='Song (2).mp3'")).isOk());
    }
    expectOwnFiles(project(), names);
    const GatherReport again = gather(project(), QLatin1String(GetParam().database));
    EXPECT_EQ(again.copied, 0);
    EXPECT_TRUE(again.repointed.isEmpty());
    QDir(card()).removeRecursively();
    writeCard(project(), card(), GetParam().type, GetParam().mode, GetParam().inputs);
    expectOwnCardFiles(card(), names);
}

// The real thing: the first card a FAT card through the FUSE driver.
TEST_P(OrdinaryNamesTest, OnAFuseFatCardEachRowKeepsItsOwnAudio)
{
    QString whyNot;
    auto fuse = FuseFatCard::make(path(QStringLiteral("card.img")), path(QStringLiteral("fuse")), 16, &whyNot);
    if (!fuse)
        GTEST_SKIP() << whyNot.toStdString();
    const QStringList names = ordinaryNames();
    makeRows(names);
    saveWriteImportWrite(names, fuse->path(), path(QStringLiteral("card2")));
    fuse.reset(); // before the folder holding its mount point goes
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OrdinaryNamesTest, ::testing::ValuesIn(kindsWithTwoDoors()), kindName);

// A project folder on FAT, where song.mp3 and Song.mp3 are one name: the
// twins of a music folder come in under two names and reach the card each
// under its own card name. A name FAT cannot hold ("?") fails the gathering,
// naming the file, and what the gathering had copied goes.
TEST_F(CardRoundTripTest, InAProjectFolderOnFatTheTwinsComeInUnderTwoNames)
{
    QString whyNot;
    const auto fat = TestMount::fat(path(QStringLiteral("fat.img")), path(QStringLiteral("fat")), 4096, &whyNot);
    if (!fat)
        GTEST_SKIP() << whyNot.toStdString();
    const QString folder = fat->path() + QStringLiteral("/Shop");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"Config.txt", "Config.cfg"})
        ASSERT_TRUE(QFile::copy(project() + QLatin1Char('/') + QLatin1String(name), folder + QLatin1Char('/') + QLatin1String(name)));
    audio(QStringLiteral("A/song.mp3"), "lower");
    audio(QStringLiteral("A/Song.mp3"), "upper");
    database(QStringLiteral("playlist.mdb"), {{QStringLiteral("P01-001.mp3"), QStringLiteral("song.mp3"), folderOf("A"), 1, 1},
                                              {QStringLiteral("P01-002.mp3"), QStringLiteral("Song.mp3"), folderOf("A"), 2, 1}},
             folder);
    gather(folder, QStringLiteral("playlist.mdb"));
    const QList<Mp3Row> rows = rowsOf(folder + QStringLiteral("/playlist.mdb"));
    EXPECT_EQ(rows[0].fileName, QStringLiteral("song.mp3"));
    EXPECT_EQ(rows[1].fileName, QStringLiteral("Song (2).mp3"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/song.mp3")), mp3files::tagged("lower"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/Song (2).mp3")), mp3files::tagged("upper"));
    writeCard(folder, card(), 4, 5, false);
    EXPECT_EQ(bytesOf(card() + QStringLiteral("/P01-001.mp3")), mp3files::tagged("lower"));
    EXPECT_EQ(bytesOf(card() + QStringLiteral("/P01-002.mp3")), mp3files::tagged("upper"));

    audio(QStringLiteral("A/x.mp3"), "x");
    audio(QStringLiteral("A/Who Are You?.mp3"), "who");
    database(QStringLiteral("playlist.mdb"), {{QStringLiteral("P01-001.mp3"), QStringLiteral("x.mp3"), folderOf("A"), 1, 1},
                                              {QStringLiteral("P01-002.mp3"), QStringLiteral("Who Are You?.mp3"), folderOf("A"), 2, 1}},
             folder);
    const QStringList before = tree(folder);
    GatherReport report;
    const OpResult r = gatherRows(folder, QStringLiteral("playlist.mdb"), &report);
    ASSERT_TRUE(r.isFailed());
    EXPECT_TRUE(r.message.contains(QStringLiteral("Who Are You?.mp3"))) << r.message.toStdString();
    EXPECT_EQ(tree(folder), before);
    EXPECT_EQ(rowsOf(folder + QStringLiteral("/playlist.mdb"))[0].filePath, folderOf("A"));
}

// What a card (made elsewhere) holds comes over by its exact names, each file
// with its own bytes, however many other names it would match as a pattern.
TEST_F(CardRoundTripTest, AnImportCopiesEachCardFileByItsExactName)
{
    const QString cardFolder = path(QStringLiteral("odd card"));
    writeFile(QStringLiteral("odd card/Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=4\r\nPlayerMode=4\r\n");
    writeFile(QStringLiteral("odd card/Config.txt"), "[Config]\r\n");
    ASSERT_TRUE(copyTemplateDatabase(cardFolder + QStringLiteral("/playlist.mdb")));
    QStringList names = ordinaryNames() << QStringLiteral("*.*") << QStringLiteral("x.mp3");
    for (const QString& name : std::as_const(names))
        writeFile(QStringLiteral("odd card/") + name, name.toUtf8());
    QDir().mkpath(path(QStringLiteral("Imported")));
    const CardImport imported = importCardProject(cardFolder + QLatin1Char('/'), path(QStringLiteral("Imported")), QStringLiteral("Shop"));
    ASSERT_TRUE(imported.isOk()) << imported.message.toStdString();
    QStringList copied = tree(imported.made.folder);
    copied.removeOne(QStringLiteral("Config.cfg"));
    copied.removeOne(QStringLiteral("Config.txt"));
    copied.removeOne(kProjectFoldersFile);
    copied.removeOne(kPlaylistDatabase);
    names.sort();
    EXPECT_EQ(copied, names);
    for (const QString& name : std::as_const(names))
        EXPECT_EQ(bytesOf(imported.made.folder + QLatin1Char('/') + name), name.toUtf8()) << name.toStdString();
}

// The real thing: a gathering that runs out of room on the disk takes back
// every copy it made, whatever their names hold, and names no copy.
TEST_F(CardRoundTripTest, OnAFullDiskAFailedGatheringLeavesNothingBehind)
{
    QString whyNot;
    const auto disk = TestMount::tmpfs(path(QStringLiteral("disk")), 1024, &whyNot);
    if (!disk)
        GTEST_SKIP() << whyNot.toStdString();
    const QString folder = disk->path() + QStringLiteral("/Shop");
    ASSERT_TRUE(QDir().mkpath(folder));
    QList<Row> rows;
    for (const QString& name : ordinaryNames()) {
        writeFile(QStringLiteral("A/") + name, mp3files::mpeg1(250) + name.toUtf8()); // about 100 KiB each
        const int pos = int(rows.size()) + 1;
        rows.append(Row(QStringLiteral("P01-%1.mp3").arg(pos, 3, 10, QLatin1Char('0')), name, folderOf("A"), pos, 1));
    }
    database(QStringLiteral("playlist.mdb"), rows, folder);
    ASSERT_TRUE(disk->fill());
    const QString filler = disk->path() + QStringLiteral("/filler");
    ASSERT_TRUE(QFile::resize(filler, QFileInfo(filler).size() - 350 * 1024)); // room for three
    const QStringList before = tree(folder);

    GatherReport report;
    const OpResult r = gatherRows(folder, QStringLiteral("playlist.mdb"), &report);
    ASSERT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, ENOSPC) << r.message.toStdString();
    EXPECT_EQ(tree(folder), before);
    for (const Mp3Row& row : rowsOf(folder + QStringLiteral("/playlist.mdb")))
        EXPECT_EQ(row.filePath, folderOf("A"));
}

// A row whose gathering was refused because a different file held its name
// (named playlists rename nothing) never takes that file, also once its own
// file is gone.
TEST_F(CardRoundTripTest, ARefusedGatheringNeverLendsTheRowAnotherFile)
{
    GatherOptions named;
    named.renameClashes = false;
    database(QStringLiteral("playlist.mdb"), {{QStringLiteral("P01-001.mp3"), QStringLiteral("door.mp3"), folderOf("A"), 1, 1},
                                              {QStringLiteral("P01-002.mp3"), QStringLiteral("door.mp3"), folderOf("B"), 2, 1}});
    audio(QStringLiteral("A/door.mp3"), "A door");
    audio(QStringLiteral("B/door.mp3"), "B door");
    const GatherReport first = gather(project(), QStringLiteral("playlist.mdb"), named);
    ASSERT_EQ(first.copied, 1);
    ASSERT_EQ(first.problems.size(), 1);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("B/door.mp3"))));

    const CardPlan plan = planFor(project(), 4, 5, false);
    EXPECT_EQ(plan.problem.kind, CardPlanProblem::Kind::MissingSource);
    EXPECT_EQ(plan.problem.subject, folderOf("B") + QStringLiteral("door.mp3"));
    const QList<Mp3Row> rows = rowsOf(project() + QStringLiteral("/playlist.mdb"));
    EXPECT_EQ(ProjectFiles(project()).fileOf({rows[1].fileName, rows[1].filePath, QStringLiteral("P01-002.mp3")}).path,
              QString());
    const GatherReport again = gather(project(), QStringLiteral("playlist.mdb"), named);
    EXPECT_EQ(again.copied, 0);
    EXPECT_EQ(again.problems, (QList<GatherProblem>{{GatherProblem::Kind::Missing, folderOf("B") + QStringLiteral("door.mp3"), {}}}));
    EXPECT_EQ(rowsOf(project() + QStringLiteral("/playlist.mdb"))[1].filePath, folderOf("B"));
}

} // namespace
