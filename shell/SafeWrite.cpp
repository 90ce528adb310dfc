#include "shell/SafeWrite.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace {
std::function<int(const QString&)> g_fault;
}

void setWriteFaultForTests(std::function<int(const QString&)> hook) { g_fault = std::move(hook); }

QString systemErrorText(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

OpResult writeFileSafely(const QString& path, const QByteArray& data)
{
    if (g_fault) {
        if (const int err = g_fault(path); err != 0)
            return OpResult::failed(systemErrorText(err), err);
    }
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return OpResult::failed(systemErrorText(EACCES), EACCES);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const int err = errno ? errno : EIO;
        return OpResult::failed(file.errorString(), err);
    }
    if (file.write(data) != data.size()) {
        const int err = errno ? errno : EIO;
        const QString msg = file.errorString();
        file.cancelWriting();
        return OpResult::failed(msg, err);
    }
    if (!file.commit()) {
        const int err = errno ? errno : EIO;
        return OpResult::failed(file.errorString(), err);
    }
    return OpResult::ok();
}
