/*
 * Turns the language file's locale name into a QLocale and formats sizes and decimal separators
 * with it. Each call to languageLocale reads key 9011039 again, so shownDataSize and shownDecimals
 * always follow the language file in use.
 */
#include "shell/LanguageNumbers.h"
#include "shell/Language.h"

QLocale languageLocale()
{
    const QString name = LeggiStringaLingua("9011039").trimmed();
    // A missing key comes back as "", and so does a blank one once trimmed; both fall back to the
    // computer's locale.
    if (name.isEmpty())
        return QLocale::system();
    const QLocale named(name);
    // A name Qt does not know gives the C locale: the computer's says more.
    return named.language() == QLocale::C && name != QLatin1String("C") ? QLocale::system() : named;
}

QString shownDataSize(qint64 bytes) { return languageLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat); }

QString shownDecimals(const QString& text)
{
    const QString point = languageLocale().decimalPoint();
    if (point == QLatin1String("."))
        return text;
    QString out;
    out.reserve(text.size());
    // Only a '.' with a digit on each side is swapped: in Italian "1.5." becomes "1,5." and
    // "v1.2.3" becomes "v1,2,3".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool between = text.at(i) == QLatin1Char('.') && i > 0 && i + 1 < text.size() &&
                             text.at(i - 1).isDigit() && text.at(i + 1).isDigit();
        out += between ? point : QString(text.at(i));
    }
    return out;
}
