#pragma once
#include "shell/FileCopy.h"
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <functional>

class FileSet;

// A save puts its database (or its parameter files) in place first and writes
// the files made from them - the device lists and the report the card write
// copies - only afterwards. A marker in the project folder spans that stretch:
// it reaches the disk before the first thing is replaced and goes once the
// last file is written. Where a marker is found, a save was cut short in
// between, and those files are made again from what was saved before anything
// reads them (the editor's next opening, the next card write).
//
// A marker is a hidden file of its own name; it is not one of the program's
// temporary files (TempFiles.h), so removing those never removes it.

enum class SaveMarker {
    Playlists, // PLAYLIST.TXT, PLAYLIST.M3U, PLAYLIST_LOCAL_.M3U or the *.m3u lists, and Playlist.htm
    Schedule,  // PALIN.TXT and Scheduler.htm
    Project,   // the project page <ProjectName>.htm
};

// The marker's file in `projectFolder`.
QString saveMarkerPath(const QString& projectFolder, SaveMarker which);

// True when the marker is in `projectFolder`.
bool isSaveMarked(const QString& projectFolder, SaveMarker which);

// Puts the marker in place and on the disk (the file and its folder flushed),
// so that a crash right after it still leaves it. A marker already there stays.
// With `flushedByCaller` it is only made: the caller flushes the project's
// file system before anything is replaced (the editors' commit, whose
// FileSet flushes whole file systems), and that flush takes it along.
OpResult markSave(const QString& projectFolder, SaveMarker which, bool flushedByCaller = false);

// Removes the marker (its absence is fine). Not waited for: a marker that a
// crash brings back only has the files written again.
OpResult unmarkSave(const QString& projectFolder, SaveMarker which);

// Files that belong together (the project save's Config.cfg, Config.txt and
// page) take their names all or none, whenever the process ends: commit `files`
// (FileSet, SafeWrite.h; each a file of `projectFolder`) under the `which`
// marker. Their temporary files are flushed first; then the marker records,
// on the disk, which temporary file takes which name; only then do they take
// their names (FileSet::commit, whose failure and `placed` it passes on).
// The marker stays for the caller to remove. A kill after the record leaves
// every file that had not taken its name whole in its temporary file, and
// finishPlacing puts it in place; a kill before it leaves every file old.
OpResult commitUnderMarker(FileSet& files, const QString& projectFolder, SaveMarker which, int* placed = nullptr);

// Puts in place what the `which` marker of `projectFolder` records and a
// kill kept from its place: each recorded temporary file still there takes
// the name it was written for, in the recorded order, and an other spelling
// of a name the save replaced goes. The marker stays. Ok when the marker
// records nothing (an older version's, or one that only asks for files to
// be written again) or all is in place; else the first failure, naming its
// file, and the files not yet placed stay in their temporary files for a
// later try. A record is outside input: it only ever renames a program's
// temporary file of a name in the project folder (a link written through)
// to that name.
OpResult finishPlacing(const QString& projectFolder, SaveMarker which);

// The files a save copies into the project folder (the MP3 files it gathers)
// are recorded in a journal beside its marker before the first is made, and
// the journal goes when the save ends, however it ends: by then its rows name
// the copies that stay and it took the others back. A journal still there
// tells of a save that was killed or cut short by a crash; its copies that no
// saved row names were never the project's, and go.

// Records the copies of `copies` (destinations in `projectFolder`, each a name
// that is free now) for the `which` save, on the disk before it returns; a
// failure names the first copy, which cannot be made then. A journal left by
// an earlier save of that kind is replaced; call removeUncommittedCopies first.
// `sourceSizes`, where given, holds the size of each copy's source as the
// caller found it; else each source is looked at.
OpResult recordSaveCopies(const QString& projectFolder, SaveMarker which, const QList<CopyPair>& copies,
                          const QList<qint64>& sourceSizes = {});

// The save has ended: its journal goes (its absence is fine).
OpResult forgetSaveCopies(const QString& projectFolder, SaveMarker which);

// One save's journal: record() before the copies are made; it is forgotten
// when the object goes, however the save returns, so only a kill or a crash
// leaves it behind.
class SaveCopiesJournal {
public:
    SaveCopiesJournal(QString projectFolder, SaveMarker which) : m_folder(std::move(projectFolder)), m_which(which) {}
    ~SaveCopiesJournal();
    SaveCopiesJournal(const SaveCopiesJournal&) = delete;
    SaveCopiesJournal& operator=(const SaveCopiesJournal&) = delete;

    OpResult record(const QList<CopyPair>& copies, const QList<qint64>& sourceSizes = {});

private:
    QString m_folder;
    SaveMarker m_which;
    bool m_recorded = false;
};

// Removes what saves that never ended left of their own, before anything
// reads the project folder (the editors' openings, every save, the card
// write): each copy a journal records that is still a copy of that save (a
// regular file no larger than its source was) and that no row of the saved
// databases (playlist.mdb, scheduler.mdb, inputcfg.mdb) names, then the
// program's temporary files and the journal. A file that was there before
// the save never is in its journal. Where a saved database cannot be read,
// nothing is removed and the journal stays for a later try. Ok at once when
// no journal is there.
OpResult removeUncommittedCopies(const QString& projectFolder);

// Everything saves that never ended left in the project folder, before a
// save or an opening reads it: first what a kill kept from its place
// (finishPlacing, every marker), then removeUncommittedCopies, then the
// program's temporary files (removeProgramTemporaries, TempFiles.h), also
// those of a save killed before it recorded any copy. Best effort: what
// cannot go now goes at the next save. When a recorded file could not be put
// in place, nothing is removed (its temporary file is kept for a later try)
// and that failure comes back.
OpResult removeSaveLeftovers(const QString& projectFolder);

// What a save cut short left, mended before anything reads the project
// folder: removeSaveLeftovers, then, when the `which` save's marker is
// there, what it recorded put in place (finishPlacing) and `rebuild` (which
// writes that save's files again from what is saved and removes the marker).
// Ok when there was nothing to mend; a file of that save that cannot be put
// in place fails it before `rebuild` runs, and the marker stays.
OpResult finishInterruptedSave(const QString& projectFolder, SaveMarker which, const std::function<OpResult()>& rebuild);
