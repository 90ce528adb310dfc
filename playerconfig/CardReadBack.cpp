/*
 * Points every row of an imported project's three databases at a file of the project folder.
 * readBackCardFiles takes the inputs, playlist and scheduler databases in that order through one
 * ReadBack. Its folder index and card-name memo carry over from one database to the next, so a
 * card file renamed for an earlier database is named the same way by the later ones. Each
 * database's rows are read first and then written back in one batch. The folder list is rewritten
 * only when every database succeeded.
 */
#include "playerconfig/CardReadBack.h"

#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowFile.h"
#include "projects/RowSet.h"
#include "shell/FileLookup.h"
#include "shell/PathFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVariantList>

namespace {

class ReadBack {
public:
    explicit ReadBack(const QString& projectFolder) : m_index(projectFolder) {}

    const QString& folder() const { return m_index.folder(); }

    OpResult database(const QString& file, const std::function<void()>& afterEachRow, int* repointed)
    {
        ProjectDatabase db;
        if (OpResult r = db.open(file); !r)
            return r;
        RowSet rows;
        // Rows come in position order, ties broken by ID. The first row met with a given card name
        // decides whether that card file is renamed, and later rows sharing the card name get the
        // same name.
        if (OpResult r = rows.open(db, QStringLiteral("SELECT [ID],[FileName],[Alias] FROM [List] ORDER BY [Pos],[ID]"));
            !r)
            return r;
        QList<QVariantList> updates;
        for (rows.moveFirst(); !rows.isEOF(); rows.moveNext()) {
            const QString name = nameFor(rows.value(QStringLiteral("FileName")).toString(),
                                         rows.value(QStringLiteral("Alias")).toString());
            // Every row is updated, with FilePath set to the project folder, even a row whose name
            // came back empty.
            updates.append({name, folder(), rows.currentId()});
            if (afterEachRow)
                afterEachRow();
        }
        rows.close();
        // A database with no rows writes nothing and adds nothing to the count.
        if (updates.isEmpty())
            return OpResult::ok();
        if (OpResult r = db.executeForEach(QStringLiteral("UPDATE [List] SET [FileName]=?, [FilePath]=? WHERE [ID]=?"),
                                           updates);
            !r)
            return r;
        *repointed += int(updates.size());
        return OpResult::ok();
    }

private:
    FolderIndex m_index;
    QHash<QString, QString> m_became; // card name, lower case -> the project file it now is

    // The project file the row names from now on.
    QString nameFor(const QString& fileName, const QString& alias)
    {
        // An alias that is not a plain file name gives an empty name.
        if (!isPlainFileName(alias))
            return {};
        const auto known = m_became.constFind(alias.toLower());
        if (known != m_became.cend())
            return *known;
        const QString card = m_index.entry(alias);
        // A card file missing from the folder leaves the alias as the name; nothing is memoised,
        // so a later row with that alias looks it up again.
        if (card.isEmpty())
            return alias;
        // Example: card A0001.MP3 whose row names Song.mp3 is renamed to Song.mp3 when that name
        // is absent from the index or differs from the card only in case; if Song.mp3 is taken or
        // the rename fails, the card name stays.
        QString name = card;
        // Only to an MP3 file's name: a name such as PALIN.TXT would put audio in a list's place.
        if (isPlainFileName(fileName) && fileName.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive) && fileName != card &&
            (!m_index.contains(fileName) || fileName.compare(card, Qt::CaseInsensitive) == 0) &&
            QFile::rename(folder() + card, folder() + fileName)) {
            // The index follows the rename, so a later row wanting the same file name finds it
            // taken.
            m_index.remove(card);
            m_index.add(fileName);
            name = fileName;
        }
        m_became.insert(alias.toLower(), name);
        return name;
    }
};

} // namespace

CardReadBackReport readBackCardFiles(const QString& projectFolder, const std::function<void()>& afterEachRow)
{
    CardReadBackReport report;
    if (projectFolder.isEmpty())
        return report;
    ReadBack readBack(projectFolder);
    for (const QString& name : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase}) {
        const QString file = resolveNoCase(readBack.folder() + name);
        // A database that is absent in any letter case is skipped without a failure.
        if (!QFileInfo(file).isFile())
            continue;
        if (OpResult r = readBack.database(file, afterEachRow, &report.repointed); !r)
            report.failures.append({file, r});
    }
    // Rows left with the card's folders (a database that could not be read
    // back) still find their card files while the list is not written.
    if (report.ok())
        if (OpResult r = recordProjectFolder(projectFolder, /*afresh=*/true); !r)
            report.failures.append({AggiungiBackslash(projectFolder) + kProjectFoldersFile, r});
    return report;
}
