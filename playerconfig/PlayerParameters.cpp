/*
 * Moves the window's nine parameters between Config.txt and PlayerParameters. On load,
 * readStoredParameters collects the key texts and applyStoredParameters applies them, indexing by
 * KeyIndex. On save, parameterTexts builds the texts and writeParameterTexts writes them in
 * kPlayerParameterKeys order. tpcmBoxRule is applied in both directions, so a TPCM value goes
 * through it whether loaded or written.
 */
#include "playerconfig/PlayerParameters.h"

#include "playerconfig/LevelTables.h"
#include "playerconfig/ParameterFile.h"
#include "projects/ConfigCfg.h"
#include "shell/Ini.h"
#include "shell/NumberText.h"
#include "shell/PathFunctions.h"
#include "shell/PlayerTypesAndModes.h"

namespace {

constexpr int kTpcmMax = 255;
const QString kSection = QStringLiteral("Config");

// KeyIndex must follow kPlayerParameterKeys order. Reordering either one makes the load apply one
// key's text to another control.
enum KeyIndex { LOUT, LLOU, LTRE, LBAS, MOMN, IMOD, TPCM, MICP, MIRS };

void applyLevel(const QString& stored, int16_t* position)
{
    // A text that is not a number in 0..20 leaves *position untouched. Example: "25" or "abc"
    // keeps the slider where `start` had it.
    if (const auto v = numbertext::toInt16InRange(stored, kLevelMin, kLevelMax))
        *position = static_cast<int16_t>(*v);
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

QString configTxtPath(const QString& projectFolder)
{
    return AggiungiBackslash(projectFolder) + kConfigTxtFile;
}

StoredParameterTexts readStoredParameters(const QString& projectFolder)
{
    StoredParameterTexts texts;
    // Without a project folder the path would name the root folder, where a
    // missing file must not be created.
    if (projectFolder.trimmed().isEmpty())
        return texts;
    const QString file = configTxtPath(projectFolder);
    for (size_t i = 0; i < kPlayerParameterKeys.size(); ++i)
        texts[i] = LeggiIni(file, kSection, QLatin1String(kPlayerParameterKeys[i]), QString());
    return texts;
}

PlayerParameters applyStoredParameters(const StoredParameterTexts& stored, PlayerParameters p)
{
    applyLevel(stored[LOUT], &p.volume);
    applyLevel(stored[LLOU], &p.loudness);
    applyLevel(stored[LTRE], &p.treble);
    applyLevel(stored[LBAS], &p.bass);
    p.monitorOn = stored[MOMN] == QLatin1String("1");
    // Only an exact "0" selects active high, so an absent key ("") selects active low.
    p.activeLow = stored[IMOD] != QLatin1String("0");

    const QString& tpcm = stored[TPCM];
    // Only the exact text "0" takes this branch. "00" goes through the parse below, becomes "0",
    // and the change rule then selects OFF as well.
    if (tpcm == QLatin1String("0")) {
        p.persistenceOn = false;
        p.persistenceText = QStringLiteral("0");
    } else {
        // "" or a non-number keeps the box text and leaves ON selected.
        p.persistenceOn = true;
        if (const auto v = numbertext::parse(tpcm)) {
            // The box's own rule, so an out-of-range value never reaches a
            // later write; setting the text runs its change rule.
            p.persistenceText = tpcmBoxRule(QString::number(numbertext::roundHalfToEven(*v), 'f', 0));
            // The change rule runs on the new text, so the option follows it: "0" selects OFF, any
            // other number ON.
            if (const auto on = tpcmSelectsOn(p.persistenceText))
                p.persistenceOn = *on;
        }
    }

    p.continuousPlay = stored[MICP] == QLatin1String("1");
    p.restart = stored[MIRS] == QLatin1String("1");
    return p;
}

StoredParameterTexts parameterTexts(const PlayerParameters& p)
{
    // The order must match kPlayerParameterKeys, because writePlayerParameters pairs the texts
    // with the keys by index.
    return {QString::number(p.volume),
            QString::number(p.loudness),
            QString::number(p.treble),
            QString::number(p.bass),
            flag(p.monitorOn),
            flag(p.activeLow),
            tpcmBoxRule(p.persistenceText),
            flag(p.continuousPlay),
            flag(p.restart)};
}

OpResult writePlayerParameters(const QString& projectFolder, const PlayerParameters& p, FileSet* files)
{
    const StoredParameterTexts texts = parameterTexts(p);
    QList<QPair<QString, QString>> keys;
    for (size_t i = 0; i < kPlayerParameterKeys.size(); ++i)
        keys.push_back({QLatin1String(kPlayerParameterKeys[i]), texts[i]});
    return writeParameterTexts(projectFolder, keys, files);
}

TpcmKey tpcmKeyPress(char16_t code)
{
    // Codes 0..12, Backspace (8) among them, and the digits pass. Enter commits, and every other
    // character above 13 is dropped.
    if (code == 13)
        return TpcmKey::DiscardAndCommit;
    if (code > 13 && !(code >= u'0' && code <= u'9'))
        return TpcmKey::Discard;
    return TpcmKey::Pass;
}

std::optional<bool> tpcmSelectsOn(const QString& text)
{
    const auto v = numbertext::parse(text);
    if (!v)
        return std::nullopt;
    // Any non-zero number, a negative one included, selects ON.
    return *v != 0.0;
}

QString tpcmBoxRule(const QString& text) { return numbertext::wholeNumberBoxText(text, 0, kTpcmMax); }

QStringList activeLowNoticeKeys(int16_t playerType, int16_t playerMode)
{
    // Type 1 gives its notice in every mode; type 4 only in the logic-inputs mode.
    if (playerType == PlayerType::Brenno)
        return {QStringLiteral("0040052"), QStringLiteral("0040053")};
    if (playerType == PlayerType::Tirk && playerMode == PlayerMode::LogicInputs)
        return {QStringLiteral("0040055"), QStringLiteral("0040056")};
    return {};
}
