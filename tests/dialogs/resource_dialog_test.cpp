/*
 * Drives the modal dialog behind editResourceDialog for kinds 0 to 3 and checks its rows, its
 * validation and what reaches the ResourceView passed in. Because the call blocks until the dialog
 * closes, the steps are queued in a DialogScript first, one per dialog expected in turn, and the
 * call then runs inside script.run. Results come back through captured locals, the recorded titles
 * and texts, and the record itself. tryOk packs the usual sequence for OK and fillGrid the one for
 * the time grid. Entry 0 of the titles is the resource dialog, so entry 1 is what opened on top of
 * it.
 */
#include "dialogs/resource_dialog.h"

#include "dialogs/series_preview.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/profiles.h"
#include "gui_support/dialog_test_helpers.h"
#include "gui_support/gui_test_support.h"
#include "widgets/number_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class ResourceDialogTest : public GuiFixture {};

// Returns null when the dialog has no table, as for kinds 2 and 3; the tests that use the result
// unchecked open kind 0 or 1.
QTableWidget* sampleTable(QWidget* dialog) {
    return dialog->findChild<QTableWidget*>();
}

ResourceView provider(double pmax) {
    ResourceView record;
    record.id = "P1";
    record.capacity = pmax;
    record.power = pmax;
    return record;
}

// Opens the dialog, runs `edit` on it, presses OK and answers every warning with OK, then
// cancels the dialog if it is still open. Returns the dialog's result.
struct OkAttempt {
    bool accepted = false;
    QStringList titles;
    QStringList texts;
};

// The record is passed by reference and the dialog writes into it field by field, so after a
// refusal it can hold some of the typed values, which the tests use to see what was stored. Kind
// is 0 for provider, 1 for consumer, 2 for battery and 3 for sinker.
OkAttempt tryOk(ResourceView& record, int kind, const std::function<void(QWidget*)>& edit) {
    DialogScript script;
    script
        .then([edit](QWidget* dialog) {
            edit(dialog);
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        })
        .then(pressButton(QMessageBox::Ok))
        .then(rejectDialog());
    OkAttempt attempt;
    script.run([&] { attempt.accepted = editResourceDialog(nullptr, record, kind); });
    attempt.titles = script.titles();
    attempt.texts = script.texts();
    return attempt;
}

TEST_F(ResourceDialogTest, TitleAndRowsFollowTheKind) {
    const QStringList head = {"Identification", "ID", "Description", "Power and tariff"};
    const QStringList link = {"Tariff [EUR/kWh]", "Local transmission link",
                              "Local line capacity [kW]", "Efficiency [0–1]", "Distance [km]"};
    // The kinds differ in the label of the limit row and in what follows the shared link rows.
    // Kinds 2 and 3 have no sample table, so for them header keeps its empty initial value and
    // must match an empty valueHeader.
    const struct {
        int kind;
        QString title;
        QStringList rows;
        QString valueHeader;
    } cases[] = {
        {0, "Provider parameters",
         head + QStringList{"Pmax [kW]"} + link + QStringList{"Fixed Power at Pmax", "Time series"},
         "Available generation [kW]"},
        {1, "Consumer parameters",
         head + QStringList{"Maximum demand [kW]"} + link + QStringList{"Time series"},
         "Demand [kW]"},
        {2, "Battery storage parameters",
         head + QStringList{"Power [kW]"} + link +
             QStringList{"Storage and charging", "Energy capacity [kWh]", "Initial SOC [%]",
                         "Minimum SOC [%]", "Maximum SOC [%]", "Sell profit [%]",
                         "Maximum charge [kW] (-1 = legacy)", "Charging mode"},
         ""},
        {3, "Sinker parameters", head + QStringList{"Power [kW]"} + link, ""},
    };
    for (const auto& c : cases) {
        ResourceView record;
        QStringList rows;
        QString header;
        QStringList modes;
        QSize size;
        DialogScript script;
        script.then([&](QWidget* dialog) {
            rows = formRows(formOf(dialog));
            size = dialog->size();
            if (QTableWidget* table = sampleTable(dialog)) {
                header = table->horizontalHeaderItem(1)->text();
            }
            // Reads the first combo box found under the dialog. The six modes are expected for all
            // four kinds, although Charging mode is a listed row just for kind 2, so the combo box
            // has to exist in the others too.
            auto* mode = dialog->findChild<QComboBox*>();
            for (int i = 0; mode && i < mode->count(); ++i) {
                modes << mode->itemText(i);
            }
            rejectDialog()(dialog);
        });
        bool result = true;
        script.run([&] { result = editResourceDialog(nullptr, record, c.kind); });
        EXPECT_FALSE(result);
        EXPECT_EQ(script.titles(), QStringList({c.title}));
        EXPECT_EQ(rows, c.rows) << c.kind;
        EXPECT_EQ(header, c.valueHeader);
        EXPECT_EQ(size, QSize(850, 760));
        EXPECT_EQ(modes, QStringList({"Mode 0", "Mode 1", "Mode 2", "Mode 3", "Mode 4", "Mode 5"}));
    }
}

TEST_F(ResourceDialogTest, OkStoresTheEntriesOfEveryKind) {
    ResourceView battery;
    battery.chargingMode = 4;
    battery.profile = {{0, 1}, {2, 3}};
    const OkAttempt attempt = tryOk(battery, 2, [](QWidget* dialog) {
        // The outer blanks are trimmed on storing, giving B7. Further down, 1e2 shows that
        // exponent notation is read as 100, and -1 that the maximum charge accepts a negative
        // number.
        setFieldText(dialog, "ID", "  B7  ");
        setFieldText(dialog, "Description", "Roof battery");
        setFieldText(dialog, "Power [kW]", "12.5");
        setFieldText(dialog, "Energy capacity [kWh]", "1e2");
        setFieldText(dialog, "Maximum charge [kW] (-1 = legacy)", "-1");
        qobject_cast<QComboBox*>(formField(dialog, "Charging mode"))->setCurrentIndex(5);
    });
    EXPECT_TRUE(attempt.accepted);
    EXPECT_EQ(attempt.titles, QStringList({"Battery storage parameters"}));
    EXPECT_EQ(battery.id, "B7");
    EXPECT_EQ(battery.description, "Roof battery");
    EXPECT_EQ(battery.power, 12.5);
    EXPECT_EQ(battery.capacity, 100.0);
    EXPECT_EQ(battery.chargingMode, 5);
    // No sample section: the stored profile survives.
    EXPECT_EQ(battery.profile, (std::vector<ProfilePoint>{{0, 1}, {2, 3}}));

    // Kinds without the combo and the box carry their values through.
    ResourceView sinker;
    sinker.id = "S";
    sinker.chargingMode = 3;
    sinker.fixedAtPmax = true;
    EXPECT_TRUE(tryOk(sinker, 3, [](QWidget*) {}).accepted);
    EXPECT_EQ(sinker.chargingMode, 3);
    EXPECT_TRUE(sinker.fixedAtPmax);
}

TEST_F(ResourceDialogTest, NumberFieldsMustBeFiniteAndEarlierFieldsKeepTheirValues) {
    // QString's own conversion to double accepts inf and nan, so these two need a separate
    // finiteness test. The decimal comma in 1,5 has to be refused as well, not read as 1.5.
    for (const QString& text : QStringList{"", "abc", "inf", "nan", "1,5"}) {
        ResourceView record = provider(10);
        record.tariff = 0.3;
        const OkAttempt attempt = tryOk(record, 0, [&](QWidget* dialog) {
            // Pmax is read before the bad field and Distance after it. Capacity therefore goes
            // from 10 to 20, while distance stays at 0 instead of becoming 9, because reading
            // stops at the first bad field.
            setFieldText(dialog, "Pmax [kW]", "20");
            setFieldText(dialog, "Local line capacity [kW]", text);
            setFieldText(dialog, "Distance [km]", "9");
        });
        EXPECT_FALSE(attempt.accepted);
        EXPECT_EQ(attempt.titles[1], "Invalid value") << text.toStdString();
        EXPECT_EQ(attempt.texts[1], "Enter finite numeric values.");
        // The 20 outlives both the refusal and the cancel, so a caller that gets false may hold a
        // partly changed record.
        EXPECT_EQ(record.capacity, 20.0);
        EXPECT_EQ(record.distance, 0.0);
    }
}

TEST_F(ResourceDialogTest, IdAndDescriptionLimits) {
    // The limit counts UTF-8 bytes, not characters: 80 letters d fit and 81 do not, and 40
    // two-byte letters already use up the 80, so one more d is refused.
    const QString eighty(80, 'd');
    const QString twoByte(40, QChar(0x00E9)); // 40 x "é" = 80 UTF-8 bytes
    // An ID of three blanks trims to nothing and counts as missing. The 120-letter ID passes, so
    // the 80-byte limit applies to the description alone.
    const struct {
        QString id;
        QString description;
        bool accepted;
    } cases[] = {
        {"R", eighty, true},           {"R", eighty + "d", false}, {"R", twoByte, true},
        {"R", twoByte + "d", false},   {"   ", "", false},         {"", "x", false},
        {QString(120, 'i'), "", true},
    };
    for (const auto& c : cases) {
        ResourceView record;
        const OkAttempt attempt = tryOk(record, 3, [&](QWidget* dialog) {
            setFieldText(dialog, "ID", c.id);
            setFieldText(dialog, "Description", c.description);
        });
        EXPECT_EQ(attempt.accepted, c.accepted) << c.description.toStdString();
        if (!c.accepted) {
            EXPECT_EQ(attempt.titles[1], "Resource");
            EXPECT_EQ(attempt.texts[1], "Enter an ID and a description of at most 80 bytes.");
        } else {
            EXPECT_EQ(record.description, c.description.toStdString());
            EXPECT_EQ(record.id, c.id.toStdString());
        }
    }
}

// A file may hold IDs and descriptions that are not UTF-8; the fields show them with
// replacement characters, and only a field the user changed takes its text's UTF-8.
TEST_F(ResourceDialogTest, UntouchedTextFieldsKeepTheirBytes) {
    // The bytes 0xff and 0xfe cannot occur in UTF-8, so converting these strings to QString and
    // back would change them. An unedited field must therefore leave the record's original
    // std::string in place.
    const std::string id = "P\xff";
    const std::string description = "Roof \xfe\x80 array";
    const struct {
        QString field; // the text field edited besides the tariff, or none
        QString text;
        std::string id;
        std::string description;
    } cases[] = {
        {"", "", id, description},
        {"ID", " Q ", "Q", description},
        {"Description", "South", id, "South"},
    };
    // Editing one text field must not disturb the other: with the ID changed to Q the description
    // keeps its raw bytes, and the reverse. The tariff changes in every case, so 0.2 shows that
    // the entries were stored even when neither text field was touched.
    for (const auto& c : cases) {
        ResourceView record = provider(10);
        record.id = id;
        record.description = description;
        const OkAttempt attempt = tryOk(record, 0, [&](QWidget* dialog) {
            setFieldText(dialog, "Tariff [EUR/kWh]", "0.2");
            if (!c.field.isEmpty()) {
                setFieldText(dialog, c.field, c.text);
            }
        });
        SCOPED_TRACE(c.field.toStdString());
        EXPECT_TRUE(attempt.accepted);
        EXPECT_EQ(record.tariff, 0.2);
        EXPECT_EQ(record.id, c.id);
        EXPECT_EQ(record.description, c.description);
    }
}

TEST_F(ResourceDialogTest, ProfileBoundIsThePowerLimitTypedInTheSameDialog) {
    // The record opens with a limit of 50. A sample of 80 passes once 80 is typed, and 7.01 fails
    // once 7 is typed, so the bound comes from the field and not from the stored record. The limit
    // is inclusive, times may start at 0 but not below it and must rise strictly, and an empty
    // table is valid.
    const struct {
        int kind;
        QString limitLabel;
        QString limit;
        QStringList rows;
        bool accepted;
    } cases[] = {
        {0, "Pmax [kW]", "80", {"0=10", "1=80"}, true},
        {0, "Pmax [kW]", "80", {"0=10", "1=80.5"}, false},
        {0, "Pmax [kW]", "80", {"0=10", "0=20"}, false},
        {0, "Pmax [kW]", "80", {"0=10", "1="}, false},
        {0, "Pmax [kW]", "80", {"0=-1"}, false},
        {0, "Pmax [kW]", "80", {"-1=1"}, false},
        {1, "Maximum demand [kW]", "7", {"0=7", "0.5=0"}, true},
        {1, "Maximum demand [kW]", "7", {"0=7.01"}, false},
        {1, "Maximum demand [kW]", "7", {}, true},
    };
    for (const auto& c : cases) {
        ResourceView record = provider(50);
        record.profile = {{0, 1}};
        const OkAttempt attempt = tryOk(record, c.kind, [&](QWidget* dialog) {
            setFieldText(dialog, c.limitLabel, c.limit);
            setTableRows(sampleTable(dialog), c.rows);
        });
        EXPECT_EQ(attempt.accepted, c.accepted) << c.rows.join(' ').toStdString();
        if (c.accepted) {
            EXPECT_EQ(static_cast<int>(record.profile.size()), c.rows.size());
        } else {
            EXPECT_EQ(attempt.titles[1], "Profile");
            EXPECT_EQ(attempt.texts[1], "Complete all samples; times must increase and power "
                                        "must be within configured bounds.");
            // The numbers and the ID were stored before the profile was read.
            EXPECT_EQ(record.id, "P1");
            EXPECT_EQ(record.profile, (std::vector<ProfilePoint>{{0, 1}}));
        }
    }
}

TEST_F(ResourceDialogTest, FixedAtPmaxDisablesTheSamplesAndKeepsTheProfile) {
    ResourceView record = provider(50);
    record.profile = {{0, 5}, {1, 6}};
    // Both flags start at the opposite of the expected value, so the checks fail if the edit does
    // not run.
    bool enabledBefore = false;
    bool enabledAfter = true;
    const OkAttempt attempt = tryOk(record, 0, [&](QWidget* dialog) {
        QTableWidget* table = sampleTable(dialog);
        EXPECT_EQ(tableRows(table), QStringList({"0=5", "1=6"}));
        // Neither row could pass as a profile: 999 is above the limit of 50, and bad is no time.
        // OK still succeeds because the fixed box takes the table out of the reading, and the
        // stored 5 and 6 remain.
        setTableRows(table, {"0=999", "bad="});
        enabledBefore = table->isEnabled();
        clickButton(dialog, "Fixed Power at Pmax");
        enabledAfter = table->isEnabled();
    });
    EXPECT_TRUE(attempt.accepted);
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(enabledAfter);
    EXPECT_TRUE(record.fixedAtPmax);
    EXPECT_EQ(record.profile, (std::vector<ProfilePoint>{{0, 5}, {1, 6}}));

    // The first attempt left fixedAtPmax set in the record, so this second dialog must open with
    // the table already disabled.
    bool enabledAtOpening = true;
    tryOk(record, 0, [&](QWidget* dialog) { enabledAtOpening = sampleTable(dialog)->isEnabled(); });
    EXPECT_FALSE(enabledAtOpening);
}

// Fills a Consumer's grid with "Maximum demand [kW]" at `limit` and answers the replace
// question with Yes when the table had rows.
QStringList fillGrid(const QStringList& rows, const QString& end, const QString& step,
                     QStringList* titles = nullptr, const QString& limit = "7.5") {
    // A default record opened as kind 1, so the limit comes from the text typed in the first step.
    // The callers pass at least one row, which makes the replace question appear for the second
    // step to answer.
    ResourceView record;
    QStringList result;
    DialogScript script;
    script
        .then([&](QWidget* dialog) {
            setFieldText(dialog, "Maximum demand [kW]", limit);
            setTableRows(sampleTable(dialog), rows);
            // Both grid fields are found by tooltip, so a changed tooltip would leave the default
            // end or step in place without an error here.
            auto fields = dialog->findChildren<QLineEdit*>();
            for (QLineEdit* field : fields) {
                if (field->toolTip() == "Last time on the generated grid [h]") {
                    field->setText(end);
                } else if (field->toolTip() == "Interval between samples [h]") {
                    field->setText(step);
                }
            }
            clickButton(dialog, "Fill Time Series");
        })
        .then(pressYesOrOk())
        .then([&](QWidget* dialog) {
            result = tableRows(sampleTable(dialog));
            rejectDialog()(dialog);
        });
    script.run([&] { editResourceDialog(nullptr, record, 1); });
    if (titles) {
        *titles = script.titles();
    }
    return result;
}

// Rows without a retained value start at the power limit typed in the dialog, so that the
// graphical editor has points to drag; without a valid limit they stay empty.
TEST_F(ResourceDialogTest, TimeGridUsesTheProductsKeepsMatchingValuesAndStartsAtTheLimit) {
    QStringList titles;
    EXPECT_EQ(fillGrid({"7=1"}, "0", "0.5", &titles), QStringList({"0=7.5"}));
    EXPECT_EQ(titles[1], "Time grid");
    // Times are the products i * step up to the end: 1 / 0.25 = 4 gives five rows, counting the
    // one at 0. The old value at 0 is kept and the others get the limit of 7.5.
    EXPECT_EQ(fillGrid({"0=1"}, "1", "0.25"),
              QStringList({"0=1", "0.25=7.5", "0.5=7.5", "0.75=7.5", "1=7.5"}));
    EXPECT_EQ(fillGrid({"0=5", "1.5=7", "2=9"}, "2", "1"), QStringList({"0=5", "1=7.5", "2=9"}));
    // A limit that is text or, in the next case, negative cannot serve as a starting value, so new
    // rows stay blank while matching values are still kept. The old row x=1 has no readable time
    // and matches nothing.
    EXPECT_EQ(fillGrid({"0=5", "1.5=7", "2=9"}, "2", "1", nullptr, "x"),
              QStringList({"0=5", "1=", "2=9"}));
    EXPECT_EQ(fillGrid({"x=1"}, "1", "0.5", nullptr, "-3"), QStringList({"0=", "0.5=", "1="}));
    // 3 x 0.3 is a little below 0.9 and is written with all its digits.
    const QStringList fine = fillGrid({"0=1"}, "1", "0.3");
    // 1 / 0.3 is about 3.33, so the grid holds the products for 0 to 3 and ends near 0.9, without
    // an extra row at 1.
    EXPECT_EQ(fine.size(), 4);
    EXPECT_EQ(fine.last(), shortestNumberText(3 * 0.3) + "=7.5");
    EXPECT_NE(fine.last(), "0.9=7.5");
    EXPECT_EQ(fillGrid({"0=1"}, "24", "0.5").size(), 49);
}

// The engine repeats a profile with the time of its last sample: the grid the dialog offers
// must make a day of 24 hours, whose hour 5 comes again at 29 h.
TEST_F(ResourceDialogTest, DefaultTimeGridMakesADailyCycle) {
    ResourceView record;
    record.id = "C1";
    record.power = 10;
    QString end;
    QString step;
    const OkAttempt attempt = tryOk(record, 1, [&](QWidget* dialog) {
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
            if (field->toolTip() == "Last time on the generated grid [h]") {
                end = field->text();
            } else if (field->toolTip() == "Interval between samples [h]") {
                step = field->text();
            }
        }
        clickButton(dialog, "Fill Time Series"); // an empty table: no question
        sampleTable(dialog)->item(5, 1)->setText("3");
    });
    ASSERT_TRUE(attempt.accepted) << attempt.texts.join(" | ").toStdString();
    EXPECT_EQ(end, "24");
    EXPECT_EQ(step, "1");
    // Hours 0 to 24 make 25 samples. The one at 24 h sets the period; a grid ending at 23 h would
    // repeat an hour early.
    ASSERT_EQ(record.profile.size(), 25u);
    EXPECT_EQ(record.profile.back().time, 24.0);

    std::string error;
    ASSERT_TRUE(ezuSetResources(0, 1, {record}, error)) << error;
    const ResourceRecord& stored = g_hubs[0].consumers[0];
    EXPECT_EQ(stored.profilePeriod, 24.0);
    EXPECT_EQ(profileValueAt(stored, 5.0), 3.0);
    // With a period of 24, 29 h falls on 29 - 24 = 5 and gives the edited 3, while 28 h falls on 4
    // and gives the untouched 10, the consumer's power limit.
    EXPECT_EQ(profileValueAt(stored, 29.0), 3.0);
    EXPECT_EQ(profileValueAt(stored, 28.0), 10.0);
}

// A grid filled over a resource without samples can be shaped by dragging at once.
TEST_F(ResourceDialogTest, AFilledGridCanBeDraggedInTheGraphicalEditor) {
    ResourceView record = provider(50);
    QStringList rows;
    DialogScript script;
    script
        .then([](QWidget* dialog) {
            for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
                if (field->toolTip() == "Last time on the generated grid [h]") {
                    field->setText("4");
                }
            }
            clickButton(dialog, "Fill Time Series");
            clickButton(dialog, "Graphical editor...");
        })
        .then([](QWidget* editor) {
            auto* preview = editor->findChild<SeriesPreview*>();
            ASSERT_NE(preview, nullptr);
            const QPointF point = preview->samplePoint(2, 50);
            // Sends the event straight to the preview, so the drag does not depend on the real
            // pointer. The buttons argument is the state after the event: left held during the
            // press and move, none at the release.
            const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
                QMouseEvent event(type, at, preview->mapToGlobal(at), Qt::LeftButton, buttons,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(preview, &event);
            };
            send(QEvent::MouseButtonPress, point, Qt::LeftButton);
            EXPECT_EQ(preview->draggedRow(), 2);
            const QRectF plot = preview->plotRect();
            // Widget y grows downwards, so half the plot height above the bottom is the middle of
            // a scale from 0 to 50, which is 25. The x stays the same, so the sample keeps its
            // time.
            send(QEvent::MouseMove, QPointF(point.x(), plot.bottom() - plot.height() * 0.5),
                 Qt::LeftButton);
            // The release is sent at the starting point, yet 25 is expected in the end, so it must
            // finish the drag without moving the sample back.
            send(QEvent::MouseButtonRelease, point, Qt::NoButton);
            clickStandardButton(editor, QDialogButtonBox::Ok);
        })
        .then([&](QWidget* dialog) {
            rows = tableRows(sampleTable(dialog));
            rejectDialog()(dialog);
        });
    script.run([&] { editResourceDialog(nullptr, record, 0); });
    EXPECT_EQ(rows, QStringList({"0=50", "1=50", "2=25", "3=50", "4=50"}));
}

TEST_F(ResourceDialogTest, TimeGridRefusesBadEndOrStepAndNoKeepsTheTable) {
    // The end must be finite and not below 0, and the step above 0. With end 10000 and step 1 the
    // grid would have 10001 samples, one over the maximum.
    for (const auto& [end, step] : std::vector<std::pair<QString, QString>>{
             {"-1", "1"}, {"10", "0"}, {"10000", "1"}, {"x", "1"}, {"inf", "1"}}) {
        QStringList titles;
        ResourceView record;
        QStringList texts;
        DialogScript script;
        QStringList rows;
        // The names end and step are structured bindings, which a lambda cannot capture directly
        // before C++20, so the next step copies them by initialisation. Its single row shows
        // whether a refusal leaves the table as it was.
        script
            .then([&, end = end, step = step](QWidget* dialog) {
                setTableRows(sampleTable(dialog), {"0=3"});
                for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
                    // The end field is found by its default of 24. Another field may also read 1,
                    // so for the step the tooltip is checked as well.
                    if (field->text() == "24") {
                        field->setText(end);
                    } else if (field->text() == "1" && field->toolTip().startsWith("Interval")) {
                        field->setText(step);
                    }
                }
                clickButton(dialog, "Fill Time Series");
            })
            .then(pressButton(QMessageBox::Ok))
            .then([&](QWidget* dialog) {
                rows = tableRows(sampleTable(dialog));
                rejectDialog()(dialog);
            });
        script.run([&] { editResourceDialog(nullptr, record, 1); });
        EXPECT_EQ(script.titles()[1], "Time grid");
        // The table has a row, yet this warning opens and not the replace question, so end and
        // step are checked before the user is asked.
        EXPECT_EQ(script.texts()[1], "Enter valid end and step (maximum 10000 samples).");
        EXPECT_EQ(rows, QStringList({"0=3"}));
    }

    ResourceView record;
    DialogScript declined;
    QStringList rows;
    declined
        .then([](QWidget* dialog) {
            setTableRows(sampleTable(dialog), {"0=3"});
            clickButton(dialog, "Fill Time Series");
        })
        .then(pressButton(QMessageBox::No))
        .then([&](QWidget* dialog) {
            rows = tableRows(sampleTable(dialog));
            rejectDialog()(dialog);
        });
    declined.run([&] { editResourceDialog(nullptr, record, 1); });
    EXPECT_EQ(declined.titles()[1], "Time grid");
    EXPECT_EQ(declined.texts()[1], "Replace grid? Matching values will be retained.");
    EXPECT_EQ(rows, QStringList({"0=3"}));
}

TEST_F(ResourceDialogTest, AddAndRemoveSamplesWithTheCounter) {
    ResourceView record;
    QStringList counts;
    QStringList rows;
    int rowsAtLimit = 0;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        QTableWidget* table = sampleTable(dialog);
        QLabel* count = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().endsWith(" samples")) {
                count = label;
            }
        }
        ASSERT_NE(count, nullptr);
        counts << count->text();
        clickButton(dialog, "Add sample");
        clickButton(dialog, "Add sample");
        setTableRows(table, {"0=1", "2.5=2"});
        clickButton(dialog, "Add sample");
        // A time that cannot be read gives the next new row nothing to continue from, so that row
        // starts at 0, as the expected 0= shows. The value cells of added rows stay blank.
        table->item(2, 0)->setText("late");
        clickButton(dialog, "Add sample");
        counts << count->text();
        rows = tableRows(table);
        // Removes row 1 and brings the count from 4 to 3. The second click finds no current cell
        // and must remove nothing.
        table->setCurrentCell(1, 1);
        clickButton(dialog, "Remove sample");
        table->setCurrentCell(-1, -1);
        clickButton(dialog, "Remove sample");
        counts << count->text();

        table->setRowCount(10000);
        clickButton(dialog, "Add sample");
        rowsAtLimit = table->rowCount();
        rejectDialog()(dialog);
    });
    script.run([&] { editResourceDialog(nullptr, record, 1); });
    EXPECT_EQ(counts, QStringList({"0 samples", "4 samples", "3 samples"}));
    EXPECT_EQ(rows, QStringList({"0=1", "2.5=2", "late=", "0="}));
    EXPECT_EQ(rowsAtLimit, 10000);
}

TEST_F(ResourceDialogTest, GraphicalEditorNeedsAValidPowerLimit) {
    for (const QString& limit : QStringList{"-1", "x", "inf"}) {
        ResourceView record = provider(5);
        DialogScript script;
        script
            .then([&](QWidget* dialog) {
                setFieldText(dialog, "Pmax [kW]", limit);
                clickButton(dialog, "Graphical editor...");
            })
            .then(pressButton(QMessageBox::Ok))
            .then(rejectDialog());
        script.run([&] { editResourceDialog(nullptr, record, 0); });
        EXPECT_EQ(script.titles()[1], "Power limit");
        EXPECT_EQ(script.texts()[1], "Enter a valid power limit first.");
    }

    ResourceView record = provider(5);
    record.profile = {{0, 1}};
    QStringList rows;
    DialogScript script;
    script
        .then([](QWidget* dialog) {
            // The stored limit is 5 and the typed one 8. That the editor accepts a sample of 8
            // shows it was opened with the typed limit.
            setFieldText(dialog, "Pmax [kW]", "8");
            clickButton(dialog, "Graphical editor...");
        })
        .then([](QWidget* editor) {
            auto* table = editor->findChild<QTableWidget*>();
            table->item(0, 1)->setText("8");
            clickStandardButton(editor, QDialogButtonBox::Ok);
        })
        .then([&](QWidget* dialog) {
            rows = tableRows(sampleTable(dialog));
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        });
    bool accepted = false;
    script.run([&] { accepted = editResourceDialog(nullptr, record, 0); });
    EXPECT_EQ(script.titles()[1], "Graphical time-series editor");
    EXPECT_EQ(rows, QStringList({"0=8"}));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(record.profile, (std::vector<ProfilePoint>{{0, 8}}));
}

} // namespace
