#pragma once
#include "shell/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Replaces a whole file through a temporary file in the same folder and a
// rename, so a crash, a full disk or a removed card never leaves a truncated
// file where a good one was. A read-only target is refused.
OpResult writeFileSafely(const QString& path, const QByteArray& data);

// Tests make writes fail: the hook gets the target path and returns an errno
// value to fail with (0 lets the write go on). An empty function removes it.
void setWriteFaultForTests(std::function<int(const QString& path)> hook);

// The system's description of an errno value.
QString systemErrorText(int errorNumber);
