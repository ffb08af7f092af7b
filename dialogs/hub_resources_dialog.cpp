/*
 * Lists the resources of one kind at one HUB and lets the user add, edit and remove them before
 * anything reaches the engine. The dialog class works on its own copy of the engine's records: a
 * change goes into that copy, rebuilds the visible list and locks the HUB choice. OK submits the
 * copy as a whole for the selected HUB, and a refusal leaves the dialog open with the edits
 * intact.
 */
#include "dialogs/hub_resources_dialog.h"

#include "dialogs/resource_dialog.h"
#include "engine/engine_interface.h"
#include "widgets/dialog_frame.h"
#include "widgets/engine_commit.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

QString kindTitle(int kind) {
    return kind == EntityKinds::BStorage ? QStringLiteral("Battery storage")
                                         : QString::fromLatin1(resourceListName(kind));
}

// Providers show their capacity, the other kinds their power, both under the same kW column. Six
// significant digits are for display only: 0.12345678 appears as 0.123457 while the record keeps
// its full value. The identifier is joined on after the substitution, so a "%1" inside it is left
// alone.
QString itemText(const ResourceView& record, int kind) {
    const double limit = kind == EntityKinds::Provider ? record.capacity : record.power;
    return QString::fromStdString(record.id) +
           QStringLiteral(" | %1 kW | %2 EUR/kWh | link %3 kW")
               .arg(QString::number(limit, 'g', 6), QString::number(record.tariff, 'g', 6),
                    QString::number(record.linkCapacity, 'g', 6));
}

class HubResourcesDialog {
public:
    HubResourcesDialog(QWidget* parent, int kind, int hub);
    void run() { dialog.exec(); }

private:
    void retitle();
    void fillResourceList();
    void reloadHubResourceList(int index);
    void addHubResource();
    void editCurrent();
    void removeCurrent();
    void markEdited();
    void acceptHubResources();

    QDialog dialog;
    const int kind;
    int hub;
    // The pending list. It must hold the records of `hub` and `kind`, in the order of the rows on
    // screen, because a row number is used directly as an index into it.
    std::vector<ResourceView> working;
    QComboBox* hubCombo = nullptr;
    QListWidget* list = nullptr;
    QPushButton* editButton = nullptr;
};

HubResourcesDialog::HubResourcesDialog(QWidget* parent, int kind, int hub)
    : dialog(parent), kind(kind), hub(hub), working(ezuResources(hub, kind)) {
    retitle();
    dialog.resize(820, 540);
    auto* layout = makeDialogColumn(&dialog);
    layout->addWidget(makeSectionTitle(kindTitle(kind)));

    auto* form = new QFormLayout;
    hubCombo = new QComboBox;
    for (int i = 1; i <= ezuHubCount(); ++i) {
        hubCombo->addItem(QStringLiteral("HUB %1").arg(i));
    }
    // Items are added from HUB 1 upwards, so the combo index equals the 0-based hub. The change
    // signal is connected further down, so this first selection does not trigger a reload.
    hubCombo->setCurrentIndex(hub);
    form->addRow(QStringLiteral("Select HUB"), hubCombo);
    layout->addLayout(form);

    list = new QListWidget;
    list->setAlternatingRowColors(true);
    list->setSpacing(3);
    layout->addWidget(list, 1);
    fillResourceList();

    auto* row = new QHBoxLayout;
    auto* addButton = new QPushButton(QStringLiteral("Add"));
    editButton = new QPushButton(QStringLiteral("Edit"));
    auto* removeButton = new QPushButton(QStringLiteral("Remove"));
    row->addWidget(addButton);
    row->addWidget(editButton);
    row->addWidget(removeButton);
    layout->addLayout(row);
    auto* buttons = makeOkCancelButtons(&dialog, [this] { acceptHubResources(); });
    layout->addWidget(buttons);

    QObject::connect(hubCombo, &QComboBox::currentIndexChanged, &dialog,
                     [this](int index) { reloadHubResourceList(index); });
    QObject::connect(addButton, &QPushButton::clicked, &dialog, [this] { addHubResource(); });
    QObject::connect(editButton, &QPushButton::clicked, &dialog, [this] { editCurrent(); });
    // Double-clicking goes through the button, so both ways of editing end in editCurrent.
    QObject::connect(list, &QListWidget::itemDoubleClicked, editButton, &QPushButton::click);
    QObject::connect(removeButton, &QPushButton::clicked, &dialog, [this] { removeCurrent(); });
}

void HubResourcesDialog::retitle() {
    dialog.setWindowTitle(
        QStringLiteral("HUB %1 — %2")
            .arg(QString::number(hub + 1), QString::fromLatin1(resourceListName(kind))));
}

void HubResourcesDialog::fillResourceList() {
    list->clear();
    for (const ResourceView& record : working) {
        list->addItem(itemText(record, kind));
    }
}

void HubResourcesDialog::reloadHubResourceList(int index) {
    // An index below 0 means the combo has no selection; there is no HUB to load then.
    if (index == hub || index < 0) {
        return;
    }
    // The hub has to change first: the query and the title below both read it.
    hub = index;
    working = ezuResources(hub, kind);
    retitle();
    fillResourceList();
}

// Pending edits belong to the selected HUB: once there are any, it cannot change.
void HubResourcesDialog::markEdited() {
    // Nothing enables the combo again, so reloadHubResourceList can no longer overwrite the edited
    // records; switching HUB takes a new dialog.
    hubCombo->setEnabled(false);
    fillResourceList();
}

void HubResourcesDialog::addHubResource() {
    if (working.size() >= static_cast<std::size_t>(kMaxResourcesPerList)) {
        return;
    }
    // The proposal joins the list only if its editor is accepted; Cancel drops it and leaves the
    // HUB choice unlocked.
    ResourceView record = newHubResource(hub, kind, working.size());
    if (editResourceDialog(&dialog, record, kind)) {
        working.push_back(record);
        markEdited();
    }
}

void HubResourcesDialog::editCurrent() {
    const int row = list->currentRow();
    if (row < 0) {
        return;
    }
    // Editing a copy keeps the listed record as it was when the editor is cancelled.
    ResourceView copy = working[static_cast<std::size_t>(row)];
    if (editResourceDialog(&dialog, copy, kind)) {
        working[static_cast<std::size_t>(row)] = copy;
        markEdited();
    }
}

void HubResourcesDialog::removeCurrent() {
    const int row = list->currentRow();
    if (row < 0) {
        return;
    }
    if (QMessageBox::question(&dialog, QStringLiteral("Remove"),
                              QStringLiteral("Remove resource and its associated events?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    working.erase(working.begin() + row);
    markEdited();
}

void HubResourcesDialog::acceptHubResources() {
    if (commitOrWarn(&dialog, QStringLiteral("CRC"), QString(), [this](std::string& message) {
            // On refusal `working` is untouched, so the user can correct it and press OK again.
            return ezuSetResources(hub, kind, working, message);
        })) {
        dialog.accept();
    }
}

} // namespace

ResourceView newHubResource(int hub, int kind, std::size_t listSize) {
    ResourceView record;
    // For hub 0, kind 2 and three listed records this gives "HUB1_Resource2_4": hub and list
    // position are shifted to start at 1, the kind is not.
    record.id = "HUB" + std::to_string(hub + 1) + "_Resource" + std::to_string(kind) + "_" +
                std::to_string(listSize + 1);
    return record;
}

void hubResourcesDialog(QWidget* parent, int kind, int hub) {
    HubResourcesDialog dialog(parent, kind, hub);
    dialog.run();
}
