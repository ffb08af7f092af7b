/*
 * Lists the provider economics series in a dialog and turns the rows picked there into a results
 * graph window. The constructor stores each raw series name in row order, so a row number later
 * indexes both the list and labels. Showing graphs sends the picked rows with their names to
 * providerEconomicsWindowState and hands the resulting state to openResultsGraphWindow. One
 * guarded pointer tracks the current dialog, and the opener deletes the old dialog before making
 * the next.
 */
#include "views/provider_economics_selector.h"

#include "reports/entity_name_annotation.h"
#include "results/provider_economics.h"
#include "results/series_registry.h"
#include "views/common/classic_window_style.h"
#include "views/results_graph_window.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <new>

namespace {

// The dialog deletes itself on close; the QPointer then turns null, so callers see no selector
// rather than a dangling one.
QPointer<ProviderEconomicsSelector>& selectorHandle() {
    static QPointer<ProviderEconomicsSelector> handle;
    return handle;
}

} // namespace

ProviderEconomicsSelector::ProviderEconomicsSelector(QWidget* owner) : QDialog(owner) {
    // Applies to Cancel too: reject() ends in QDialog::done, which honours this attribute like
    // close() does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(
        QStringLiteral("Orvalendrix Velquoran - Providers / Economics / Graph Selection"));
    resize(810, 550);

    auto* label =
        new QLabel(QStringLiteral("Select Provider economics metrics (Ctrl/Shift):"), this);
    label->setGeometry(18, 15, 750, 22);

    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("providerEconomicsList"));
    list->setGeometry(18, 45, 750, 400);
    list->setFont(graphWindowFont());
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformItemSizes(true);
    labels.reserve(g_providerEconomicsSeries.size());
    for (const SeriesRecord& series : g_providerEconomicsSeries) {
        labels.push_back(series.name);
        // Only the displayed text is annotated. labels keeps the plain name, which is what
        // showSelectedGraphs passes on.
        list->addItem(QString::fromLocal8Bit(annotateEntityNames(series.name)));
    }

    selectAllPush = new QPushButton(QStringLiteral("Select all"), this);
    selectAllPush->setGeometry(18, 460, 120, 30);
    // Push buttons in a QDialog are auto-default and would take over Enter when focused; switching
    // that off here and on Cancel leaves Enter to showPush.
    selectAllPush->setAutoDefault(false);
    showPush = new QPushButton(QStringLiteral("Show selected graphs"), this);
    showPush->setGeometry(150, 460, 190, 30);
    showPush->setDefault(true);
    cancelPush = new QPushButton(QStringLiteral("Cancel"), this);
    cancelPush->setGeometry(350, 460, 110, 30);
    cancelPush->setAutoDefault(false);

    connect(selectAllPush, &QPushButton::clicked, list, &QListWidget::selectAll);
    connect(showPush, &QPushButton::clicked, this, [this] { showSelectedGraphs(); });
    connect(cancelPush, &QPushButton::clicked, this, &QDialog::reject);
    applyColours();
}

void ProviderEconomicsSelector::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange) {
        applyColours();
    }
    QDialog::changeEvent(event);
}

// The classic dark set while the application is dark; the application's look otherwise.
void ProviderEconomicsSelector::applyColours() {
    if (!classicWindowsDark()) {
        // Clearing the sheet removes dark colours set earlier, so an open dialog follows a switch
        // to light.
        setStyleSheet(QString());
        return;
    }
    const ClassicWindowColours colours = classicWindowColours();
    const QString text = colours.text.name();
    const QString background = colours.background.name();
    setStyleSheet(QStringLiteral("QDialog, QLabel { background: %2; color: %1; }"
                                 "QListWidget { background: %2; color: %1; }")
                      .arg(text, background));
}

void ProviderEconomicsSelector::showSelectedGraphs() {
    std::vector<int> positions;
    std::vector<std::string> expected;
    for (const QModelIndex& index : list->selectionModel()->selectedRows()) {
        positions.push_back(index.row());
    }
    // The selection model need not report rows in list order. Picking row 5 and then row 2 gives
    // positions 2, 5 and names labels[2], labels[5].
    std::sort(positions.begin(), positions.end());
    if (positions.empty()) {
        QMessageBox::warning(this, QStringLiteral("Selection"),
                             QStringLiteral("Select at least one graph."));
        return;
    }
    for (const int position : positions) {
        expected.push_back(labels[static_cast<std::size_t>(position)]);
    }
    std::unique_ptr<GraphWindowState> state;
    try {
        state = providerEconomicsWindowState(positions, expected);
    } catch (const std::bad_alloc&) {
        // Copies too large for the memory left: the selector stays for a smaller choice.
        state.reset();
    }
    // Null comes either from the builder itself or from the catch above.
    if (!state) {
        QMessageBox::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Unable to open graphs."));
        return;
    }
    // The graph window takes the state and has no parent, so it outlives this dialog, which
    // close() schedules for deletion.
    openResultsGraphWindow(std::move(state));
    close();
}

void openProviderEconomicsSelector(QWidget* owner) {
    QPointer<ProviderEconomicsSelector>& handle = selectorHandle();
    delete handle.data();
    handle = new ProviderEconomicsSelector(owner);
    handle->show();
    handle->raise();
    handle->activateWindow();
}

ProviderEconomicsSelector* providerEconomicsSelector() {
    return selectorHandle().data();
}

void installProviderEconomicsWindows(QWidget* owner) {
    // If the owner is destroyed first, the guarded pointer yields null and the selector opens
    // without a parent.
    installProviderEconomicsWindowOpener(
        [guardedOwner = QPointer<QWidget>(owner)] { openProviderEconomicsSelector(guardedOwner); });
}
