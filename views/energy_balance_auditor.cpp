/*
 * Shows the energy audit in a modal dialog: a table of intervals for the chosen scope, a one-line
 * summary of residuals and violations, and a way to chart the table. Cells, figures and violation
 * counts are read through EnergyAuditRows, which is either the recorded audit or a ListedRows over
 * given rows. A scope change refills the table and the summary, while a tolerance change redoes
 * the summary alone. The widgets, the table model and the signal handlers share one
 * EnergyAuditorState, which has to stay at its address until the dialog is gone.
 */
#include "views/energy_balance_auditor.h"

#include "engine/network_settings.h"
#include "engine/parallel_parts.h"
#include "views/audit_graphs_dialog.h"
#include "views/common/number_box.h"
#include "widgets/number_text.h"
#include "widgets/read_only_table_model.h"
#include "widgets/work_progress.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

namespace {

// Table headers in column order: time first, then one for each of the kEnergyAuditColumns
// energies, so energy k has header k + 1. A new energy column needs its header at the matching
// place.
const char* const kColumnHeaders[] = {
    "Time [h]",     "Supply",           "Served terminal", "Consumer loss", "Storage change",
    "Storage loss", "Sinker",           "Sinker loss",     "Imports",       "Exports",
    "Line loss",    "Residual surplus", "Balance residual"};
// An index into `energies`, not a table column: in the table the time comes first, which puts the
// residual at column kEnergyAuditColumns.
constexpr int kResidual = kEnergyAuditColumns - 1; // position of the balance residual
constexpr int kTextDigits = 10;
constexpr int kSizingRows = 200; // rows the columns are sized from

const QString kExplanation = QStringLiteral(
    "HUB boundary accounting: generation and consumer demand use the engine's HUB-side "
    "quantities. Consumer terminal delivery and connection losses are separated; Provider "
    "upstream losses remain outside this boundary. Storage and sinker losses are included. "
    "Residual surplus is recorded separately, not inferred from imbalance. Completed "
    "simulations only.");

// A negative scope takes the rows of every HUB; otherwise only those whose zero-based HUB index
// equals it.
bool inScope(const EnergyAuditRow& row, int scope) {
    return scope < 0 || row.hub == scope;
}

// A violation count runs in parts of at least this many rows.
constexpr std::size_t kRowsPerCountingPart = 1 << 18;

struct RowViolations {
    int hubIntervals = 0;
    int batteryIntervals = 0;
};

// Counts single audit rows, before HUBs of one interval are added together. The test is a negated
// `<=`, so NaN, which fails every comparison, is counted, while a residual equal to the tolerance
// is not. With tolerance 0.5, the residuals 0.5, -0.6 and NaN give a count of 2. A row adds at
// most one to the HUB count but one for each violating battery to the battery count.
RowViolations countRowViolations(std::span<const EnergyAuditRow> rows, int scope,
                                 double tolerance) {
    RowViolations counts;
    for (const EnergyAuditRow& row : rows) {
        if (!inScope(row, scope)) {
            continue;
        }
        // A residual that is not finite is a violation whatever the tolerance.
        counts.hubIntervals += !(std::fabs(row.balanceResidual) <= tolerance);
        for (double b : row.batteryResiduals) {
            counts.batteryIntervals += !(std::fabs(b) <= tolerance);
        }
    }
    return counts;
}

// Given rows behind the auditor's reads: each scope's table made once.
class ListedRows : public EnergyAuditRows {
public:
    explicit ListedRows(std::vector<EnergyAuditRow> rows) : rows_(std::move(rows)) {}

    bool empty() const override { return rows_.empty(); }
    std::size_t tableSize(int scope) const override { return view(scope).table.size(); }
    EnergyAuditTableRow tableRow(int scope, std::size_t k) const override {
        return view(scope).table[k];
    }
    // Filled by position, so the order here has to follow the members of EnergyAuditFigures.
    EnergyAuditFigures figures(int scope) const override {
        const EnergyAuditScopeView& shown = view(scope);
        return {shown.cumulativeResidual, shown.maximumResidual, shown.peakHubResidual,
                shown.peakBatteryResidual};
    }
    // Goes over all the rows again at each call, since the counts depend on the tolerance; only
    // the view behind them is kept.
    EnergyAuditViolations violations(int scope, double tolerance) const override {
        return countEnergyAuditViolations(rows_, scope, view(scope), tolerance);
    }

private:
    // Makes the view of a scope at its first use and keeps it, so that reading a table cell does
    // not go through all the rows again. The returned reference stays valid when other scopes are
    // added, because inserting into a std::map does not move its elements. The kept views hold
    // only as long as `rows_` is unchanged, and nothing here changes it after construction.
    const EnergyAuditScopeView& view(int scope) const {
        auto found = views_.find(scope);
        if (found == views_.end()) {
            found = views_.emplace(scope, energyAuditScopeView(rows_, scope)).first;
        }
        return found->second;
    }

    std::vector<EnergyAuditRow> rows_;
    // Mutable because the const reads fill it on demand.
    mutable std::map<int, EnergyAuditScopeView> views_;
};

// What the handlers and the table model work on, reached by reference or pointer. The widget
// pointers do not own: the widgets belong to the dialog.
struct EnergyAuditorState {
    std::shared_ptr<const EnergyAuditRows> rows;
    // The scope the table cells are read for; it follows the scope box only through
    // refreshEnergyBalanceAuditor.
    int shownScope = -1;
    std::size_t shownRows = 0;
    QDialog* dialog = nullptr;
    QLabel* explanation = nullptr;
    QLabel* summary = nullptr;
    QComboBox* scope = nullptr;
    QDoubleSpinBox* tolerance = nullptr;
    ReadOnlyTableModel* model = nullptr;
    QTableView* table = nullptr;
};

// The box carries the scope as item data: -1 for the network, otherwise the zero-based index, so
// the item "HUB 1" gives 0.
int currentScope(const EnergyAuditorState& state) {
    return state.scope->currentData().toInt();
}

// The summary alone: what a tolerance change alters.
void refreshEnergyAuditSummary(EnergyAuditorState& state) {
    if (state.rows->empty()) {
        state.summary->setText(QStringLiteral("No complete auditable trace available."));
        return;
    }
    // Both widgets are read before the work starts and the label is set after it ends, so the work
    // itself touches no widget, only the rows and the local results.
    const int scope = currentScope(state);
    const double tolerance = state.tolerance->value();
    // The figures read every row of a large run: beside the event loop. The summary of the
    // opening is made before the dialog shows, its progress over the window it opens from.
    QWidget* window = state.dialog;
    EnergyAuditFigures figures;
    EnergyAuditViolations violations;
    runUnderProgress(window->isVisible() ? window : window->parentWidget(),
                     QStringLiteral("Energy Balance and Conservation Auditor"),
                     QStringLiteral("Summing up the residuals of every interval"), [&] {
                         figures = state.rows->figures(scope);
                         violations = state.rows->violations(scope, tolerance);
                     });
    state.summary->setText(energyAuditSummaryText(figures, violations));
}

// Table and summary for the current scope.
void refreshEnergyBalanceAuditor(EnergyAuditorState& state) {
    // The scope is set before the row count because the model's cells look up `shownScope` when
    // they are read. The size is asked for before the summary, which for listed rows also makes
    // the view that the figures and violations then reuse.
    state.shownScope = currentScope(state);
    state.shownRows = state.rows->tableSize(state.shownScope);
    state.model->setRows(static_cast<int>(state.shownRows));
    refreshEnergyAuditSummary(state);
}

// Each column gets two readers: one for the text, shortened to kTextDigits digits, and one for the
// full number. They capture the address of the state, not a copy, so a later scope change reaches
// them without a new model.
ReadOnlyTableModel* makeEnergyAuditModel(EnergyAuditorState& state, QObject* parent) {
    std::vector<TableColumn> columns;
    const EnergyAuditorState* s = &state;
    // A table row is read from the rows when a cell asks for it.
    const auto time = [s](int row) {
        return s->rows->tableRow(s->shownScope, static_cast<std::size_t>(row)).time;
    };
    columns.push_back({QString::fromLatin1(kColumnHeaders[0]),
                       [time](int row) { return numberText(time(row), kTextDigits); },
                       [time](int row) { return QVariant(time(row)); }});
    // `k` is captured by value, as the readers run long after this loop has ended.
    for (int k = 0; k < kEnergyAuditColumns; ++k) {
        const auto energy = [s, k](int row) {
            return s->rows->tableRow(s->shownScope, static_cast<std::size_t>(row)).energies[k];
        };
        columns.push_back({QString::fromLatin1(kColumnHeaders[k + 1]),
                           [energy](int row) { return numberText(energy(row), kTextDigits); },
                           [energy](int row) { return QVariant(energy(row)); }});
    }
    return new ReadOnlyTableModel(std::move(columns), parent);
}

// Passes the table's model on together with a subtitle made of the texts now on screen, so the
// charts carry the scope, summary and tolerance they belong to.
void openEnergyAuditGraphs(EnergyAuditorState& state) {
    const double tolerance = state.tolerance->value();
    const QString subtitle = state.explanation->text() + QStringLiteral("\n") +
                             state.scope->currentText() + QStringLiteral(" | ") +
                             state.summary->text() + QStringLiteral(" | Tolerance: ") +
                             QString::number(tolerance, 'g', 6);
    // Column numbers of the model: 1 is the first energy, as column 0 is the time, and
    // kEnergyAuditColumns is the balance residual.
    auditGraphsDialog(state.dialog, state.model, QStringLiteral("Energy audit [kWh]"), subtitle,
                      {1, kEnergyAuditColumns, kEnergyAuditColumns, tolerance, -1});
}

// Only builds and connects; the table and summary stay empty until the caller refreshes them. With
// a `hubCount` of 0 the scope box offers the network alone.
void buildDialog(QDialog& dialog, EnergyAuditorState& state, int hubCount) {
    dialog.setWindowTitle(QStringLiteral("Energy Balance and Conservation Auditor"));
    dialog.resize(1250, 700);
    auto* layout = new QVBoxLayout(&dialog);
    state.explanation = new QLabel(kExplanation);
    state.explanation->setWordWrap(true);
    layout->addWidget(state.explanation);
    state.summary = new QLabel;
    state.summary->setWordWrap(true);
    layout->addWidget(state.summary);

    state.scope = new QComboBox;
    state.scope->addItem(QStringLiteral("Entire network"), -1);
    for (int hub = 0; hub < hubCount; ++hub) {
        state.scope->addItem(QStringLiteral("HUB %1").arg(hub + 1), hub);
    }
    layout->addWidget(state.scope);

    state.tolerance = makeNumberBox(9, 0.0, 100.0, 1e-6);
    state.tolerance->setPrefix(QStringLiteral("Absolute tolerance [kWh]: "));
    layout->addWidget(state.tolerance, 0, Qt::AlignLeft);

    state.model = makeEnergyAuditModel(state, &dialog);
    state.table = makeReadOnlyTableView(state.model);
    // Sized when laid out, in the style's font, from the first rows: a few hundred, as every
    // row holds numbers of the same digits and each sizing reads them all for every column.
    state.table->horizontalHeader()->setResizeContentsPrecision(kSizingRows);
    state.table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(state.table, 1);

    QPushButton* graphs = addAuditorButtons(dialog, layout);

    // Connected after everything is built: the first item added to an empty combo box already
    // changes its current index, and a refresh at that point would find neither tolerance box nor
    // model.
    QObject::connect(state.scope, &QComboBox::currentIndexChanged, &dialog,
                     [&state] { refreshEnergyBalanceAuditor(state); });
    QObject::connect(state.tolerance, &QDoubleSpinBox::valueChanged, &dialog,
                     [&state] { refreshEnergyAuditSummary(state); });
    QObject::connect(graphs, &QPushButton::clicked, &dialog,
                     [&state] { openEnergyAuditGraphs(state); });
}

} // namespace

// Makes the table and the tolerance-free figures in one pass over the rows and one over the
// finished table. The peaks come from single rows, the cumulative and maximum residuals from the
// added-up ones. Two HUBs with residuals 0.5 and -0.5 in one interval give a network row of 0 and
// a maximum of 0, yet a HUB peak of 0.5.
EnergyAuditScopeView energyAuditScopeView(const std::vector<EnergyAuditRow>& rows, int scope) {
    EnergyAuditScopeView view;
    for (const EnergyAuditRow& row : rows) {
        if (!inScope(row, scope)) {
            continue;
        }
        if (std::isfinite(row.balanceResidual)) {
            view.peakHubResidual = std::max(view.peakHubResidual, std::fabs(row.balanceResidual));
        }
        for (double b : row.batteryResiduals) {
            if (std::isfinite(b)) {
                view.peakBatteryResidual = std::max(view.peakBatteryResidual, std::fabs(b));
            }
        }
        // In network scope the HUB rows of one interval that follow a row add into it.
        if (scope < 0 && !view.table.empty() && view.table.back().time == row.time) {
            // Only the last table row is compared, and by exact time, so the rows of an interval
            // have to stand next to each other. For a single HUB no rows are merged.
            const auto energies = energyAuditColumns(row);
            for (int k = 0; k < kEnergyAuditColumns; ++k) {
                view.table.back().energies[k] += energies[k];
            }
            continue;
        }
        view.table.push_back({row.time, energyAuditColumns(row)});
    }
    // Runs after the merging, since a network residual is complete only when every HUB of its
    // interval has been added.
    for (const EnergyAuditTableRow& shown : view.table) {
        const double residual = shown.energies[kResidual];
        view.cumulativeResidual += residual;
        view.maximumResidual = std::max(view.maximumResidual, std::fabs(residual));
    }
    return view;
}

// `view` has to come from the same rows and scope: the HUB and battery counts are taken from the
// rows, the interval count from the view's table.
EnergyAuditViolations countEnergyAuditViolations(const std::vector<EnergyAuditRow>& rows, int scope,
                                                 const EnergyAuditScopeView& view,
                                                 double tolerance) {
    // Long lists are counted in parts side by side: the count is bound by memory reads.
    const std::span<const EnergyAuditRow> all(rows);
    // One slot for each part, so the parts write without sharing a counter. The part size given
    // here and to inParallelParts has to be the same for the slots to match the parts.
    std::vector<RowViolations> parts(parallelPartCount(rows.size(), kRowsPerCountingPart));
    inParallelParts(rows.size(), kRowsPerCountingPart,
                    [&](std::size_t part, std::size_t begin, std::size_t end) {
                        parts[part] =
                            countRowViolations(all.subspan(begin, end - begin), scope, tolerance);
                    });
    EnergyAuditViolations counts;
    for (const RowViolations& part : parts) {
        counts.hubIntervals += part.hubIntervals;
        counts.batteryIntervals += part.batteryIntervals;
    }
    // Judges the added-up residuals, so opposite HUB residuals that cancel count as HUB violations
    // but not as an interval above the tolerance.
    for (const EnergyAuditTableRow& shown : view.table) {
        counts.intervalsAboveTolerance += std::fabs(shown.energies[kResidual]) > tolerance;
    }
    return counts;
}

QString energyAuditSummaryText(const EnergyAuditScopeView& view,
                               const EnergyAuditViolations& violations) {
    return energyAuditSummaryText(EnergyAuditFigures{view.cumulativeResidual, view.maximumResidual,
                                                     view.peakHubResidual,
                                                     view.peakBatteryResidual},
                                  violations);
}

QString energyAuditSummaryText(const EnergyAuditFigures& view,
                               const EnergyAuditViolations& violations) {
    // The arguments are matched to %1 to %7 by position, so a reordered text needs its markers
    // moved, not its arguments.
    return QStringLiteral("Energy columns in kWh | Signed cumulative residual: %1 | Maximum "
                          "absolute interval residual: %2 | Intervals above tolerance: %3 | "
                          "Peak individual HUB residual: %4 | HUB-interval violations: %5 | "
                          "Peak battery inventory residual: %6 | Battery-interval violations: %7")
        .arg(numberText(view.cumulativeResidual, kTextDigits),
             numberText(view.maximumResidual, kTextDigits),
             QString::number(violations.intervalsAboveTolerance),
             numberText(view.peakHubResidual, kTextDigits),
             QString::number(violations.hubIntervals),
             numberText(view.peakBatteryResidual, kTextDigits),
             QString::number(violations.batteryIntervals));
}

std::shared_ptr<const EnergyAuditRows> energyAuditRowsOf(std::vector<EnergyAuditRow> rows) {
    return std::make_shared<const ListedRows>(std::move(rows));
}

// The audit is finished when runUnderProgress returns, so `rows` is filled before it is handed on.
void energyBalanceAuditor(QWidget* parent) {
    // The first audit after a large run reads every interval: beside the event loop.
    std::shared_ptr<const EnergyAuditRows> rows;
    runUnderProgress(parent, QStringLiteral("Energy Balance and Conservation Auditor"),
                     QStringLiteral("Auditing every interval of the run"),
                     [&rows] { rows = recordedEnergyAudit(); });
    showEnergyBalanceAuditor(parent, std::move(rows), ezuHubCount());
}

void showEnergyBalanceAuditor(QWidget* parent, std::vector<EnergyAuditRow> rows, int hubCount) {
    showEnergyBalanceAuditor(parent, energyAuditRowsOf(std::move(rows)), hubCount);
}

void showEnergyBalanceAuditor(QWidget* parent, std::shared_ptr<const EnergyAuditRows> rows,
                              int hubCount) {
    // The state outlives the dialog, whose table model reads it.
    EnergyAuditorState state;
    QDialog dialog(parent);
    state.rows = std::move(rows);
    state.dialog = &dialog;
    buildDialog(dialog, state, hubCount);
    // Filled before exec, while the dialog is still hidden; this is the case in which the
    // summary's progress goes over the parent window.
    refreshEnergyBalanceAuditor(state);
    dialog.exec();
}
