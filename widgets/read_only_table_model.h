#pragma once

// The one table model of the result views' big tables: a read-only QAbstractTableModel whose
// cells are written only when a view asks for them, so a table of millions of rows costs what
// its source rows cost and nothing per cell. Each column says how it writes a row's text and,
// optionally, the raw number behind it (kRawValueRole), which charts and tests read instead of
// parsing the text.

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QTableView;
class QWidget;

// The role that carries a cell's raw number (a double) or another raw value.
inline constexpr int kRawValueRole = Qt::UserRole;

struct TableColumn {
    QString header;
    std::function<QString(int row)> text;
    std::function<QVariant(int row)> raw = nullptr; // empty: the cell has no raw value
    bool textAsToolTip = false;                     // the text is also the cell's tooltip
};

class ReadOnlyTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ReadOnlyTableModel(std::vector<TableColumn> columns, QObject* parent = nullptr);

    // A new set of rows: views forget what they showed.
    void setRows(int rows);
    // The cells of a column read differently now (same rows): views repaint what they show.
    void columnChanged(int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<TableColumn> columns_;
    int rows_ = 0;
};

// A table view on `model` for many rows: no editing, whole rows selected, rows of one fixed
// height (so no row is ever measured), the last column stretched.
QTableView* makeReadOnlyTableView(QAbstractItemModel* model, QWidget* parent = nullptr);

// The number a cell holds: its raw value when it has one that is a number, otherwise its text
// read in the C locale; NaN when neither is a number.
double cellNumber(const QAbstractItemModel& model, int row, int column);
