#include "views/economic_balance_auditor.h"

#include "views/common/number_box.h"
#include "widgets/number_text.h"
#include "widgets/read_only_table_model.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

constexpr int kStatusColumn = 5;
constexpr int kTimeDigits = 10;
constexpr int kAmountDigits = 12;

const QString kExplanation = QStringLiteral(
    "EUR per interval (battery inventory is a stock). Consumer bills are settlement proxies, not "
    "a double-entry cash ledger. Signed funding balances and unallocated charges are "
    "informational; the funding reconciliation compares independently reconstructed receipts "
    "and payments. Completed simulations only.");

bool isViolation(const EconomicAuditRow& row, double tolerance) {
    return row.checked() && std::fabs(row.difference) > tolerance;
}

struct EconomicAuditorState {
    std::vector<EconomicAuditRow> rows;
    double tolerance = 0.0;
    double maximumResidual = 0.0;
    std::optional<AuditGroups> accounts; // read when the graphs first open
    QDialog* dialog = nullptr;
    QLabel* explanation = nullptr;
    QLabel* summary = nullptr;
    QDoubleSpinBox* toleranceBox = nullptr;
    ReadOnlyTableModel* model = nullptr;
};

QString summaryText(const EconomicAuditorState& state) {
    if (state.rows.empty()) {
        return QStringLiteral("No complete auditable economic history available.");
    }
    return QStringLiteral("Reconciliation violations: %1 | Maximum absolute checked residual: %2 "
                          "EUR")
        .arg(QString::number(countEconomicAuditViolations(state.rows, state.tolerance)),
             numberText(state.maximumResidual, kAmountDigits));
}

// A tolerance change alters the status column and the violation count, nothing else.
void refreshEconomicBalanceAuditor(EconomicAuditorState& state) {
    state.tolerance = state.toleranceBox->value();
    state.model->columnChanged(kStatusColumn);
    state.summary->setText(summaryText(state));
}

ReadOnlyTableModel* makeEconomicAuditModel(const EconomicAuditorState& state, QObject* parent) {
    const EconomicAuditorState* s = &state;
    auto amountColumn = [s](const char* header, double EconomicAuditRow::*field) {
        return TableColumn{
            QString::fromLatin1(header),
            [s, field](int row) { return numberText(s->rows[row].*field, kAmountDigits); },
            [s, field](int row) { return QVariant(s->rows[row].*field); }};
    };
    std::vector<TableColumn> columns;
    columns.push_back({QStringLiteral("Time [h]"),
                       [s](int row) { return numberText(s->rows[row].time, kTimeDigits); },
                       [s](int row) { return QVariant(s->rows[row].time); }});
    columns.push_back({QStringLiteral("Account"),
                       [s](int row) { return QString::fromStdString(s->rows[row].account); }});
    columns.push_back(amountColumn("Recorded [EUR]", &EconomicAuditRow::recorded));
    columns.push_back(amountColumn("Expected [EUR]", &EconomicAuditRow::expected));
    columns.push_back(amountColumn("Difference [EUR]", &EconomicAuditRow::difference));
    columns.push_back({QStringLiteral("Status"),
                       [s](int row) { return economicAuditStatus(s->rows[row], s->tolerance); }});
    auto* model = new ReadOnlyTableModel(std::move(columns), parent);
    model->setRows(static_cast<int>(state.rows.size()));
    return model;
}

void openEconomicAuditGraphs(EconomicAuditorState& state) {
    const QString subtitle = state.explanation->text() + QStringLiteral("\n") +
                             state.summary->text() + QStringLiteral(" | Tolerance: ") +
                             QString::number(state.tolerance, 'g', 6);
    if (!state.accounts && !state.rows.empty()) {
        state.accounts = economicAuditAccounts(state.rows);
    }
    auditGraphsDialog(state.dialog, state.model, QStringLiteral("Economic audit [EUR]"), subtitle,
                      {2, 4, 4, state.tolerance, 1}, state.accounts.value_or(AuditGroups{}));
}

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
}

} // namespace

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

double maximumCheckedResidual(const std::vector<EconomicAuditRow>& rows) {
    double largest = 0.0;
    for (const EconomicAuditRow& row : rows) {
        if (row.checked()) {
            largest = std::max(largest, std::fabs(row.difference));
        }
    }
    return largest;
}

AuditGroups economicAuditAccounts(const std::vector<EconomicAuditRow>& rows) {
    std::vector<std::uint32_t> accountOfRow;
    accountOfRow.reserve(rows.size());
    std::vector<std::string_view> accounts;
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

void economicBalanceAuditor(QWidget* parent) {
    showEconomicBalanceAuditor(parent, buildEconomicBalanceAudit());
}

void showEconomicBalanceAuditor(QWidget* parent, std::vector<EconomicAuditRow> rows) {
    // The state outlives the dialog, whose table model reads it.
    EconomicAuditorState state;
    QDialog dialog(parent);
    state.rows = std::move(rows);
    state.maximumResidual = maximumCheckedResidual(state.rows);
    state.dialog = &dialog;
    buildDialog(dialog, state);
    refreshEconomicBalanceAuditor(state);
    dialog.exec();
}
