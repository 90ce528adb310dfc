#include "projects/ProjectLoader.h"

#include "projects/DatabaseLayout.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/Language.h"
#include "shell/NumberText.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramState.h"
#include "shell/Settings.h"
#include "shell/TempFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool haFile(const QString& folder, const QString& name)
{
    return fileExistsNoCase(AggiungiBackslash(folder) + name);
}

// The identity values of the project opened before must not leak into this one.
void dimenticaIdentita(ProgramState::Project& s)
{
    s.ProjectName.clear();
    s.PlayerName.clear();
    s.PlayerType = PlayerType::None;
    s.PlayerConfig = 0;
    s.PlayerConfigDesc.clear();
    s.PlayerMode = 0;
    s.Analyzer = 0;
}

QString nomeCartella(const QString& path) { return EstraiNomeFile(withoutTrailingSeparator(path)); }

// Reads the identity of Config.cfg in `folder` into `s` (what it lacks stays
// cleared); false without a numeric PlayerType and PlayerMode.
bool readIdentityInto(const QString& folder, ProgramState::Project& s)
{
    dimenticaIdentita(s);
    const QString cfg = AggiungiBackslash(folder) + QStringLiteral("config.cfg");
    const auto leggi = [&cfg](const char* key, const QString& def = QString()) {
        return LeggiIni(cfg, QStringLiteral("CONFIG"), QLatin1String(key), def);
    };
    s.ProjectName = leggi("ProjectName");
    if (s.ProjectName.isEmpty())
        s.ProjectName = nomeCartella(folder);
    const std::optional<int16_t> type = numbertext::toInt16(leggi("PlayerType"));
    if (type)
        s.PlayerType = *type;
    s.PlayerName = NomePlayerDaTipo(s.PlayerType);
    if (const auto config = numbertext::toInt16(leggi("PlayerConfig")))
        s.PlayerConfig = *config;
    s.PlayerConfigDesc = leggi("PlayerConfigDesc");
    const std::optional<int16_t> mode = numbertext::toInt16(leggi("PlayerMode"));
    if (mode)
        s.PlayerMode = *mode;
    if (const auto analyzer = numbertext::toInt16(leggi("Analyzer", QStringLiteral("0"))))
        s.Analyzer = *analyzer;
    return type && mode;
}

} // namespace

bool readProjectIdentity(const QString& folder, ProgramState::Project* identity)
{
    if (folder.trimmed().isEmpty() || !haFile(folder, QStringLiteral("config.cfg")))
        return false;
    identity->PercorsoProgetto = folder;
    return readIdentityInto(folder, *identity);
}

bool richiedeDatabaseIngressi(int16_t playerType, int16_t playerConfig, int16_t playerMode)
{
    if (playerType == PlayerType::Oska && playerConfig > 2)
        return false;
    if ((playerType == PlayerType::Talvo || playerType == PlayerType::Tirk) && playerMode > PlayerMode::LogicInputs)
        return false;
    return true;
}

void mostraFileProgettoMancante(const QString& nomeFile)
{
    platform().messageBox(LeggiStringaLingua("0090018") + QLatin1Char('\'') + nomeFile + QLatin1Char('\'') +
                              QLatin1Char('\n') + LeggiStringaLingua("0090019"),
                          LeggiStringaLingua("0090017"), Platform::Icon::Information);
}

EsitoCaricamento loadProjectIdentity(const QString& percorsoDaCaricare)
{
    using Tipo = EsitoCaricamento::Tipo;
    const auto rifiuta = [](const char* file) { return EsitoCaricamento{Tipo::Rifiutato, QLatin1String(file)}; };
    const QString trimmed = percorsoDaCaricare.trimmed();
    // A project still being built (or whose build was cut short) is no project yet.
    if (trimmed.isEmpty() || !QFileInfo(trimmed).isDir() || isNewProjectFolderName(nomeCartella(trimmed)))
        return {};

    ProgramState::Project& s = state().project;
    s.PercorsoProgetto = percorsoDaCaricare;
    const QString folder = s.PercorsoProgetto;
    if (!haFile(folder, QStringLiteral("config.txt")))
        return rifiuta("Config.txt");
    if (!haFile(folder, QStringLiteral("config.cfg")))
        return rifiuta("config.cfg");

    // Without its kind the project cannot be shown: refuse it rather than guess.
    if (!readIdentityInto(folder, s))
        return rifiuta("config.cfg");

    if (richiedeDatabaseIngressi(s.PlayerType, s.PlayerConfig, s.PlayerMode) &&
        !haFile(folder, kInputsDatabase))
        return {Tipo::Rifiutato, kInputsDatabase};
    return {Tipo::Caricato, {}};
}

bool holdsProject(const QString& folder)
{
    return !folder.isEmpty() && haFile(folder, QStringLiteral("config.txt")) && haFile(folder, QStringLiteral("config.cfg"));
}

QStringList elencoProgetti(const QString& projectsDir)
{
    QStringList out;
    const QDir dir(resolveNoCase(AggiungiBackslash(projectsDir)));
    if (projectsDir.trimmed().isEmpty() || !dir.exists())
        return out;
    // Names beginning with "." are projects too: the wizard accepts them.
    for (const QString& sub :
         dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        const QString folder = dir.filePath(sub);
        if (!isNewProjectFolderName(sub) && holdsProject(folder))
            out << sub;
    }
    return out;
}
