/*
 * Lets the user choose what the power and economics reports contain, with one bit mask per report
 * group shown as a column of check boxes. The masks are read once on opening, the preset buttons
 * only change boxes, and OK turns the boxes back into masks and stores them.
 */
#include "dialogs/report_settings_dialog.h"

#include "engine/network_settings.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The content flags in bit order: 1, 2, 4, 8.
constexpr std::array<const char*, 4> kContentFlags = {
    "Summary and tables", "Detailed interval tables", "Graphs and curves",
    "Entity IDs and descriptions"};
// An index into kContentFlags, not a mask: index 1 stands for the bit of value 2.
constexpr int kDetailedIntervalTables = 1;

using ContentBoxes = std::array<QCheckBox*, kContentFlags.size()>;

// Returns pointers to boxes that their group owns; they stay valid while the dialog lives. A box's
// index in the array is its bit number, which maskOf and setMask rely on.
ContentBoxes addContentGroup(QHBoxLayout* row, const QString& title, unsigned int mask) {
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    ContentBoxes boxes{};
    for (std::size_t bit = 0; bit < kContentFlags.size(); ++bit) {
        boxes[bit] = new QCheckBox(QString::fromLatin1(kContentFlags[bit]), group);
        // With mask 5 (binary 0101), boxes 0 and 2 start checked.
        boxes[bit]->setChecked((mask & (1u << bit)) != 0);
        layout->addWidget(boxes[bit]);
    }
    layout->addStretch();
    row->addWidget(group);
    return boxes;
}

// Starts from zero and adds one bit per checked box, so the result lies between 0 and 15. A
// disabled box counts as well if it is checked.
unsigned int maskOf(const ContentBoxes& boxes) {
    unsigned int mask = 0;
    for (std::size_t bit = 0; bit < boxes.size(); ++bit) {
        if (boxes[bit]->isChecked()) {
            mask |= 1u << bit;
        }
    }
    return mask;
}

// Checks the boxes of `mask` and clears the others.
void setMask(const ContentBoxes& boxes, unsigned int mask) {
    for (std::size_t bit = 0; bit < boxes.size(); ++bit) {
        boxes[bit]->setChecked((mask & (1u << bit)) != 0);
    }
}

} // namespace

void showReportSettingsDialog(QWidget* parent) {
    const ReportOptions masks = ezuReportOptions();
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Report Settings"));
    dialog.resize(680, 440);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);

    layout->addWidget(makeSectionTitle(QStringLiteral("Report content")));

    auto* groups = new QHBoxLayout;
    const ContentBoxes power = addContentGroup(groups, QStringLiteral("Power"), masks.power);
    const ContentBoxes economics =
        addContentGroup(groups, QStringLiteral("Economics"), masks.economics);
    // The power reports have no interval tables; only the presets set this bit.
    power[kDetailedIntervalTables]->setEnabled(false);
    layout->addLayout(groups);

    auto* note = new QLabel(QStringLiteral("Report identity, duration, step and version are always "
                                           "included. Save Configuration to persist selections."));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* presets = new QHBoxLayout;
    auto* selectAll = new QPushButton(QStringLiteral("Select All"));
    auto* summary = new QPushButton(QStringLiteral("Summary Preset"));
    presets->addWidget(selectAll);
    presets->addWidget(summary);
    presets->addStretch();
    layout->addLayout(presets);
    QObject::connect(selectAll, &QPushButton::clicked, &dialog, [&] {
        // 15 is 1 + 2 + 4 + 8, all four boxes. Setting a box from code works on the disabled one
        // in the Power group too.
        setMask(power, 15);
        setMask(economics, 15);
    });
    QObject::connect(summary, &QPushButton::clicked, &dialog, [&] {
        // 13 is 1 + 4 + 8: everything except the detailed interval tables, whose boxes are cleared
        // in both groups.
        setMask(power, 13);
        setMask(economics, 13);
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // The only place that stores anything; leaving by Cancel discards box changes and presets
        // alike.
        ezuSetReportOptions(maskOf(power), maskOf(economics));
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.exec();
}
