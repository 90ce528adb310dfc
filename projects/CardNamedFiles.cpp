#include "projects/CardNamedFiles.h"

#include "projects/DatabaseLayout.h"
#include "projects/GatherMp3.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowFile.h"
#include "projects/RowSet.h"
#include "shell/FileLookup.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVariantList>

#include <sys/stat.h>

namespace {

struct Row {
    qint64 id = 0;
    QString fileName;
    QString filePath;
    QString alias;
};

struct Database {
    QString file;
    QList<Row> rows;
    QHash<qint64, QString> newName; // the rows that name their card file now, and its name
};

// The rows in the order the import reads a card back, so that of the rows
// sharing a card file the same one gives it its name.
OpResult readRows(ProjectDatabase& db, Database& database)
{
    RowSet rows;
    if (OpResult r = rows.open(db, QStringLiteral("SELECT [ID],[FileName],[FilePath],[Alias] FROM [List] "
                                                  "ORDER BY [NPlaylist],[IDSched],[Pos],[ID]"));
        !r)
        return r;
    for (int i = 0; i < rows.rowCount(); ++i)
        database.rows.append({rows.value(i, 0).toLongLong(), rows.value(i, 1).toString(), rows.value(i, 2).toString(),
                              rows.value(i, 3).toString()});
    return OpResult::ok();
}

OpResult writeRows(const Database& database, const QString& folder)
{
    if (database.newName.isEmpty())
        return OpResult::ok();
    QList<QVariantList> updates;
    updates.reserve(database.newName.size());
    for (auto it = database.newName.cbegin(); it != database.newName.cend(); ++it)
        updates.append({*it, folder, it.key()});
    ProjectDatabase db;
    if (OpResult r = db.open(database.file); !r)
        return r;
    if (OpResult r = db.executeForEach(QStringLiteral("UPDATE [List] SET [FileName]=?, [FilePath]=? WHERE [ID]=?"), updates);
        !r)
        return r;
    return db.close();
}

// True when both paths are names of one regular file.
bool oneFile(const QString& a, const QString& b)
{
    struct stat x {}, y {};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0 &&
           S_ISREG(x.st_mode) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool isMp3Name(const QString& name) { return name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive); }

class ReadBack {
public:
    explicit ReadBack(const QString& projectFolder) : m_files(projectFolder, false) {}

    // False when one of the project's databases cannot be opened (no card
    // name stands in for a row then); `failure` tells of rows that could not
    // be read.
    bool read(OpResult* failure)
    {
        for (const QString& name : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase}) {
            if (!index().contains(name))
                continue;
            Database database{index().path(name), {}, {}};
            // Opened for writing, so a change a crash cut short is rolled back
            // first: read only, such a database cannot be read at all.
            ProjectDatabase db;
            if (!db.open(database.file))
                return false;
            if (OpResult r = readRows(db, database); !r) {
                *failure = r;
                return false;
            }
            m_databases << database;
        }
        for (const Database& database : std::as_const(m_databases))
            for (const Row& row : database.rows) {
                if (isPlainFileName(row.alias))
                    m_cardNames.insert(row.alias.toLower());
                if (isPlainFileName(row.fileName) && m_files.isProjectFolder(row.filePath))
                    m_namedHere.insert(row.fileName.toLower());
            }
        return true;
    }

    // True when a card name stands in for a row, or would when the row's own
    // file went (no row has the card file as its own), or when rows name
    // their card files already (a read-back ended before its list).
    bool needed() const
    {
        for (const Database& database : m_databases)
            for (const Row& row : database.rows) {
                if (!isPlainFileName(row.alias) || !index().hasFile(row.alias))
                    continue;
                if (!m_files.cardNamedFile(row.alias).isEmpty())
                    return true;
                if (isPlainFileName(row.fileName) && m_files.isProjectFolder(row.filePath) &&
                    index().entry(row.fileName) == index().entry(row.alias))
                    return true;
            }
        return false;
    }

    // Every row that reaches its audio through its card name names that file
    // as its own, each card file under a name of its own where one is free.
    OpResult pointRows()
    {
        struct Pin {
            qsizetype database;
            qint64 id;
            QString card; // the card file, an entry of the folder
            QString alias;
        };
        QList<Pin> pins;
        QHash<QString, QString> nameOf; // card file -> the name its rows take; "" for the card name
        for (qsizetype d = 0; d < m_databases.size(); ++d)
            for (const Row& row : std::as_const(m_databases[d].rows)) {
                if (!isPlainFileName(row.alias) || !index().hasFile(row.alias))
                    continue;
                const RowFile file = m_files.fileOf({row.fileName, row.filePath, row.alias});
                // Audio alone is kept: a card file of another kind stands in for nothing from now on.
                if (!file.byCardName || !isMp3AudioFile(file.path))
                    continue;
                const QString card = index().entry(row.alias);
                if (!nameOf.contains(card))
                    nameOf.insert(card, nameFor(row.fileName, card));
                pins.append({d, row.id, card, row.alias});
            }
        // Each new name is on the disk before a row names it.
        bool linked = false;
        for (auto it = nameOf.begin(); it != nameOf.end(); ++it) {
            if (it->isEmpty() || index().contains(*it))
                continue;
            if (sysLink(QFile::encodeName(folder() + it.key()).constData(),
                        QFile::encodeName(folder() + *it).constData()) == 0) {
                linked = true;
                continue;
            }
            // No second name here (a FAT file system, the name taken meanwhile): the card name it is.
            it->clear();
        }
        if (linked)
            if (const int err = syncFolderEntries(folder()))
                return fileFailure(folder(), err);
        for (const Pin& pin : std::as_const(pins)) {
            const QString name = nameOf.value(pin.card);
            m_databases[pin.database].newName.insert(pin.id, name.isEmpty() ? pin.alias : name);
        }
        for (const Database& database : std::as_const(m_databases))
            if (OpResult r = writeRows(database, folder()); !r)
                return r;
        return OpResult::ok();
    }

    // A card name that is only a second name of its row's file now goes: no
    // row names it, and the file keeps its row's name.
    void removeSecondNames() const
    {
        QSet<QString> named = m_namedHere;
        for (const Database& database : m_databases)
            for (const QString& name : database.newName)
                named.insert(name.toLower());
        for (const Database& database : m_databases)
            for (const Row& row : database.rows) {
                const auto pinned = database.newName.constFind(row.id);
                const bool pointed = pinned != database.newName.cend();
                const QString own = pointed ? *pinned : row.fileName;
                const QString card = isPlainFileName(row.alias) ? index().entry(row.alias) : QString();
                if (card.isEmpty() || !isPlainFileName(own) || (!pointed && !m_files.isProjectFolder(row.filePath)) ||
                    card.compare(own, Qt::CaseInsensitive) == 0 || named.contains(card.toLower()) ||
                    !isMp3Name(card) || isAnalyzerName(card) || !oneFile(folder() + card, folder() + own))
                    continue;
                sysUnlink(QFile::encodeName(folder() + card).constData()); // one that stays is a harmless second name
            }
    }

private:
    ProjectFiles m_files;
    QList<Database> m_databases;
    QSet<QString> m_cardNames; // every row's card name, lower case
    QSet<QString> m_namedHere; // the names of the files of the project folder rows name, lower case
    QSet<QString> m_given;     // names given to card files now, lower case

    const FolderIndex& index() const { return m_files.index(); }
    const QString& folder() const { return m_files.folder(); }

    // The row's own file name for the card file `card` when it is free: an
    // MP3 file's name that no file of the folder, no row's card name, no row
    // naming a file here and no other card file has - but a second name of
    // this very file, left by a read-back cut short, is free for it. ""
    // otherwise: the rows take the card name.
    QString nameFor(const QString& own, const QString& card)
    {
        const QString key = own.toLower();
        if (!isPlainFileName(own) || !isMp3Name(own) || own.compare(card, Qt::CaseInsensitive) == 0 ||
            isAnalyzerName(own) || m_cardNames.contains(key) || m_given.contains(key))
            return {};
        const bool free = index().contains(own)
                              ? index().spellings(own) == QStringList{own} && oneFile(folder() + own, folder() + card)
                              : !m_namedHere.contains(key);
        if (!free)
            return {};
        m_given.insert(key);
        return own;
    }
};

} // namespace

OpResult readBackCardNamedFiles(const QString& projectFolder)
{
    if (projectFolder.trimmed().isEmpty() || !QFileInfo(projectFolder).isDir())
        return OpResult::ok();
    // A project that lists its folders has nothing to read back: its folder,
    // of thousands of files at times, is not listed at every opening for it.
    if (!projectFolderList(projectFolder).isEmpty())
        return OpResult::ok();
    ReadBack readBack(projectFolder);
    OpResult failure = OpResult::ok();
    if (!readBack.read(&failure) || !readBack.needed())
        return failure;
    if (OpResult r = readBack.pointRows(); !r)
        return r;
    // Listed, the folder is the project's wherever it goes, and no card name stands in again.
    if (OpResult r = recordProjectFolder(projectFolder); !r)
        return r;
    readBack.removeSecondNames();
    return OpResult::ok();
}
