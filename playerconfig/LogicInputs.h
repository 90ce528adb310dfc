#pragma once
#include "projects/GatherMp3.h"
#include "projects/ProjectDatabase.h"
#include "shell/Result.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// The MP3 file of each combination of the player's eight logic inputs, kept in
// the project database inputcfg.mdb, table [List]: at most one row per
// combination, Pos = the combination 1..255, FileName and FilePath (the folder,
// with a trailing separator) of the chosen file, Alias = the card name
// "<combination>.mp3", NPlaylist = 1.

inline constexpr int kInputCount = 8;
inline constexpr int kMaxCombination = 255;

// The combination of the ticked inputs: IN1 is bit 0 .. IN8 bit 7; 0 = none.
int combinationMask(const std::array<bool, kInputCount>& ticked);
// The card name of a combination: "5.mp3".
QString inputAlias(int combination);

// One [List] row as stored; empty texts for Null.
struct InputRow {
    qint64 id = 0;
    qint64 pos = 0; // as stored: a damaged file may hold values outside 1..255
    QString fileName;
    QString filePath;
    QString alias;
    qint64 nPlaylist = 0;
};

// The project's inputs database, open for the configuration window's life.
// Each call asks the database afresh (no cursor to keep in step), and a
// combination's row is always the first with its Pos in (Pos, ID) order, so a
// save, report or card write that reads the rows in between changes nothing.
class InputsDatabase {
public:
    // Opens AggiungiBackslash(projectFolder) & "inputcfg.mdb" (any letter case);
    // never creates it. An empty project folder is refused.
    OpResult open(const QString& projectFolder);
    OpResult close();
    bool isOpen() const { return m_db.isOpen(); }
    QString projectFolder() const { return m_folder; }
    // The connection, for callers that must close and reopen it around a copy
    // of the file (the card write, the save).
    ProjectDatabase& database() { return m_db; }

    // Every row in (Pos, ID) order.
    OpResult rows(QList<InputRow>* out);
    // The combination's row; nothing when it has none or the database is closed.
    std::optional<InputRow> rowFor(int combination);

    // Gives the combination the file `fileName` chosen in `folder`: the
    // combination's row is changed, or a row is added when it has none. A
    // combination outside 1..255 or an empty file name is refused.
    OpResult assign(int combination, const QString& fileName, const QString& folder);
    // Deletes the combination's row; `removed` tells whether it had one.
    OpResult remove(int combination, bool* removed = nullptr);
    // Sets FilePath of the rows to `folder` and FileName to their names there
    // (one transaction).
    OpResult pointAt(const QList<RowInProject>& rows, const QString& folder);

private:
    ProjectDatabase m_db;
    QString m_folder;
};
