#include "playerconfig/card/CardPlan.h"
#include "playerconfig/KindDatabases.h"
#include "playlists/PlaylistKinds.h"
#include "projects/ConfigCfg.h"
#include "projects/DatabaseLayout.h"
#include "projects/GatherMp3.h"
#include "projects/ImportedDatabases.h"
#include "projects/ProjectDatabase.h"
#include "projects/ProjectNameRules.h"
#include "projects/RowFile.h"
#include "projects/RowSet.h"
#include "schedules/ScheduleFiles.h"
#include "schedules/ScheduleStore.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/PlayerTypesAndModes.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>

namespace {

// One row of a database's List table as the card write reads it.
struct MediaRow {
    RowColumns columns;
    qint64 number = 0; // NPlaylist: the playlist or schedule the row belongs to
    qint64 pos = 0;    // Pos: an input row's combination
    // Pos, NPlaylist and the segment's start as the database holds them: a
    // refusal of the row names it by them. Its text is made only then, since
    // a list of thousands of rows is refused for one row at most.
    QString posText, numberText, segmentStart;
};

OpResult readMediaRows(const QString& database, const QString& select, QList<MediaRow>* rows)
{
    ProjectDatabase db;
    if (OpResult r = db.open(database, ProjectDatabase::Access::ReadOnly); !r)
        return r;
    RowSet set;
    if (OpResult r = set.open(db, select); !r)
        return r;
    const bool segments = set.columnIndex(QStringLiteral("SegmentStart")) >= 0;
    const auto text = [](const QVariant& v) { return v.isValid() ? v.toString() : QString(); };
    for (set.moveFirst(); !set.isEOF(); set.moveNext()) {
        const QVariant pos = set.value(QStringLiteral("Pos"));
        const QVariant number = set.value(QStringLiteral("NPlaylist"));
        rows->append({{set.value(QStringLiteral("FileName")).toString(), set.value(QStringLiteral("FilePath")).toString(),
                       set.value(QStringLiteral("Alias")).toString()},
                      number.toLongLong(),
                      pos.toLongLong(),
                      text(pos),
                      text(number),
                      segments ? text(set.value(QStringLiteral("SegmentStart"))) : QString()});
    }
    return OpResult::ok();
}

// The row of `database` as a refusal names it ("playlist 1, position 3 in .../playlist.mdb").
QString refusedRowText(const MediaRow& row, const QString& database)
{
    return LeggiStringaLingua("9011451", {cardEntryText(EstraiNomeFile(database), row.posText, row.numberText,
                                                        row.segmentStart),
                                          QDir::toNativeSeparators(database)});
}

qint64 blocks(qint64 bytes, qint64 blockSize) { return (bytes + blockSize - 1) / blockSize * blockSize; }

class Planner {
public:
    Planner(const CardWriteInput& input, CardPlan& plan)
        : m_input(input), m_plan(plan), m_files(input.projectFolder), m_project(m_files.index()), m_card(input.cardRoot)
    {
    }

    void databases()
    {
        openStage(1, QStringLiteral("0070014"));
        // A project lacking a database of its kind, or holding one that cannot
        // be read, would reach the card incomplete: nothing is written.
        const QStringList needed = databasesOfKind(m_input.inputsUsed, m_input.playerType, m_input.playerMode);
        for (const QString& name : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase}) {
            QString file;
            if (OpResult r = checkProjectDatabase(m_input.projectFolder, name, needed.contains(name), &file); !r) {
                m_plan.problem = {CardPlanProblem::Kind::UnreadableDatabase, r.message, file, 0, 0};
                return;
            }
            if (m_project.hasFile(name))
                add(m_project.path(name), name);
        }
    }

    void parameterFiles()
    {
        openStage(2, QStringLiteral("0070015"));
        for (const QString& name : {kConfigTxtFile, kConfigCfgFile}) {
            if (!m_project.hasFile(name))
                return missing(name);
            add(m_project.path(name), name);
        }
    }

    void lists()
    {
        openStage(3, QStringLiteral("0070016"));
        const bool namedPlaylists = m_input.playerMode == PlayerMode::NamedPlaylists;
        // Named playlists have no local twins on the card: every one there goes,
        // also one another project left.
        if (namedPlaylists)
            for (const QString& name : listMatching(m_input.cardRoot, QStringLiteral("*_LOCAL_.m3u")))
                m_plan.stages.last().deletions << m_card.path(name);
        for (const QString& name : listMatching(m_input.projectFolder, QStringLiteral("*.m3u")))
            if (!(namedPlaylists && name.endsWith(QLatin1String("_LOCAL_.m3u"), Qt::CaseInsensitive)))
                add(m_project.path(name), name);
        if (m_project.hasFile(QStringLiteral("PALIN.TXT")))
            add(m_project.path(QStringLiteral("PALIN.TXT")), QStringLiteral("PALIN.TXT"));
        addMatching(QStringLiteral("*.pal"));
    }

    void reports()
    {
        openStage(4, QStringLiteral("0070017"));
        addMatching(QStringLiteral("*.htm"));
        addMatching(QStringLiteral("*.jpg"));
    }

    // The files of the stages so far keep their names on the card: a name a
    // FAT card refuses would stop the write half-way, and two that differ
    // only in letter case would be one file there, the second over the first.
    void fileNames()
    {
        QHash<QString, QString> given; // case folded -> the file taking it
        for (const CardStage& stage : m_plan.stages)
            for (const CardFile& file : stage.files) {
                const QString name = EstraiNomeFile(file.destination);
                if (!isPlainCardName(name)) {
                    m_plan.problem = {CardPlanProblem::Kind::BadFileName, file.source, {}, 0, 0};
                    return;
                }
                const auto twin = given.constFind(name.toCaseFolded());
                if (twin != given.cend()) {
                    m_plan.problem = {CardPlanProblem::Kind::CaseTwinFileNames, std::min(*twin, file.source),
                                      std::max(*twin, file.source), 0, 0};
                    return;
                }
                given.insert(name.toCaseFolded(), file.source);
            }
    }

    void media()
    {
        // Names the stages above give the card: no MP3 file may take one of them.
        for (const CardStage& stage : m_plan.stages)
            for (const CardFile& file : stage.files)
                m_projectFileNames.insert(EstraiNomeFile(file.destination).toLower());

        openStage(5, QStringLiteral("0070013"));
        if (m_input.analyzerOn) {
            const QString analyzer = resolveNoCase(AggiungiBackslash(m_input.programFolder) + kAnalyzerFile);
            if (!QFileInfo(analyzer).isFile())
                return missing(AggiungiBackslash(m_input.programFolder) + kAnalyzerFile);
            addMedia(analyzer, kAnalyzerFile);
        }
        if (m_input.inputsUsed)
            mediaPass(kInputsDatabase, QStringLiteral("SELECT * FROM [List] ORDER BY [Pos] ASC"), Pass::Inputs);
        openStage(6, QStringLiteral("0070013"));
        mediaPass(kPlaylistDatabase, QStringLiteral("SELECT * FROM [List] ORDER BY [NPlaylist],[Pos] ASC"),
                  Pass::Playlists);
        openStage(7, QStringLiteral("0070013"));
        // With each spot's segment start, which names the spot in a notice.
        mediaPass(kSchedulerDatabase,
                  QStringLiteral("SELECT [List].*, [HEAD].[StartTime] AS [SegmentStart] FROM [List] LEFT JOIN [HEAD] "
                                 "ON [HEAD].[ID]=[List].[IDSched] ORDER BY [List].[NPlaylist],[List].[Pos] ASC"),
                  Pass::Schedule);
    }

    void room(const CardSpace& space)
    {
        const qint64 block = qMax<qint64>(1, space.blockSize);
        // Each file is written beside the one it replaces and then renamed
        // over it, so at its copy the card holds both.
        qint64 held = 0;
        qint64 peak = 0;
        for (const CardStage& stage : m_plan.stages) {
            for (const QString& deleted : stage.deletions)
                held -= blocks(QFileInfo(deleted).size(), block);
            for (const CardFile& file : stage.files) {
                // Only a file the card holds can be the source itself; a new
                // name (most of a write) needs no look at its path.
                if (file.replacedSize > 0 && sameFile(file))
                    continue;
                peak = std::max(peak, held + blocks(file.size, block));
                held += blocks(file.size, block) - blocks(file.replacedSize, block);
            }
        }
        m_plan.roomNeeded = peak;
        if (ok() && peak > space.freeBytes)
            m_plan.problem = {CardPlanProblem::Kind::NoRoom, {}, {}, peak, space.freeBytes};
    }

    bool ok() const { return m_plan.ok(); }

private:
    const CardWriteInput& m_input;
    CardPlan& m_plan;
    // The kind's playlist numbers; its texts are not needed.
    const PlaylistKind m_playlists =
        playlistKind(m_input.playerType, m_input.playerMode, [](const QString&) { return QString(); });
    ProjectFiles m_files;
    const FolderIndex& m_project;
    FolderIndex m_card;
    QSet<QString> m_projectFileNames;
    QHash<QString, QString> m_mediaNames; // card names given so far, lower case -> their file
    // The row the media pass is at and its database; none elsewhere.
    const MediaRow* m_row = nullptr;
    QString m_rowDatabase;

    // A problem of the row the media pass is at names that row.
    void problem(const CardPlanProblem& found)
    {
        m_plan.problem = found;
        m_plan.problem.row = m_row ? refusedRowText(*m_row, m_rowDatabase) : QString();
    }

    // The stages are built in order: what is added goes to the last one opened.
    // No reference to a stage is kept, as the next append may move them all.
    void openStage(int position, const QString& textKey) { m_plan.stages.append({position, textKey, {}, {}}); }

    void add(const QString& source, const QString& cardName)
    {
        CardFile file;
        file.source = source;
        file.destination = m_card.path(cardName);
        const QFileInfo sourceInfo(source);
        file.size = sourceInfo.size();
        const QFileInfo destination(file.destination);
        file.replacedSize = destination.isFile() ? destination.size() : 0;
        m_plan.stages.last().files.append(file);
        ++m_plan.fileCount;
    }

    void addMatching(const QString& pattern)
    {
        for (const QString& name : listMatching(m_input.projectFolder, pattern))
            add(m_project.path(name), name);
    }

    // An MP3 file under its card name. A card name names one file: a second
    // row of that name brings nothing when it stands for the same file (or
    // the same bytes), and stops the plan when it stands for another.
    void addMedia(const QString& source, const QString& cardName)
    {
        const auto given = m_mediaNames.constFind(cardName.toLower());
        if (given != m_mediaNames.cend()) {
            if (*given != source && !sameMp3File(*given, source) && ok())
                problem({CardPlanProblem::Kind::SharedCardName, *given, source, 0, 0});
            return;
        }
        m_mediaNames.insert(cardName.toLower(), source);
        add(source, cardName);
    }

    enum class Pass { Inputs, Playlists, Schedule };

    bool numberAllowed(Pass pass, qint64 number) const
    {
        switch (pass) {
        case Pass::Inputs: return true;
        // A kind without playlists or schedules has no number for them: its stray rows never reach the card.
        case Pass::Playlists: return isPlaylistNumberOf(m_playlists, number);
        case Pass::Schedule: return isScheduleNumberOf(m_input.playerType, m_input.playerMode, number);
        }
        return false;
    }

    void mediaPass(const QString& database, const QString& select, Pass pass)
    {
        if (!ok() || !m_project.hasFile(database))
            return;
        QList<MediaRow> rows;
        if (OpResult r = readMediaRows(m_project.path(database), select, &rows); !r) {
            m_plan.problem = {CardPlanProblem::Kind::UnreadableDatabase, r.message, m_project.path(database), 0, 0};
            return;
        }
        m_rowDatabase = m_project.path(database);
        // The row is `rows`' own: no row once the pass ends, however it ends.
        const auto leaveRow = qScopeGuard([this] { m_row = nullptr; });
        for (const MediaRow& row : rows) {
            const RowColumns& columns = row.columns;
            m_row = &row;
            const RowFile file = m_files.fileOf(columns);
            // Input rows are named by their file name, as the configuration window shows a combination's file.
            const QString shown = pass == Pass::Inputs && !file.inProject ? columns.fileName : file.shown;
            if (!isPlainCardName(columns.alias) || m_projectFileNames.contains(columns.alias.toLower())) {
                problem({CardPlanProblem::Kind::BadCardName, columns.alias, shown, 0, 0});
                return;
            }
            if (!numberAllowed(pass, row.number)) {
                problem({pass == Pass::Schedule ? CardPlanProblem::Kind::BadScheduleNumber
                                                         : CardPlanProblem::Kind::BadListNumber,
                                  QString::number(row.number), shown, 0, 0});
                return;
            }
            // A spot the editor never shows (a project made elsewhere) would
            // still take a card name of its own, and play.
            if (pass == Pass::Schedule && (row.pos < 1 || row.pos > ScheduleLimits::SlotsPerSegment)) {
                problem({CardPlanProblem::Kind::BadSpotSlot, QString::number(row.pos), shown, 0, 0});
                return;
            }
            // A name that names no file is told by the entry, not by a path made of it.
            if (!isPlainFileName(columns.fileName)) {
                problem({CardPlanProblem::Kind::UnusableName, columns.fileName, columns.alias, 0, 0});
                return;
            }
            // A folder, a device or a pipe of the file's name is there: it is no MP3 audio file.
            if (file.path.isEmpty() && isPresentButNoFile(file.shown)) {
                problem({CardPlanProblem::Kind::NotMp3, file.shown, file.shown, 0, 0});
                return;
            }
            // The whole path, and for an input row its combination: the project may hold a file of that name.
            if (file.path.isEmpty())
                return missing(file.shown, pass == Pass::Inputs ? row.pos : 0);
            if (!isMp3AudioFile(file.path)) {
                problem({CardPlanProblem::Kind::NotMp3, file.path, file.path, 0, 0});
                return;
            }
            addMedia(file.path, columns.alias);
            if (!ok())
                return;
        }
    }

    void missing(const QString& shown, qint64 inputCombination = 0)
    {
        if (ok())
            problem({CardPlanProblem::Kind::MissingSource, shown, shown, 0, 0, inputCombination});
    }

    static bool sameFile(const CardFile& file)
    {
        const QString destination = QFileInfo(file.destination).canonicalFilePath();
        return !destination.isEmpty() && destination == QFileInfo(file.source).canonicalFilePath();
    }
};

} // namespace

bool isPlainCardName(const QString& name) { return isPlainFileName(name) && folderNameError(name) == 0; }

CardPlan buildCardPlan(const CardWriteInput& input, const CardSpace& space)
{
    CardPlan plan;
    plan.cardRoot = input.cardRoot;
    Planner planner(input, plan);
    planner.databases();
    planner.parameterFiles();
    planner.lists();
    planner.reports();
    if (planner.ok())
        planner.fileNames();
    if (planner.ok())
        planner.media();
    planner.room(space);
    return plan;
}
