#include "shell/ShownText.h"

QString toolTipShowing(const QString& text)
{
    // Qt's guess looks for a tag or for "&lt;"; a text without '<' and '&'
    // is never taken for markup and stays readable as it is.
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&')))
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString windowTitleShowing(const QString& text)
{
    // Doubled, the marker stands for itself.
    return QString(text).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}
