#include "projects/ProjectCreation.h"
#include "projects/ConfigCfg.h"
#include "projects/DatabaseLayout.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/PathFunctions.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>

namespace {

QString nelProgramma(const QString& rel) { return resolveNoCase(AggiungiBackslash(programFolder()) + rel); }

OpResult copiaFile(const QString& from, const QString& to)
{
    QByteArray bytes;
    if (!QFileInfo(from).isFile())
        return OpResult::failed(systemErrorText(ENOENT), ENOENT);
    if (!readWholeFile(from, &bytes))
        return OpResult::failed(systemErrorText(EIO), EIO);
    return writeFileSafely(to, bytes);
}

// Removes exactly what the creation made; the folder goes only when empty.
void rimuoviProgettoIncompleto(const QString& folder, const QStringList& files)
{
    for (const QString& f : files)
        QFile::remove(AggiungiBackslash(folder) + f);
    QDir().rmdir(folder);
}

} // namespace

QString nomeDatabaseNuovoProgetto(int16_t playerMode)
{
    switch (playerMode) {
    case 1: return kInputsDatabase;
    case 2: return kSchedulerDatabase;
    default: return kPlaylistDatabase;
    }
}

QString percorsoModelloConfig(int16_t playerMode)
{
    return nelProgramma(QStringLiteral("Defaults") + kSep + QLatin1Char('4') + QString::number(playerMode) +
                        QStringLiteral("Config.txt"));
}

EsitoCreazione riempiNuovoProgetto()
{
    ProgramState::Project& s = state().project;
    const QString folder = AggiungiBackslash(s.PercorsoProgetto);
    QStringList made;
    const auto fallisce = [&](EsitoCreazione::Passo passo, const OpResult& r) {
        rimuoviProgettoIncompleto(s.PercorsoProgetto, made);
        return EsitoCreazione{passo, r};
    };

    s.Analyzer = 0;
    if (const OpResult r = AggiornaFile_ConfigCFG(); !r)
        return fallisce(EsitoCreazione::Passo::ConfigCfg, r);
    made << QStringLiteral("Config.cfg");

    // The report copies the picture again when it is missing, so a failure here is no loss.
    const QString picture = s.PlayerName + QStringLiteral(".gif");
    if (copiaFile(nelProgramma(QStringLiteral("Pictures") + kSep + picture), folder + picture))
        made << picture;

    if (const OpResult r = copiaFile(percorsoModelloConfig(s.PlayerMode), folder + QStringLiteral("Config.txt")); !r)
        return fallisce(EsitoCreazione::Passo::ConfigTxt, r);
    made << QStringLiteral("Config.txt");

    const QString database = nomeDatabaseNuovoProgetto(s.PlayerMode);
    if (const OpResult r = copiaFile(nelProgramma(kSourceDatabase), folder + database); !r)
        return fallisce(EsitoCreazione::Passo::Database, r);
    return {};
}
