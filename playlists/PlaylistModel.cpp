/*
 * Presents a RowSet it does not own as a one-column Qt table. setRows swaps the source inside a
 * model reset, and refresh resets without swapping so views re-read counts and cells after the
 * rows change. rowCount, data and headerData read straight from the rows on every call. The rows
 * must outlive their use here; a null or unopened set shows as empty.
 */
#include "playlists/PlaylistModel.h"

#include "projects/RowSet.h"
#include "shell/ShownText.h"

PlaylistModel::PlaylistModel(QObject* parent) : QAbstractTableModel(parent) {}

void PlaylistModel::setRows(const RowSet* rows)
{
    // The reset around the swap makes attached views drop cached indexes and counts that could
    // point past the end of the new set.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void PlaylistModel::setHeading(const QString& heading)
{
    m_heading = heading;
    // Only section 0 shows the heading, so only that section is announced as changed.
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void PlaylistModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int PlaylistModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children in a flat table, and a null or closed set yields 0, so data()
    // returns empty for every index.
    if (parent.isValid() || !m_rows || !m_rows->isOpen())
        return 0;
    return m_rows->rowCount();
}

int PlaylistModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant PlaylistModel::data(const QModelIndex& index, int role) const
{
    // The rowCount() check also covers a null or closed set, which guards the value() calls below.
    if (!index.isValid() || index.column() != 0 || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const QString name = m_rows->value(index.row(), QStringLiteral("FileName")).toString();
        if (role == Qt::DisplayRole)
            return name;
        // The path and name are joined directly because FilePath ends with the separator:
        // "C:\Music\" and "a.mp3" give "C:\Music\a.mp3".
        return toolTipShowing(m_rows->value(index.row(), QStringLiteral("FilePath")).toString() + name);
    }
    return {};
}

QVariant PlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section == 0 ? QVariant(m_heading) : QVariant();
    // Rows are numbered by their place, which is their position in the playlist.
    return section + 1;
}
