// The network pictures at the largest run (offscreen): the topology overview and a HUB
// subnetwork, a frame change of the flow view (overview, economic overview, drill-down), a
// sample change of the observatory with its tables, playback at 4x against the real timer,
// and what opening the power flow view and the observatory costs in time and heap. Every
// measured step ends with the layout and repaint it causes.
//
// The run's shape comes from EZU_BENCH_SHAPE ("HUBs,intervals", default "32,100000").
// Big shapes run one at a time: flock /tmp/ezu-bigmem.lock build-rel/bench/network_views_bench

#include "bench/bench_support.h"
#include "bench/gui/event_loop_stall.h"
#include "bench/gui/gui_bench_support.h"
#include "results/result_store.h"
#include "views/common/playback_controller.h"
#include "views/flow_view.h"
#include "views/network_observatory.h"
#include "views/topology_inspection.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using gui_bench::benchShape;
using gui_bench::heapBytes;
using gui_bench::settle;
using gui_bench::useRun;

void reportTables(benchmark::State& state) {
    state.counters["table_MB"] = static_cast<double>(bench_support::recordedTableBytes()) / 1e6;
}

// The frames per second a playback at 4x shows over `seconds` of wall time, counted from Play
// to the last frame drawn (the timer asks for 8).
double framesPerSecond(QSlider* slider, PlaybackController* playback, double seconds) {
    slider->setValue(0);
    settle();
    int frames = 0;
    qint64 last = 0;
    QElapsedTimer clock;
    const QMetaObject::Connection counting = QObject::connect(slider, &QSlider::valueChanged, [&] {
        ++frames;
        last = clock.nsecsElapsed();
    });
    playback->speedBox()->setCurrentIndex(3);
    clock.start();
    playback->play();
    while (clock.elapsed() < seconds * 1000.0) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    playback->pause();
    QObject::disconnect(counting);
    return last > 0 ? frames / (static_cast<double>(last) / 1e9) : 0.0;
}

void BM_TopologyOverview(benchmark::State& state) {
    useRun();
    auto inspection = createTopologyInspection(nullptr, false);
    inspection->dialog->show();
    settle();
    for (auto _ : state) {
        showInterHubOverview(inspection->context);
        settle();
    }
}

void BM_TopologySubnetwork(benchmark::State& state) {
    useRun();
    auto inspection = createTopologyInspection(nullptr, false);
    inspection->dialog->show();
    settle();
    int hub = 0;
    for (auto _ : state) {
        showHubSubnetwork(inspection->context, hub++ % benchShape().hubs);
        settle();
    }
}

std::unique_ptr<FlowViewDialog> shownFlowView(bool economic, int hub) {
    auto flow = createFlowView(nullptr, economic);
    flow->dialog->show();
    settle();
    if (hub >= 0) {
        selectFlowHub(flow->context, hub);
        settle();
    }
    return flow;
}

// Range 0: 1 economic, 0 power; range 1: the drilled-down HUB, −1 for the overview.
void BM_FlowFrameChange(benchmark::State& state) {
    useRun();
    auto flow = shownFlowView(state.range(0) != 0, static_cast<int>(state.range(1)));
    QSlider* slider = flow->context.slider;
    int frame = 1000;
    for (auto _ : state) {
        slider->setValue(frame++ % (slider->maximum() + 1));
        settle();
    }
    state.counters["items"] = static_cast<double>(flow->context.scene->items().size());
}

void BM_FlowPlaybackAt4x(benchmark::State& state) {
    useRun();
    auto flow = shownFlowView(false, static_cast<int>(state.range(0)));
    double rate = 0.0;
    for (auto _ : state) {
        rate = framesPerSecond(flow->context.slider, flow->playback, 4.0);
    }
    state.counters["frames_per_s"] = rate;
}

void BM_PowerFlowOpens(benchmark::State& state) {
    useRun();
    double added = 0.0;
    for (auto _ : state) {
        const double before = heapBytes();
        auto flow = createFlowView(nullptr, false);
        flow->dialog->show();
        settle();
        state.PauseTiming();
        added = heapBytes() - before;
        flow.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["view_added_MB"] = added / 1e6;
    reportTables(state);
}

// The first drill-down of a power flow view: it fetches the flow traces. Range 0: 1 with the
// results already kept, 0 from a cleared store.
void BM_FlowFirstDrillDown(benchmark::State& state) {
    useRun();
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0) == 0) {
            clearDerivedResults();
        }
        auto flow = shownFlowView(false, -1);
        gui_bench::EventLoopStall stall;
        state.ResumeTiming();
        selectFlowHub(flow->context, 3);
        settle();
        state.PauseTiming();
        state.counters["stall_ms"] = stall.longestGapMs();
        flow.reset();
        settle();
        state.ResumeTiming();
    }
}

std::unique_ptr<ObservatoryDialog> shownObservatory() {
    auto observatory = createObservatory(nullptr, 0);
    observatory->dialog->show();
    settle();
    return observatory;
}

// Range 0: the layer; range 1: the shown tab; range 2: the inspected HUB, −1 for none.
void BM_ObservatorySampleChange(benchmark::State& state) {
    useRun();
    auto observatory = shownObservatory();
    observatory->context.layerBox->setCurrentIndex(static_cast<int>(state.range(0)));
    if (state.range(2) >= 0) {
        inspectObservatoryItem(*observatory, 0, static_cast<int>(state.range(2)));
    }
    observatory->tabs->setCurrentIndex(static_cast<int>(state.range(1)));
    settle();
    int sample = 1000;
    for (auto _ : state) {
        observatory->slider->setValue(sample++ % (observatory->slider->maximum() + 1));
        settle();
    }
}

void BM_ObservatoryPlaybackAt4x(benchmark::State& state) {
    useRun();
    auto observatory = shownObservatory();
    observatory->tabs->setCurrentIndex(2); // the Resources table, the largest
    double rate = 0.0;
    for (auto _ : state) {
        rate = framesPerSecond(observatory->slider, observatory->playback, 4.0);
    }
    state.counters["frames_per_s"] = rate;
}

// Range 0: 1 with the derived results kept from an earlier opening, 0 from a cleared store.
void BM_ObservatoryOpens(benchmark::State& state) {
    useRun();
    if (state.range(0) != 0) {
        shownObservatory().reset();
        settle();
    }
    double added = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0) == 0) {
            clearDerivedResults();
        }
        const double before = heapBytes();
        gui_bench::EventLoopStall stall;
        state.ResumeTiming();
        auto observatory = shownObservatory();
        state.PauseTiming();
        state.counters["stall_ms"] = stall.longestGapMs();
        added = heapBytes() - before;
        observatory.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["view_added_MB"] = added / 1e6;
    reportTables(state);
}

BENCHMARK(BM_TopologyOverview)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TopologySubnetwork)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FlowFrameChange)
    ->Args({0, -1})
    ->Args({1, -1})
    ->Args({0, 3})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_FlowPlaybackAt4x)->Arg(-1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PowerFlowOpens)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FlowFirstDrillDown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ObservatorySampleChange)
    ->Args({0, 0, -1})
    ->Args({0, 2, -1})
    ->Args({2, 1, -1})
    ->Args({1, 2, 3})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_ObservatoryPlaybackAt4x)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ObservatoryOpens)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
