#include "projects/ProjectLoader.h"

#include "projects/ConfigCfg.h"
#include "projects/DatabaseLayout.h"
#include "projects/SaveMarker.h"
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

bool hasFile(const QString& folder, const QString& name)
{
    return fileExistsNoCase(AggiungiBackslash(folder) + name);
}

// The identity values of the project opened before must not leak into this one.
void forgetIdentity(ProgramState::Project& s)
{
    s.ProjectName.clear();
    s.PlayerName.clear();
    s.PlayerType = PlayerType::None;
    s.PlayerConfig = 0;
    s.PlayerConfigDesc.clear();
    s.PlayerMode = 0;
    s.Analyzer = 0;
}

QString folderName(const QString& path) { return EstraiNomeFile(withoutTrailingSeparator(path)); }

// Reads the identity of Config.cfg in `folder` into `s` (what it lacks stays
// cleared); false without a numeric PlayerType and PlayerMode.
bool readIdentityInto(const QString& folder, ProgramState::Project& s)
{
    forgetIdentity(s);
    const QString cfg = AggiungiBackslash(folder) + kConfigCfgFile;
    const auto value = [&cfg](const char* key, const QString& def = QString()) {
        return LeggiIni(cfg, QStringLiteral("CONFIG"), QLatin1String(key), def);
    };
    s.ProjectName = value("ProjectName");
    if (s.ProjectName.isEmpty())
        s.ProjectName = folderName(folder);
    const std::optional<int16_t> type = numbertext::toInt16(value("PlayerType"));
    if (type)
        s.PlayerType = *type;
    s.PlayerName = NomePlayerDaTipo(s.PlayerType);
    if (const auto config = numbertext::toInt16(value("PlayerConfig")))
        s.PlayerConfig = *config;
    s.PlayerConfigDesc = value("PlayerConfigDesc");
    const std::optional<int16_t> mode = numbertext::toInt16(value("PlayerMode"));
    if (mode)
        s.PlayerMode = *mode;
    if (const auto analyzer = numbertext::toInt16(value("Analyzer", QStringLiteral("0"))))
        s.Analyzer = *analyzer;
    return type && mode;
}

} // namespace

bool readProjectIdentity(const QString& folder, ProgramState::Project* identity)
{
    if (folder.trimmed().isEmpty() || !hasFile(folder, kConfigCfgFile))
        return false;
    identity->PercorsoProgetto = folder;
    return readIdentityInto(folder, *identity);
}

bool needsInputsDatabase(int16_t playerType, int16_t playerConfig, int16_t playerMode)
{
    if (playerType == PlayerType::Oska && playerConfig > 2)
        return false;
    if ((playerType == PlayerType::Talvo || playerType == PlayerType::Tirk) && playerMode > PlayerMode::LogicInputs)
        return false;
    return true;
}

void tellMissingProjectFile(const QString& fileName)
{
    platform().messageBox(LeggiStringaLingua("0090018") + QLatin1Char('\'') + fileName + QLatin1Char('\'') +
                              QLatin1Char('\n') + LeggiStringaLingua("0090019"),
                          LeggiStringaLingua("0090017"), Platform::Icon::Information);
}

ProjectLoad loadProjectIdentity(const QString& folderToLoad)
{
    using Outcome = ProjectLoad::Outcome;
    const auto refuse = [](const char* file) { return ProjectLoad{Outcome::Refused, QLatin1String(file)}; };
    const QString trimmed = folderToLoad.trimmed();
    // A project still being built (or whose build was cut short) is no project yet.
    if (trimmed.isEmpty() || !QFileInfo(trimmed).isDir() || isUnfinishedProjectFolder(trimmed))
        return {};

    ProgramState::Project& s = state().project;
    s.PercorsoProgetto = folderToLoad;
    const QString folder = s.PercorsoProgetto;
    // A project save killed while its files took their names left the rest
    // whole beside them: in place before Config.cfg is read, the project opens
    // as saved. One that cannot be placed now is told by the card write.
    (void)finishPlacing(folder, SaveMarker::Project);
    if (!hasFile(folder, kConfigTxtFile))
        return refuse("Config.txt");
    if (!hasFile(folder, kConfigCfgFile))
        return refuse("config.cfg");

    // Without its kind the project cannot be shown: refuse it rather than guess.
    if (!readIdentityInto(folder, s))
        return refuse("config.cfg");

    if (needsInputsDatabase(s.PlayerType, s.PlayerConfig, s.PlayerMode) &&
        !hasFile(folder, kInputsDatabase))
        return {Outcome::Refused, kInputsDatabase};
    return {Outcome::Loaded, {}};
}

bool holdsProject(const QString& folder)
{
    return !folder.isEmpty() && hasFile(folder, kConfigTxtFile) && hasFile(folder, kConfigCfgFile);
}

QStringList listProjects(const QString& projectsDir)
{
    QStringList out;
    const QDir dir(resolveNoCase(AggiungiBackslash(projectsDir)));
    if (projectsDir.trimmed().isEmpty() || !dir.exists())
        return out;
    // Names beginning with "." are projects too: the wizard accepts them.
    for (const QString& sub :
         dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        const QString folder = dir.filePath(sub);
        if (!isUnfinishedProjectFolder(folder) && holdsProject(folder))
            out << sub;
    }
    return out;
}
