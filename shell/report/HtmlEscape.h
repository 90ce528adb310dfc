#pragma once
#include <QString>

// Text made safe to stand in HTML content or in a quoted attribute value:
// & < > " ' become character references; everything else (accented letters,
// any other script) stays as it is, since the reports are UTF-8.
// Every file, folder and project name a report writes goes through it.
QString htmlEscape(const QString& text);
