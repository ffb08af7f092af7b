/*
 * Edits the performance schedules of several entities through one table that shows a single entity
 * at a time. The dialog holds a working list of all schedules; choosing another entity first
 * stores the table into the list and then loads the new one. OK stores the visible entity the same
 * way and submits the full list, so edits made before a switch are included. A table that cannot
 * be read blocks both the switch and OK. The entry function gathers the entities, runs the dialog
 * and refreshes the window's status afterwards.
 */
#include "dialogs/performance_events_dialog.h"

#include "dialogs/time_series_editor.h"
#include "engine/engine_interface.h"
#include "widgets/dialog_frame.h"
#include "widgets/engine_commit.h"
#include "widgets/sample_table.h"
#include "widgets/status_refresh.h"
#include "widgets/theme.h"
#include "widgets/time_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// Given to readSamples and to the graphical editor alike, so both work with the same limit. The
// "100" that new rows start with is a separate literal and has to be changed along with it.
constexpr double kFullPerformance = 100.0;

QString invalidScheduleText() {
    return QStringLiteral("Check time ordering and performance range.");
}

class PerformanceEventsDialog {
public:
    PerformanceEventsDialog(QWidget* parent, std::vector<EventEntity> entities);
    void run() { dialog.exec(); }

private:
    void loadEntitySchedule();
    bool storeEntitySchedule();
    void switchEntity(int index);
    void setScheduleEnabled(bool enabled);
    void fillScheduleTimeGrid();
    void clearSchedule();
    void acceptPerformanceEvents();

    QDialog dialog;
    // The schedules of all entities, in combo order. The entry of the entity on screen may lag
    // behind the table until storeEntitySchedule runs.
    std::vector<EventEntity> working;
    // Index into `working` of the entity the table shows. It changes only after the old table was
    // stored, so it can briefly differ from the combo's index.
    int current = 0;
    QComboBox* entityCombo = nullptr;
    QCheckBox* enableBox = nullptr;
    QTableWidget* table = nullptr;
    QLineEdit* endField = nullptr;
    QLineEdit* stepField = nullptr;
    std::vector<QWidget*> scheduleWidgets; // follow the enable box
    QPushButton* editorButton = nullptr;
};

// The list must not be empty: the constructor ends by loading entry 0. editPerformanceEventsDialog
// checks this before it builds the dialog.
PerformanceEventsDialog::PerformanceEventsDialog(QWidget* parent, std::vector<EventEntity> entities)
    : dialog(parent), working(std::move(entities)) {
    dialog.setWindowTitle(QStringLiteral("Entity Performance Events"));
    dialog.resize(820, 650);
    auto* layout = makeDialogColumn(&dialog);
    layout->addWidget(makeSectionTitle(QStringLiteral("Entity performance schedule")));

    auto* entityForm = new QFormLayout;
    entityCombo = new QComboBox;
    // The first item added to an empty combo becomes selected, which matches `current` being 0.
    // The switch handler is connected later and does not see it.
    for (const EventEntity& entity : working) {
        entityCombo->addItem(QString::fromStdString(entity.label));
    }
    entityForm->addRow(QStringLiteral("Entity"), entityCombo);
    layout->addLayout(entityForm);
    enableBox = new QCheckBox(QStringLiteral("Enable performance schedule"));
    layout->addWidget(enableBox);
    table = makeSampleTable(QStringLiteral("Performance [%]"), 260);
    layout->addWidget(table, 1);

    layout->addWidget(makeSectionTitle(QStringLiteral("Time grid controls")));
    auto* gridForm = new QFormLayout;
    endField = new QLineEdit(QStringLiteral("23"));
    stepField = new QLineEdit(QStringLiteral("1"));
    gridForm->addRow(QStringLiteral("Time End [h]"), endField);
    gridForm->addRow(QStringLiteral("Time Step [h]"), stepField);
    layout->addLayout(gridForm);

    auto* gridButtons = new QHBoxLayout;
    auto* fillButton = new QPushButton(QStringLiteral("Fill Time Series"));
    fillButton->setToolTip(QStringLiteral("Generate time grid; matching values are retained."));
    auto* clearButton = new QPushButton(QStringLiteral("Clear schedule"));
    clearButton->setToolTip(QStringLiteral("Remove all samples for the selected entity."));
    gridButtons->addWidget(fillButton);
    gridButtons->addWidget(clearButton);
    gridButtons->addStretch();
    layout->addLayout(gridButtons);

    auto* rowButtons = new QHBoxLayout;
    auto* addButton = new QPushButton(QStringLiteral("Add event"));
    auto* removeButton = new QPushButton(QStringLiteral("Remove selected event"));
    editorButton = new QPushButton(QStringLiteral("Graphical editor..."));
    rowButtons->addWidget(addButton);
    rowButtons->addWidget(removeButton);
    rowButtons->addWidget(editorButton);
    rowButtons->addStretch();
    rowButtons->addWidget(makeSampleCountLabel(table));
    layout->addLayout(rowButtons);
    auto* buttons = makeOkCancelButtons(&dialog, [this] { acceptPerformanceEvents(); });
    layout->addWidget(buttons);

    // The entity combo and the enable box stay out of this list; otherwise a disabled schedule
    // could be neither left nor enabled again.
    scheduleWidgets = {table,       addButton, removeButton, fillButton,
                       clearButton, endField,  stepField};
    QObject::connect(entityCombo, &QComboBox::currentIndexChanged, &dialog,
                     [this](int index) { switchEntity(index); });
    QObject::connect(enableBox, &QCheckBox::toggled, &dialog,
                     [this](bool checked) { setScheduleEnabled(checked); });
    QObject::connect(addButton, &QPushButton::clicked, &dialog,
                     [this] { addSampleRow(table, QStringLiteral("100"), 0); });
    QObject::connect(removeButton, &QPushButton::clicked, &dialog,
                     [this] { removeCurrentSampleRow(table); });
    QObject::connect(fillButton, &QPushButton::clicked, &dialog,
                     [this] { fillScheduleTimeGrid(); });
    QObject::connect(clearButton, &QPushButton::clicked, &dialog, [this] { clearSchedule(); });
    QObject::connect(editorButton, &QPushButton::clicked, &dialog, [this] {
        if (enableBox->isChecked()) {
            timeSeriesEditorDialog(&dialog, table, kFullPerformance);
        }
    });
    loadEntitySchedule();
}

void PerformanceEventsDialog::setScheduleEnabled(bool enabled) {
    for (QWidget* widget : scheduleWidgets) {
        widget->setEnabled(enabled);
    }
    editorButton->setEnabled(enabled);
}

void PerformanceEventsDialog::loadEntitySchedule() {
    const EventEntity& entity = working[static_cast<std::size_t>(current)];
    {
        // The box is set by the program here, not by the user, so its toggle handler is kept quiet
        // until the rows are loaded.
        const QSignalBlocker blocker(enableBox);
        enableBox->setChecked(entity.enabled);
    }
    // Rows are appended below, so those of the previous entity have to go first.
    table->setRowCount(0);
    for (const EventPoint& point : entity.points) {
        appendTimeValueRow(table, point.time, point.percent);
    }
    // Called directly because the signal was blocked, and because no toggle would occur anyway
    // between two entities with the same state.
    setScheduleEnabled(entity.enabled);
}

// Copies the table and the enable box into the current entry. Returns false, with that entry
// untouched, when the table cannot be read; this applies to a disabled schedule too, whose samples
// are kept.
bool PerformanceEventsDialog::storeEntitySchedule() {
    const auto samples = readSamples(table, kFullPerformance);
    if (!samples) {
        return false;
    }
    EventEntity& entity = working[static_cast<std::size_t>(current)];
    // Replaces instead of adding: without this, storing three samples twice would leave six.
    entity.points.clear();
    for (const Sample& sample : *samples) {
        entity.points.push_back({sample.time, sample.value});
    }
    entity.enabled = enableBox->isChecked();
    return true;
}

void PerformanceEventsDialog::switchEntity(int index) {
    // Besides a missing selection, this ignores a change back to the entity already shown, which
    // would otherwise reload it.
    if (index == current || index < 0) {
        return;
    }
    if (!storeEntitySchedule()) {
        {
            // The combo has already moved to the new entity. Since `current` was not changed,
            // moving it back makes combo, table and box agree again, and the user's rows stay for
            // correction.
            const QSignalBlocker blocker(entityCombo);
            entityCombo->setCurrentIndex(current);
        }
        QMessageBox::warning(&dialog, QStringLiteral("Invalid schedule"), invalidScheduleText());
        return;
    }
    // Must follow the store and precede the load, as both use `current` to find their entry.
    current = index;
    loadEntitySchedule();
}

void PerformanceEventsDialog::fillScheduleTimeGrid() {
    fillTimeGridFromFields(
        &dialog, table, endField, stepField, scheduleTimeGrid(),
        {QStringLiteral("Schedule"),
         QStringLiteral("Enter nonnegative end and positive step; maximum 10000 samples."),
         QStringLiteral("Fill"),
         QStringLiteral("Replace time grid? Matching values are retained.")});
}

void PerformanceEventsDialog::clearSchedule() {
    // Only the table is emptied. The working entry keeps its points until the next store, so
    // Cancel still discards the clearing, and the enable box stays as it is.
    if (QMessageBox::question(&dialog, QStringLiteral("Clear schedule"),
                              QStringLiteral("Remove all samples for this entity?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        table->setRowCount(0);
    }
}

void PerformanceEventsDialog::acceptPerformanceEvents() {
    // An invalid table gives no engine text, so the warning falls back to the schedule rule.
    if (commitOrWarn(&dialog, QStringLiteral("Invalid schedule"), invalidScheduleText(),
                     [this](std::string& message) {
                         // Storing comes first so that the visible entity is part of the
                         // submission; if it fails, the engine is not called. After a refusal by
                         // the engine the working list already matches the table, and OK can
                         // simply be pressed again.
                         return storeEntitySchedule() && ezuSetEvents(working, message);
                     })) {
        dialog.accept();
    }
}

} // namespace

void editPerformanceEventsDialog(QWidget* window) {
    std::vector<EventEntity> entities = eventEligibleEntities();
    if (entities.empty()) {
        QMessageBox::information(window, QStringLiteral("Events"),
                                 QStringLiteral("No eligible entities configured."));
        return;
    }
    {
        // The inner block ends the dialog's life before the window is refreshed.
        PerformanceEventsDialog dialog(window, std::move(entities));
        dialog.run();
    }
    refreshStatusOf(window);
}
