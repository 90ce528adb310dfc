#include "projects/CardImport.h"
#include "playerconfig/KindDatabases.h"
#include "playerconfig/PlayerConfigLayout.h"
#include "playlists/DeviceLists.h"
#include "playlists/PlaylistKinds.h"
#include "projects/ConfigCfg.h"
#include "projects/DatabaseLayout.h"
#include "projects/ImportedDatabases.h"
#include "projects/ProjectLoader.h"
#include "projects/ProjectNameRules.h"
#include "projects/RowFile.h"
#include "projects/SaveMarker.h"
#include "schedules/ScheduleFiles.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/IniDocument.h"
#include "shell/Language.h"
#include "shell/NumberText.h"
#include "shell/PathFunctions.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/SafeWrite.h"
#include "shell/TempFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>

CardIdentity readCardIdentity(const QString& cardRoot)
{
    CardIdentity identity;
    const QString file = resolveNoCase(AggiungiBackslash(cardRoot) + kConfigCfgFile);
    const QFileInfo info(file);
    if (info.isSymLink()) {
        identity.kind = CardIdentity::Kind::Link;
        return identity;
    }
    QByteArray bytes;
    if (!info.isFile() || !readWholeFile(file, &bytes))
        return identity;
    identity.projectName =
        IniDocument::fromBytes(bytes).value(QStringLiteral("CONFIG"), QStringLiteral("ProjectName")).value_or(QString());
    identity.kind = identity.projectName.isEmpty() ? CardIdentity::Kind::NoProjectName : CardIdentity::Kind::Found;
    return identity;
}

namespace {

// What the card root holds that belongs to the program rather than to the
// card's project, and (unless `databases`) the card's databases, which are
// made afresh.
bool takenFromCard(const QString& name, bool databases = false)
{
    if (isProgramTemporaryName(name))
        return false;
    QStringList programs{kProjectFoldersFile, kPlaylistWorkingCopy, kSchedulerWorkingCopy};
    for (const SaveMarker marker : {SaveMarker::Playlists, SaveMarker::Schedule, SaveMarker::Project})
        programs << EstraiNomeFile(saveMarkerPath(QStringLiteral("."), marker));
    for (const QString& database : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase})
        for (const QString& end : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (!(databases && end.isEmpty()))
                programs << database + end;
    return !programs.contains(name, Qt::CaseInsensitive);
}

// Every entry of the card root the import takes, into `building`. Links are
// no entries of a card: they are not followed, and land in `links` (as paths
// within the card), also those of its sub-folders.
QList<CopyPair> cardCopies(const QString& cardRoot, const QString& building, QStringList* links)
{
    QList<CopyPair> pairs;
    const QDir card(cardRoot);
    for (const QFileInfo& entry :
         card.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isSymLink()) {
            *links << entry.fileName();
            continue;
        }
        if (!takenFromCard(entry.fileName()))
            continue;
        pairs.append({entry.filePath(), AggiungiBackslash(building) + entry.fileName()});
        if (!entry.isDir())
            continue;
        // The copy passes over the links of a sub-folder; the user hears of them here.
        QDirIterator inside(entry.filePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        while (inside.hasNext()) {
            inside.next();
            if (inside.fileInfo().isSymLink())
                *links << card.relativeFilePath(inside.filePath());
        }
    }
    return pairs;
}

// The program's own files, which it reads under one spelling and the card
// write copies under their names: of several that differ only in letter case
// one is the file (a FAT card holds one), the program's spelling where the
// card has it, else the one every reader finds first (FolderIndex).
const QStringList& programSpellings()
{
    static const QStringList names{kConfigCfgFile,     kConfigTxtFile,     kInputsDatabase,
                                   kPlaylistDatabase,  kSchedulerDatabase, kPalinFile,
                                   kPlaylistTxt,       kPlaylistM3u,       kPlaylistLocalM3u,
                                   QStringLiteral("Playlist.htm"), QStringLiteral("Scheduler.htm"),
                                   QStringLiteral("logo_menu.jpg"), QStringLiteral("sf_menu.jpg")};
    return names;
}

bool isProgramFile(const QString& name)
{
    if (programSpellings().contains(name, Qt::CaseInsensitive))
        return true;
    for (const char* kind : {".m3u", ".pal", ".htm", ".jpg"})
        if (name.endsWith(QLatin1String(kind), Qt::CaseInsensitive))
            return true;
    return false;
}

// The card root's files the project does not take, told and taken out of
// `building`: the case twins of the program's own files (`spellings` are
// the names spelt as the program spells them), and the lists of the named
// playlists left out (`leftOutPlaylists`) that no playlist taken is named by
// exactly (`playlists`).
QStringList dropNotTaken(const QString& cardRoot, const QString& building, const QStringList& spellings,
                         const QStringList& playlists, const QStringList& leftOutPlaylists)
{
    const FolderIndex card(cardRoot);
    QSet<QString> dropped;
    for (const QString& name : folderEntryNames(cardRoot, /*filesOnly=*/true)) {
        // A name that is no UTF-8 is told as such (undecodableEntries), and is not here to take.
        if (!isProgramFile(name) || !takenFromCard(name, /*databases=*/true) || name.contains(QChar::ReplacementCharacter))
            continue;
        const QStringList twins = card.spellings(name);
        if (twins.size() < 2)
            continue;
        QString kept = card.entry(name);
        for (const QString& spelt : spellings)
            if (twins.contains(spelt))
                kept = spelt;
        if (name != kept)
            dropped.insert(name);
    }
    QSet<QString> leftOut;
    for (const QString& playlist : leftOutPlaylists)
        leftOut.insert(playlist.toCaseFolded());
    for (const QString& name : listMatching(building, QStringLiteral("*.m3u"))) {
        const QString playlist = name.chopped(4);
        if (leftOut.contains(playlist.toCaseFolded()) && !playlists.contains(playlist))
            dropped.insert(name);
    }
    QStringList told(dropped.begin(), dropped.end());
    told.sort();
    for (const QString& name : told)
        QFile::remove(AggiungiBackslash(building) + name);
    return told;
}

// A file of the card root as the import names it: its path, in any letter case.
QString onCard(const QString& cardRoot, const QString& name)
{
    return resolveNoCase(AggiungiBackslash(cardRoot) + name);
}

OpResult refusal(const char* key, const QStringList& values, int errorNumber = EINVAL)
{
    return OpResult::failed(LeggiStringaLingua(key, values), errorNumber);
}

// The card's file `name` that the project cannot do without, missing or a
// link: why the card is refused.
OpResult lacking(const QString& cardRoot, const QString& name)
{
    const QString file = onCard(cardRoot, name);
    if (QFileInfo(file).isSymLink())
        return refusal("9011443", {QDir::toNativeSeparators(file)}, ELOOP);
    return refusal("9011445", {QDir::toNativeSeparators(file)}, ENOENT);
}

// Whether the project built in `building` opens as the loader opens it: its
// identity into `identity`, or why the card is refused.
OpResult checkItOpens(const QString& cardRoot, const QString& building, ProgramState::Project* identity)
{
    for (const QString& name : {kConfigCfgFile, kConfigTxtFile})
        if (!fileExistsNoCase(AggiungiBackslash(building) + name))
            return lacking(cardRoot, name);
    const QString cardCfg = QDir::toNativeSeparators(onCard(cardRoot, kConfigCfgFile));
    if (!readProjectIdentity(building, identity)) {
        // What the loader would refuse: the first number it cannot read.
        const QString cfg = resolveNoCase(AggiungiBackslash(building) + kConfigCfgFile);
        QString bad;
        for (const char* key : {"PlayerType", "PlayerMode"}) {
            const QString value = LeggiIni(cfg, QStringLiteral("CONFIG"), QLatin1String(key), QString());
            if (!numbertext::toInt16(value)) {
                bad = QLatin1String(key) + QLatin1Char('=') + shortForMessage(value);
                break;
            }
        }
        return refusal("9011444", {cardCfg, bad});
    }
    // A kind the program does not know would open with no database for its
    // files (an editor that has none) and go to the next card without them.
    if (!isKnownPlayerKind(identity->PlayerType, identity->PlayerMode)) {
        const bool typeKnown = isKnownPlayerKind(identity->PlayerType, PlayerMode::LogicInputs);
        const QString bad = typeKnown ? QStringLiteral("PlayerMode=") + QString::number(identity->PlayerMode)
                                      : QStringLiteral("PlayerType=") + QString::number(identity->PlayerType);
        return refusal("9011453", {cardCfg, bad});
    }
    return OpResult::ok();
}

// The databases a project of this identity keeps its files in: those the
// configuration window and the card write ask for, and the inputs database
// wherever the loader asks for it.
QStringList databasesOf(const ProgramState::Project& p)
{
    QStringList out = databasesOfKind(layoutFor(p.PlayerType, p.PlayerMode, p.PlayerConfig, false).inputs, p.PlayerType,
                                      p.PlayerMode);
    if (needsInputsDatabase(p.PlayerType, p.PlayerConfig, p.PlayerMode) && !out.contains(kInputsDatabase))
        out.prepend(kInputsDatabase);
    return out;
}

// Config.cfg names the project as its folder is named.
OpResult nameTheProject(const QString& building, const QString& name)
{
    const QString file = resolveNoCase(AggiungiBackslash(building) + kConfigCfgFile);
    QByteArray bytes;
    if (!readWholeFile(file, &bytes))
        return fileFailure(file, QFileInfo(file).isFile() ? EIO : ENOENT);
    IniDocument cfg = IniDocument::fromBytes(bytes);
    if (!cfg.canHold(name))
        cfg.convertToUtf8();
    cfg.setValue(QStringLiteral("CONFIG"), QStringLiteral("ProjectName"), name);
    return writeFileSafely(file, cfg.toBytes());
}

// The playlist or schedule numbers a project of this identity has, for the rows of `database`.
NumberOfKind numbersOf(const ProgramState::Project& p, const QString& database)
{
    if (database == kPlaylistDatabase) {
        // The kind's numbers only; its texts are not needed.
        const PlaylistKind kind = playlistKind(p.PlayerType, p.PlayerMode, [](const QString&) { return QString(); });
        return [kind](qint64 number) { return isPlaylistNumberOf(kind, number); };
    }
    if (database == kSchedulerDatabase)
        return [type = p.PlayerType, mode = p.PlayerMode](qint64 number) {
            return isScheduleNumberOf(type, mode, number);
        };
    return {};
}

} // namespace

CardImport importCardProject(const QString& cardRoot, const QString& projectsDir, const QString& name,
                             const CopyRunner& copy)
{
    CardImport out;
    out.made = createProject(projectsDir, name, [&](const QString& building, const QString& folder) {
        out.refusedDatabases.clear();
        out.links.clear();
        out.leftOutRows.clear();
        out.missingFiles.clear();
        out.notTaken.clear();
        // Qt's listings, and so the copy, pass over these without a word.
        out.unreadableNames = undecodableEntries(cardRoot, /*recurse=*/true);
        const QList<CopyPair> pairs = cardCopies(cardRoot, building, &out.links);
        if (OpResult r = copy ? copy(pairs) : copyPairs(pairs, {}, CopyFlush::ByCaller); !r)
            return r;
        // A project that would not open here, or would lack a database of its
        // kind, is no import: nothing of it stays, and the user hears why.
        const auto refuse = [&out](const OpResult& why) {
            out.refused = true;
            return why;
        };
        ProgramState::Project identity;
        if (OpResult r = checkItOpens(cardRoot, building, &identity); !r)
            return refuse(r);
        const QStringList ofKind = databasesOf(identity);
        const bool namedPlaylists =
            playlistKind(identity.PlayerType, identity.PlayerMode, [](const QString&) { return QString(); }).chooser ==
            PlaylistChooser::NamedSelector;
        int entries = 0;
        int taken = 0;
        QStringList withEntries; // the card's databases that held entries
        QStringList playlists;
        QStringList leftOutPlaylists;
        for (const QString& database : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase}) {
            const QString file = onCard(cardRoot, database);
            const QFileInfo info(file);
            const bool there = info.isSymLink() || info.exists();
            if (!ofKind.contains(database)) {
                // Left by another project on a card written over: no window of this kind could ever remove it.
                if (there && !info.isSymLink())
                    out.refusedDatabases << refusal("9011446", {QDir::toNativeSeparators(file)});
                continue;
            }
            if (!there || info.isSymLink())
                return refuse(lacking(cardRoot, database));
            // Read from a copy of the file alone, which goes again once read.
            const QString copied = AggiungiBackslash(building) + QStringLiteral(".card-") + database;
            if (OpResult r = copyPairs({{file, copied}}, {}, CopyFlush::ByCaller); !r)
                return r;
            const RebuiltDatabase rebuilt = rebuildDatabaseFrom(copied, AggiungiBackslash(building) + database, file,
                                                                numbersOf(identity, database), namedPlaylists);
            QFile::remove(copied);
            if (rebuilt.refused)
                return refuse(rebuilt.result);
            if (!rebuilt.result)
                return rebuilt.result;
            out.leftOutRows << rebuilt.leftOut;
            entries += rebuilt.entries;
            taken += rebuilt.taken;
            if (rebuilt.entries > 0)
                withEntries << QDir::toNativeSeparators(file);
            playlists << rebuilt.playlistNames;
            leftOutPlaylists << rebuilt.leftOutPlaylistNames;
        }
        // Nothing of the card's project would be left.
        if (entries > 0 && taken == 0)
            return refuse(refusal("9011456", {withEntries.join(QStringLiteral(", "))}));
        QStringList spellings = programSpellings();
        for (const QString& playlist : std::as_const(playlists))
            spellings << playlist + QStringLiteral(".m3u");
        out.notTaken = dropNotTaken(cardRoot, building, spellings, playlists, leftOutPlaylists);
        CardReadBackReport readBack = readBackCardFiles(building, folder);
        if (!readBack.result)
            return readBack.result;
        out.missingFiles = readBack.missing;
        if (OpResult r = nameTheProject(building, name); !r)
            return r;
        // The folders of the computer that wrote the card mean nothing here: the list holds this folder
        // alone, under an identity of its own (a project that was there before is another project).
        return writeFileSafely(AggiungiBackslash(building) + kProjectFoldersFile, newProjectFolderList(folder));
    });
    if (!out.made.ok())
        out.setOutcome(out.made.result.isOk() ? OpResult::failed(systemErrorText(EINVAL), EINVAL) : out.made.result);
    return out;
}

QString cardImportNotice(const CardImport& imported, const QString& cardName)
{
    constexpr int kRowsShown = 30;
    // A list's first lines under its heading, then how many more.
    const auto listed = [](const char* heading, const QStringList& lines) {
        QStringList out{LeggiStringaLingua(heading)};
        out << lines.mid(0, kRowsShown);
        if (lines.size() > kRowsShown)
            out << LeggiStringaLingua("9011386", {QString::number(lines.size() - kRowsShown)});
        return out.join(QLatin1Char('\n'));
    };
    QStringList paragraphs;
    if (imported.made.ok() && !isUsableProjectFolderName(cardName))
        paragraphs << LeggiStringaLingua("9011388",
                                         {shortForMessage(cardName), EstraiNomeFile(imported.made.folder)});
    if (!imported.refusedDatabases.isEmpty())
        paragraphs << LeggiStringaLingua("9011387") + QLatin1Char('\n') + messagesOf(imported.refusedDatabases);
    // Names as a notice shows them, each whole where a file could bear it.
    const auto shownNames = [](const QStringList& names) {
        QStringList out;
        for (const QString& name : names)
            out << fileNameForMessage(QDir::toNativeSeparators(name));
        return out;
    };
    if (!imported.links.isEmpty()) {
        QStringList names;
        for (const QString& link : imported.links)
            names << shortForMessage(QDir::toNativeSeparators(link));
        paragraphs << listed("9011441", names);
    }
    if (!imported.notTaken.isEmpty())
        paragraphs << listed("9011454", shownNames(imported.notTaken));
    if (!imported.unreadableNames.isEmpty())
        paragraphs << listed("9011455", shownNames(imported.unreadableNames));
    if (!imported.leftOutRows.isEmpty()) {
        QStringList lines;
        for (const LeftOutRow& row : imported.leftOutRows)
            lines << (row.name.isEmpty() ? row.row : row.row + QStringLiteral(": ") + row.name);
        paragraphs << listed("9011449", lines);
    }
    if (!imported.missingFiles.isEmpty()) {
        QStringList lines;
        for (const MissingCardFile& row : imported.missingFiles)
            lines << row.row + QStringLiteral(": ") + row.name;
        paragraphs << listed("9011384", lines);
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}
