#include "playerconfig/CardReadBack.h"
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
    static GatherReport gather(const QString& project, const QString& name)
    {
        ProjectDatabase db;
        EXPECT_TRUE(db.open(project + QLatin1Char('/') + name).isOk());
        GatherReport report;
        const OpResult r = gatherMp3Files(db, project, rowsOf(project + QLatin1Char('/') + name), {}, &report);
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
        steps.pointInputsAt = [&](const QList<qint64>& ids, const QString& folder) { return inputs.pointAt(ids, folder); };
        const ProjectSaveResult result = saveProject(request, steps);
        EXPECT_FALSE(result.failed()) << result.failure().message.toStdString();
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
    writeCard(project(), card1, kind.type, kind.mode, kind.inputs);
    // Card 1 holds each row's own audio under its card name.
    for (const Row& row : std::as_const(rows))
        EXPECT_EQ(bytesOf(card1 + QLatin1Char('/') + row.alias), bytesOf(row.filePath + row.fileName)) << row.alias.toStdString();
    // This computer's folders now hold other audio under those names: it must not count.
    for (const KindRow& r : kind.rows)
        audio(QLatin1String(r.folder) + QLatin1Char('/') + QLatin1String(r.fileName), "changed since card 1");

    const ProjectCreation imported =
        importCardProject(card1 + QLatin1Char('/'), path(QStringLiteral("Projects")), QStringLiteral("Imported"));
    ASSERT_TRUE(imported.ok());
    ASSERT_TRUE(readBackCardFiles(imported.folder).ok());
    writeCard(imported.folder, card2, kind.type, kind.mode, kind.inputs);

    const QStringList onCard1 = filesIn(card1);
    EXPECT_EQ(filesIn(card2), onCard1);
    for (const QString& name : onCard1) {
        if (!name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) { // the databases now name the new project's files
            EXPECT_EQ(bytesOf(card2 + QLatin1Char('/') + name), bytesOf(card1 + QLatin1Char('/') + name))
                << name.toStdString();
        }
    }
}

TEST_F(CardRoundTripTest, AnImportedCardWrittenAgainHoldsTheSameBytes)
{
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        SetUp();
        roundTrip(kind, path(QStringLiteral("card1")), path(QStringLiteral("card2")));
        TearDown();
    }
}

// The same onto memory cards as the player reads them: FAT, where names
// differ only by letter case to none.
TEST_F(CardRoundTripTest, OnFatCardsTheRoundTripHoldsTheSameBytes)
{
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        SetUp();
        {
            // The cards are let go before the test folder is removed, which
            // a mount inside it would keep.
            QString whyNot;
            const auto card1 =
                TestMount::fat(path(QStringLiteral("card1.img")), path(QStringLiteral("card1")), 4096, &whyNot);
            const auto card2 =
                TestMount::fat(path(QStringLiteral("card2.img")), path(QStringLiteral("card2")), 4096, &whyNot);
            if (!card1 || !card2)
                GTEST_SKIP() << whyNot.toStdString();
            roundTrip(kind, card1->path(), card2->path());
        }
        TearDown();
    }
}

// After a save that gathered or copied the files, the project holds its
// audio: moved elsewhere, with the originals changed or gone, its saves,
// previews and card write take the project's copies. A copy takes the
// original project's files while the original is there, and its own once a
// save with copying brought them in.
TEST_F(CardRoundTripTest, AProjectThatGatheredItsFilesKeepsThemWhenMovedOrCopied)
{
    for (const bool moved : {true, false}) {
        for (const Kind& kind : kinds()) {
            if (kind.mode == PlayerMode::NamedPlaylists)
                continue; // two files of one name never reach its card
            SCOPED_TRACE(std::string(kind.name) + (moved ? ", moved" : ", copied"));
            SetUp();
            QList<Row> rows;
            for (const KindRow& r : kind.rows) {
                if (QLatin1String(r.fileName) != QLatin1String("door.mp3"))
                    continue;
                rows.append(Row(QLatin1String(r.alias), QLatin1String(r.fileName), folderOf(r.folder), r.pos, r.number));
                audio(QLatin1String(r.folder) + QStringLiteral("/door.mp3"), QByteArray(r.folder) + " door");
            }
            database(QLatin1String(kind.database), rows);
            if (kind.inputs)
                saveInputs(project());
            else
                gather(project(), QLatin1String(kind.database));
            const QByteArray gathered = bytesOf(project() + QStringLiteral("/door.mp3"));
            ASSERT_EQ(gathered, mp3files::tagged("A door"));

            const QString there = path(moved ? QStringLiteral("Elsewhere/Shop") : QStringLiteral("Projects/Copy"));
            QDir().mkpath(QFileInfo(there).path());
            if (moved)
                ASSERT_TRUE(QDir().rename(project(), there));
            else
                ASSERT_EQ(std::system(("cp -r '" + project() + "' '" + there + "'").toLocal8Bit().constData()), 0);
            writeFile(QStringLiteral("A/door.mp3"), mp3files::tagged("A changed"));

            // The card: the first door is the project's copy (the original's,
            // for a copy); the second, whose gathering was refused (the name
            // was taken), stays B's own file.
            const auto sourcesOf = [&] {
                const CardPlan plan = planFor(there, kind.type, kind.mode, kind.inputs);
                EXPECT_TRUE(plan.ok()) << plan.problem.subject.toStdString();
                QStringList sources;
                for (const QString& line : media(plan))
                    sources << line.section(QStringLiteral(" <- "), 1);
                sources.removeDuplicates();
                return sources;
            };
            const QString door = (moved ? there : project()) + QStringLiteral("/door.mp3");
            EXPECT_EQ(sourcesOf(), (QStringList{door, folderOf("B") + QStringLiteral("door.mp3")}));
            // The previews ask the same rule.
            EXPECT_EQ(ProjectFiles(there).fileOf({QStringLiteral("door.mp3"), project() + QLatin1Char('/'), {}}).path,
                      door);
            // A save there copies nothing more and points the rows at the new folder.
            if (!kind.inputs) {
                const GatherReport again = gather(there, QLatin1String(kind.database));
                EXPECT_EQ(again.copied, 0);
                ASSERT_EQ(again.problems.size(), 1);
                EXPECT_EQ(again.problems[0].kind, GatherProblem::Kind::NameInUse);
                EXPECT_EQ(again.problems[0].source, folderOf("B") + QStringLiteral("door.mp3"));
            } else {
                saveInputs(there);
            }
            EXPECT_EQ(bytesOf(there + QStringLiteral("/door.mp3")), gathered);
            EXPECT_EQ(sourcesOf().value(0), there + QStringLiteral("/door.mp3"));
            writeCard(there, path(QStringLiteral("card")), kind.type, kind.mode, kind.inputs);
            for (const Row& row : std::as_const(rows))
                EXPECT_EQ(bytesOf(path(QStringLiteral("card/")) + row.alias),
                          mp3files::tagged(row.filePath == folderOf("A") ? "A door" : "B door"))
                    << row.alias.toStdString();
            TearDown();
        }
    }
}

// A row whose gathering was refused because a different file held its name
// never takes that file, also once its own file is gone.
TEST_F(CardRoundTripTest, ARefusedGatheringNeverLendsTheRowAnotherFile)
{
    database(QStringLiteral("playlist.mdb"), {{QStringLiteral("P01-001.mp3"), QStringLiteral("door.mp3"), folderOf("A"), 1, 1},
                                              {QStringLiteral("P01-002.mp3"), QStringLiteral("door.mp3"), folderOf("B"), 2, 1}});
    audio(QStringLiteral("A/door.mp3"), "A door");
    audio(QStringLiteral("B/door.mp3"), "B door");
    const GatherReport first = gather(project(), QStringLiteral("playlist.mdb"));
    ASSERT_EQ(first.copied, 1);
    ASSERT_EQ(first.problems.size(), 1);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("B/door.mp3"))));

    const CardPlan plan = planFor(project(), 4, 5, false);
    EXPECT_EQ(plan.problem.kind, CardPlanProblem::Kind::MissingSource);
    EXPECT_EQ(plan.problem.subject, folderOf("B") + QStringLiteral("door.mp3"));
    const QList<Mp3Row> rows = rowsOf(project() + QStringLiteral("/playlist.mdb"));
    EXPECT_EQ(ProjectFiles(project()).fileOf({rows[1].fileName, rows[1].filePath, QStringLiteral("P01-002.mp3")}).path,
              QString());
    const GatherReport again = gather(project(), QStringLiteral("playlist.mdb"));
    EXPECT_EQ(again.copied, 0);
    EXPECT_EQ(again.problems, (QList<GatherProblem>{{GatherProblem::Kind::Missing, folderOf("B") + QStringLiteral("door.mp3"), {}}}));
    EXPECT_EQ(rowsOf(project() + QStringLiteral("/playlist.mdb"))[1].filePath, folderOf("B"));
}

} // namespace
