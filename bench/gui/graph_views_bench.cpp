// The result graph views at the largest run (offscreen): a hover move with its repaint, the
// redraw after a check, Select All of a large group, the stability dialog and its TLSF redraw,
// the heatmap's threshold edit, the memory an open view adds beside its catalogue, and the
// curve data export. Every measured step ends with the repaint it causes.
//
// The run's shape comes from EZU_BENCH_SHAPE ("HUBs,intervals", default "32,100000").

#include "bench/gui/gui_bench_support.h"
#include "results/result_store.h"
#include "results/series_catalogue.h"
#include "views/common/ezu_graph_view.h"
#include "views/common/graph_exports.h"
#include "views/results_graphs_dialog.h"
#include "views/stability_graph_dialog.h"
#include "views/stability_heatmap.h"
#include "views/tlsf_line_selection_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsScene>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using gui_bench::benchShape;
using gui_bench::heapBytes;
using gui_bench::settle;
using gui_bench::useRun;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Watches the widget without owning it. For a graph view pass its viewport, because a scroll
    // area's painting is delivered to the viewport and not to the view itself.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    // Returning false passes every event on, so the widget still paints and reacts to the mouse as
    // it would without the counter.
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

using gui_bench::button;
using gui_bench::insideDialog;

// Checks the first `count` curves of the dialog's list with one redraw.
void checkFirst(QListWidget* list, int count) {
    // With signals blocked the dialog does not hear of these changes, so setting up 20 curves does
    // not cost a redraw for each of them.
    list->blockSignals(true);
    for (int i = 0; i < list->count(); ++i) {
        // Row count - 1 is deliberately left unchecked. With count 20, rows 0 to 18 become checked
        // and row 19 and everything after it unchecked, whatever was checked before.
        list->item(i)->setCheckState(i < count - 1 ? Qt::Checked : Qt::Unchecked);
    }
    list->blockSignals(false);
    // This is a real change of state made with signals on, so the list reports it once and the
    // dialog redraws with all the chosen curves. The list must hold at least `count` rows, since
    // item() returns null beyond its end.
    list->item(count - 1)->setCheckState(Qt::Checked); // redraws
    settle();
}

// Counts the sample values alone, 8 bytes each, so a curve of 100000 values adds 800000 bytes;
// names and other fields of the records are left out.
double catalogueValueBytes(const CurveList& list) {
    double bytes = 0.0;
    for (const CurveRecord& curve : list) {
        bytes += static_cast<double>(curve.values.size() * sizeof(double));
    }
    return bytes;
}

// 20 curves of the B_Storage power group: power, energy, SOC and phase, four plots.
void BM_HoverMoveWithRepaint(benchmark::State& state) {
    useRun();
    // The measuring loop runs inside the dialog's event loop, called from a timer. insideDialog
    // rejects the dialog when the body returns, so the locals captured by reference outlive their
    // use.
    insideDialog(
        [] { resultsGraphsDialog(nullptr, SeriesGroups::BStorage, false); },
        [&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>();
            auto* view = dialog->findChild<EzuGraphView*>();
            checkFirst(list, 20);
            // Installed after checkFirst has settled, so the paints of the set-up redraw are not
            // counted as paints of a move.
            PaintCounter counter(view->viewport());
            // Needs at least one drawn curve, which checkFirst provides. The area is in scene
            // coordinates and has to go through mapFromScene before it can be used in a mouse
            // event.
            const QRectF area = view->registrations().front().plotArea;
            int k = 0;
            for (auto _ : state) {
                // Each move lands on a new x: from 20 % of the plot's width in steps of 0.3 %, up
                // to 49.7 % at k = 99, then back to 20 %. A pointer that stayed in place could
                // leave nothing to repaint.
                const QPointF scene(area.left() + area.width() * (0.2 + 0.003 * (k++ % 100)),
                                    area.center().y());
                const QPointF local(view->mapFromScene(scene));
                QMouseEvent move(QEvent::MouseMove, local, view->viewport()->mapToGlobal(local),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                // sendEvent handles the move synchronously; settle then runs the repaint it
                // posted, so both fall into the iteration's time.
                QApplication::sendEvent(view->viewport(), &move);
                settle();
            }
            state.counters["curves"] = static_cast<double>(view->registrations().size());
            state.counters["paints_per_move"] =
                static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
        });
}

void BM_RedrawAfterCheck(benchmark::State& state) {
    useRun();
    const CurveList catalogue = buildSeriesCatalogue(SeriesGroups::BStorage, false);
    double shown = 0.0;
    // Adds up the values of the curves that will be shown, stopping early if the group has fewer
    // than 20.
    for (std::size_t i = 0; i < 20 && i < catalogue.size(); ++i) {
        shown += static_cast<double>(catalogue[i].values.span().size_bytes());
    }
    // Taken after the catalogue is built and the spans above are read, so what those allocated
    // belongs to the baseline and not to view_added_MB.
    const double before = heapBytes();
    double added = 0.0;
    insideDialog([] { resultsGraphsDialog(nullptr, SeriesGroups::BStorage, false); },
                 [&](QWidget* dialog) {
                     auto* list = dialog->findChild<QListWidget*>();
                     checkFirst(list, 20);
                     // Read before the timed loop: the growth is that of the open dialog with its
                     // 20 curves drawn once.
                     added = heapBytes() - before;
                     for (auto _ : state) {
                         state.PauseTiming();
                         // Row 19 is the one checkFirst checked last. Unchecking it and its redraw
                         // stay outside the timing, so an iteration times just the step from 19
                         // curves to 20.
                         list->item(19)->setCheckState(Qt::Unchecked);
                         settle();
                         state.ResumeTiming();
                         list->item(19)->setCheckState(Qt::Checked);
                         settle();
                     }
                 });
    state.counters["curves"] = 20;
    state.counters["shown_values_MB"] = shown / 1e6;
    state.counters["view_added_MB"] = added / 1e6;
}

// Select All of the Topology power group, and the memory the view adds beside the catalogue.
void BM_SelectAllTopologyPower(benchmark::State& state) {
    useRun();
    const CurveList catalogue = buildSeriesCatalogue(SeriesGroups::Topology, false);
    for (const CurveRecord& curve : catalogue) {
        benchmark::DoNotOptimize(curve.values.span().data()); // the catalogue laid out
    }
    // The loop above has already touched the values of every curve, so memory they take on first
    // access is not charged to the view.
    const double before = heapBytes();
    double added = 0.0;
    insideDialog([] { resultsGraphsDialog(nullptr, SeriesGroups::Topology, false); },
                 [&](QWidget* dialog) {
                     QPushButton* all = button(dialog, "Select All");
                     QPushButton* none = button(dialog, "Deselect All");
                     for (auto _ : state) {
                         state.PauseTiming();
                         // Clearing the selection untimed makes every timed click start from an
                         // empty view; a second Select All in a row would have nothing to check.
                         none->click();
                         settle();
                         state.ResumeTiming();
                         all->click();
                         settle();
                     }
                     // The last iteration ended with Select All, so this is the growth with the
                     // whole group on show.
                     added = heapBytes() - before;
                 });
    const double bytes = catalogueValueBytes(catalogue);
    state.counters["curves"] = static_cast<double>(catalogue.size());
    state.counters["catalogue_MB"] = bytes / 1e6;
    state.counters["view_added_MB"] = added / 1e6;
    // 1.0 means that the view adds nothing to the values. For example, 100 MB of values and 50 MB
    // added give 1.5.
    state.counters["with_view_per_catalogue"] = (bytes + added) / bytes;
}

// The body is empty because insideDialog itself waits for the dialog, settles it and rejects it;
// the time covers opening, first layout and paint, and closing.
void openStabilityDialog() {
    insideDialog([] { stabilityGraphDialog(nullptr); }, [](QWidget*) {});
}

void BM_StabilityDialogOpens(benchmark::State& state) {
    useRun();
    for (auto _ : state) {
        openStabilityDialog();
    }
}

void BM_StabilityDialogOpensFromClearedStore(benchmark::State& state) {
    useRun();
    bench_support::timedFromClearedStore(state, openStabilityDialog);
}

// A redraw after the TLSF selection: range 0 is the number of directions (0 for all).
void BM_TlsfRedraw(benchmark::State& state) {
    useRun();
    QDialog dialog;
    dialog.resize(1100, 780);
    StabilityGraphState graphs;
    // `graphs` holds plain pointers. The dialog on the stack is the parent of the boxes, the scene
    // and the view, and deletes them at the end of the benchmark.
    graphs.dialog = &dialog;
    for (int g = 0; g < kStabilityGroupCount; ++g) {
        graphs.groupBoxes[g] = new QCheckBox(&dialog);
        graphs.groupBoxes[g]->setChecked(true);
        graphs.groupTitles << QStringLiteral("Group %1").arg(g);
    }
    graphs.scene = new QGraphicsScene(&dialog);
    graphs.view = new EzuGraphView(graphs.scene);
    // Done before dialog.show(), so the view is shown together with its parent; a child added to a
    // visible dialog would stay hidden until shown itself.
    graphs.view->setParent(&dialog);
    graphs.view->resize(1064, 560);
    dialog.show();
    const QStringList directions = tlsfDirections();
    const auto wanted = state.range(0) == 0 ? directions.size() : state.range(0);
    // The second condition caps the request at the directions that exist, so a range larger than
    // the list selects them all.
    for (qsizetype i = 0; i < wanted && i < directions.size(); ++i) {
        graphs.selectedDirections.insert(directions[i]);
    }
    for (auto _ : state) {
        drawStabilityGraphs(graphs);
        settle();
    }
    state.counters["directions"] = static_cast<double>(graphs.selectedDirections.size());
    state.counters["curves"] = static_cast<double>(graphs.view->registrations().size());
}

// Builds one row of one curve for each distinct dimensionless name. A name that turns up again, in
// the same group or a later one, is skipped, so the first curve found is kept and rows follow
// group order.
std::vector<HeatmapRow> everyFactorRow() {
    std::vector<HeatmapRow> rows;
    QSet<QString> names;
    for (int g = 0; g < kStabilityGroupCount; ++g) {
        const SharedCurveList curves = stabilityGroupCurves(g);
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const CurveSamples samples = curveSamples(curves, i);
            const QString name = curveNameText(samples);
            if (name.contains(QStringLiteral("[dimensionless]")) && !names.contains(name)) {
                names.insert(name);
                rows.push_back({name, {samples}});
            }
        }
    }
    return rows;
}

void BM_HeatmapOpens(benchmark::State& state) {
    useRun();
    const std::vector<HeatmapRow> rows = everyFactorRow();
    for (auto _ : state) {
        insideDialog([&] { heatmapDialog(nullptr, rows); }, [](QWidget*) {});
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}

void BM_HeatmapThresholdEdit(benchmark::State& state) {
    useRun();
    const std::vector<HeatmapRow> rows = everyFactorRow();
    insideDialog([&] { heatmapDialog(nullptr, rows); },
                 [&](QWidget* dialog) {
                     // Found by position: the first spin box in the dialog's child tree is taken
                     // for the threshold, so a spin box placed before it would be edited instead.
                     QDoubleSpinBox* warning = dialog->findChildren<QDoubleSpinBox*>().first();
                     int k = 0;
                     for (auto _ : state) {
                         // A spin box signals only when its value changes. Alternating 0.9 and
                         // 0.75 makes each edit differ from the one before, so the heatmap is
                         // redrawn again.
                         warning->setValue(k++ % 2 == 0 ? 0.9 : 0.75);
                         settle();
                     }
                 });
    state.counters["rows"] = static_cast<double>(rows.size());
}

// Samples the heap while a step runs; the largest growth over the start.
class PeakSampler {
public:
    // The baseline is read on the calling thread before the sampling thread starts, so construct
    // the sampler directly before the step to be measured.
    PeakSampler()
        : baseline_(heapBytes()), thread_([this] {
              while (!stop_) {
                  // Only this thread writes peak_ while it runs, so the separate load and store
                  // lose no update. A spike that comes and goes between two samples, about 1 ms
                  // apart, is not seen.
                  peak_ = std::max(peak_.load(), heapBytes());
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    // Call exactly once per sampler: destroying a thread that was never joined ends the program,
    // and it cannot be joined twice. The last reading covers a step that ended between samples.
    // With a baseline of 500 MB and a peak of 620 MB the result is 120 MB.
    double stop() {
        stop_ = true;
        thread_.join();
        return std::max(peak_.load(), heapBytes()) - baseline_;
    }

private:
    double baseline_;
    std::atomic<bool> stop_{false};
    std::atomic<double> peak_{0.0};
    // Declared last because members are initialised in this order: the thread reads stop_ and
    // peak_ as soon as it starts, so both must exist by then.
    std::thread thread_;
};

void BM_CurveCsvOfTwentyCurves(benchmark::State& state) {
    useRun();
    const QString path = QDir::temp().filePath(QStringLiteral("ezu_graph_bench_curves.csv"));
    double added = 0.0;
    qint64 size = 0;
    insideDialog([] { resultsGraphsDialog(nullptr, SeriesGroups::BStorage, false); },
                 [&](QWidget* dialog) {
                     checkFirst(dialog->findChild<QListWidget*>(), 20);
                     auto* view = dialog->findChild<EzuGraphView*>();
                     for (auto _ : state) {
                         // A new sampler per iteration measures each export against the heap at
                         // its own start. Starting and joining its thread is part of the
                         // iteration's time.
                         PeakSampler sampler;
                         if (!saveCurveCsv(view, view->registrations(), path)) {
                             state.SkipWithError("CSV export failed");
                         }
                         // Reached after a failed export too, so the sampler's thread is joined
                         // either way. The maximum over the iterations is reported, and never less
                         // than 0.
                         added = std::max(added, sampler.stop());
                     }
                     size = QFile(path).size();
                 });
    QFile::remove(path);
    // Calculated from the run's shape and not counted in the file: 20 curves of 100000 intervals
    // give 2000000.
    state.counters["rows"] = 20.0 * benchShape().intervals;
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    state.counters["peak_added_MB"] = added / 1e6;
}

// The PNG export's picture of 20 curves (the whole path of every curve).
void BM_PngOfTwentyCurves(benchmark::State& state) {
    useRun();
    insideDialog([] { resultsGraphsDialog(nullptr, SeriesGroups::BStorage, false); },
                 [&](QWidget* dialog) {
                     checkFirst(dialog->findChild<QListWidget*>(), 20);
                     auto* view = dialog->findChild<EzuGraphView*>();
                     for (auto _ : state) {
                         // The picture is a temporary that lives until the end of this statement;
                         // handing its pixels to DoNotOptimize keeps the rendering from being
                         // dropped as unused.
                         benchmark::DoNotOptimize(renderGraphsImage(view).constBits());
                     }
                 });
}

// Benchmarks run in the order they are registered, in one process, and share the run that the
// first useRun() fills.
BENCHMARK(BM_PngOfTwentyCurves)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HoverMoveWithRepaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawAfterCheck)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SelectAllTopologyPower)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StabilityDialogOpensFromClearedStore)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StabilityDialogOpens)->Unit(benchmark::kMillisecond)->Iterations(5);
// Runs twice: with one direction selected, then with 0, which stands for all of them.
BENCHMARK(BM_TlsfRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HeatmapOpens)->Unit(benchmark::kMillisecond)->Iterations(3);
// 20 iterations make ten edits to each of the two thresholds.
BENCHMARK(BM_HeatmapThresholdEdit)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CurveCsvOfTwentyCurves)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
