#pragma once

#include "station/observation_table.h"

#include <QAbstractTableModel>

namespace ventorel {

// The observation table as a Qt model. The table's fixed heading row 0 and
// heading column 0 become the view's headers, so model cell (row, column)
// is table cell (column + 1, row + 1).
class ObservationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    const ObservationTable& table() const { return table_; }

    // Rebuilds the table from the history file in one model reset, or as
    // rows inserted at the end when the file only grew; throws what
    // ObservationTable::load throws. A load that changes nothing tells the
    // views nothing. A load that fails leaves the table as it was; it resets
    // the views only if it had already replaced rows (and put them back), or
    // written a first load's headers.
    void reload(const std::string& historyPath, RegionalSeparators separators);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ObservationTable table_;
};

}  // namespace ventorel
