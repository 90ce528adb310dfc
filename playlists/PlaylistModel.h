#pragma once
#include <QAbstractTableModel>
#include <QString>

class RowSet;

// The grid's view of the current playlist: one row per entry in ascending
// position, one column with the file name. It reads the rows it is given and
// keeps nothing of its own; refresh() after every change of the rows.
class PlaylistModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PlaylistModel(QObject* parent = nullptr);

    // The rows to show; nullptr shows none.
    void setRows(const RowSet* rows);
    void setHeading(const QString& heading);
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const RowSet* m_rows = nullptr;
    QString m_heading;
};
