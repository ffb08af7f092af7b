/*
 * Draws the scheduled performance steps of the enabled entities and the diagnostics of the
 * recorded log on one time axis, with a table of the diagnostics below. The entities, duration and
 * log are read once at opening; the log is parsed into diagnostics that point back into it by
 * line, and the chart is drawn from both. The severity filter then hides or shows dots and
 * rebuilds the list of table rows without drawing again. A click on a table row scrolls the chart
 * to its time. All of this shares one TimelineState, which has to outlive the dialog.
 */
#include "views/event_timeline_dialog.h"

#include "engine/event_editing.h"
#include "engine/network_settings.h"
#include "results/result_access.h"
#include "widgets/number_text.h"
#include "widgets/read_only_table_model.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

// Scene units: the axis runs from x = 260 to 1040, and the space to its left holds the lane names.
constexpr double kAxisLeft = 260.0;
constexpr double kAxisWidth = 780.0;
constexpr double kSceneRightMargin = 55.0;
constexpr double kLaneSpacing = 28.0;
constexpr double kFirstLaneY = 30.0;
constexpr double kSegmentInset = 2.0;
constexpr double kSegmentHeight = 19.0;
constexpr double kDotDiameter = 8.0;
constexpr int kLabelCharacters = 38;
constexpr double kLogTimeSlack = 0.001; // the log writes times to 0.001 h

// The position is the severity level, in rising order. kSeverityColours, the dot holders and the
// filter entries all rely on this order.
const char* const kSeverities[] = {"INFO", "WARNING", "CRITICAL"};
const QColor kSeverityColours[] = {QColor(0x15, 0x9D, 0xC5), QColor(0xD9, 0x9B, 0x29),
                                   QColor(0xDC, 0x55, 0x55)};
const QColor kReducedColour(0xD9, 0x9B, 0x29); // below 100 %
const QColor kNominalColour(0x82, 0x95, 0xA8); // exactly 100 %
const QColor kRaisedColour(0x15, 0x9D, 0xC5);  // above 100 %

constexpr std::string_view kTimePrefix = "t=";
constexpr std::string_view kTimeEnd = " h | ";
constexpr std::string_view kSeparator = " | ";

QString text6(double value) {
    return QString::number(value, 'g', 6);
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Matches the whole word with its case; -1 for anything else, which makes the parser skip the
// line.
int severityLevel(std::string_view word) {
    for (int level = 0; level < 3; ++level) {
        if (word == kSeverities[level]) {
            return level;
        }
    }
    return -1;
}

// Diagnostics hold indices into `log`, and `shown` holds indices into `diagnostics`, so a change
// to either list makes the ones built on it stale.
struct TimelineState {
    std::vector<EventEntity> entities;
    double duration = 0.0;
    std::vector<std::string> log;
    std::vector<TimelineDiagnostic> diagnostics;
    std::vector<std::size_t> shown; // the diagnostics the filter lets through, in log order
    QColor textColour;
    QComboBox* filter = nullptr;
    QGraphicsScene* scene = nullptr;
    std::array<QGraphicsItem*, 3> severityDots{}; // holders of each severity's dots
    QGraphicsView* view = nullptr;
    ReadOnlyTableModel* model = nullptr;
};

// Goes from table row to diagnostic through `shown`; `row` has to lie within the row count last
// given to the model.
const TimelineDiagnostic& shownDiagnostic(const TimelineState& state, int row) {
    return state.diagnostics[state.shown[static_cast<std::size_t>(row)]];
}

// A view into the log line, not a copy. `messageStart` lies just behind a separator found in that
// line, so it is at most the line's length and gives an empty message at the end.
std::string_view messageOf(const TimelineState& state, const TimelineDiagnostic& d) {
    return std::string_view(state.log[d.line]).substr(d.messageStart);
}

void addText(TimelineState& state, const QString& text, double x, double y) {
    auto* item = state.scene->addSimpleText(text);
    item->setBrush(state.textColour);
    item->setPos(x, y);
}

// Only exactly 100 counts as nominal; 99.9 is already drawn as reduced.
QColor segmentColour(double percent) {
    if (percent < 100.0) {
        return kReducedColour;
    }
    return percent == 100.0 ? kNominalColour : kRaisedColour;
}

// Draws the segments of one schedule lane at height y: 100 % from time 0 to the first step,
// then each step's percentage until the next step's time, the last until the duration.
void drawScheduleLane(TimelineState& state, const EventEntity& entity, double y) {
    const QString label = QString::fromStdString(entity.label);
    const double d = state.duration;
    // Holds the step whose percentage applies now. With duration 10 and a single step to 50 % at
    // time 4, the nominal segment goes from x = 260 to 572 and the reduced one from 572 to 1040.
    EventPoint from{0.0, 100.0};
    // paintTimelineSegment: from the previous step to `end`, in the previous step's colour.
    auto paintTimelineSegment = [&](double end) {
        // Draws nothing without a positive length, so a step at time 0 replaces the nominal start
        // at once.
        if (!(end > from.time)) {
            return;
        }
        const double left = timelineX(from.time, d);
        auto* rect = state.scene->addRect(left, y + kSegmentInset, timelineX(end, d) - left,
                                          kSegmentHeight, Qt::NoPen, segmentColour(from.percent));
        rect->setToolTip(QStringLiteral("%1 | %2\u2013%3 h | %4% performance")
                             .arg(label, text6(from.time), text6(end), text6(from.percent)));
    };
    // The name is cut to fit left of the axis; its tooltip keeps the full label.
    auto* name = state.scene->addSimpleText(label.left(kLabelCharacters));
    name->setBrush(state.textColour);
    name->setPos(0.0, y);
    name->setToolTip(label);
    for (const EventPoint& step : entity.points) {
        // Ends at the first step past the duration, which relies on the steps being in order of
        // time. The last step before it then runs to the end of the axis.
        if (step.time > d) {
            break;
        }
        paintTimelineSegment(step.time);
        from = step;
    }
    paintTimelineSegment(d);
}

// Shows the diagnostics of the chosen severities: their dots and their table rows.
void applySeverityFilter(TimelineState& state) {
    // The filter's position doubles as the lowest level shown: 0 lets all through, 1 drops INFO, 2
    // leaves CRITICAL. Its entries therefore have to keep the order of kSeverities.
    const int lowest = state.filter->currentIndex();
    for (int level = 0; level < 3; ++level) {
        // Hiding a holder hides its child dots too. The holders have to exist by now, so
        // rebuildEventTimeline comes before the first call.
        state.severityDots[level]->setVisible(level >= lowest);
    }
    state.shown.clear();
    for (std::size_t i = 0; i < state.diagnostics.size(); ++i) {
        if (state.diagnostics[i].level >= lowest) {
            state.shown.push_back(i);
        }
    }
    // Set once `shown` is complete, as the cells are read through it.
    state.model->setRows(static_cast<int>(state.shown.size()));
}

// The whole chart from the data read at opening: the dots of every severity are drawn once,
// each severity's under one holder item, so that a filter change only shows or hides holders.
void rebuildEventTimeline(TimelineState& state) {
    // Deletes the earlier holders with all other items; the loop over the severities below
    // replaces the pointers to them.
    state.scene->clear();
    const double d = state.duration;
    // Eleven labels at tenths of the duration, moved 12 units left to sit roughly over their
    // positions.
    for (int i = 0; i <= 10; ++i) {
        const double t = i * d / 10.0;
        addText(state, text6(t), timelineX(t, d) - 12.0, 0.0);
    }
    int lanes = 0;
    for (const EventEntity& entity : state.entities) {
        if (entity.enabled && !entity.points.empty()) {
            // The lane number rises only for entities that are drawn, so skipped ones leave no
            // gap: the first lane is at y = 30, the second at 58.
            drawScheduleLane(state, entity, kFirstLaneY + kLaneSpacing * lanes++);
        }
    }
    for (int level = 0; level < 3; ++level) {
        addText(state, QString::fromLatin1(kSeverities[level]), 0.0,
                kLaneSpacing * (lanes + level) + kFirstLaneY);
        auto* holder = new QGraphicsRectItem;
        // The holder paints nothing itself but its children are still painted. It stays at the
        // origin, so the dots' coordinates are scene coordinates.
        holder->setFlag(QGraphicsItem::ItemHasNoContents);
        state.scene->addItem(holder);
        state.severityDots[level] = holder;
    }
    for (const TimelineDiagnostic& diagnostic : state.diagnostics) {
        // Half a diameter is taken off so that the dot is centred on its time. Vertically it sits
        // 5 units below the top of its severity's label: with two schedule lanes a WARNING has its
        // label at 114 and its dot at 119.
        auto* dot =
            new QGraphicsEllipseItem(timelineX(diagnostic.time, d) - kDotDiameter / 2.0,
                                     kLaneSpacing * (diagnostic.level + lanes) + 35.0, kDotDiameter,
                                     kDotDiameter, state.severityDots[diagnostic.level]);
        dot->setPen(Qt::NoPen);
        dot->setBrush(kSeverityColours[diagnostic.level]);
        dot->setToolTip(QString::fromStdString(state.log[diagnostic.line]));
    }
    // Asks about the log, not the diagnostics: a log whose lines were all skipped shows no such
    // text. The text goes one lane below CRITICAL.
    if (state.log.empty()) {
        addText(state, QStringLiteral("No recorded diagnostics for the current configuration."),
                kAxisLeft, kLaneSpacing * lanes + 114.0);
    }
    state.scene->setSceneRect(0.0, 0.0, kAxisLeft + kAxisWidth + kSceneRightMargin,
                              kLaneSpacing * lanes + 170.0);
    // Last, since it needs the new holders; it also fills the table for the filter now chosen.
    applySeverityFilter(state);
}

ReadOnlyTableModel* makeDiagnosticsModel(const TimelineState& state, QObject* parent) {
    const TimelineState* s = &state;
    std::vector<TableColumn> columns;
    columns.push_back(
        {QStringLiteral("Time [h]"),
         [s](int row) { return QString::number(shownDiagnostic(*s, row).time, 'f', 3); },
         [s](int row) { return QVariant(shownDiagnostic(*s, row).time); }});
    columns.push_back({QStringLiteral("Severity"), [s](int row) {
                           return QString::fromLatin1(kSeverities[shownDiagnostic(*s, row).level]);
                       }});
    columns.push_back({QStringLiteral("Recorded message"),
                       [s](int row) { return fromUtf8(messageOf(*s, shownDiagnostic(*s, row))); },
                       {},
                       true});
    return new ReadOnlyTableModel(std::move(columns), parent);
}

// Takes the time from the text of the clicked row's first cell, not from a position in `shown`.
// The height chosen is that of the middle severity lane: with no schedule lanes the scene is 170
// high and the view centres on y = 70.
void centreOnRow(TimelineState& state, const QModelIndex& index) {
    const QModelIndex timeCell = index.sibling(index.row(), 0);
    const ParsedNumber t = parseNumber(timeCell.data().toString());
    if (!timeCell.isValid() || !t.ok) {
        return;
    }
    state.view->centerOn(timelineX(t.value, state.duration), state.scene->height() - 100.0);
}

} // namespace

// Reads lines such as "t=1.250 h | WARNING | text". There the time ends at 7, the severity runs
// from 12 to 19 and the message starts at 22. Lines of another form, with an unknown severity or a
// time outside the run are left out without notice. The results keep the log's order.
std::vector<TimelineDiagnostic> timelineDiagnostics(const std::vector<std::string>& log,
                                                    double duration) {
    std::vector<TimelineDiagnostic> found;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const std::string_view line = log[i];
        if (!line.starts_with(kTimePrefix)) {
            continue;
        }
        const std::size_t timeEnd = line.find(kTimeEnd);
        if (timeEnd == std::string_view::npos) {
            continue;
        }
        const std::size_t severityStart = timeEnd + kTimeEnd.size();
        const std::size_t severityEnd = line.find(kSeparator, severityStart);
        if (severityEnd == std::string_view::npos) {
            continue;
        }
        const std::string_view timeText =
            line.substr(kTimePrefix.size(), timeEnd - kTimePrefix.size());
        const ParsedNumber t = parseNumber(fromUtf8(timeText));
        const int level = severityLevel(line.substr(severityStart, severityEnd - severityStart));
        // The slack admits times rounded up by the log: at a duration of 9.9996 an event at the
        // end is written as 10.000. timelineX then draws it at the end of the axis.
        if (!t.ok || !std::isfinite(t.value) || t.value < 0.0 ||
            t.value > duration + kLogTimeSlack || level < 0) {
            continue;
        }
        found.push_back({t.value, level, i, severityEnd + kSeparator.size()});
    }
    return found;
}

// Needs a positive, finite duration, which eventTimelineDialog checks before anything is drawn.
// Time 6 of 24 gives 260 + 780 * 0.25 = 455; times outside the run land on the nearer end of the
// axis.
double timelineX(double t, double duration) {
    return kAxisLeft + kAxisWidth * std::clamp(t / duration, 0.0, 1.0);
}

void eventTimelineDialog(QWidget* parent) {
    // The state outlives the dialog, whose table model reads it.
    TimelineState state;
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Graphical Event Timeline"));
    dialog.resize(1100, 720);
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(QStringLiteral(
        "Scheduled performance factors (%) and recorded simulation diagnostics are distinct. "
        "Diagnostic times use the existing log precision (0.001 h). Disabled schedules are "
        "excluded."));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    state.textColour = dialog.palette().color(QPalette::Text);
    state.filter = new QComboBox;
    state.filter->addItems({QStringLiteral("All diagnostics"),
                            QStringLiteral("Warnings and critical"),
                            QStringLiteral("Critical only")});
    layout->addWidget(state.filter);

    state.scene = new QGraphicsScene(&dialog);
    state.view = new QGraphicsView(state.scene);
    state.view->setDragMode(QGraphicsView::ScrollHandDrag);
    layout->addWidget(state.view, 2);

    state.model = makeDiagnosticsModel(state, &dialog);
    QTableView* table = makeReadOnlyTableView(state.model);
    layout->addWidget(table, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    // The Close button has the reject role, so it arrives as `rejected`.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    state.entities = eventEligibleEntities();
    state.duration = ezuSimulationSettings().duration;
    state.log = copyEventLog();
    // Without a usable duration there is no axis: the table stays empty, and the filter is left
    // unconnected because applySeverityFilter would need the holders that only
    // rebuildEventTimeline makes.
    if (!std::isfinite(state.duration) || state.duration <= 0.0) {
        hint->setText(QStringLiteral("Invalid simulation duration."));
    } else {
        state.diagnostics = timelineDiagnostics(state.log, state.duration);
        rebuildEventTimeline(state);
        QObject::connect(state.filter, &QComboBox::currentIndexChanged, &dialog,
                         [&state] { applySeverityFilter(state); });
        QObject::connect(table, &QTableView::clicked, &dialog,
                         [&state](const QModelIndex& index) { centreOnRow(state, index); });
    }
    dialog.exec();
}
