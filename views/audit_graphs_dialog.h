#pragma once

// The graphs dialog both balance auditors share: one column of the auditor's table drawn over
// time (for a grouped table, the rows of one group), and the audit PDF of that chart with a
// listing of the table. It reads the table through its model only: header and cell texts, and
// the raw numbers of kRawValueRole where the cells have them.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QAbstractItemModel;
class QComboBox;
class QDialog;
class QGraphicsScene;
class QGraphicsView;
class QPushButton;
class QVBoxLayout;
class QWidget;

struct AuditGraphSpec {
    int firstColumn = 1; // the selectable columns
    int lastColumn = 1;
    int preselectedColumn = 1;
    double tolerance = 0.0; // kWh or EUR
    int groupColumn = -1;   // -1: no groups; otherwise the rows are shown one group at a time
};

// The groups of a grouped table: their texts in the order of first appearance, and the rows of
// a group (by its position in `texts`) in table order.
struct AuditGroups {
    QStringList texts;
    std::function<std::vector<int>(int group)> rowsOf;
};

// The groups of the given texts, row r belonging to group groupOfRow[r].
AuditGroups auditGroupsOf(QStringList texts, std::vector<std::uint32_t> groupOfRow);

// The groups read from the texts of `column`, for any model.
AuditGroups groupsOfColumn(const QAbstractItemModel& table, int column);

// The tolerance for the preselected column of a table without groups; -1 (no lines) otherwise.
double toleranceLineValue(const AuditGraphSpec& graphSpec, int column);

struct AuditGraphsState {
    QDialog* dialog = nullptr;
    const QAbstractItemModel* table = nullptr;
    QString title;
    QString subtitle;
    AuditGraphSpec graphSpec;
    AuditGroups groups;
    QComboBox* columnBox = nullptr;
    QComboBox* groupBox = nullptr; // hidden and empty without groups
    QGraphicsScene* scene = nullptr;
    QGraphicsView* view = nullptr;
    // The rows of the group last drawn (every row without groups), read once per group.
    int rowsGroup = -2;
    std::vector<int> rows;
};

// The row both auditors end with: "Graphs and PDF..." (returned) and "Close", which accepts the
// dialog.
QPushButton* addAuditorButtons(QDialog& dialog, QVBoxLayout* layout);

// Runs the modal dialog; a table without rows gets the information "No completed audit data."
// instead. `groups` may be left empty for a grouped table: they are then read from its column.
void auditGraphsDialog(QWidget* parent, const QAbstractItemModel* table, const QString& title,
                       const QString& subtitle, const AuditGraphSpec& graphSpec,
                       AuditGroups groups = {});

// Builds the widgets into `dialog` from the table, title, subtitle, graph choice and groups in
// `state`, and draws the chart; auditGraphsDialog then runs it.
void buildAuditGraphsDialog(QDialog& dialog, AuditGraphsState& state);

// Redraws the screen chart from the current column and group.
void renderAuditChart(AuditGraphsState& state);

// "PDF report...": asks for the file and writes the chart and the listing, with a progress
// dialog whose Cancel leaves no file.
void exportAuditPdf(AuditGraphsState& state);
