#pragma once
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Adds a List row to `db` and returns its ID; `segment` is the schedule
// segment a spot belongs to (IDSched).
inline qint64 addRow(ProjectDatabase& db, int playlist, int pos, const QString& name, const QString& folder,
                     const QVariant& alias = {}, const QVariant& segment = {})
{
    qint64 id = 0;
    EXPECT_TRUE(db.insertRow(DbTable::List,
                             {{QStringLiteral("NPlaylist"), playlist},
                              {QStringLiteral("Pos"), pos},
                              {QStringLiteral("FileName"), name},
                              {QStringLiteral("FilePath"), folder},
                              {QStringLiteral("Alias"), alias},
                              {QStringLiteral("IDSched"), segment}},
                             &id)
                    .isOk());
    return id;
}

// One column of every List row of the database `file`, by ID, as text.
inline QStringList listColumn(const QString& file, const QString& column)
{
    ProjectDatabase db;
    EXPECT_TRUE(db.open(file).isOk());
    RowSet rows;
    EXPECT_TRUE(rows.open(db, QStringLiteral("SELECT * FROM [List] ORDER BY [ID]")).isOk());
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i)
        out << rows.value(i, column).toString();
    return out;
}

// A temporary folder for the editors' files: project databases copied from
// the built template, MP3 stand-ins, and helpers to look at what is left.
class EditorFilesTest : public ::testing::Test {
protected:
    // Path inside the temporary folder. An apostrophe and an accent in the
    // root keep every statement honest about binding its values.
    QString p(const QString& rel = {}) const
    {
        return rel.isEmpty() ? m_root : m_root + QLatin1Char('/') + rel;
    }

    void write(const QString& rel, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(p(rel)).path());
        QFile f(p(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << rel.toStdString();
        f.write(bytes);
    }

    QByteArray read(const QString& rel) const { return bytesOf(p(rel)); }

    // A project database made from the template, as the wizard makes one.
    QString makeDatabase(const QString& rel) const
    {
        QDir().mkpath(QFileInfo(p(rel)).path());
        QFile::remove(p(rel));
        EXPECT_TRUE(copyTemplateDatabase(p(rel)));
        return p(rel);
    }

    static QVariant field(ProjectDatabase& db, qint64 id, const QString& column)
    {
        RowSet rows;
        EXPECT_TRUE(rows.open(db, QStringLiteral("SELECT * FROM [List] WHERE [ID]=?"), {id}).isOk());
        return rows.value(column);
    }

    // Every entry of a folder, hidden ones included, sorted: shows stray temporary files.
    QStringList entries(const QString& rel = {}) const { return folderEntries(p(rel)); }

    QTemporaryDir m_dir;
    QString m_root = m_dir.path() + QStringLiteral("/L'\u00e9t\u00e9");
};
