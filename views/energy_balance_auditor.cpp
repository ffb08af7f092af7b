#include "views/energy_balance_auditor.h"

#include "engine/network_settings.h"
#include "views/audit_graphs_dialog.h"
#include "views/common/number_box.h"
#include "widgets/number_text.h"
#include "widgets/read_only_table_model.h"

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
#include <future>
#include <span>
#include <thread>

namespace {

const char* const kColumnHeaders[] = {
    "Time [h]",     "Supply",           "Served terminal", "Consumer loss", "Storage change",
    "Storage loss", "Sinker",           "Sinker loss",     "Imports",       "Exports",
    "Line loss",    "Residual surplus", "Balance residual"};
constexpr int kResidual = kEnergyAuditColumns - 1; // position of the balance residual
constexpr int kTextDigits = 10;

const QString kExplanation = QStringLiteral(
    "HUB boundary accounting: generation and consumer demand use the engine's HUB-side "
    "quantities. Consumer terminal delivery and connection losses are separated; Provider "
    "upstream losses remain outside this boundary. Storage and sinker losses are included. "
    "Residual surplus is recorded separately, not inferred from imbalance. Completed "
    "simulations only.");

bool inScope(const EnergyAuditRow& row, int scope) {
    return scope < 0 || row.hub == scope;
}

// A violation count runs in parts of at least this many rows, and in no more parts than this.
constexpr std::size_t kRowsPerCountingPart = 1 << 18;
constexpr std::size_t kCountingParts = 4;

struct RowViolations {
    int hubIntervals = 0;
    int batteryIntervals = 0;
};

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

struct EnergyAuditorState {
    std::vector<EnergyAuditRow> rows;
    EnergyAuditScopeView view;
    QDialog* dialog = nullptr;
    QLabel* explanation = nullptr;
    QLabel* summary = nullptr;
    QComboBox* scope = nullptr;
    QDoubleSpinBox* tolerance = nullptr;
    ReadOnlyTableModel* model = nullptr;
    QTableView* table = nullptr;
};

int currentScope(const EnergyAuditorState& state) {
    return state.scope->currentData().toInt();
}

// The summary alone: what a tolerance change alters.
void refreshEnergyAuditSummary(EnergyAuditorState& state) {
    if (state.rows.empty()) {
        state.summary->setText(QStringLiteral("No complete auditable trace available."));
        return;
    }
    const int scope = currentScope(state);
    state.summary->setText(
        energyAuditSummaryText(state.view, countEnergyAuditViolations(state.rows, scope, state.view,
                                                                      state.tolerance->value())));
}

// Table and summary for the current scope.
void refreshEnergyBalanceAuditor(EnergyAuditorState& state) {
    state.view = energyAuditScopeView(state.rows, currentScope(state));
    state.model->setRows(static_cast<int>(state.view.table.size()));
    refreshEnergyAuditSummary(state);
}

ReadOnlyTableModel* makeEnergyAuditModel(EnergyAuditorState& state, QObject* parent) {
    std::vector<TableColumn> columns;
    const EnergyAuditorState* s = &state;
    columns.push_back({QString::fromLatin1(kColumnHeaders[0]),
                       [s](int row) { return numberText(s->view.table[row].time, kTextDigits); },
                       [s](int row) { return QVariant(s->view.table[row].time); }});
    for (int k = 0; k < kEnergyAuditColumns; ++k) {
        columns.push_back(
            {QString::fromLatin1(kColumnHeaders[k + 1]),
             [s, k](int row) { return numberText(s->view.table[row].energies[k], kTextDigits); },
             [s, k](int row) { return QVariant(s->view.table[row].energies[k]); }});
    }
    return new ReadOnlyTableModel(std::move(columns), parent);
}

void openEnergyAuditGraphs(EnergyAuditorState& state) {
    const double tolerance = state.tolerance->value();
    const QString subtitle = state.explanation->text() + QStringLiteral("\n") +
                             state.scope->currentText() + QStringLiteral(" | ") +
                             state.summary->text() + QStringLiteral(" | Tolerance: ") +
                             QString::number(tolerance, 'g', 6);
    auditGraphsDialog(state.dialog, state.model, QStringLiteral("Energy audit [kWh]"), subtitle,
                      {1, kEnergyAuditColumns, kEnergyAuditColumns, tolerance, -1});
}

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
    // Sized when laid out, in the style's font, from the first rows.
    state.table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(state.table, 1);

    QPushButton* graphs = addAuditorButtons(dialog, layout);

    QObject::connect(state.scope, &QComboBox::currentIndexChanged, &dialog,
                     [&state] { refreshEnergyBalanceAuditor(state); });
    QObject::connect(state.tolerance, &QDoubleSpinBox::valueChanged, &dialog,
                     [&state] { refreshEnergyAuditSummary(state); });
    QObject::connect(graphs, &QPushButton::clicked, &dialog,
                     [&state] { openEnergyAuditGraphs(state); });
}

} // namespace

std::array<double, kEnergyAuditColumns> energyAuditColumns(const EnergyAuditRow& row) {
    return {row.supply,      row.servedTerminal, row.consumerLoss,    row.storageChange,
            row.storageLoss, row.sinker,         row.sinkerLoss,      row.imports,
            row.exports,     row.lineLoss,       row.residualSurplus, row.balanceResidual};
}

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
            const auto energies = energyAuditColumns(row);
            for (int k = 0; k < kEnergyAuditColumns; ++k) {
                view.table.back().energies[k] += energies[k];
            }
            continue;
        }
        view.table.push_back({row.time, energyAuditColumns(row)});
    }
    for (const EnergyAuditTableRow& shown : view.table) {
        const double residual = shown.energies[kResidual];
        view.cumulativeResidual += residual;
        view.maximumResidual = std::max(view.maximumResidual, std::fabs(residual));
    }
    return view;
}

EnergyAuditViolations countEnergyAuditViolations(const std::vector<EnergyAuditRow>& rows, int scope,
                                                 const EnergyAuditScopeView& view,
                                                 double tolerance) {
    // The audit rows of a large run fill hundreds of megabytes, read again on every edit of the
    // tolerance; the count is bound by memory reads, so long lists are counted in parts side by
    // side.
    const std::size_t parts =
        std::clamp<std::size_t>(std::min<std::size_t>(rows.size() / kRowsPerCountingPart,
                                                      std::thread::hardware_concurrency()),
                                1, kCountingParts);
    const std::span<const EnergyAuditRow> all(rows);
    const std::size_t partSize = (rows.size() + parts - 1) / parts;
    std::vector<std::future<RowViolations>> others;
    for (std::size_t first = partSize; first < rows.size(); first += partSize) {
        others.push_back(std::async(std::launch::async, countRowViolations,
                                    all.subspan(first, std::min(partSize, rows.size() - first)),
                                    scope, tolerance));
    }
    RowViolations total =
        countRowViolations(all.first(std::min(partSize, rows.size())), scope, tolerance);
    for (std::future<RowViolations>& part : others) {
        const RowViolations counted = part.get();
        total.hubIntervals += counted.hubIntervals;
        total.batteryIntervals += counted.batteryIntervals;
    }
    EnergyAuditViolations counts;
    counts.hubIntervals = total.hubIntervals;
    counts.batteryIntervals = total.batteryIntervals;
    for (const EnergyAuditTableRow& shown : view.table) {
        counts.intervalsAboveTolerance += std::fabs(shown.energies[kResidual]) > tolerance;
    }
    return counts;
}

QString energyAuditSummaryText(const EnergyAuditScopeView& view,
                               const EnergyAuditViolations& violations) {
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

void energyBalanceAuditor(QWidget* parent) {
    showEnergyBalanceAuditor(parent, buildEnergyBalanceAudit(), ezuHubCount());
}

void showEnergyBalanceAuditor(QWidget* parent, std::vector<EnergyAuditRow> rows, int hubCount) {
    // The state outlives the dialog, whose table model reads it.
    EnergyAuditorState state;
    QDialog dialog(parent);
    state.rows = std::move(rows);
    state.dialog = &dialog;
    buildDialog(dialog, state, hubCount);
    refreshEnergyBalanceAuditor(state);
    dialog.exec();
}
