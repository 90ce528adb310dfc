/*
 * Derives which frames the player configuration window shows from the player type, mode and
 * PlayerConfig. It also reads two texts from the project: the mode label from its description and
 * the serial-line flag from Config.cfg's Use485 value.
 */
#include "playerconfig/PlayerConfigLayout.h"

#include "projects/ProjectLoader.h"
#include "shell/NumberText.h"
#include "shell/PlayerTypesAndModes.h"

PlayerConfigLayout layoutFor(int16_t playerType, int16_t playerMode, int16_t playerConfig, bool useExternalPlayer)
{
    PlayerConfigLayout l;
    // The stop buttons depend only on the external player, and no branch below changes them.
    l.stopButtons = !useExternalPlayer;
    if (playerType == PlayerType::Brenno) {
        l.inputsUnused = false;
        l.monitor = l.imod = l.micpMirs = l.tpcm = true;
    } else if (playerType == PlayerType::Tirk) {
        l.extraFrame = true;
        if (playerMode == PlayerMode::LogicInputs) {
            l.inputsUnused = false;
            l.imod = l.micpMirs = l.tpcm = true;
        } else if (playerMode == PlayerMode::DailySchedule) {
            l.inputsUnused = true;
            l.scheduleButton = l.playerPanel = true;
        } else {
            l.inputsUnused = true;
            l.tpcm = l.playlistButton = l.playerPanel = true;
        }
    } else {
        // The loader's own test decides here, so the window shows inputs exactly when the loader
        // checked for inputcfg.mdb.
        l.inputsUnused = !needsInputsDatabase(playerType, playerConfig, playerMode);
        l.imod = l.micpMirs = l.tpcm = l.playlistButton = true;
    }
    // Set once after every branch, so inputs is always the opposite of inputsUnused.
    l.inputs = !l.inputsUnused;
    return l;
}

QString modeTextFromDescription(const QString& description)
{
    QString mode;
    const qsizetype open = description.indexOf(QLatin1Char('('));
    if (open >= 0) {
        // Both brackets are searched from the start. Example: "Player (Daily)" gives "Daily";
        // ")x(" finds ")" before "(", so the mode stays empty.
        const qsizetype close = description.indexOf(QLatin1Char(')'));
        if (close > open)
            mode = description.mid(open + 1, close - open - 1);
    } else {
        const QLatin1String marker("Oska Player");
        const qsizetype at = description.indexOf(marker, 0, Qt::CaseInsensitive);
        if (at >= 0)
            mode = description.mid(at + marker.size());
    }
    return mode.trimmed();
}

bool use485FromText(const QString& value)
{
    const auto v = numbertext::parse(value);
    // The parsed value must equal 1 exactly: "1.0" turns the line on, while "1.5", "2" or "" leave
    // it off.
    return v && *v == 1.0;
}
