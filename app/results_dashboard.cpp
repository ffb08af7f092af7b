/*
 * Shows the key figures of a completed run as grouped cards in a modal dialog, with buttons
 * leading to graphs and reports. resultsDashboard stops early without results, collects the
 * metrics once, and has dashboardMetricGrid lay them out with text from dashboardValueText. The
 * figures are thus a snapshot taken on opening. The graph and report buttons pass this dialog as
 * the parent of what they open.
 */
#include "app/results_dashboard.h"

#include "app/power_report_commands.h"
#include "engine/project_commands.h"
#include "engine/run_status.h"
#include "views/results_graphs_dialog.h"
#include "views/stability_graph_dialog.h"
#include "widgets/metric_card.h"
#include "widgets/theme.h"

#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace {

constexpr int kColumns = 3;
// Both numbers agree with the table of report kinds, where, counted from 0, Consumers is entry 2
// and Topology entry 6.
constexpr int kTopologyKind = 6;
constexpr int kConsumersKind = 2;

} // namespace

// Returns a widget without a parent, which the caller has to give to an owner, as resultsDashboard
// does with its scroll area. A heading is added whenever the group differs from the previous
// metric's, so metrics of one group must be adjacent or its heading appears twice.
QWidget* dashboardMetricGrid(const std::vector<KeyMetric>& metrics) {
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    int row = 0;
    int column = 0;
    std::string group;
    for (const KeyMetric& metric : metrics) {
        if (metric.group != group) {
            // Moves on only if the last row is partly filled. Four cards under a heading in row 0
            // take row 1 and the first cell of row 2, so the next heading goes to row 3; after
            // three cards the row has already advanced.
            if (column != 0) {
                ++row;
                column = 0;
            }
            grid->addWidget(makeSectionTitle(QString::fromStdString(metric.group)), row, 0, 1,
                            kColumns);
            ++row;
            group = metric.group;
        }
        QLabel* value = nullptr;
        grid->addWidget(makeMetricCard(QString::fromStdString(metric.name), value), row, column);
        value->setText(dashboardValueText(metric.value, metric.unit));
        if (++column == kColumns) {
            column = 0;
            ++row;
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        grid->setColumnStretch(c, 1);
    }
    return widget;
}

namespace {

QString scenarioLine() {
    const QString path = QString::fromLocal8Bit(ezuProjectPath());
    const QString name =
        path.isEmpty() ? QStringLiteral("Untitled scenario") : QFileInfo(path).fileName();
    return name + QStringLiteral(" | Completed simulation");
}

} // namespace

// NaN and infinity give N/A without a unit. Other values keep up to 8 significant digits:
// 1234.56789 becomes 1234.5679, and 123456789 becomes 1.2345679e+08.
QString dashboardValueText(double value, const std::string& unit) {
    if (!std::isfinite(value)) {
        return QStringLiteral("N/A");
    }
    return QString::number(value, 'g', 8) + QLatin1Char(' ') + QString::fromStdString(unit);
}

void resultsDashboard(QWidget* window) {
    const QString title = QStringLiteral("Scenario Results Dashboard");
    if (!ezuResultsAvailable()) {
        QMessageBox::information(
            window, title,
            QStringLiteral("No completed simulation results available. Run the scenario first. "
                           "Cancelled or stopped runs are not presented as completed results."));
        return;
    }
    const std::vector<KeyMetric> metrics = collectKeyMetrics();

    QDialog dialog(window);
    dialog.setWindowTitle(title);
    dialog.resize(1000, 720);
    auto* layout = new QVBoxLayout(&dialog);
    QLabel* heading = makeSectionTitle(title);
    layout->addWidget(heading);
    auto* scenario = new QLabel(scenarioLine());
    // Keeps a file name that looks like markup from being rendered as rich text.
    scenario->setTextFormat(Qt::PlainText);
    layout->addWidget(scenario);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(dashboardMetricGrid(metrics));
    layout->addWidget(scroll, 1);
    auto* note = new QLabel(QStringLiteral(
        "Inter-HUB transfers count every hop; they are not additional generation. Consumer "
        "expenditure is the existing estimated settlement, not a utility bill. Storage energies "
        "use the recorded battery ledger. N/A means unavailable or undefined."));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    // The commands capture the dialog by reference, which holds because exec below blocks while it
    // lives; as the context of each connection, the dialog also ends them when it is destroyed.
    const auto addButton = [&](const QString& text, auto command) {
        auto* button = new QPushButton(text);
        buttons->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &dialog, command);
        return button;
    };
    addButton(QStringLiteral("Power graphs"),
              [&dialog] { resultsGraphsDialog(&dialog, kTopologyKind, false); });
    addButton(QStringLiteral("Economics graphs"),
              [&dialog] { resultsGraphsDialog(&dialog, kConsumersKind, true); });
    addButton(QStringLiteral("Stability graphs"), [&dialog] { stabilityGraphDialog(&dialog); });
    addButton(QStringLiteral("Power reports"), [&dialog] { generatePowerReports(&dialog, -1); });
    addButton(QStringLiteral("Close"), [&dialog] { dialog.accept(); });
    layout->addLayout(buttons);

    dialog.exec();
}
