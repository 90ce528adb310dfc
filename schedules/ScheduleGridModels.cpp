/*
 * Two read-only table models over row lists that the caller replaces as a whole. SegmentGridModel
 * shows each segment's start and its spot per slot, and SpotGridModel shows the file name and path
 * of each spot. Each row setter resets the model so that attached views reread every row, while
 * the heading setters only signal a header change. Both answer the display and tooltip roles
 * alone, the tooltip passing the text through toolTipShowing.
 */
#include "schedules/ScheduleGridModels.h"

#include "schedules/ScheduleTimes.h"
#include "shell/ShownText.h"

void SegmentGridModel::setSegments(const QList<SegmentRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void SegmentGridModel::setTimeHeading(const QString& heading)
{
    m_timeHeading = heading;
    // Only section 0 holds a settable heading, so only it is reported as changed.
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int SegmentGridModel::rowOfId(qint64 id) const
{
    // A linear search in which, with duplicate IDs, the first matching row wins.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == id)
            return i;
    }
    return -1;
}

qint64 SegmentGridModel::idAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].id : 0; }

int SegmentGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int SegmentGridModel::columnCount(const QModelIndex& parent) const
{
    // One time column plus one column per slot, ScheduleLimits::SlotsPerSegment.
    return parent.isValid() ? 0 : 1 + ScheduleLimits::SlotsPerSegment;
}

QVariant SegmentGridModel::data(const QModelIndex& index, int role) const
{
    // Other roles, invalid indexes and rows past the end get an empty value.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const SegmentRow& row = m_rows[index.row()];
    if (index.column() == 0)
        return colonTime(row.start);
    // QList::value gives an empty string for a slot past the row's spots, so a short row shows
    // blank cells and an empty tooltip text.
    const QString spot = row.spots.value(index.column() - 1);
    return role == Qt::ToolTipRole ? QVariant(toolTipShowing(spot)) : QVariant(spot);
}

QVariant SegmentGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    // The slot headings Spot1 to SpotN follow the section number and are not translated.
    return section == 0 ? m_timeHeading : QStringLiteral("Spot%1").arg(section);
}

void SpotGridModel::setSpots(const QList<SpotRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void SpotGridModel::setHeadings(const QString& fileName, const QString& filePath)
{
    m_headings[0] = fileName;
    m_headings[1] = filePath;
    // Both column headings change together, sections 0 and 1.
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}

int SpotGridModel::rowOfPos(int pos) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].pos == pos)
            return i;
    }
    return -1;
}

int SpotGridModel::rowOfId(qint64 id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == id)
            return i;
    }
    return -1;
}

int SpotGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int SpotGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant SpotGridModel::data(const QModelIndex& index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const SpotRow& row = m_rows[index.row()];
    const QString& text = index.column() == 0 ? row.fileName : row.filePath;
    // A tooltip carries the same text as the cell, passed through toolTipShowing.
    return role == Qt::ToolTipRole ? toolTipShowing(text) : text;
}

QVariant SpotGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // Any section other than 0 gets the second heading.
    return m_headings[section == 0 ? 0 : 1];
}
