#include "playerconfig/card/CardPlan.h"
#include "playerconfig/CardReadBack.h"
#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/ProjectNameRules.h"
#include "projects/RowSet.h"
#include "shell/FileLookup.h"
#include "shell/PathFunctions.h"
#include "shell/PlayerTypesAndModes.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

const QString kAnalyzerFile = QStringLiteral("Analyzer.mp3");

// The entries of a folder by their name in lower case: files on a card, or
// in a project that came from one, may be spelt in any letter case.
class FolderIndex {
public:
    explicit FolderIndex(const QString& folder) : m_folder(AggiungiBackslash(folder))
    {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            m_names.insert(name.toLower(), name);
    }
    // The existing entry spelt like `name` in any case, or `name` itself.
    QString path(const QString& name) const { return m_folder + m_names.value(name.toLower(), name); }
    bool hasFile(const QString& name) const
    {
        return m_names.contains(name.toLower()) && QFileInfo(path(name)).isFile();
    }

private:
    QString m_folder;
    QHash<QString, QString> m_names;
};

// One row of a database's List table as the card write reads it.
struct MediaRow {
    QString alias;
    QString fileName;
    QString filePath;
};

OpResult readMediaRows(const QString& database, const QString& select, QList<MediaRow>* rows)
{
    ProjectDatabase db;
    if (OpResult r = db.open(database, ProjectDatabase::Access::ReadOnly); !r)
        return r;
    RowSet set;
    if (OpResult r = set.open(db, select); !r)
        return r;
    for (set.moveFirst(); !set.isEOF(); set.moveNext())
        rows->append({set.value(QStringLiteral("Alias")).toString(), set.value(QStringLiteral("FileName")).toString(),
                      set.value(QStringLiteral("FilePath")).toString()});
    return OpResult::ok();
}

qint64 blocks(qint64 bytes, qint64 blockSize) { return (bytes + blockSize - 1) / blockSize * blockSize; }

class Planner {
public:
    Planner(const CardWriteInput& input, CardPlan& plan)
        : m_input(input), m_plan(plan), m_project(input.projectFolder), m_card(input.cardRoot)
    {
        m_plan.stages.reserve(7); // the stages are filled through references to them
    }

    void databases()
    {
        CardStage& stage = addStage(1, QStringLiteral("0070014"));
        for (const QString& name : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase})
            if (m_project.hasFile(name))
                add(stage, m_project.path(name), name);
    }

    void parameterFiles()
    {
        CardStage& stage = addStage(2, QStringLiteral("0070015"));
        for (const QString& name : {QStringLiteral("Config.txt"), QStringLiteral("Config.cfg")}) {
            if (!m_project.hasFile(name))
                return missing(name);
            add(stage, m_project.path(name), name);
        }
    }

    void lists()
    {
        CardStage& stage = addStage(3, QStringLiteral("0070016"));
        const bool namedPlaylists = m_input.playerMode == PlayerMode::NamedPlaylists;
        // Named playlists have no local twins on the card: every one there goes,
        // also one another project left.
        if (namedPlaylists)
            for (const QString& name : listMatching(m_input.cardRoot, QStringLiteral("*_LOCAL_.m3u")))
                stage.deletions << m_card.path(name);
        for (const QString& name : listMatching(m_input.projectFolder, QStringLiteral("*.m3u")))
            if (!(namedPlaylists && name.endsWith(QLatin1String("_LOCAL_.m3u"), Qt::CaseInsensitive)))
                add(stage, m_project.path(name), name);
        if (m_project.hasFile(QStringLiteral("PALIN.TXT")))
            add(stage, m_project.path(QStringLiteral("PALIN.TXT")), QStringLiteral("PALIN.TXT"));
        addMatching(stage, QStringLiteral("*.pal"));
    }

    void reports()
    {
        CardStage& stage = addStage(4, QStringLiteral("0070017"));
        addMatching(stage, QStringLiteral("*.htm"));
        addMatching(stage, QStringLiteral("*.jpg"));
    }

    void media()
    {
        // Names the stages above give the card: no MP3 file may take one of them.
        for (const CardStage& stage : m_plan.stages)
            for (const CardFile& file : stage.files)
                m_projectFileNames.insert(EstraiNomeFile(file.destination).toLower());

        CardStage& inputs = addStage(5, QStringLiteral("0070013"));
        if (m_input.analyzerOn) {
            const QString analyzer = resolveNoCase(AggiungiBackslash(m_input.programFolder) + kAnalyzerFile);
            if (!QFileInfo(analyzer).isFile())
                return missing(AggiungiBackslash(m_input.programFolder) + kAnalyzerFile);
            addMedia(inputs, analyzer, kAnalyzerFile);
        }
        if (m_input.inputsUsed)
            mediaPass(inputs, kInputsDatabase, QStringLiteral("SELECT * FROM [List] ORDER BY [Pos] ASC"),
                      /*nameAlone=*/true);
        CardStage& playlists = addStage(6, QStringLiteral("0070013"));
        mediaPass(playlists, kPlaylistDatabase, QStringLiteral("SELECT * FROM [List] ORDER BY [NPlaylist],[Pos] ASC"),
                  false);
        CardStage& schedule = addStage(7, QStringLiteral("0070013"));
        mediaPass(schedule, kSchedulerDatabase, QStringLiteral("SELECT * FROM [List] ORDER BY [NPlaylist],[Pos] ASC"),
                  false);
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
                if (sameFile(file))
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
    FolderIndex m_project;
    FolderIndex m_card;
    QSet<QString> m_projectFileNames;
    QSet<QString> m_mediaNames; // card names given so far, lower case

    CardStage& addStage(int position, const QString& textKey)
    {
        m_plan.stages.append({position, textKey, {}, {}});
        return m_plan.stages.last();
    }

    void add(CardStage& stage, const QString& source, const QString& cardName)
    {
        CardFile file;
        file.source = source;
        file.destination = m_card.path(cardName);
        const QFileInfo sourceInfo(source);
        file.size = sourceInfo.size();
        const QFileInfo destination(file.destination);
        file.replacedSize = destination.isFile() ? destination.size() : 0;
        stage.files.append(file);
        ++m_plan.fileCount;
        m_plan.bytesToCopy += file.size;
    }

    void addMatching(CardStage& stage, const QString& pattern)
    {
        for (const QString& name : listMatching(m_input.projectFolder, pattern))
            add(stage, m_project.path(name), name);
    }

    // An MP3 file under its card name; a card name already given keeps its
    // first file, so every card name the lists name gets exactly one file.
    void addMedia(CardStage& stage, const QString& source, const QString& cardName)
    {
        if (m_mediaNames.contains(cardName.toLower()))
            return;
        m_mediaNames.insert(cardName.toLower());
        add(stage, source, cardName);
    }

    void mediaPass(CardStage& stage, const QString& database, const QString& select, bool nameAlone)
    {
        if (!ok() || !m_project.hasFile(database))
            return;
        QList<MediaRow> rows;
        if (OpResult r = readMediaRows(m_project.path(database), select, &rows); !r) {
            m_plan.problem = {CardPlanProblem::Kind::UnreadableDatabase, r.message, m_project.path(database), 0, 0};
            return;
        }
        for (const MediaRow& row : rows) {
            const QString shown = nameAlone ? row.fileName : AggiungiBackslash(row.filePath) + row.fileName;
            if (!isPlainCardName(row.alias) || m_projectFileNames.contains(row.alias.toLower())) {
                m_plan.problem = {CardPlanProblem::Kind::BadCardName, row.alias, shown, 0, 0};
                return;
            }
            // The row's own file first: a card name is given by position, so
            // after a reorder the project file of that name may be another
            // entry's audio. Only a row whose own file is missing (a project
            // that came from a card and was not read back) takes it.
            if (const QString own = rowOwnFile(row.filePath, row.fileName); !own.isEmpty())
                addMedia(stage, own, row.alias);
            else if (m_project.hasFile(row.alias))
                addMedia(stage, m_project.path(row.alias), row.alias);
            else
                return missing(shown);
        }
    }

    void missing(const QString& shown)
    {
        if (ok())
            m_plan.problem = {CardPlanProblem::Kind::MissingSource, shown, shown, 0, 0};
    }

    static bool sameFile(const CardFile& file)
    {
        const QString destination = QFileInfo(file.destination).canonicalFilePath();
        return !destination.isEmpty() && destination == QFileInfo(file.source).canonicalFilePath();
    }
};

} // namespace

bool isPlainCardName(const QString& name) { return isPlainFileName(name) && erroreNomeCartella(name) == 0; }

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
        planner.media();
    planner.room(space);
    return plan;
}
