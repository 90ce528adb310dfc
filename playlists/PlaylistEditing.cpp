/*
 * Edits the entries of one playlist in the working copy. CurrentPlaylist keeps the playlist number
 * and an editable RowSet of its List rows in position order, and each command writes to the
 * database and then reloads that RowSet so the grid shows what is stored. A single add goes
 * through the RowSet. A long add first reads every file's MP3 header, collects the accepted rows
 * into batches of fifty, then inserts them in one transaction. Removing and moving renumber
 * positions inside a transaction before changing them. load or loadNone decides which playlist the
 * other commands work on.
 */
#include "playlists/PlaylistEditing.h"

#include "shell/Language.h"
#include "shell/Mp3Acceptance.h"
#include "shell/PathFunctions.h"
#include "shell/mp3info/Mp3Info.h"

#include <QFile>
#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

namespace {

// The columns the editor reads; card names are the save's business.
const QString kRowsOfPlaylist = QStringLiteral("SELECT [ID],[Pos],[FileName],[FilePath] FROM [List] "
                                               "WHERE [NPlaylist]=? ORDER BY [Pos] ASC, [ID] ASC");
// A long add stores its rows fifty to a statement: one prepared statement
// for all of them, short enough to cost little to prepare (the text depends
// on the count only).
constexpr int kRowsPerInsert = 50;
// Four placeholders per row, matching the four columns of insertEntries, so a full batch binds 200
// values.
constexpr int kValuesPerRow = 4;

// Builds a multi-row INSERT with `count` value groups: count 3 gives VALUES
// (?,?,?,?),(?,?,?,?),(?,?,?,?). Callers must append values in the column order FileName,
// FilePath, Pos, NPlaylist. A count below 2 still yields one group.
QString insertEntries(int count)
{
    QString sql = QStringLiteral("INSERT INTO [List] ([FileName],[FilePath],[Pos],[NPlaylist]) VALUES (?,?,?,?)");
    for (int i = 1; i < count; ++i)
        sql += QStringLiteral(",(?,?,?,?)");
    return sql;
}

// The folder of the files being added, as stored and as the reader takes it,
// made once for all the files of one folder.
class CurrentFolder {
public:
    // Recomputes the stored and encoded forms only when the folder changes, so a run of files from
    // one folder pays for AggiungiBackslash and encodeName once. The isEmpty test makes the first
    // call compute even when the folder equals the initially empty m_given.
    void set(const QString& folder)
    {
        if (folder == m_given && !m_stored.isEmpty())
            return;
        m_given = folder;
        m_stored = AggiungiBackslash(folder);
        m_encoded = QFile::encodeName(m_stored).toStdString();
    }
    const QString& stored() const { return m_stored; }
    // Joins the encoded folder, as AggiungiBackslash left it, with the encoded file name, giving
    // the local 8-bit path that the MP3 reader takes.
    std::string pathOf(const QString& fileName) const { return m_encoded + QFile::encodeName(fileName).toStdString(); }

private:
    QString m_given;
    QString m_stored;
    std::string m_encoded;
};

} // namespace

// COUNT([Pos]) counts only rows whose Pos is not null, so three positioned entries give 4. A
// failed lookup, no row or a null count falls back to 1, so an add never stops on this read.
int ProssimaPosizione(ProjectDatabase& db, int numPlaylist)
{
    QVariant count;
    bool found = false;
    const OpResult r = db.lookup(QStringLiteral("SELECT COUNT([Pos]) FROM [List] WHERE [NPlaylist]=?"),
                                 {numPlaylist}, &count, &found);
    if (!r || !found || !count.isValid())
        return 1;
    return int(count.toLongLong()) + 1;
}

CurrentPlaylist::CurrentPlaylist(ProjectDatabase& db) : m_db(db) {}

// The playlist is marked chosen before the open. If the open fails, m_hasPlaylist stays true and
// reload later retries the open instead of doing nothing.
OpResult CurrentPlaylist::load(int number)
{
    m_number = number;
    m_hasPlaylist = true;
    return m_rows.openForEditing(m_db, DbTable::List, kRowsOfPlaylist, {number});
}

// Closing the rows makes count() return 0, and clearing m_hasPlaylist makes every add report
// noPlaylist.
void CurrentPlaylist::loadNone()
{
    m_rows.close();
    m_number = 0;
    m_hasPlaylist = false;
}

// There is nothing to read without a playlist. A closed RowSet, left by a failed load, is opened
// afresh; an open one is queried again.
OpResult CurrentPlaylist::reload()
{
    if (!m_hasPlaylist)
        return OpResult::ok();
    if (!m_rows.isOpen())
        return load(m_number);
    return m_rows.requery();
}

// Counts the stored rows in the database, not the RowSet, so the limit holds even when the rows
// are closed. On a failed lookup *ok is false and the invalid variant yields 0.
int CurrentPlaylist::storedCount(bool* ok) const
{
    QVariant count;
    *ok = m_db.lookup(QStringLiteral("SELECT COUNT(*) FROM [List] WHERE [NPlaylist]=?"), {m_number}, &count).isOk();
    return int(count.toLongLong());
}

OpResult CurrentPlaylist::addFile(const FileToAdd& file, AddOutcome* outcome)
{
    *outcome = {};
    if (!m_hasPlaylist) {
        outcome->noPlaylist = true;
        return OpResult::ok();
    }
    bool ok = false;
    const int stored = storedCount(&ok);
    if (!ok)
        return OpResult::failed(LeggiStringaLingua("9011161"), DbError::Misuse);
    // The limit is tested on the stored count before the RowSet is reopened. The row is then added
    // through the RowSet, which is how it becomes current.
    if (stored >= kMaxPlaylistEntries) {
        outcome->limitReached = true;
        return OpResult::ok();
    }
    if (!m_rows.isOpen()) {
        if (OpResult r = load(m_number); !r)
            return r;
    }
    const DbFields fields = {{QStringLiteral("FileName"), file.fileName},
                             {QStringLiteral("FilePath"), AggiungiBackslash(file.folder)},
                             {QStringLiteral("Pos"), ProssimaPosizione(m_db, m_number)},
                             {QStringLiteral("NPlaylist"), m_number}};
    if (OpResult r = m_rows.addRow(fields); !r)
        return r;
    outcome->added = 1;
    return OpResult::ok();
}

OpResult CurrentPlaylist::addFiles(const QList<FileToAdd>& files, const AddProgressFn& progress, AddOutcome* outcome)
{
    *outcome = {};
    if (!m_hasPlaylist) {
        outcome->noPlaylist = true;
        return OpResult::ok();
    }
    bool ok = false;
    int stored = storedCount(&ok);
    if (!ok)
        return OpResult::failed(LeggiStringaLingua("9011161"), DbError::Misuse);
    // Positions are handed out in memory from here: with 4 positioned entries, the accepted files
    // get 5, 6, 7 and so on.
    int next = ProssimaPosizione(m_db, m_number);

    // Every header is read before anything is written; a stop keeps the
    // files accepted before it.
    QList<QVariantList> fullInserts;
    QVariantList lastInsert;
    CurrentFolder folder;
    int accepted = 0;
    bool stopped = false;
    const int total = int(files.size());
    for (int i = 0; i < total; ++i) {
        // The limit is tested before each file, accepted or not.
        if (stored >= kMaxPlaylistEntries) {
            outcome->limitReached = true;
            break;
        }
        const FileToAdd& file = files.at(i);
        folder.set(file.folder);
        // Only a file accepted by the editors' rule takes a position and counts toward the limit,
        // so rejected files leave no gap.
        if (editorsAcceptMp3(LeggiInfoMp3(folder.pathOf(file.fileName)))) {
            lastInsert << file.fileName << folder.stored() << next++ << m_number;
            // At 50 rows (200 values) the batch moves to fullInserts and lastInsert starts empty.
            // For example, 120 accepted files give two full batches and a last one of 20 rows.
            if (lastInsert.size() == kRowsPerInsert * kValuesPerRow)
                fullInserts << std::exchange(lastInsert, {});
            ++stored;
            ++accepted;
        }
        // Progress is reported after each file looked at, accepted or not. A false ends the loop,
        // and the rows collected so far are still written below.
        if (progress && !progress(i + 1, total)) {
            stopped = true;
            break;
        }
    }
    // A failing statement returns its failure from inside the one transaction before any later
    // batch runs.
    const OpResult written = m_db.transaction([&] {
        if (!fullInserts.isEmpty()) {
            if (OpResult r = m_db.executeForEach(insertEntries(kRowsPerInsert), fullInserts); !r)
                return r;
        }
        if (!lastInsert.isEmpty())
            return m_db.execute(insertEntries(int(lastInsert.size()) / kValuesPerRow), lastInsert);
        return OpResult::ok();
    });
    if (!written)
        return written;
    outcome->added = accepted;
    // The reload stands on the first row. When the limit stopped the add, the last row is made
    // current instead.
    const OpResult r = reload();
    if (outcome->limitReached)
        m_rows.moveLast();
    // A stop is reported as Cancelled only when the reload succeeded; otherwise the reload's
    // failure is returned.
    return stopped && r ? OpResult::cancelled() : r;
}

OpResult CurrentPlaylist::removeCurrent()
{
    if (!m_rows.isOpen() || !m_rows.hasCurrent())
        return OpResult::ok();
    const qint64 id = m_rows.currentId();
    // Deleting and renumbering share one transaction, so the positions close up around the removed
    // row. The rows are reloaded either way, and the write's failure comes back before the
    // reload's.
    const OpResult r = m_db.transaction([&] {
        if (OpResult d = m_db.deleteRow(DbTable::List, id); !d)
            return d;
        return RinumeraPosizioni(m_db);
    });
    const OpResult again = reload();
    return r ? again : r;
}

OpResult CurrentPlaylist::clear()
{
    // A playlist with no loaded rows is left alone; otherwise every row of this number is deleted
    // in one statement.
    if (!m_hasPlaylist || count() == 0)
        return OpResult::ok();
    const OpResult r = m_db.execute(QStringLiteral("DELETE FROM [List] WHERE [NPlaylist]=?"), {m_number});
    const OpResult again = reload();
    return r ? again : r;
}

OpResult CurrentPlaylist::moveDown() { return moveBy(1); }

OpResult CurrentPlaylist::moveUp() { return moveBy(-1); }

OpResult CurrentPlaylist::moveBy(int step)
{
    if (!m_rows.isOpen() || !m_rows.hasCurrent())
        return OpResult::ok();
    const int here = m_rows.position();
    const int there = here + step;
    // The first row cannot move up and the last cannot move down; both cases return Ok without
    // writing.
    if (there < 0 || there >= m_rows.rowCount())
        return OpResult::ok();
    const qint64 idA = m_rows.currentId();
    const qint64 idB = m_rows.value(there, QStringLiteral("ID")).toLongLong();
    // One transaction: no moment, and no failure, leaves two rows at one place.
    // Positions are made 1..n first, so row i stands at i + 1 even in a
    // database whose positions were left with gaps or repeats.
    const OpResult r = m_db.transaction([&] {
        if (OpResult n = RinumeraPosizioni(m_db); !n)
            return n;
        return m_db.executeForEach(QStringLiteral("UPDATE [List] SET [Pos]=? WHERE [ID]=?"),
                                   {{there + 1, idA}, {here + 1, idB}});
    });
    const OpResult again = reload();
    // The reload stands on the first row, so findId makes the moved entry current again.
    m_rows.findId(idA);
    return r ? again : r;
}

OpResult CurrentPlaylist::shuffle(std::mt19937& random)
{
    const int n = count();
    if (n == 0)
        return OpResult::ok();
    // Gives each loaded row one of the positions 1..n in random order. With n 3 the order might be
    // [2,3,1]: row 0 takes Pos 2, row 1 Pos 3 and row 2 Pos 1. Positions stay unique and without
    // gaps.
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), random);
    QList<QVariantList> changes;
    for (int row = 0; row < n; ++row)
        changes << QVariantList{order.at(row), m_rows.value(row, QStringLiteral("ID"))};
    const OpResult r = m_db.executeForEach(QStringLiteral("UPDATE [List] SET [Pos]=? WHERE [ID]=?"), changes);
    const OpResult again = reload();
    return r ? again : r;
}

OpResult CurrentPlaylist::shuffle()
{
    // Seeded from std::random_device, so each call draws a fresh order. The overload that takes a
    // generator repeats its order for a fixed seed.
    std::mt19937 random{std::random_device{}()};
    return shuffle(random);
}
