/*
 * Shows the economic audit of a recorded run in a modal dialog with a table, a summary, a
 * tolerance box and graphs. Small audits are computed before the dialog opens; for large ones it
 * opens empty, a worker thread computes the rows and a timer on the window's thread collects them.
 * One EconomicAuditorState, local to showEconomicBalanceAuditor, ties widgets, table model and
 * worker together and must outlive them. A new tolerance reclassifies the rows without auditing
 * again.
 */
#include "views/economic_balance_auditor.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/run_status.h"
#include "views/common/number_box.h"
#include "widgets/number_text.h"
#include "widgets/read_only_table_model.h"
#include "widgets/work_progress.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

// Must match the position of Status in makeEconomicAuditModel, since a tolerance change refreshes
// this column alone.
constexpr int kStatusColumn = 5;
constexpr int kTimeDigits = 10;
constexpr int kAmountDigits = 12;

const QString kExplanation = QStringLiteral(
    "EUR per interval (battery inventory is a stock). Consumer bills are settlement proxies, not "
    "a double-entry cash ledger. Signed funding balances and unallocated charges are "
    "informational; the funding reconciliation compares independently reconstructed receipts "
    "and payments. Completed simulations only.");

// The limit itself passes: at tolerance 0.001 a difference of -0.001 is no violation, -0.002 is
// one. Unchecked rows never are, however large their difference.
bool isViolation(const EconomicAuditRow& row, double tolerance) {
    return row.checked() && std::fabs(row.difference) > tolerance;
}

// Runs whose audit has more rows than this are audited after the window shows, the long pass on
// a worker thread.
constexpr std::size_t kRowsAuditedAtOnce = 200000;
constexpr int kPollInterval = 50; // ms between looks at the worker

struct EconomicAuditorState {
    // Not null once the dialog is built; empty while the worker computes.
    std::shared_ptr<const EconomicAuditRows> rows;
    bool computing = false;
    // Set when the dialog closes, while the worker may still be reading it, hence atomic.
    std::atomic<bool> stop{false};
    std::future<std::shared_ptr<const EconomicAuditRows>> worker;
    std::optional<HeldMessages> messages; // what the audit tells, once its rows show
    QTimer* poll = nullptr;
    double tolerance = 0.0;
    double maximumResidual = 0.0;
    EconomicAuditRow shownRow; // the row last read for a cell
    // The largest size_t stands for no row held.
    std::size_t shownIndex = static_cast<std::size_t>(-1);
    std::optional<AuditGroups> accounts; // read when the graphs first open
    QDialog* dialog = nullptr;
    QLabel* explanation = nullptr;
    QLabel* summary = nullptr;
    QDoubleSpinBox* toleranceBox = nullptr;
    ReadOnlyTableModel* model = nullptr;
};

QString summaryText(const EconomicAuditorState& state) {
    // Asked first, because the rows are empty during the computation and would give the no-history
    // text.
    if (state.computing) {
        return QString::fromLatin1(kAuditBeingComputedText);
    }
    if (state.rows->empty()) {
        return QStringLiteral("No complete auditable economic history available.");
    }
    return QStringLiteral("Reconciliation violations: %1 | Maximum absolute checked residual: %2 "
                          "EUR")
        .arg(QString::number(state.rows->violations(state.tolerance)),
             numberText(state.maximumResidual, kAmountDigits));
}

// A tolerance change alters the status column and the violation count, nothing else.
void refreshEconomicBalanceAuditor(EconomicAuditorState& state) {
    // Stored before the column is announced as changed, because the status cells read
    // state.tolerance when fetched anew.
    state.tolerance = state.toleranceBox->value();
    state.model->columnChanged(kStatusColumn);
    state.summary->setText(summaryText(state));
}

// The row a cell shows, read once for all the cells of one row.
const EconomicAuditRow& shownRow(EconomicAuditorState& state, int row) {
    const auto index = static_cast<std::size_t>(row);
    // Only the last row is kept, so the returned reference holds its values until another row is
    // asked for; callers read their field at once.
    if (state.shownIndex != index) {
        state.shownRow = state.rows->row(index);
        state.shownIndex = index;
    }
    return state.shownRow;
}

ReadOnlyTableModel* makeEconomicAuditModel(EconomicAuditorState& state, QObject* parent) {
    EconomicAuditorState* s = &state;
    // Builds an amount column from a header and a pointer to the field: the first function gives
    // the text with 12 digits, the second the number itself.
    auto amountColumn = [s](const char* header, double EconomicAuditRow::*field) {
        return TableColumn{
            QString::fromLatin1(header),
            [s, field](int row) { return numberText(shownRow(*s, row).*field, kAmountDigits); },
            [s, field](int row) { return QVariant(shownRow(*s, row).*field); }};
    };
    std::vector<TableColumn> columns;
    columns.push_back({QStringLiteral("Time [h]"),
                       [s](int row) { return numberText(shownRow(*s, row).time, kTimeDigits); },
                       [s](int row) { return QVariant(shownRow(*s, row).time); }});
    columns.push_back({QStringLiteral("Account"),
                       [s](int row) { return QString::fromStdString(shownRow(*s, row).account); }});
    columns.push_back(amountColumn("Recorded [EUR]", &EconomicAuditRow::recorded));
    columns.push_back(amountColumn("Expected [EUR]", &EconomicAuditRow::expected));
    columns.push_back(amountColumn("Difference [EUR]", &EconomicAuditRow::difference));
    columns.push_back({QStringLiteral("Status"), [s](int row) {
                           return economicAuditStatus(shownRow(*s, row), s->tolerance);
                       }});
    auto* model = new ReadOnlyTableModel(std::move(columns), parent);
    model->setRows(state.computing ? 0 : static_cast<int>(state.rows->size()));
    return model;
}

// The audit's rows in place: the table gets them, the summary its figures.
void showAuditedRows(EconomicAuditorState& state, std::shared_ptr<const EconomicAuditRows> rows) {
    state.rows = std::move(rows);
    state.computing = false;
    // Dropped before the table gets its rows, or a cell could show the row held under the same
    // index from the former rows.
    state.shownIndex = static_cast<std::size_t>(-1);
    state.accounts.reset();
    state.maximumResidual = state.rows->maximumCheckedResidual();
    state.model->setRows(static_cast<int>(state.rows->size()));
    refreshEconomicBalanceAuditor(state);
}

// The audit of a large run once the window shows, on a worker: what the rows are computed from
// (the run's economics, derived the first time) and the pass over every interval. The dialog is
// modal and reads nothing of the run while its summary is being computed, so nothing else reads
// or changes the recorded results meanwhile.
void startAuditing(EconomicAuditorState& state) {
    // A message box must not come from the worker.
    state.messages.emplace();
    // The launch policy matters: a deferred task would never report ready, and pollAuditing would
    // poll for ever. The lambda refers to state, so showEconomicBalanceAuditor waits for the
    // worker before it returns.
    state.worker = std::async(std::launch::async, [&state] {
        return auditRecordedEconomics(readEconomicAuditInputs(), &state.stop);
    });
    state.poll->start(kPollInterval);
}

void pollAuditing(EconomicAuditorState& state) {
    if (state.worker.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    // Stopped before get(), which leaves the future invalid; a further tick must not call wait_for
    // on it.
    state.poll->stop();
    std::shared_ptr<const EconomicAuditRows> rows = state.worker.get();
    const std::vector<std::string> messages = state.messages->take();
    state.messages.reset();
    showAuditedRows(state, std::move(rows));
    tellMessages(messages);
}

void openEconomicAuditGraphs(EconomicAuditorState& state) {
    const QString subtitle = state.explanation->text() + QStringLiteral("\n") +
                             state.summary->text() + QStringLiteral(" | Tolerance: ") +
                             QString::number(state.tolerance, 'g', 6);
    // The groups are kept until showAuditedRows replaces the rows. While computing or without rows
    // nothing is stored, so the graphs open with empty groups and a later opening tries again.
    if (!state.accounts && !state.computing && !state.rows->empty()) {
        state.accounts = auditGroupsOfAccounts(state.rows->accounts());
    }
    auditGraphsDialog(state.dialog, state.model, QStringLiteral("Economic audit [EUR]"), subtitle,
                      {2, 4, 4, state.tolerance, 1}, state.accounts.value_or(AuditGroups{}));
}

// Builds and connects the widgets but leaves the tolerance in state and the summary unset;
// showEconomicBalanceAuditor calls refreshEconomicBalanceAuditor for that afterwards.
void buildDialog(QDialog& dialog, EconomicAuditorState& state) {
    dialog.setWindowTitle(QStringLiteral("Economic Balance Auditor"));
    dialog.resize(1100, 680);
    auto* layout = new QVBoxLayout(&dialog);
    state.explanation = new QLabel(kExplanation);
    state.explanation->setWordWrap(true);
    layout->addWidget(state.explanation);

    state.toleranceBox = makeNumberBox(9, 0.0, 1000000.0, 1e-6);
    state.toleranceBox->setPrefix(QStringLiteral("Absolute tolerance [EUR]: "));
    layout->addWidget(state.toleranceBox, 0, Qt::AlignLeft);

    state.summary = new QLabel;
    layout->addWidget(state.summary);

    state.model = makeEconomicAuditModel(state, &dialog);
    QTableView* table = makeReadOnlyTableView(state.model);
    // Sized when laid out, in the style's font, from the first rows; the accounts take the rest.
    QHeaderView* header = table->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(table, 1);

    QPushButton* graphs = addAuditorButtons(dialog, layout);

    QObject::connect(state.toleranceBox, &QDoubleSpinBox::valueChanged, &dialog,
                     [&state] { refreshEconomicBalanceAuditor(state); });
    QObject::connect(graphs, &QPushButton::clicked, &dialog,
                     [&state] { openEconomicAuditGraphs(state); });
    state.poll = new QTimer(&dialog);
    QObject::connect(state.poll, &QTimer::timeout, &dialog, [&state] { pollAuditing(state); });
}

} // namespace

// Shares isViolation with countEconomicAuditViolations, so for the same rows and tolerance the
// count equals the number of rows marked Review.
QString economicAuditStatus(const EconomicAuditRow& row, double tolerance) {
    if (!row.checked()) {
        return QStringLiteral("Informational");
    }
    return isViolation(row, tolerance) ? QStringLiteral("Review")
                                       : QStringLiteral("Within tolerance");
}

int countEconomicAuditViolations(const std::vector<EconomicAuditRow>& rows, double tolerance) {
    int count = 0;
    for (const EconomicAuditRow& row : rows) {
        count += isViolation(row, tolerance);
    }
    return count;
}

// Differences of -0.3 and 0.2 on checked rows give 0.3; without checked rows the result is 0.
double maximumCheckedResidual(const std::vector<EconomicAuditRow>& rows) {
    double largest = 0.0;
    for (const EconomicAuditRow& row : rows) {
        if (row.checked()) {
            largest = std::max(largest, std::fabs(row.difference));
        }
    }
    return largest;
}

// Numbers the accounts in order of first appearance. For rows A, B, C, A, B, C the first three go
// through the map and get 0, 1, 2; the next three are found at the predicted number without a
// lookup. A row out of order goes through the map too, so the prediction affects only the speed.
AuditGroups economicAuditAccounts(const std::vector<EconomicAuditRow>& rows) {
    std::vector<std::uint32_t> accountOfRow;
    accountOfRow.reserve(rows.size());
    std::vector<std::string_view> accounts;
    // The keys are views into the strings of `rows`, which must stay unchanged meanwhile; the
    // texts are copied before returning.
    std::unordered_map<std::string_view, std::uint32_t> known;
    std::uint32_t next = 0; // every interval lists its accounts in the same order
    for (const EconomicAuditRow& row : rows) {
        std::uint32_t account = next;
        if (account >= accounts.size() || accounts[account] != row.account) {
            const auto [found, added] =
                known.try_emplace(row.account, static_cast<std::uint32_t>(accounts.size()));
            if (added) {
                accounts.push_back(row.account);
            }
            account = found->second;
        }
        accountOfRow.push_back(account);
        next = account + 1 < accounts.size() ? account + 1 : 0;
    }
    QStringList texts;
    for (std::string_view account : accounts) {
        texts << QString::fromUtf8(account.data(), static_cast<qsizetype>(account.size()));
    }
    return auditGroupsOf(std::move(texts), std::move(accountOfRow));
}

const char* const kAuditBeingComputedText = "Computing the audit of the recorded run...";

// The position of a name in texts is the group number passed to rowsOf. Row lists are made only
// when a group is asked for.
AuditGroups auditGroupsOfAccounts(const EconomicAuditAccounts& accounts) {
    QStringList texts;
    for (const std::string& name : accounts.names) {
        texts << QString::fromStdString(name);
    }
    AuditGroups groups;
    groups.texts = std::move(texts);
    // Copied into the lambda, which lives on in the result when `accounts` may be gone.
    groups.rowsOf = [rowsOf = accounts.rowsOf](int group) {
        std::vector<int> rows;
        for (std::size_t row : rowsOf(static_cast<std::size_t>(group))) {
            rows.push_back(static_cast<int>(row));
        }
        return rows;
    };
    return groups;
}

// Chooses by an estimate of intervals × (batteries + 7) rows. With 3 batteries that is 10 per
// interval, so 20000 intervals give 200000 and are audited before the window opens, while 20001 go
// to the worker. Without results the estimate is 0.
void economicBalanceAuditor(QWidget* parent) {
    const std::size_t intervals = ezuResultsAvailable() ? g_intervals.size() : 0;
    std::size_t batteries = 0;
    for (const HubRecord& hub : g_hubs) {
        batteries += hub.bStorage.size();
    }
    if (intervals * (batteries + 7) <= kRowsAuditedAtOnce) {
        showEconomicBalanceAuditor(parent, recordedEconomicAudit());
        return;
    }
    showEconomicBalanceAuditor(parent, std::shared_ptr<const EconomicAuditRows>());
}

void showEconomicBalanceAuditor(QWidget* parent, std::vector<EconomicAuditRow> rows) {
    showEconomicBalanceAuditor(parent, economicAuditRowsOf(std::move(rows)));
}

void showEconomicBalanceAuditor(QWidget* parent, std::shared_ptr<const EconomicAuditRows> rows) {
    // The state outlives the dialog, whose table model reads it. Without rows the recorded run
    // is audited once the window shows.
    EconomicAuditorState state;
    QDialog dialog(parent);
    // Read before the next line moves `rows` away.
    state.computing = !rows;
    state.rows = rows ? std::move(rows) : economicAuditRowsOf({});
    state.maximumResidual = state.rows->maximumCheckedResidual();
    state.dialog = &dialog;
    buildDialog(dialog, state);
    // The box had its value before its signal was connected, so the first tolerance and summary
    // are set here.
    refreshEconomicBalanceAuditor(state);
    if (state.computing) {
        // Runs from the event loop of exec(), so the window opens before the audit starts.
        QTimer::singleShot(0, &dialog, [&state] { startAuditing(state); });
    }
    dialog.exec();
    // Asks a running worker to end early; the wait below lasts until it has returned and no longer
    // uses state. After a collected audit the future is invalid and there is nothing to wait for.
    state.stop = true;
    // Closed while auditing: what the audit would have told goes with the window.
    if (state.worker.valid()) {
        state.worker.wait();
    }
    state.messages.reset();
}
