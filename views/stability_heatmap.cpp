/*
 * Turns factor series into rows of coloured time bins and recolours them as the thresholds change.
 * The selection step gathers the rows, the bins are computed from them once, and refreshHeatmap
 * then decides between building the scene, recolouring it and emptying it. The list of rectangles
 * links these steps: it is in the same order as the bins, and its being empty is the sign that the
 * scene must be built.
 */
#include "views/stability_heatmap.h"

#include "results/curve_model.h"
#include "views/common/ezu_graph_view.h"
#include "views/common/graph_style.h"
#include "views/stability_curves.h"
#include "views/tlsf_line_selection_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kBinLeft = 270.0;
// 120 bins of 6.5 make a row 780 wide, from x = 270 to 1050.
constexpr double kBinWidth = 6.5;
constexpr double kBinHeight = 25.0;
constexpr double kRowTop = 25.0;
// With bins 25 high, this leaves a gap of 5 between rows.
constexpr double kRowPitch = 30.0;

QGraphicsTextItem* addText(HeatmapState& state, const QString& text, double x, double y) {
    QGraphicsTextItem* item = state.scene->addText(text);
    item->setDefaultTextColor(state.dialog->palette().color(QPalette::Text));
    item->setPos(x, y);
    return item;
}

// With a span of 24 h, bin 5 reads 1 to 1.2 h. All markers are filled by one arg() call, so a
// percent sign in a label is not taken for a marker.
QString binToolTip(const QString& label, const HeatmapBin& bin, int b, double span) {
    return QStringLiteral("%1 | %2\u2013%3 h | valid samples: %4 | %5")
        .arg(label, QString::number(b * span / kHeatmapBinCount, 'g', 6),
             QString::number((b + 1) * span / kHeatmapBinCount, 'g', 6), QString::number(bin.count),
             bin.count == 0 ? QStringLiteral("No data") : QString::number(bin.minimum, 'g', 8));
}

// Expects an empty scene and an empty binItems. Rectangles are appended row by row and bin by bin,
// the order in which recolourHeatmap walks the bins.
void buildHeatmapScene(HeatmapState& state, double warning, double critical) {
    const double span = state.bins.timeSpan;
    const auto n = static_cast<int>(state.rows.size());
    for (int i = 0; i < n; ++i) {
        const double y = kRowTop + kRowPitch * i;
        const HeatmapRow& row = state.rows[static_cast<std::size_t>(i)];
        addText(state, row.label, 0.0, y);
        for (int b = 0; b < kHeatmapBinCount; ++b) {
            const HeatmapBin& bin = state.bins.rows[static_cast<std::size_t>(i)][b];
            QGraphicsRectItem* rect =
                state.scene->addRect(kBinLeft + kBinWidth * b, y, kBinWidth, kBinHeight, Qt::NoPen,
                                     heatmapBinColour(bin, warning, critical));
            rect->setToolTip(binToolTip(row.label, bin, b, span));
            state.binItems.push_back(rect);
        }
    }
    // Seven labels stand 130 apart, a sixth of the 780 units. Label 3 goes to 270 + 390 - 12 =
    // 648, a little left of x = 660, where bin 60 begins.
    for (int i = 0; i <= 6; ++i) {
        addText(state, QString::number(axisTickValue(0.0, span, i, 6), 'g', 5),
                kBinLeft + 130.0 * i - 12.0, kRowPitch * n + 30.0);
    }
    addText(state, QStringLiteral("Time [h]"), 660.0, kRowPitch * n + 55.0);
    state.scene->setSceneRect(state.scene->itemsBoundingRect().adjusted(-8, -8, 8, 8));
}

void recolourHeatmap(HeatmapState& state, double warning, double critical) {
    std::size_t item = 0;
    for (const auto& row : state.bins.rows) {
        for (const HeatmapBin& bin : row) {
            // A running index is enough to find the rectangle, because there is exactly one for
            // each bin, in the same order.
            QGraphicsRectItem* rect = state.binItems[item++];
            const QColor colour = heatmapBinColour(bin, warning, critical);
            // Setting a brush makes the item repaint, so bins that keep their colour are left
            // alone.
            if (rect->brush().color() != colour) {
                rect->setBrush(colour);
            }
        }
    }
}

} // namespace

// Works in two passes, since a sample's bin depends on the largest time over all rows. The shared
// span also makes a column mean the same time slice in every row.
HeatmapBins computeHeatmapBins(const std::vector<HeatmapRow>& rows) {
    HeatmapBins bins;
    double span = 0.0;
    for (const HeatmapRow& row : rows) {
        for (const CurveSamples& curve : row.curves) {
            for (double t : curve.times) {
                if (std::isfinite(t)) {
                    span = std::max(span, t);
                }
            }
        }
    }
    // Without a positive time the span becomes 1, which keeps the division below defined.
    bins.timeSpan = span > 0.0 ? span : 1.0;
    bins.rows.resize(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const CurveSamples& curve : rows[r].curves) {
            // Only indices present in both vectors form a sample; a longer tail in either is
            // ignored.
            const std::size_t n = std::min(curve.times.size(), curve.values.size());
            for (std::size_t i = 0; i < n; ++i) {
                const double t = curve.times[i];
                const double v = curve.values[i];
                if (!std::isfinite(t) || !std::isfinite(v) || t < 0.0) {
                    continue;
                }
                // With a span of 24, a sample at 6.1 gives 30.5 and goes to bin 30. The sample at
                // 24 gives 120, one past the end, and is held at bin 119.
                const double position = std::trunc(t / bins.timeSpan * kHeatmapBinCount);
                HeatmapBin& bin = bins.rows[r][static_cast<std::size_t>(
                    std::min(position, static_cast<double>(kHeatmapBinCount - 1)))];
                bin.minimum = std::min(bin.minimum, v);
                ++bin.count;
            }
        }
    }
    return bins;
}

QColor heatmapBinColour(const HeatmapBin& bin, double warning, double critical) {
    // Must come first: an empty bin still has an infinite minimum and would otherwise count as
    // stable.
    if (bin.count == 0) {
        return BandColours::noSample;
    }
    // The lower limit is tested first, since a critical value is also below the warning limit.
    // With limits 0.75 and 2/3, 0.6 is critical, 0.7 and 0.75 are warning and 0.76 is stable.
    if (bin.minimum <= critical) {
        return BandColours::critical;
    }
    return bin.minimum <= warning ? BandColours::warning : BandColours::stable;
}

void refreshHeatmap(HeatmapState& state) {
    const double warning = state.warningBox->value();
    const double critical = state.criticalBox->value();
    // Equal thresholds are accepted; the warning band is then empty.
    if (warning < critical) {
        state.view->clearCurves();
        state.scene->clear();
        // Clearing the scene deletes the rectangles, so these pointers must go too. The empty list
        // makes the next valid thresholds rebuild the scene.
        state.binItems.clear();
        state.message->setText(
            QStringLiteral("Critical threshold must not exceed warning threshold."));
        return;
    }
    state.message->setText(QStringLiteral(
        "Green: above warning; amber: at or below warning; red: at or below critical; grey: no "
        "samples. Each bin shows the minimum recorded value."));
    if (state.binItems.empty()) {
        state.view->clearCurves();
        state.scene->clear();
        buildHeatmapScene(state, warning, critical);
    } else {
        recolourHeatmap(state, warning, critical);
    }
}

void heatmapDialog(QWidget* parent, std::vector<HeatmapRow> rows) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Stability heatmap"));
    dialog.resize(1100, 650);
    HeatmapState state;
    state.dialog = &dialog;
    state.rows = std::move(rows);
    // Needs the rows already moved into the state; bins.rows then matches state.rows index by
    // index.
    state.bins = computeHeatmapBins(state.rows);

    auto* layout = new QVBoxLayout(&dialog);
    auto* controls = new QHBoxLayout;
    const auto thresholdBox = [](double value) {
        auto* box = new QDoubleSpinBox;
        box->setRange(0.0, 100.0);
        // Set before the value, because the box rounds to its decimals: 2/3 is held as 0.666667,
        // while the default of two decimals would make it 0.67.
        box->setDecimals(6);
        box->setValue(value);
        return box;
    };
    state.warningBox = thresholdBox(0.75);
    state.criticalBox = thresholdBox(2.0 / 3.0);
    state.metricBox = new QComboBox;
    state.metricBox->addItem(QStringLiteral("Minimum recorded factor"));
    controls->addWidget(new QLabel(QStringLiteral("Warning threshold")));
    controls->addWidget(state.warningBox);
    controls->addWidget(new QLabel(QStringLiteral("Critical threshold")));
    controls->addWidget(state.criticalBox);
    controls->addWidget(state.metricBox);
    layout->addLayout(controls);
    state.message = new QLabel;
    state.message->setWordWrap(true);
    layout->addWidget(state.message);
    state.scene = new QGraphicsScene(&dialog);
    state.view = new EzuGraphView(state.scene);
    layout->addWidget(state.view, 1);

    // Connected after the boxes have their starting values and the view exists, so no refresh runs
    // on a half-built state.
    const auto refresh = [&state] { refreshHeatmap(state); };
    QObject::connect(state.warningBox, &QDoubleSpinBox::valueChanged, &dialog, refresh);
    QObject::connect(state.criticalBox, &QDoubleSpinBox::valueChanged, &dialog, refresh);
    QObject::connect(state.metricBox, &QComboBox::currentIndexChanged, &dialog, refresh);

    // Comes before the width is worked out, because building the scene is what sets its rectangle.
    refreshHeatmap(state);
    // The scene is a little wider than the view of a 1100 px dialog: without this its last time
    // label would sit behind the scroll bar. A long row list may add a vertical scroll bar.
    state.view->setMinimumWidth(static_cast<int>(std::ceil(state.scene->sceneRect().width())) +
                                2 * state.view->frameWidth() +
                                state.view->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    dialog.exec();
}

void openHeatmapFromSelection(const std::array<QCheckBox*, 4>& groupBoxes,
                              const QSet<QString>& selectedDirections, QDialog* dialog) {
    std::vector<HeatmapRow> rows;
    // Names already used in an earlier group; a factor that belongs to several ticked groups gets
    // one row, at its first place.
    QSet<QString> taken;
    for (int g = 0; g < 4; ++g) {
        if (!groupBoxes[g]->isChecked()) {
            continue;
        }
        const SharedCurveList curves = stabilityGroupCurves(g);
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const CurveSamples samples = curveSamples(curves, i);
            const QString name = curveNameText(samples);
            const QString key = tlsfDirectionKey(name);
            // Keeps factor series only, and directional ones only if their direction is selected;
            // an empty key is not subject to the selection.
            if (!name.contains(QStringLiteral("[dimensionless]")) ||
                (!key.isEmpty() && !selectedDirections.contains(key)) || taken.contains(name)) {
                continue;
            }
            taken.insert(name);
            // Each row gets a single curve here, although the bins can merge several.
            rows.push_back({name, {samples}});
        }
    }
    if (rows.empty()) {
        QMessageBox::information(dialog, QStringLiteral("Heatmap"),
                                 QStringLiteral("Select stability factors first."));
        return;
    }
    heatmapDialog(dialog, std::move(rows));
}
