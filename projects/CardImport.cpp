#include "projects/CardImport.h"
#include "projects/DatabaseLayout.h"
#include "projects/ImportedDatabases.h"
#include "projects/ProjectNameRules.h"
#include "projects/RowFile.h"
#include "projects/SaveMarker.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/IniDocument.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

CardIdentity readCardIdentity(const QString& cardRoot)
{
    CardIdentity identity;
    const QString file = resolveNoCase(AggiungiBackslash(cardRoot) + QStringLiteral("config.cfg"));
    QByteArray bytes;
    if (!QFileInfo(file).isFile() || !readWholeFile(file, &bytes))
        return identity;
    identity.projectName =
        IniDocument::fromBytes(bytes).value(QStringLiteral("CONFIG"), QStringLiteral("ProjectName")).value_or(QString());
    identity.kind = identity.projectName.isEmpty() ? CardIdentity::Kind::NoProjectName : CardIdentity::Kind::Found;
    return identity;
}

namespace {

// What the card root holds that belongs to the program rather than to the
// card's project, and the card's databases, which are made afresh.
bool takenFromCard(const QString& name)
{
    if (isProgramTemporaryName(name))
        return false;
    QStringList programs{kProjectFoldersFile, kPlaylistWorkingCopy, kSchedulerWorkingCopy};
    for (const SaveMarker marker : {SaveMarker::Playlists, SaveMarker::Schedule, SaveMarker::Project})
        programs << EstraiNomeFile(saveMarkerPath(QStringLiteral("."), marker));
    for (const QString& database : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase})
        for (const QString& end : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            programs << database + end;
    return !programs.contains(name, Qt::CaseInsensitive);
}

// Every entry of the card root the import takes, into `building`; links are no entries of a card.
QList<CopyPair> cardCopies(const QString& cardRoot, const QString& building)
{
    QList<CopyPair> pairs;
    const QDir card(cardRoot);
    for (const QFileInfo& entry :
         card.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (!entry.isSymLink() && takenFromCard(entry.fileName()))
            pairs.append({entry.filePath(), AggiungiBackslash(building) + entry.fileName()});
    return pairs;
}

// Config.cfg names the project as its folder is named.
OpResult nameTheProject(const QString& building, const QString& name)
{
    const QString file = resolveNoCase(AggiungiBackslash(building) + QStringLiteral("Config.cfg"));
    QByteArray bytes;
    if (!readWholeFile(file, &bytes))
        return fileFailure(file, EIO);
    IniDocument cfg = IniDocument::fromBytes(bytes);
    if (!cfg.canHold(name))
        cfg.convertToUtf8();
    cfg.setValue(QStringLiteral("CONFIG"), QStringLiteral("ProjectName"), name);
    return writeFileSafely(file, cfg.toBytes());
}

} // namespace

CardImport importCardProject(const QString& cardRoot, const QString& projectsDir, const QString& name,
                             const CopyRunner& copy)
{
    CardImport out;
    out.made = createProject(projectsDir, name, [&](const QString& building, const QString& folder) {
        out.refusedDatabases.clear();
        out.missingFiles.clear();
        const QList<CopyPair> pairs = cardCopies(cardRoot, building);
        if (OpResult r = copy ? copy(pairs) : copyPairs(pairs, {}, CopyFlush::ByCaller); !r)
            return r;
        for (const QString& database : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase}) {
            const QString onCard = resolveNoCase(AggiungiBackslash(cardRoot) + database);
            if (!QFileInfo(onCard).isFile())
                continue;
            // Read from a copy of the file alone, which goes again once read.
            const QString copied = AggiungiBackslash(building) + QStringLiteral(".card-") + database;
            if (OpResult r = copyPairs({{onCard, copied}}, {}, CopyFlush::ByCaller); !r)
                return r;
            const RebuiltDatabase rebuilt =
                rebuildDatabaseFrom(copied, AggiungiBackslash(building) + database, onCard);
            QFile::remove(copied);
            if (rebuilt.refused)
                out.refusedDatabases << rebuilt.result;
            else if (!rebuilt.result)
                return rebuilt.result;
        }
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
    QStringList paragraphs;
    if (!isUsableProjectFolderName(cardName))
        paragraphs << LeggiStringaLingua("9011388",
                                         {shortForMessage(cardName), EstraiNomeFile(imported.made.folder)});
    if (!imported.refusedDatabases.isEmpty())
        paragraphs << LeggiStringaLingua("9011387") + QLatin1Char('\n') + messagesOf(imported.refusedDatabases);
    if (!imported.missingFiles.isEmpty()) {
        QStringList lines{LeggiStringaLingua("9011384")};
        for (const MissingCardFile& row : imported.missingFiles.mid(0, kRowsShown))
            lines << row.row + QStringLiteral(": ") + row.name;
        if (imported.missingFiles.size() > kRowsShown)
            lines << LeggiStringaLingua("9011386", {QString::number(imported.missingFiles.size() - kRowsShown)});
        paragraphs << lines.join(QLatin1Char('\n'));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}
