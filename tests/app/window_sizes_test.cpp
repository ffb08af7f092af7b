/*
 * Measures the size at which windows open and checks that it fits the smallest screen, in the
 * light and the dark theme. The fixture sets style, font and theme for the whole application,
 * since all three change what a layout needs. Each modal dialog is opened through a DialogScript
 * whose step records the opened size and rejects the dialog, so the blocking call returns. Two
 * tests go further and lay the dialog out at that size, to see whether its fields or its time axis
 * would have to scroll.
 */
#include "app/main_window.h"

#include "app/menu_entry.h"
#include "bench/synthetic_results.h"
#include "dialogs/line_dialog.h"
#include "dialogs/resource_dialog.h"
#include "dialogs/time_series_editor.h"
#include "engine/configuration_state.h"
#include "gui_support/gui_test_support.h"
#include "results/provider_economics.h"
#include "views/graph_test_support.h"
#include "views/provider_economics_selector.h"
#include "views/results_graph_window.h"
#include "views/stability_heatmap.h"
#include "views/tlsf_line_selection_dialog.h"
#include "widgets/sample_table.h"
#include "widgets/theme.h"
#include "widgets/theme_aware_style.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGraphicsView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The smallest screen the program is used on.
constexpr QSize kScreen(1366, 768);

// The look the program starts with, in either theme.
class WindowSizesTest : public GuiFixture, public testing::WithParamInterface<bool> {
protected:
    // The saved font is taken before anything is changed. The fixed family and point size keep
    // text widths, and with them the measured sizes, independent of the font the test session
    // starts with.
    void SetUp() override {
        GuiFixture::SetUp();
        savedFont = QApplication::font();
        QApplication::setStyle(new ThemeAwareStyle(QStyleFactory::create("Fusion")));
        QFont font = savedFont;
        font.setFamily(QStringLiteral("Segoe UI"));
        font.setPointSize(10);
        QApplication::setFont(font);
        // The main window applies the stored appearance.
        QSettings().setValue(QStringLiteral("appearance/dark"), GetParam());
        // Applied here as well, because some tests open dialogs without ever creating a main
        // window.
        applyTheme(GetParam());
    }
    // Theme and font belong to the application and outlive the test, so they are put back before
    // the base fixture cleans up.
    void TearDown() override {
        applyTheme(false);
        QApplication::setFont(savedFont);
        GuiFixture::TearDown();
    }

    QFont savedFont;
};

// The size a window opens at: its default size, grown to what its layout needs.
QSize openedSize(QWidget* window) {
    // Polishing applies style and font to a window that has not been shown yet. Without it the
    // size hints could still come from the unstyled widget.
    window->ensurePolished();
    if (window->layout() != nullptr) {
        // Forces a pending layout to be computed now, so that the minimum size hint below is
        // current.
        window->layout()->activate();
    }
    // Takes the larger value for width and height separately: a default of 850 x 600 with a hint
    // of 700 x 640 gives 850 x 640.
    return window->size().expandedTo(window->minimumSizeHint());
}

// Lays the window out at the size it opens at, which it returns.
QSize resizeToOpenedSize(QWidget* window) {
    // The size is fixed before resizing, and the second activate() moves the children to their
    // final places, which callers then measure. Unlike openedSize, this needs a window that has a
    // layout.
    const QSize size = openedSize(window);
    window->resize(size);
    window->layout()->activate();
    return size;
}

// The failure message gives both numbers, so it shows at once which side is too large.
std::string fitText(const QString& name, QSize size) {
    return QStringLiteral("%1 opens at %2 x %3")
        .arg(name)
        .arg(size.width())
        .arg(size.height())
        .toStdString();
}

TEST_P(WindowSizesTest, EveryWindowOpensWithinTheSmallestScreen) {
    // The results are filled before the windows open, so that the result views are measured with
    // content in them.
    fillSyntheticRun({4, 2, 48, 0.5});
    Window window;
    // Both rectangles start at the origin, so contains() compares the sizes alone: 1366 x 768
    // still fits, a width of 1367 does not.
    EXPECT_TRUE(QRect(QPoint(), kScreen).contains(QRect(QPoint(), openedSize(&window))))
        << fitText("The main window", openedSize(&window));
    const QStringList entries[] = {
        {"View", "Inspect Network Topology..."},
        {"View", "Interactive Topology Editor..."},
        {"View", "Dynamic Power Flow..."},
        {"View", "Dynamic Economic Flow..."},
        {"View", "Dynamic Network Observatory..."},
        {"Network Settings", "HUBs..."},
        {"Network Settings", "Providers..."},
        {"Network Settings", "Consumers..."},
        {"Network Settings", "B_Storage..."},
        {"Network Settings", "Sinkers..."},
        {"Network Settings", "External Providers..."},
        {"Network Settings", "Inter-HUB Transmission Lines..."},
        {"Economics", "Tariffs..."},
        {"Economics", "Market Settlement Settings..."},
        {"Simulation", "Simulation Settings..."},
        {"Simulation", "Event Triggering..."},
        {"Results", "Graphical Event Timeline..."},
        {"Results", "Scenario Results Dashboard..."},
        {"Results", "Report Settings..."},
        {"Results", "Hubs", "Power", "Graphs..."},
        {"Results", "Transmission Lines", "Economics", "Graphs..."},
        {"Tools", "Network Health and Diagnostics..."},
        {"Tools", "Energy Balance and Conservation Auditor..."},
        {"Tools", "Economic Balance Auditor..."},
        {"Tools", "Stability", "Graphs..."},
        {"Help", "Contact and Technical Support..."},
        {"Help", "About EZU..."},
    };
    for (const QStringList& path : entries) {
        QAction* action = menuEntry(window, path);
        // Fatal, because the entry is triggered below; a renamed or moved entry is reported with
        // its path.
        ASSERT_NE(action, nullptr) << path.join(" > ").toStdString();
        QSize size;
        DialogScript script;
        script.then([&size](QWidget* dialog) {
            size = openedSize(dialog);
            // The cast is unchecked, so an entry whose window is not a QDialog must not be added
            // to the list.
            static_cast<QDialog*>(dialog)->reject();
        });
        script.run([action] { action->trigger(); });
        // If the entry opened no dialog, size would keep its invalid default and the fit check
        // below would say nothing.
        ASSERT_TRUE(script.allStepsDone()) << path.join(" > ").toStdString();
        EXPECT_TRUE(QRect(QPoint(), kScreen).contains(QRect(QPoint(), size)))
            << fitText(path.join(" > "), size);
    }
}

// The windows that other windows open.
TEST_P(WindowSizesTest, WindowsOpenedFromOtherWindowsFitToo) {
    fillSyntheticRun({4, 2, 48, 0.5});
    Window window;
    // Runs a command, lets the steps in `before` handle the dialogs that come first, and measures
    // the one after them. With no such steps the first dialog is measured.
    const auto check = [](const char* name, const std::function<void()>& command,
                          std::vector<DialogScript::Step> before = {}) {
        QSize size;
        DialogScript script;
        for (DialogScript::Step& step : before) {
            // `before` is passed by value, so its steps can be moved out without touching the
            // caller's vector.
            script.then(std::move(step));
        }
        script.then([&size](QWidget* dialog) {
            size = openedSize(dialog);
            static_cast<QDialog*>(dialog)->reject();
        });
        script.run(command);
        EXPECT_TRUE(script.allStepsDone()) << name;
        EXPECT_TRUE(QRect(QPoint(), kScreen).contains(QRect(QPoint(), size)))
            << fitText(QString::fromLatin1(name), size);
    };
    LineRecord line = defaultNewLine();
    check("Line", [&line] { editLineDialog(nullptr, line, true); });
    // The table stands in for the one in a resource dialog. It gets two rows so that the editor
    // has a series to load.
    QTableWidget* table = makeSampleTable(QStringLiteral("Demand [kW]"), 280);
    appendTimeValueRow(table, 0.0, 1.0);
    appendTimeValueRow(table, 24.0, 2.0);
    check("Time series editor", [table] { timeSeriesEditorDialog(nullptr, table, 5.0); });
    // The table was made without a parent, and the editor that used it has returned, so the test
    // deletes it here.
    delete table;
    QSet<QString> selected;
    check("TLSF directions", [&selected] {
        tlsfLineSelectionDialog(nullptr, {QStringLiteral("HUB1 to HUB2")}, selected);
    });
    // The auditor's "Graphs and PDF..." opens the audit graphs over it.
    const auto openAuditGraphs = [](QWidget* auditor) {
        for (QPushButton* button : auditor->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Graphs and PDF...")) {
                // The click does not return until the graphs dialog is closed. The next step of
                // the script measures and rejects that dialog, and then the auditor is rejected
                // below.
                button->click();
            }
        }
        static_cast<QDialog*>(auditor)->reject();
    };
    check("Energy audit graphs",
          [&window] {
              menuEntry(window, {"Tools", "Energy Balance and Conservation Auditor..."})->trigger();
          },
          {openAuditGraphs});

    // The selector is fetched and driven directly, without a script, because this call returns
    // while the selector is still open.
    showProviderEconomicsGraphs(false);
    ProviderEconomicsSelector* selector = providerEconomicsSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(QRect(QPoint(), kScreen).contains(QRect(QPoint(), openedSize(selector))))
        << fitText("Provider economics selection", openedSize(selector));
    // Everything is selected first, so that the show button has something to plot.
    selector->selectAllButton()->click();
    selector->showButton()->click();
    ASSERT_FALSE(resultsGraphWindows().isEmpty());
    ResultsGraphWindow* graphs = resultsGraphWindows().first();
    EXPECT_TRUE(QRect(QPoint(), kScreen).contains(QRect(QPoint(), openedSize(graphs))))
        << fitText("Provider economics graphs", openedSize(graphs));
    closeResultsGraphWindows();
    // No event loop runs here, so deletions postponed with deleteLater are delivered by hand
    // before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whether a field belongs to the sample section: the table and the fields that fill it.
bool inSampleSection(QWidget* field, QWidget* content) {
    // Climbs from the field towards the content and stops below it. The content must be left out:
    // it holds the table itself, so every field would otherwise count as part of the sample
    // section.
    for (QWidget* w = field; w != nullptr && w != content; w = w->parentWidget()) {
        if (w->findChild<QTableWidget*>() != nullptr) {
            return true;
        }
    }
    return false;
}

// Every field of a record, up to the sample table of the kinds that have one, shows without
// scrolling at the dialog's default size.
TEST_P(WindowSizesTest, ResourceFieldsShowWithoutScrolling) {
    const std::pair<int, const char*> kinds[] = {
        {0, "Provider"}, {1, "Consumer"}, {2, "B_Storage"}, {3, "Sinker"}};
    // The number is the kind handed to the dialog, and the name serves the failure messages.
    for (const auto& [kind, name] : kinds) {
        ResourceView record;
        record.id = "R1";
        record.profile = {{0.0, 1.0}, {12.0, 2.0}, {24.0, 1.0}};
        QStringList hidden;
        int fields = 0;
        QSize size;
        DialogScript script;
        script.then([&](QWidget* dialog) {
            // The dialog is really resized here, because the positions of the fields are compared
            // below and not just its size.
            size = resizeToOpenedSize(dialog);
            auto* scroll = dialog->findChild<QScrollArea*>();
            QWidget* content = scroll->widget();
            content->layout()->activate();
            for (QWidget* field : content->findChildren<QWidget*>()) {
                // Keeps the input widgets that show for this kind. Hidden fields have no place to
                // check, and the sample section is allowed to scroll.
                if (!(qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
                      qobject_cast<QCheckBox*>(field)) ||
                    !field->isVisibleTo(content) || inSampleSection(field, content)) {
                    continue;
                }
                ++fields;
                // Field coordinates are turned into viewport coordinates, so a field that is even
                // partly outside the visible area counts as hidden.
                const QRect shown =
                    QRect(field->mapTo(scroll->viewport(), QPoint()), field->size());
                if (!scroll->viewport()->rect().contains(shown)) {
                    auto* form = qobject_cast<QFormLayout*>(content->layout());
                    QWidget* label = form ? form->labelForField(field) : nullptr;
                    // Names the field by its form label where there is one, otherwise by its
                    // widget class, so that the failure lists what is out of sight.
                    hidden << (qobject_cast<QLabel*>(label) ? qobject_cast<QLabel*>(label)->text()
                                                            : field->metaObject()->className());
                }
            }
            static_cast<QDialog*>(dialog)->reject();
        });
        // The init-capture copies `kind`, since a structured binding cannot portably be captured
        // by its plain name.
        script.run([&record, kind = kind] { editResourceDialog(nullptr, record, kind); });
        // Guards the check below: if the filter skipped every field, the hidden list would be
        // empty and the test would pass without testing anything.
        EXPECT_GE(fields, 7) << name;
        EXPECT_EQ(hidden, QStringList()) << name;
        EXPECT_TRUE(QRect(QPoint(), kScreen).contains(QRect(QPoint(), size)))
            << fitText(name, size);
    }
}

// The time axis under the heatmap shows whole, its last label included.
TEST_P(WindowSizesTest, HeatmapShowsItsWholeTimeAxis) {
    // From one hour to a year, because the tick labels of the axis change in width with the range.
    for (const int hours : {1, 24, 168, 8760}) {
        std::vector<double> times;
        std::vector<double> values;
        for (int i = 0; i <= 48; ++i) {
            // Gives 49 evenly spaced times with both ends included: for 24 hours they are 0, 0.5
            // and so on up to 24.
            times.push_back(hours * i / 48.0);
            values.push_back(0.8);
        }
        std::vector<double> boundaries = times;
        // One boundary more than there are values, so the last value also has an end: for 24 hours
        // it starts at 24 and ends at 24.5.
        boundaries.push_back(hours + 0.5);
        std::vector<HeatmapRow> rows;
        for (const char* name : {"SSF(t) [dimensionless]", "PSF(t) [dimensionless]",
                                 "GSF(t) [dimensionless]", "TLSF(t) HUB1->HUB2 [dimensionless]"}) {
            rows.push_back(
                {QString::fromLatin1(name),
                 {samplesOf(TemporalTypes::IntervalRate, times, values, boundaries, name)}});
        }
        // Starts at -1, which no scroll range can give, so a step that never ran fails the check
        // for 0.
        int hidden = -1;
        QSize size;
        DialogScript script;
        script.then([&](QWidget* dialog) {
            size = resizeToOpenedSize(dialog);
            auto* view = dialog->findChild<QGraphicsView*>();
            // A scroll range of 0 means that the whole width is in view. A larger one is the
            // number of pixels cut off.
            hidden =
                view->horizontalScrollBar()->maximum() - view->horizontalScrollBar()->minimum();
            static_cast<QDialog*>(dialog)->reject();
        });
        script.run([&rows] { heatmapDialog(nullptr, rows); });
        EXPECT_EQ(hidden, 0) << hours << " h: the time axis scrolls by " << hidden;
        EXPECT_TRUE(QRect(QPoint(), kScreen).contains(QRect(QPoint(), size)))
            << fitText(QStringLiteral("Heatmap"), size);
    }
}

// Runs each test twice and puts the theme into its name, so a failure says which look does not
// fit.
INSTANTIATE_TEST_SUITE_P(Themes, WindowSizesTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Dark" : "Light";
                         });

} // namespace
