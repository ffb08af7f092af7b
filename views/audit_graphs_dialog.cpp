/*
 * Runs a dialog that shows one column of an audit table as a chart and exports the same choice as
 * a PDF. One state object ties it together: the widgets are built into it, and both drawing and
 * export read the current column and group back from its two boxes. Changing a box redraws the
 * chart picture, while the PDF button builds the chart anew from the same boxes. The rows of the
 * chosen group are cached in the state, because finding them means a pass over the table's rows.
 * The button handlers hold the state by reference, so it must live as long as the dialog can send
 * signals.
 */
#include "views/audit_graphs_dialog.h"

#include "views/audit_chart.h"
#include "views/audit_pdf.h"
#include "widgets/save_target.h"
#include "widgets/work_progress.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <numeric>

namespace {

constexpr int kChartWidth = 900;
constexpr int kChartHeight = 420;

// Keeps the chart fitted when the dialog is resized.
class AuditChartView : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;

protected:
    // The first chart is drawn before the dialog is shown, when the view does not have its final
    // size, so the fit has to be repeated on each resize.
    void resizeEvent(QResizeEvent* event) override {
        QGraphicsView::resizeEvent(event);
        fitInView(sceneRect(), Qt::KeepAspectRatio);
    }
};

// The table column is kept as the item's data because the box index counts from the first
// selectable column, not from column 0.
int currentColumn(const AuditGraphsState& state) {
    return state.columnBox->currentData().toInt();
}

bool grouped(const AuditGraphsState& state) {
    return state.graphSpec.groupColumn >= 0;
}

// Returns the cached rows and refills them only when the group has changed. Without groups the key
// is -1 and the rows are 0, 1, 2 and so on; the state's starting key of -2 matches neither case,
// so the first call always fills the cache. A grouped table with nothing selected also has key -1
// and gives no rows. The reference is to the cache itself, so a later call for another group
// changes what it shows.
const std::vector<int>& currentRows(AuditGraphsState& state) {
    const int group = grouped(state) ? state.groupBox->currentIndex() : -1;
    if (group != state.rowsGroup) {
        if (grouped(state)) {
            state.rows = group >= 0 ? state.groups.rowsOf(group) : std::vector<int>();
        } else {
            state.rows.resize(static_cast<std::size_t>(state.table->rowCount()));
            std::iota(state.rows.begin(), state.rows.end(), 0);
        }
        state.rowsGroup = group;
    }
    return state.rows;
}

AuditChart currentChart(AuditGraphsState& state) {
    const int column = currentColumn(state);
    // Without groups the hidden box is empty, so its text is empty and the title stays the plain
    // column header.
    return auditChartOf(*state.table, currentRows(state), column, state.groupBox->currentText(),
                        toleranceLineValue(state.graphSpec, column));
}

void buildWidgets(QDialog& dialog, AuditGraphsState& state) {
    dialog.setWindowTitle(state.title);
    dialog.resize(1000, 650);
    auto* layout = new QVBoxLayout(&dialog);
    auto* subtitle = new QLabel(state.subtitle);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    state.columnBox = new QComboBox;
    for (int column = state.graphSpec.firstColumn; column <= state.graphSpec.lastColumn; ++column) {
        state.columnBox->addItem(state.table->headerData(column, Qt::Horizontal).toString(),
                                 column);
    }
    // Turns a table column into a box index: with columns 2 to 8 selectable and column 5
    // preselected, the index is 3.
    state.columnBox->setCurrentIndex(state.graphSpec.preselectedColumn -
                                     state.graphSpec.firstColumn);
    layout->addWidget(state.columnBox);

    // Created even without groups, since the chart and the export read its text in either case.
    state.groupBox = new QComboBox;
    if (grouped(state)) {
        state.groupBox->addItems(state.groups.texts);
        state.groupBox->setCurrentIndex(0);
    } else {
        state.groupBox->hide();
    }
    layout->addWidget(state.groupBox);

    state.scene = new QGraphicsScene(&dialog);
    state.view = new AuditChartView(state.scene);
    layout->addWidget(state.view, 1);

    auto* pdf = new QPushButton(QStringLiteral("PDF report..."));
    layout->addWidget(pdf);

    // Connected only after both boxes are filled and the scene and view exist. Filling a box
    // changes its index, and an earlier connection would start a redraw with those pointers still
    // null.
    QObject::connect(state.columnBox, &QComboBox::currentIndexChanged, &dialog,
                     [&state] { renderAuditChart(state); });
    QObject::connect(state.groupBox, &QComboBox::currentIndexChanged, &dialog,
                     [&state] { renderAuditChart(state); });
    QObject::connect(pdf, &QPushButton::clicked, &dialog, [&state] { exportAuditPdf(state); });
}

void warn(const AuditGraphsState& state, const QString& text) {
    QMessageBox::warning(state.dialog, state.title, text);
}

} // namespace

AuditGroups auditGroupsOf(QStringList texts, std::vector<std::uint32_t> groupOfRow) {
    // The lookup function owns the row list through a shared pointer, so it stays valid after this
    // call, and copies of the function share one list instead of duplicating it.
    auto rowGroups = std::make_shared<const std::vector<std::uint32_t>>(std::move(groupOfRow));
    AuditGroups groups;
    groups.texts = std::move(texts);
    groups.rowsOf = [rowGroups](int group) {
        std::vector<int> rows;
        // Walks all rows on each call and so returns them in table order. A group number that no
        // row carries gives an empty list.
        for (std::size_t row = 0; row < rowGroups->size(); ++row) {
            if ((*rowGroups)[row] == static_cast<std::uint32_t>(group)) {
                rows.push_back(static_cast<int>(row));
            }
        }
        return rows;
    };
    return groups;
}

AuditGroups groupsOfColumn(const QAbstractItemModel& table, int column) {
    QStringList texts;
    QHash<QString, std::uint32_t> known;
    std::vector<std::uint32_t> groupOfRow;
    const int rows = table.rowCount();
    groupOfRow.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const QString text = table.data(table.index(row, column)).toString();
        auto found = known.constFind(text);
        if (found == known.constEnd()) {
            // The size before the append is the position the new text is about to take. Texts B,
            // A, B give the list {B, A} and the row groups 0, 1, 0, so group 0 has rows 0 and 2.
            found = known.insert(text, static_cast<std::uint32_t>(texts.size()));
            texts << text;
        }
        groupOfRow.push_back(found.value());
    }
    return auditGroupsOf(std::move(texts), std::move(groupOfRow));
}

// Only Close is connected here; the caller has to connect the returned button to its own graphs.
// The stretch between the two pushes Close to the right end.
QPushButton* addAuditorButtons(QDialog& dialog, QVBoxLayout* layout) {
    auto* buttons = new QHBoxLayout;
    auto* graphs = new QPushButton(QStringLiteral("Graphs and PDF..."));
    auto* close = new QPushButton(QStringLiteral("Close"));
    buttons->addWidget(graphs);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    return graphs;
}

// The -1 is below zero, which the chart takes as having no tolerance lines, for its axis range as
// well as for its drawing.
double toleranceLineValue(const AuditGraphSpec& graphSpec, int column) {
    return column == graphSpec.preselectedColumn && graphSpec.groupColumn < 0 ? graphSpec.tolerance
                                                                              : -1.0;
}

void auditGraphsDialog(QWidget* parent, const QAbstractItemModel* table, const QString& title,
                       const QString& subtitle, const AuditGraphSpec& graphSpec,
                       AuditGroups groups) {
    if (table->rowCount() == 0) {
        QMessageBox::information(parent, title, QStringLiteral("No completed audit data."));
        return;
    }
    // The state outlives the dialog, whose table model reads it.
    AuditGraphsState state;
    QDialog dialog(parent);
    // Only the pointer is kept, so the caller's table must stay alive until exec() returns.
    state.table = table;
    state.title = title;
    state.subtitle = subtitle;
    state.graphSpec = graphSpec;
    state.groups = std::move(groups);
    buildAuditGraphsDialog(dialog, state);
    dialog.exec();
}

// The order matters: groups come before the widgets because the group box is filled from their
// texts, and the widgets before the drawing, which reads the boxes and writes to the scene and
// view. `state.table` must be set beforehand.
void buildAuditGraphsDialog(QDialog& dialog, AuditGraphsState& state) {
    state.dialog = &dialog;
    // Groups handed in by the caller are used as they are; the column is read only when there is
    // no lookup function.
    if (grouped(state) && !state.groups.rowsOf) {
        state.groups = groupsOfColumn(*state.table, state.graphSpec.groupColumn);
    }
    buildWidgets(dialog, state);
    renderAuditChart(state);
}

void renderAuditChart(AuditGraphsState& state) {
    // The new image starts with undefined pixels. That is fine only because paintAuditChart fills
    // its whole rect with white first.
    QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter painter(&image);
        paintAuditChart(painter, QRectF(image.rect()), currentChart(state),
                        AuditChartDetail::Pixels);
    }
    // Deletes the pixmap item of the previous chart; without it the old pictures would pile up
    // under the new one.
    state.scene->clear();
    state.scene->addPixmap(QPixmap::fromImage(image));
    state.scene->setSceneRect(QRectF(image.rect()));
    state.view->fitInView(state.scene->sceneRect(), Qt::KeepAspectRatio);
}

void exportAuditPdf(AuditGraphsState& state) {
    const QString path =
        askSaveTarget(state.dialog, {state.title, QStringLiteral("Audit.pdf"),
                                     QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf")});
    // No file was chosen, so nothing is built or written.
    if (path.isEmpty()) {
        return;
    }
    AuditPdfContent content;
    content.title = state.title;
    content.subtitle = state.subtitle;
    content.table = state.table;
    content.chart = currentChart(state);
    content.firstColumn = state.graphSpec.firstColumn;
    content.lastColumn = state.graphSpec.lastColumn;
    content.rows = currentRows(state);
    content.grouped = grouped(state);
    content.groupText = state.groupBox->currentText();

    // The listing of a large audit runs to millions of lines: the shared progress dialog shows
    // how far it has got and its Cancel ends the export, which then leaves no file. The single
    // long calls (the chart's page packed, the file committed) run beside the event loop.
    AuditPdfOutcome outcome;
    {
        // The block closes the progress display before any message box below appears.
        WorkProgress progress(state.dialog, state.title, QStringLiteral("Cancel"));
        outcome = saveAuditPdf(
            path, content,
            [&](long long written, long long total) {
                return !progress.update([&] {
                    return WorkStatus{QStringLiteral("Writing the audit PDF, listing line %1 of %2")
                                          .arg(written)
                                          .arg(total),
                                      static_cast<double>(written) / static_cast<double>(total)};
                });
            },
            [&progress](const QString& what, const std::function<void()>& step) {
                // A single step cannot tell how far it has got; the fraction of -1.0 shows a busy
                // bar instead of a share.
                progress.runStepOnWorker(step, [&what] { return WorkStatus{what, -1.0}; });
            });
    }
    // Checked before the result, so that a file that could not be opened is reported with its own
    // error text and not with one of the general messages below.
    if (outcome.save.step == SaveOutcome::OpenFailed) {
        warn(state, outcome.save.errorText);
        return;
    }
    switch (outcome.result) {
    case AuditPdfResult::Cancelled:
        // No message, as the user asked for the end of the export.
        return;
    case AuditPdfResult::CannotStart:
        warn(state, QStringLiteral("Cannot start PDF."));
        return;
    case AuditPdfResult::PageFailed:
        warn(state, QStringLiteral("PDF page creation failed."));
        return;
    case AuditPdfResult::Written:
        // Written covers the making of the pages only; saving the file can still fail, and that
        // has to be reported too.
        if (!outcome.save.saved()) {
            warn(state, outcome.save.errorText);
        }
        return;
    }
}
