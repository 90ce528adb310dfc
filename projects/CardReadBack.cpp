#include "projects/CardReadBack.h"

#include "projects/DatabaseLayout.h"
#include "projects/GatherMp3.h"
#include "projects/ImportedDatabases.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowFile.h"
#include "projects/RowSet.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVariantList>

namespace {

struct CardRow {
    qint64 id = 0;
    QString fileName;
    QString alias;
    // The row as the notice names it comes of these; it is made only for a
    // row the notice names, one of thousands or none.
    QString database, pos, number, segmentStart;
    QString shown() const { return cardEntryText(database, pos, number, segmentStart); }
};

struct CardDatabase {
    QString name; // inputcfg.mdb, playlist.mdb or scheduler.mdb
    QString file; // in the folder being built
    QList<CardRow> rows;
    QList<QVariantList> updates; // name, folder, ID
};

QString numberText(const QVariant& v) { return v.isValid() ? QString::number(v.toLongLong()) : QStringLiteral("?"); }

// The rows of one database, described as the user knows them.
OpResult readRows(CardDatabase& database)
{
    ProjectDatabase db;
    if (OpResult r = db.open(database.file, ProjectDatabase::Access::ReadOnly); !r)
        return r;
    QHash<qint64, QString> segmentStart;
    if (database.name == kSchedulerDatabase) {
        RowSet heads;
        if (OpResult r = heads.open(db, QStringLiteral("SELECT [ID],[StartTime] FROM [HEAD]")); !r)
            return r;
        for (int i = 0; i < heads.rowCount(); ++i)
            segmentStart.insert(heads.value(i, 0).toLongLong(), heads.value(i, 1).toString());
    }
    RowSet rows;
    if (OpResult r = rows.open(db, QStringLiteral("SELECT [ID],[FileName],[Alias],[Pos],[NPlaylist],[IDSched] "
                                                  "FROM [List] ORDER BY [NPlaylist],[IDSched],[Pos],[ID]"));
        !r)
        return r;
    for (int i = 0; i < rows.rowCount(); ++i) {
        database.rows << CardRow{rows.value(i, 0).toLongLong(),
                                 rows.value(i, 1).toString(),
                                 rows.value(i, 2).toString(),
                                 database.name,
                                 numberText(rows.value(i, 3)),
                                 numberText(rows.value(i, 4)),
                                 segmentStart.value(rows.value(i, 5).toLongLong())};
    }
    return OpResult::ok();
}

class ReadBack {
public:
    ReadBack(const QString& building, const QString& projectFolder)
        : m_card(building), m_projectFolder(AggiungiBackslash(projectFolder))
    {
    }

    // Every row's card name is its own: no other row's file may take it.
    void reserveCardNames(const QList<CardDatabase>& databases)
    {
        for (const CardDatabase& database : databases)
            for (const CardRow& row : database.rows)
                if (isPlainFileName(row.alias))
                    m_cardNames.insert(row.alias.toLower());
    }

    // The file the row names from now on, in the project folder; "" for none.
    QString nameFor(const CardRow& row, QList<MissingCardFile>* missing)
    {
        const bool usableAlias = isPlainFileName(row.alias);
        // Rows share what became of the card file their card name finds (one
        // spelt exactly so first): two card files whose names differ only in
        // letter case stay two.
        const QString card = usableAlias ? m_card.entry(row.alias) : QString();
        const QString cardKey = card.isEmpty() ? row.alias.toLower() : card;
        if (usableAlias) {
            const auto known = m_became.constFind(cardKey);
            if (known != m_became.cend()) {
                if (known->missing)
                    missing->append({row.shown(), fileNameForMessage(row.fileName)});
                return known->name;
            }
        }
        QString name;
        bool audio = !card.isEmpty() && isMp3AudioFile(m_card.folder() + card);
        if (audio) {
            name = card;
            const QString own = row.fileName;
            // Only to an MP3 file's name: a name such as PALIN.TXT would put audio in a list's place.
            if (own.compare(card, Qt::CaseInsensitive) != 0 && isFree(own, row.alias) &&
                own.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive) &&
                sysRename(QFile::encodeName(m_card.folder() + card).constData(),
                          QFile::encodeName(m_card.folder() + own).constData()) == 0)
                name = own;
        } else {
            // A card file under the row's card name that holds no MP3 audio
            // would pass for the row's audio later (a chooser, a save that
            // gathers): it does not come into the project. The card keeps it.
            if (!card.isEmpty() && card.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive) &&
                QFileInfo(m_card.folder() + card).isFile())
                sysUnlink(QFile::encodeName(m_card.folder() + card).constData());
            // No audio of the row's: it keeps the name it had where nothing else has it.
            if (isFree(row.fileName, row.alias))
                name = row.fileName;
            else if (usableAlias && isFree(row.alias, row.alias))
                name = row.alias;
            missing->append({row.shown(), fileNameForMessage(row.fileName)});
        }
        if (!name.isEmpty())
            m_taken.insert(name.toLower());
        if (usableAlias)
            m_became.insert(cardKey, {name, !audio});
        return name;
    }

    const QString& projectFolder() const { return m_projectFolder; }

private:
    struct Became {
        QString name;
        bool missing = false;
    };
    FolderIndex m_card;            // the card's files as the copy brought them, before any rename
    QString m_projectFolder;       // with its separator
    QSet<QString> m_cardNames;     // every row's card name, lower case
    QSet<QString> m_taken;         // names given to rows so far, lower case
    QHash<QString, Became> m_became; // card file (or card name, lower case, when none) -> what its rows name now

    // A name the row may take: a plain file name that no card file, no other
    // row's card name and no earlier row holds, and not the name a project
    // save with the analyzer on copies the program's tone to.
    bool isFree(const QString& name, const QString& ownAlias) const
    {
        const QString key = name.toLower();
        return isPlainFileName(name) && !isAnalyzerName(name) && !m_card.contains(name) &&
               !m_taken.contains(key) &&
               (!m_cardNames.contains(key) || key == ownAlias.toLower());
    }
};

OpResult writeBack(CardDatabase& database, const QString& shownAs)
{
    if (database.updates.isEmpty())
        return OpResult::ok();
    ProjectDatabase db;
    if (OpResult r = db.open(database.file); !r)
        return r;
    qint64 changed = 0;
    const OpResult r = db.executeForEach(QStringLiteral("UPDATE [List] SET [FileName]=?, [FilePath]=? WHERE [ID]=?"),
                                         database.updates, &changed);
    // Each row was read a moment ago: every one of them must take its new name.
    if (!r || changed != database.updates.size())
        return OpResult::failed(LeggiStringaLingua("9011389", {QDir::toNativeSeparators(shownAs)}),
                                r.isFailed() ? r.errorNumber : EIO);
    return db.close();
}

} // namespace

CardReadBackReport readBackCardFiles(const QString& building, const QString& projectFolder)
{
    CardReadBackReport report;
    if (building.isEmpty() || projectFolder.isEmpty())
        return report;
    QList<CardDatabase> databases;
    for (const QString& name : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase}) {
        const QString file = AggiungiBackslash(building) + name;
        if (!QFileInfo(file).isFile())
            continue;
        CardDatabase database{name, file, {}, {}};
        if (OpResult r = readRows(database); !r) {
            report.result = r;
            return report;
        }
        databases << database;
    }
    ReadBack readBack(building, projectFolder);
    readBack.reserveCardNames(databases);
    for (CardDatabase& database : databases)
        for (const CardRow& row : std::as_const(database.rows))
            database.updates.append({readBack.nameFor(row, &report.missing), readBack.projectFolder(), row.id});
    for (CardDatabase& database : databases)
        if (OpResult r = writeBack(database, AggiungiBackslash(projectFolder) + database.name); !r) {
            report.result = r;
            return report;
        }
    return report;
}
