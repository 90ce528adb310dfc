#pragma once
#include "schedules/ScheduleStore.h"

#include <QAbstractTableModel>
#include <QList>

// The segment grid: column "Time" (hh:mm) and "Spot1".."Spot8" (the file name
// at each position), one row per segment in the order the store lists them.
// A cell's tooltip holds its whole text, which the narrow columns cut.
class SegmentGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setSegments(const QList<SegmentRow>& rows);
    const QList<SegmentRow>& segments() const { return m_rows; }
    // The heading of the time column in the language in use.
    void setTimeHeading(const QString& heading);
    // The row of segment `id`; -1 when it is not listed.
    int rowOfId(qint64 id) const;
    // The segment ID of `row`; 0 when there is no such row.
    qint64 idAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<SegmentRow> m_rows;
    QString m_timeHeading = QStringLiteral("Time");
};

// The spot grid: columns "FileName" and "FilePath", one row per spot of the
// selected segment in position order.
class SpotGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setSpots(const QList<SpotRow>& rows);
    const QList<SpotRow>& spots() const { return m_rows; }
    // The headings of the two columns in the language in use.
    void setHeadings(const QString& fileName, const QString& filePath);
    // The row of the spot at position `pos`; -1 when there is none.
    int rowOfPos(int pos) const;
    int rowOfId(qint64 id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<SpotRow> m_rows;
    QString m_headings[2] = {QStringLiteral("FileName"), QStringLiteral("FilePath")};
};
