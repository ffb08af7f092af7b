/*
 * Serves table cells on demand from per-column functions. The model stores only the columns and a
 * row count, so the owner of the data calls setRows when the rows change and columnChanged when a
 * column reads differently. makeReadOnlyTableView sets up a view for such a model, and cellNumber
 * reads a cell back as a number through the same data call the views use.
 */
#include "widgets/read_only_table_model.h"

#include "widgets/number_text.h"

#include <QHeaderView>
#include <QTableView>

#include <limits>

ReadOnlyTableModel::ReadOnlyTableModel(std::vector<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void ReadOnlyTableModel::setRows(int rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void ReadOnlyTableModel::columnChanged(int column) {
    // With no rows the last index would be row -1, so nothing is emitted.
    if (rows_ > 0 && column >= 0 && column < columnCount()) {
        emit dataChanged(index(0, column), index(rows_ - 1, column));
    }
}

int ReadOnlyTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : rows_;
}

int ReadOnlyTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ReadOnlyTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columnCount()) {
        return {};
    }
    const TableColumn& column = columns_[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return column.text(index.row());
    case Qt::ToolTipRole:
        return column.textAsToolTip ? QVariant(column.text(index.row())) : QVariant();
    case kRawValueRole:
        // Calling an empty std::function would throw, so a column without raw yields an invalid
        // QVariant, which cellNumber takes as a cue to read the text.
        return column.raw ? column.raw(index.row()) : QVariant();
    default:
        return {};
    }
}

QVariant ReadOnlyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount()) {
        return columns_[static_cast<std::size_t>(section)].header;
    }
    // Row headers and other roles get the base class's answer, which for row labels is the number
    // counted from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ReadOnlyTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QTableView* makeReadOnlyTableView(QAbstractItemModel* model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    // Set before the model: changed afterwards, each would walk every row's section once more.
    QHeaderView* rows = view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->horizontalHeader()->setStretchLastSection(true);
    // The view does not take ownership, so the model must be kept alive by its owner.
    view->setModel(model);
    return view;
}

double cellNumber(const QAbstractItemModel& model, int row, int column) {
    const QModelIndex index = model.index(row, column);
    const QVariant raw = model.data(index, kRawValueRole);
    bool ok = false;
    // A raw value that is valid but does not convert to a number also falls through to the text.
    // Without a raw value, "0.5" gives 0.5 and "N/A" gives NaN.
    if (raw.isValid()) {
        const double value = raw.toDouble(&ok);
        if (ok) {
            return value;
        }
    }
    const ParsedNumber parsed = parseNumber(model.data(index, Qt::DisplayRole).toString());
    return parsed.ok ? parsed.value : std::numeric_limits<double>::quiet_NaN();
}
