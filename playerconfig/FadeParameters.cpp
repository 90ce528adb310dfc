/*
 * Reads and writes the fade dialog's Config.txt keys. These are three levels in 0..20, three fade
 * times passed through fadeSecondsRule on both load and save, and the reaction-time item.
 * LivelloPercento and reactionTimeItems give the texts the dialog shows for a level and for the
 * reaction items.
 */
#include "playerconfig/FadeParameters.h"
#include "playerconfig/ParameterFile.h"
#include "shell/Language.h"
#include "shell/NumberText.h"

#include <array>

namespace {

constexpr int16_t kDesignLevel = 14;

int16_t levelOf(const QString& text)
{
    // A level outside 0..20 or not a number loads as 14; for example, "25" gives 14.
    return static_cast<int16_t>(numbertext::toInt16InRange(text, 0, 20).value_or(kDesignLevel));
}

int reactionItemOf(const QString& text)
{
    const std::optional<int16_t> n = numbertext::toInt16(text);
    // -1 is kept; text that is not a number, or any value outside 0 to kReactionItems - 1, loads
    // as item 0.
    if (!n || *n < -1 || *n >= kReactionItems)
        return 0;
    return *n; // -1 clears the selection
}

} // namespace

FadeParameters readFadeParameters(const QString& projectFolder)
{
    const auto read = [&projectFolder](const char* key) { return readParameterText(projectFolder, QLatin1String(key)); };
    FadeParameters p;
    p.mp3Level = levelOf(read("LMP3"));
    p.lineLevel = levelOf(read("LLIN"));
    p.mixedLineLevel = levelOf(read("LLI2"));
    p.fadeBeforeSpot = fadeSecondsRule(read("TFOU"));
    p.fadeAfterSpot = fadeSecondsRule(read("TFIN"));
    p.spotAdvance = fadeSecondsRule(read("TADU"));
    p.reactionItem = reactionItemOf(read("TAVC"));
    return p;
}

OpResult writeFadeParameters(const QString& projectFolder, const FadeParameters& p)
{
    // Written in this order, with TAVC before the three fade times.
    return writeParameterTexts(projectFolder, {{QStringLiteral("LMP3"), QString::number(p.mp3Level)},
                                               {QStringLiteral("LLIN"), QString::number(p.lineLevel)},
                                               {QStringLiteral("LLI2"), QString::number(p.mixedLineLevel)},
                                               {QStringLiteral("TAVC"), QString::number(p.reactionItem)},
                                               {QStringLiteral("TFOU"), fadeSecondsRule(p.fadeBeforeSpot)},
                                               {QStringLiteral("TFIN"), fadeSecondsRule(p.fadeAfterSpot)},
                                               {QStringLiteral("TADU"), fadeSecondsRule(p.spotAdvance)}});
}

QString fadeSecondsRule(const QString& text) { return numbertext::wholeNumberBoxText(text, 1, 30); }

QString LivelloPercento(int16_t position)
{
    static const std::array<const char*, 21> kTexts = {"OFF", "2%",  "5%",  "9%",   "14%",  "20%",  "26%",
                                                       "33%", "40%", "48%", "56%",  "66%",  "77%",  "88%",
                                                       "100%", "112%", "128%", "144%", "161%", "178%", "200%"};
    // 0 and anything outside 1..20 show OFF; 14, the load default, shows 100%.
    if (position < 1 || position > 20)
        return QLatin1String(kTexts[0]);
    return QLatin1String(kTexts[position]);
}

QStringList reactionTimeItems()
{
    // Five items: 0 with the text of 0170005, 2/10 with 0170011, then 2, 4 and 8 followed by the
    // seconds text.
    const QString seconds = LeggiStringaLingua("0170010");
    return {QStringLiteral("0 - ") + LeggiStringaLingua("0170005"),
            QStringLiteral("2/10 ") + LeggiStringaLingua("0170011"), QStringLiteral("2 ") + seconds,
            QStringLiteral("4 ") + seconds, QStringLiteral("8 ") + seconds};
}
