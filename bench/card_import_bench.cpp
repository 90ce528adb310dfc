// Cost of importing a project from a card whose playlist database holds
// 200,000 rows, each naming one of 1,000 small MP3 files on the card (a
// playlist of many repeats), against what the import must at least do with
// those rows: read them from the card's database, put them into a database
// made from the template, and give each its new file name and folder, each
// in one transaction with one statement. Goal: the import costs at most 3
// times that ("ratio": import_ms over rows_alone_ms). With the argument 1 none
// of the rows' card files is on the card, so every row is told as lacking
// its audio (the notice shows the first few dozen): the same goal.
//
// The card is made once in a temporary folder (TMPDIR, else /tmp), the
// projects folder beside it; each import makes a project there, which goes
// again before the next. The language file in use is the program's, as
// after start-up, since the import's texts come from it.

#include "bench/LargeOverSmall.h"
#include "projects/CardImport.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

constexpr int kRows = 200000;
constexpr int kCardFiles = 1000;

using Clock = std::chrono::steady_clock;

QString cardName(int file) { return QStringLiteral("P01-%1.mp3").arg(file + 1, 4, 10, QLatin1Char('0')); }

class Card {
public:
    Card()
    {
        setProgramFolderForTests(QStringLiteral(TIRK_PROGRAM_DIR));
        state().settings.FileLingua = QStringLiteral(TIRK_PROGRAM_DIR "/Language/English.lan");
        if (!m_dir.isValid()) {
            m_error = "no temporary folder";
            return;
        }
        for (const QString& card : {full(), withoutAudio()}) {
            QDir().mkpath(card);
            write(card, QStringLiteral("Config.cfg"),
                  "[CONFIG]\r\nProjectName=Bench\r\nPlayerType=4\r\nPlayerMode=5\r\nAnalyzer=0\r\n");
            write(card, QStringLiteral("Config.txt"), "[Config]\r\nVOLU=20\r\n");
        }
        for (int i = 0; i < kCardFiles; ++i)
            write(full(), cardName(i), mp3files::tagged("card file " + QByteArray::number(i)));
        const QString database = full() + QStringLiteral("/playlist.mdb");
        ProjectDatabase db;
        QList<QVariantList> rows;
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            rows.append({i + 1, QStringLiteral("song %1.mp3").arg(i % kCardFiles), QStringLiteral("C:\\Music\\"),
                         cardName(i % kCardFiles)});
        if (!copyTemplateDatabase(database) || !db.open(database) ||
            !db.executeForEach(QStringLiteral("INSERT INTO [List] ([Pos],[FileName],[FilePath],[Alias],[NPlaylist]) "
                                              "VALUES (?,?,?,?,1)"),
                               rows) ||
            !db.close()) {
            m_error = "the card's playlist database could not be made (is source.mdb built?)";
            return;
        }
        if (!QFile::copy(database, withoutAudio() + QStringLiteral("/playlist.mdb")))
            m_error = "the card without audio could not be made";
        QDir().mkpath(projects());
    }

    const std::string& error() const { return m_error; }
    QString full() const { return m_dir.path() + QStringLiteral("/card"); }
    QString withoutAudio() const { return m_dir.path() + QStringLiteral("/card-without-audio"); }
    QString projects() const { return m_dir.path() + QStringLiteral("/Projects"); }

    // One import and its notice; false when it failed or told other rows than it should.
    bool import(bool missing, Clock::duration* took) const
    {
        const auto start = Clock::now();
        const CardImport made = importCardProject((missing ? withoutAudio() : full()) + QLatin1Char('/'), projects(),
                                                  QStringLiteral("Imported"));
        const bool told = !cardImportNotice(made, QStringLiteral("Bench")).isEmpty();
        *took = Clock::now() - start;
        QDir(projects() + QStringLiteral("/Imported")).removeRecursively();
        return made.isOk() && told == missing && made.missingFiles.size() == (missing ? kRows : 0);
    }

    // The rows alone: read from the card's database, inserted into a
    // database made from the template, then each given a name and a folder.
    bool rowsAlone(Clock::duration* took) const
    {
        const QString target = m_dir.path() + QStringLiteral("/rows.mdb");
        QFile::remove(target);
        const auto start = Clock::now();
        QList<QVariantList> rows, names;
        {
            ProjectDatabase card;
            RowSet set;
            if (!card.open(full() + QStringLiteral("/playlist.mdb"), ProjectDatabase::Access::ReadOnly) ||
                !set.open(card, QStringLiteral("SELECT [ID],[Pos],[FileName],[FilePath],[Alias],[NPlaylist] FROM [List]")))
                return false;
            rows.reserve(set.rowCount());
            names.reserve(set.rowCount());
            for (int i = 0; i < set.rowCount(); ++i) {
                rows.append({set.value(i, 0), set.value(i, 1), set.value(i, 2), set.value(i, 3), set.value(i, 4),
                             set.value(i, 5)});
                names.append({set.value(i, 2), projects() + QStringLiteral("/Imported/"), set.value(i, 0)});
            }
        }
        ProjectDatabase db;
        const bool done =
            copyTemplateDatabase(target) && db.open(target) &&
            db.executeForEach(QStringLiteral("INSERT INTO [List] ([ID],[Pos],[FileName],[FilePath],[Alias],[NPlaylist]) "
                                             "VALUES (?,?,?,?,?,?)"),
                              rows) &&
            db.executeForEach(QStringLiteral("UPDATE [List] SET [FileName]=?, [FilePath]=? WHERE [ID]=?"), names) &&
            db.close();
        *took = Clock::now() - start;
        return done;
    }

private:
    static void write(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        QFile f(folder + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/tirk-import-bench-XXXXXX")};
    std::string m_error;
};

// Argument: 0 every row's card file is there, 1 none is.
void BM_CardImport(benchmark::State& state)
{
    static const Card card;
    if (!card.error().empty()) {
        state.SkipWithError(card.error().c_str());
        return;
    }
    const bool missing = state.range(0) == 1;
    bool ok = true;
    timeLargeOverSmall(
        state,
        [&](bool import) {
            Clock::duration took{};
            ok = ok && (import ? card.import(missing, &took) : card.rowsAlone(&took));
            return took;
        },
        "import", "rows_alone");
    if (!ok)
        state.SkipWithError("the import failed or told the wrong rows, or the rows alone could not be moved");
}
BENCHMARK(BM_CardImport)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
