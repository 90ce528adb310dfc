/*
 * Escapes text by copying it character by character and replacing each of the five HTML-special
 * characters with its reference.
 */
#include "shell/report/HtmlEscape.h"

QString htmlEscape(const QString& text)
{
    QString out;
    // Reserves an eighth more than the input for the longer references; a longer result only makes
    // the string grow.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        // &apos; is not an HTML 4 entity; the numeric reference works everywhere.
        case u'\'': out += QLatin1String("&#39;"); break;
        default: out += ch;
        }
    }
    return out;
}
