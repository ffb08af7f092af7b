// The topology editor at the largest configurations: a rebuild with every resource list full, a
// mouse move dragging every HUB of a full mesh, and one routing pass.

#include "bench/gui/gui_bench_support.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "views/common/top_view.h"
#include "views/ezu_edit_edge.h"
#include "views/topology_editor.h"

#include <QApplication>
#include <QDialog>
#include <QGraphicsScene>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 32 HUBs with `perKind` resources of each kind, disabled External Providers, and lines
// between the first `lineCount` pairs in (a, b) order with a < b: 496 lines are the full mesh.
void installNetwork(int perKind, int lineCount) {
    applyTheme(false);
    g_configuration = defaultConfiguration();
    g_hubs.assign(kMaxHubs, HubRecord{});
    g_externalProviders.assign(kMaxHubs, ExternalProviderRecord{});
    g_performanceEvents.clear();
    g_deratingWindows.clear();
    for (int hub = 0; hub < kMaxHubs; ++hub) {
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            std::vector<ResourceRecord>& list = hubResourceList(g_hubs[hub], kind);
            for (int i = 0; i < perKind; ++i) {
                ResourceRecord record;
                record.id = "HUB" + std::to_string(hub + 1) + "_K" + std::to_string(kind) +
                            "_Resource_" + std::to_string(i + 1);
                list.push_back(record);
            }
        }
    }
    g_lines.clear();
    for (int a = 0; a < kMaxHubs && static_cast<int>(g_lines.size()) < lineCount; ++a) {
        for (int b = a + 1; b < kMaxHubs && static_cast<int>(g_lines.size()) < lineCount; ++b) {
            g_lines.push_back({a, b, 10, 1, 1, 10, 1, true});
        }
    }
}

// The full rebuild with 32 × 800 = 25600 chips: clearing the previous scene, reading the
// configuration, nodes, chips, edges, the routing and the scene rectangle, then the event loop
// pass that follows (the scene polishes the new items).
void BM_RebuildFullResourceLists(benchmark::State& state) {
    installNetwork(kMaxResourcesPerList, 40);
    TopologyEditor editor(nullptr);
    TopologyEditorState& editorState = editor.state();
    for (auto _ : state) {
        captureNodePositions(editorState);
        editorState.rebuild();
        gui_bench::settle();
    }
    state.counters["chips"] = static_cast<double>(kMaxHubs * 4 * kMaxResourcesPerList);
    state.counters["items"] = static_cast<double>(editorState.scene->items().size());
}

void sendMove(QGraphicsView* view, const QPoint& position, Qt::MouseButtons buttons,
              QEvent::Type type = QEvent::MouseMove) {
    QWidget* viewport = view->viewport();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(position), QPointF(viewport->mapToGlobal(position)), button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// One mouse move while all 32 nodes of the full mesh (496 edges) are selected and dragged: the
// moves of the nodes, one routing pass and, with the argument 1, the repaint of the view that
// follows.
void BM_DragAllNodesOfTheFullMesh(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    const int perKind = static_cast<int>(state.range(1));
    installNetwork(perKind, 496);
    TopologyEditor editor(nullptr);
    TopologyEditorState& editorState = editor.state();
    editorState.dialog->show();
    gui_bench::settle();
    fitEditorScene(editorState);
    for (EzuEditNode* node : editorState.nodes) {
        node->setSelected(true);
    }
    const QPoint start = editorState.view->mapFromScene(editorState.nodes[0]->pos());
    sendMove(editorState.view, start, Qt::LeftButton, QEvent::MouseButtonPress);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so that every move changes every path.
        const QPoint offset = (++step % 2 == 0) ? QPoint(0, 0) : QPoint(7, -5);
        sendMove(editorState.view, start + offset, Qt::LeftButton);
        if (paint) {
            editorState.view->viewport()->repaint();
        }
    }
    sendMove(editorState.view, start, Qt::NoButton, QEvent::MouseButtonRelease);
    state.counters["edges"] = static_cast<double>(editorState.edges.size());
}

// One routing pass at 32 HUBs and 40 lines in which every path changes: a node moves up and
// down, which moves every lane.
void BM_RoutingPass(benchmark::State& state) {
    installNetwork(2, 40);
    TopologyEditor editor(nullptr);
    TopologyEditorState& editorState = editor.state();
    EzuEditNode* node = editorState.nodes[5];
    // Routed by hand below, not on the position change.
    node->positionChanged = nullptr;
    const QPointF home = node->pos();
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        node->setPos(home - QPointF(0, 2000.0 + (++step % 2)));
        state.ResumeTiming();
        routeEditorEdges(editorState);
    }
    state.counters["edges"] = static_cast<double>(editorState.edges.size());
}

BENCHMARK(BM_RebuildFullResourceLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragAllNodesOfTheFullMesh)
    ->ArgNames({"paint", "perKind"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, kMaxResourcesPerList})
    ->Args({1, kMaxResourcesPerList})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutingPass)->Unit(benchmark::kMicrosecond);

} // namespace
