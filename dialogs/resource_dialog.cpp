/*
 * Edits one ResourceView in a modal form whose rows depend on the resource kind. Building the form
 * registers the resource's numbers as pairs of field and record member, and OK walks that list to
 * parse and store them, so a new number needs just one more registered row. Providers and
 * Consumers also get a sample table, filled by hand, from a time grid or in the graphical editor;
 * the last two take the power limit from the first registered field. OK stores the numbers before
 * it reads the samples, because the power just stored bounds them.
 */
#include "dialogs/resource_dialog.h"

#include "dialogs/time_series_editor.h"
#include "widgets/dialog_frame.h"
#include "widgets/kept_text.h"
#include "widgets/number_text.h"
#include "widgets/sample_table.h"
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
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Compared with std::string::size(), so it counts bytes, not characters: 40 characters of two
// bytes each already fill the limit.
constexpr int kMaxDescriptionBytes = 80;
// The combo index is stored as the mode itself, so the choices 0 to 5 must stay in numeric order
// without gaps.
constexpr int kChargingModes = 6;

// Ties a line edit to the ResourceView number it shows. The member pointer names no particular
// record; storeNumbers applies it to the one being edited. The widget tree owns the field, so
// nothing is deleted through this pointer.
struct ParameterBinding {
    QLineEdit* field;
    double ResourceView::*member;
};
using ParameterBindings = std::vector<ParameterBinding>;

// Shows the record's current value and registers the field for OK. The order of the calls matters,
// because powerLimit reads whichever row was registered first.
void addParameterRow(ParameterBindings& bindings, QFormLayout* form, const QString& label,
                     double ResourceView::*member, const ResourceView& record) {
    QLineEdit* field = makeNumberField(record.*member);
    form->addRow(label, field);
    bindings.push_back({field, member});
}

// Used for the window and for the heading inside it. A kind outside the three named cases gets the
// Sinker title.
QString windowTitleFor(int kind) {
    switch (kind) {
    case EntityKinds::Provider:
        return QStringLiteral("Provider parameters");
    case EntityKinds::Consumer:
        return QStringLiteral("Consumer parameters");
    case EntityKinds::BStorage:
        return QStringLiteral("Battery storage parameters");
    default:
        return QStringLiteral("Sinker parameters");
    }
}

// For the other kinds the section is not built and its widget pointers stay null, so code that
// uses the table has to be guarded by the same kinds.
bool hasSampleSection(int kind) {
    return kind == EntityKinds::Provider || kind == EntityKinds::Consumer;
}

void addSectionRow(QFormLayout* form, const QString& title) {
    form->addRow(makeSectionTitle(title));
}

// Holds the widgets and the record for one run of the form. The connected lambdas capture `this`,
// so the object has to stay where it is while the dialog lives; the QDialog member already rules
// out copying.
class ResourceDialog {
public:
    ResourceDialog(QWidget* parent, ResourceView& record, int kind);
    // Blocks until the dialog closes. Accepted is reached through acceptResourceDialog, after its
    // checks have passed.
    bool run() { return dialog.exec() == QDialog::Accepted; }

private:
    void buildForm(QFormLayout* form);
    QWidget* buildSampleSection();
    // The power limit field as a number, when it holds a finite one of at least 0.
    std::optional<double> powerLimit() const;
    void openGraphicalEditor();
    void fillResourceTimeGrid();
    void acceptResourceDialog();
    bool storeNumbers();
    void warn(const QString& title, const QString& text);

    QDialog dialog;
    ResourceView& record;
    const int kind;
    // Filled by buildForm. The front entry is the power limit: `capacity` for a Provider, `power`
    // for the other kinds.
    ParameterBindings bindings;
    QLineEdit* idField = nullptr;
    QLineEdit* descriptionField = nullptr;
    QComboBox* modeCombo = nullptr;
    QCheckBox* fixedBox = nullptr;
    // Null for B_Storage and Sinker, as are the table and the two grid fields below.
    QWidget* sampleSection = nullptr;
    QTableWidget* table = nullptr;
    QLineEdit* endField = nullptr;
    QLineEdit* stepField = nullptr;
};

ResourceDialog::ResourceDialog(QWidget* parent, ResourceView& record, int kind)
    : dialog(parent), record(record), kind(kind) {
    dialog.setWindowTitle(windowTitleFor(kind));
    // Tall enough for every B_Storage field, "Charging mode" the last, without scrolling.
    dialog.resize(850, 760);
    auto* layout = makeDialogColumn(&dialog);
    layout->addWidget(makeSectionTitle(windowTitleFor(kind)));

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* form = new QFormLayout(content);
    applyFormLayoutStyle(form);
    // QScrollArea expects the content's layout to be in place before setWidget, so the form is
    // built first.
    buildForm(form);
    scroll->setWidget(content);
    // The stretch gives spare height to the scroll area; the buttons stay outside it and remain
    // visible however long the form is.
    layout->addWidget(scroll, 1);

    // The handler closes the dialog itself once the entries pass, so a refused OK leaves the form
    // open with what was typed.
    auto* buttons = makeOkCancelButtons(&dialog, [this] { acceptResourceDialog(); });
    layout->addWidget(buttons);
}

void ResourceDialog::buildForm(QFormLayout* form) {
    addSectionRow(form, QStringLiteral("Identification"));
    idField = new QLineEdit(QString::fromStdString(record.id));
    descriptionField = new QLineEdit(QString::fromStdString(record.description));
    form->addRow(QStringLiteral("ID"), idField);
    form->addRow(QStringLiteral("Description"), descriptionField);

    addSectionRow(form, QStringLiteral("Power and tariff"));
    // This has to be the first parameter row, because powerLimit takes bindings.front(). Put
    // another row above it and the graphical editor and the time grid would use that number as
    // their limit.
    if (kind == EntityKinds::Provider) {
        addParameterRow(bindings, form, QStringLiteral("Pmax [kW]"), &ResourceView::capacity,
                        record);
    } else {
        addParameterRow(bindings, form,
                        kind == EntityKinds::Consumer ? QStringLiteral("Maximum demand [kW]")
                                                      : QStringLiteral("Power [kW]"),
                        &ResourceView::power, record);
    }
    addParameterRow(bindings, form, QStringLiteral("Tariff [EUR/kWh]"), &ResourceView::tariff,
                    record);

    addSectionRow(form, QStringLiteral("Local transmission link"));
    addParameterRow(bindings, form, QStringLiteral("Local line capacity [kW]"),
                    &ResourceView::linkCapacity, record);
    addParameterRow(bindings, form, QStringLiteral("Efficiency [0–1]"),
                    &ResourceView::linkEfficiency, record);
    addParameterRow(bindings, form, QStringLiteral("Distance [km]"), &ResourceView::distance,
                    record);

    // The mode and the check box exist for every kind, so a kind that does not show them
    // carries its values through OK unchanged.
    modeCombo = new QComboBox(&dialog);
    for (int mode = 0; mode < kChargingModes; ++mode) {
        modeCombo->addItem(QStringLiteral("Mode %1").arg(mode));
    }
    modeCombo->setCurrentIndex(record.chargingMode);
    fixedBox = new QCheckBox(QStringLiteral("Fixed Power at Pmax"), &dialog);
    fixedBox->setChecked(record.fixedAtPmax);
    // Both widgets are children of the dialog but have no place in a layout yet, so left visible
    // they would lie over its top left corner.
    modeCombo->hide();
    fixedBox->hide();

    if (kind == EntityKinds::BStorage) {
        addSectionRow(form, QStringLiteral("Storage and charging"));
        // `capacity` is an energy here and the power limit of a Provider above. Each kind binds it
        // at most once; with two fields on one member, the later one would win on OK.
        addParameterRow(bindings, form, QStringLiteral("Energy capacity [kWh]"),
                        &ResourceView::capacity, record);
        addParameterRow(bindings, form, QStringLiteral("Initial SOC [%]"),
                        &ResourceView::initialSoc, record);
        addParameterRow(bindings, form, QStringLiteral("Minimum SOC [%]"), &ResourceView::minSoc,
                        record);
        addParameterRow(bindings, form, QStringLiteral("Maximum SOC [%]"), &ResourceView::maxSoc,
                        record);
        addParameterRow(bindings, form, QStringLiteral("Sell profit [%]"),
                        &ResourceView::sellProfit, record);
        // A -1 gets through OK because storeNumbers asks for a finite number and does not look at
        // the sign.
        addParameterRow(bindings, form, QStringLiteral("Maximum charge [kW] (-1 = legacy)"),
                        &ResourceView::maxCharge, record);
        form->addRow(QStringLiteral("Charging mode"), modeCombo);
        // Adding a widget to a layout does not undo an explicit hide(), so it has to be shown
        // again.
        modeCombo->show();
    }
    if (kind == EntityKinds::Provider) {
        form->addRow(fixedBox);
        fixedBox->show();
    }
    if (hasSampleSection(kind)) {
        // buildSampleSection also sets sampleSection, so it must run before the two statements
        // that follow.
        form->addRow(QStringLiteral("Time series"), buildSampleSection());
        // A Provider fixed at Pmax has its samples greyed out, and OK then leaves the stored
        // profile alone. The flag does not disable the section of a Consumer, even when it is set
        // in the record.
        sampleSection->setEnabled(kind != EntityKinds::Provider || !record.fixedAtPmax);
        QObject::connect(fixedBox, &QCheckBox::toggled, sampleSection,
                         [this](bool checked) { sampleSection->setEnabled(!checked); });
    }
}

QWidget* ResourceDialog::buildSampleSection() {
    sampleSection = new QWidget;
    auto* layout = new QVBoxLayout(sampleSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(makeSectionTitle(QStringLiteral("Scheduled power samples")));

    table =
        makeSampleTable(kind == EntityKinds::Provider ? QStringLiteral("Available generation [kW]")
                                                      : QStringLiteral("Demand [kW]"),
                        280);
    // From here on the table holds the working state; the stored profile is rewritten once OK has
    // accepted the samples.
    for (const ProfilePoint& point : record.profile) {
        appendTimeValueRow(table, point.time, point.value);
    }
    layout->addWidget(table);

    auto* grid = new QHBoxLayout;
    // A profile repeats with the time of its last sample: a daily grid ends at 24 h (a grid
    // ending at 23 h would repeat every 23 hours).
    endField = new QLineEdit(QStringLiteral("24"));
    endField->setToolTip(QStringLiteral("Last time on the generated grid [h]"));
    stepField = new QLineEdit(QStringLiteral("1"));
    stepField->setToolTip(QStringLiteral("Interval between samples [h]"));
    auto* fillButton = new QPushButton(QStringLiteral("Fill Time Series"));
    fillButton->setToolTip(QStringLiteral("Generate time grid; matching values are retained."));
    grid->addWidget(new QLabel(QStringLiteral("End [h]")));
    grid->addWidget(endField);
    grid->addWidget(new QLabel(QStringLiteral("Step [h]")));
    grid->addWidget(stepField);
    grid->addWidget(fillButton);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* addButton = new QPushButton(QStringLiteral("Add sample"));
    auto* removeButton = new QPushButton(QStringLiteral("Remove sample"));
    auto* editorButton = new QPushButton(QStringLiteral("Graphical editor..."));
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addWidget(editorButton);
    buttons->addStretch();
    buttons->addWidget(makeSampleCountLabel(table));
    layout->addLayout(buttons);

    QObject::connect(fillButton, &QPushButton::clicked, &dialog,
                     [this] { fillResourceTimeGrid(); });
    QObject::connect(addButton, &QPushButton::clicked, &dialog,
                     [this] { addSampleRow(table, QString(), kMaxSampleRows); });
    QObject::connect(removeButton, &QPushButton::clicked, &dialog,
                     [this] { removeCurrentSampleRow(table); });
    QObject::connect(editorButton, &QPushButton::clicked, &dialog,
                     [this] { openGraphicalEditor(); });
    return sampleSection;
}

// Reads the text in the form, not the record, so a limit that was just typed counts before any OK.
// Zero is a valid limit.
std::optional<double> ResourceDialog::powerLimit() const {
    const ParsedNumber limit = parseNumber(bindings.front().field->text());
    if (!limit.ok || !std::isfinite(limit.value) || limit.value < 0.0) {
        return std::nullopt;
    }
    return limit.value;
}

// The editor needs the limit to bound dragging and to mark points above it, so it does not open
// without one. It writes its result into `table`, so there is nothing to copy back here.
void ResourceDialog::openGraphicalEditor() {
    const std::optional<double> limit = powerLimit();
    if (!limit) {
        warn(QStringLiteral("Power limit"), QStringLiteral("Enter a valid power limit first."));
        return;
    }
    timeSeriesEditorDialog(&dialog, table, *limit);
}

void ResourceDialog::fillResourceTimeGrid() {
    // New rows start at the power limit typed in the dialog: empty cells would leave the
    // graphical editor nothing to drag.
    const std::optional<double> limit = powerLimit();
    // An unreadable limit does not stop the grid: the start text is then empty, and the user fills
    // in the values.
    fillTimeGridFromFields(&dialog, table, endField, stepField,
                           profileTimeGrid(limit ? shortestNumberText(*limit) : QString()),
                           {QStringLiteral("Time grid"),
                            QStringLiteral("Enter valid end and step (maximum 10000 samples)."),
                            QStringLiteral("Time grid"),
                            QStringLiteral("Replace grid? Matching values will be retained.")});
}

void ResourceDialog::warn(const QString& title, const QString& text) {
    QMessageBox::warning(&dialog, title, text);
}

// Each value that reads is stored at once, so the fields before a failing one keep theirs.
bool ResourceDialog::storeNumbers() {
    for (const ParameterBinding& binding : bindings) {
        const ParsedNumber number = parseNumber(binding.field->text());
        // Finiteness is tested apart from `ok`, so that neither infinity nor NaN can reach the
        // record.
        if (!number.ok || !std::isfinite(number.value)) {
            return false;
        }
        record.*binding.member = number.value;
    }
    return true;
}

// Checks and stores in stages: numbers, then ID and description, then mode and flag, then samples.
// A refusal at one stage leaves the results of the earlier ones in the record, and the next OK
// runs through all stages again.
void ResourceDialog::acceptResourceDialog() {
    if (!storeNumbers()) {
        warn(QStringLiteral("Invalid value"), QStringLiteral("Enter finite numeric values."));
        return;
    }
    // Trimmed for the empty test and for an edited ID: typing " A1 " stores "A1", and an ID of
    // blanks alone is refused.
    const QString id = idField->text().trimmed();
    const std::string description = keptOrEditedText(descriptionField->text(), record.description);
    if (id.isEmpty() || description.size() > kMaxDescriptionBytes) {
        warn(QStringLiteral("Resource"),
             QStringLiteral("Enter an ID and a description of at most 80 bytes."));
        return;
    }
    // An ID left as it was keeps its bytes, blanks included.
    record.id = idField->text() == QString::fromStdString(record.id) ? record.id : id.toStdString();
    record.description = description;
    // A stored mode outside the six choices leaves the combo empty; keep it as it was.
    if (modeCombo->currentIndex() >= 0) {
        record.chargingMode = modeCombo->currentIndex();
    }
    // Has to be stored before readsProfile is worked out, which tests the new flag and not the one
    // the form was opened with.
    record.fixedAtPmax = fixedBox->isChecked();

    const bool readsProfile =
        kind == EntityKinds::Consumer || (kind == EntityKinds::Provider && !record.fixedAtPmax);
    if (readsProfile) {
        // This is the limit stored a moment ago by storeNumbers. Raising Pmax from 50 to 60
        // therefore lets a sample of 55 pass in the same OK.
        const double bound = kind == EntityKinds::Provider ? record.capacity : record.power;
        const auto samples = readSamples(table, bound);
        if (!samples) {
            warn(QStringLiteral("Profile"),
                 QStringLiteral("Complete all samples; times must increase and power must be "
                                "within configured bounds."));
            return;
        }
        // Cleared after the whole table has been read, so a refused table leaves the stored
        // profile intact.
        record.profile.clear();
        for (const Sample& sample : *samples) {
            record.profile.push_back({sample.time, sample.value});
        }
    }
    dialog.accept();
}

} // namespace

bool editResourceDialog(QWidget* parent, ResourceView& record, int kind) {
    ResourceDialog dialog(parent, record, kind);
    return dialog.run();
}
