#pragma once
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

// Outcome of an operation that can fail. Callers test it instead of assuming success.
struct [[nodiscard]] OpResult {
    enum class Status { Ok, Cancelled, Failed };
    Status status = Status::Ok;
    QString message;     // the system's description of the first failure
    int errorNumber = 0; // errno or a number of ours

    static OpResult ok() { return {}; }
    static OpResult cancelled() { return {Status::Cancelled, {}, 0}; }
    static OpResult failed(const QString& msg, int number = 0) { return {Status::Failed, msg, number}; }
    bool isOk() const { return status == Status::Ok; }
    bool isCancelled() const { return status == Status::Cancelled; }
    bool isFailed() const { return status == Status::Failed; }
    explicit operator bool() const { return isOk(); }
};

// What a long operation (an editor's save, the project save, a card write, a
// card import) did: its outcome as above, the first failure's description
// and number in the result itself, and what the operation tells besides in
// the members of its own result type, which derives from this one.
struct [[nodiscard]] WorkResult : OpResult {
    void setOutcome(const OpResult& r) { static_cast<OpResult&>(*this) = r; }
};

// How a window shows a failure with its details: `text`, a line break, "N°:"
// with the error number, a line break and the description. Every window uses
// this one form, so the messages read alike everywhere.
inline QString messageWithErrorNumber(const QString& text, const OpResult& r)
{
    return text + QLatin1Char('\n') + QStringLiteral("N\u00B0:") + QString::number(r.errorNumber) +
           QLatin1Char('\n') + r.message;
}

// `r` with the file it concerns in front of its message ("file: message"),
// so the user learns which file failed; its number stays.
inline OpResult failureAbout(const QString& file, const OpResult& r)
{
    return OpResult::failed(QDir::toNativeSeparators(file) + QStringLiteral(": ") + r.message, r.errorNumber);
}

// The messages of `results`, each on a line of its own.
inline QString messagesOf(const QList<OpResult>& results)
{
    QStringList lines;
    for (const OpResult& r : results)
        lines << r.message;
    return lines.join(QLatin1Char('\n'));
}
