/*
 * Exercises the Help menu commands without starting a viewer or browser: the fixture replaces the
 * URL opener with one that records each address in opened and lets accept decide whether it
 * succeeds. Tests change accept midway to play a missing, refusing or working viewer, and a
 * DialogScript answers the message boxes that follow. Files are really created beside the test
 * program, where the commands look for them, and are listed in created so that TearDown removes
 * them. The documentation test also reads the built PDF with external tools.
 */
#include "app/help_commands.h"

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "gui_support/dialog_test_helpers.h"
#include "gui_support/gui_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>

#include "support/pdf_tools.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <vector>

namespace {

// Records what reaches the shell and answers as told.
class HelpCommandsTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // The lambda reads the member accept at each call, so a test can change the answer without
        // installing a new opener.
        setUrlOpener([this](const QUrl& url) {
            opened << url.toString();
            return accept(url);
        });
    }
    void TearDown() override {
        // The installed opener captures this, so it has to be replaced before the fixture is
        // destroyed.
        setUrlOpener({});
        for (const QString& path : created) {
            // Folders are removed with their contents and files singly; the order of created
            // decides what goes first.
            QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
        }
        GuiFixture::TearDown();
    }

    QString beside(const QString& relative) {
        return QDir(QCoreApplication::applicationDirPath()).filePath(relative);
    }
    void createFile(const QString& relative) {
        const QString folder = QFileInfo(beside(relative)).path();
        // Only a folder made here is listed for removal; one that was there before the test stays.
        if (!QDir(folder).exists()) {
            QDir().mkpath(folder);
            created.prepend(folder); // removed with what it holds
        }
        QFile file(beside(relative));
        // Failing here ends createFile alone, before the path is listed for removal.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        // Prepending puts the file ahead of its folder, so it is removed first.
        created.prepend(beside(relative));
    }

    QStringList opened;
    std::function<bool(const QUrl&)> accept = [](const QUrl&) { return true; };
    QStringList created;
};

// The page (from 1) of each named destination that pdfinfo lists.
std::map<std::string, int> destinationPages(const std::string& file) {
    const CommandResult listed = runPdfTool("pdfinfo -dests", file);
    std::map<std::string, int> pages;
    // Matches a row such as 5 [ XYZ 72 700 null ] "chapter.2" and captures 5 and chapter.2.
    // Headings and other rows do not match and are skipped.
    const std::regex line(R"re(^ *([0-9]+) \[[^\]]*\] "([^"]+)"$)re");
    std::istringstream lines(listed.output);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_match(text, match, line)) {
            pages[match[2].str()] = std::stoi(match[1].str());
        }
    }
    return pages;
}

TEST_F(HelpCommandsTest, DocumentationOpensAtItsDestinationOrWarns) {
    const QString primary = beside("Documentation/Orvalendrix_EZU_Documentation.pdf");
    const QString alternative = beside("Orvalendrix_EZU_Documentation.pdf");
    // Both places must be empty at the start: a file left over from an earlier run would make the
    // missing case below open it.
    ASSERT_FALSE(QFile::exists(primary));
    ASSERT_FALSE(QFile::exists(alternative));
    DialogScript missing;
    missing.then(pressButton(QMessageBox::Ok));
    missing.run([] { openDocumentation(nullptr, "page.iii"); });
    EXPECT_EQ(missing.titles(), QStringList({"EZU Documentation"}));
    EXPECT_EQ(missing.texts(),
              QStringList({"Documentation missing or unreadable. Expected one of:\n" + primary +
                           "\n" + alternative}));
    EXPECT_TRUE(opened.isEmpty());

    // Only the alternative beside the program.
    createFile("Orvalendrix_EZU_Documentation.pdf");
    openDocumentation(nullptr, "chapter.18");
    EXPECT_EQ(opened,
              QStringList({QUrl::fromLocalFile(alternative).toString() + "#nameddest=chapter.18"}));

    // A viewer that refuses the destination still gets the file; the primary wins.
    createFile("Documentation/Orvalendrix_EZU_Documentation.pdf");
    opened.clear();
    // Refuses an address with a fragment and accepts the plain one, so two attempts are recorded:
    // first with the destination, then without.
    accept = [](const QUrl& url) { return !url.hasFragment(); };
    openDocumentation(nullptr, "section.9.10");
    EXPECT_EQ(opened,
              QStringList({QUrl::fromLocalFile(primary).toString() + "#nameddest=section.9.10",
                           QUrl::fromLocalFile(primary).toString()}));

    // Now the plain file is refused as well, and only then does the user get a message, which
    // names the primary path.
    accept = [](const QUrl&) { return false; };
    DialogScript refused;
    refused.then(pressButton(QMessageBox::Ok));
    refused.run([] { openDocumentation(nullptr, "page.iii"); });
    EXPECT_EQ(refused.texts(), QStringList({"Cannot open documentation:\n" + primary}));

    // The guide the build writes beside the program, found there, holds every Help entry's
    // destination on the page of its chapter.
    const QString built = QStringLiteral(EZU_DOCUMENTATION_FILE);
    // The two paths come from the build as macros; comparing them ties the place where the guide
    // is written to the folder of the program.
    ASSERT_EQ(built, QDir(QStringLiteral(EZU_PROGRAM_FOLDER))
                         .filePath("Documentation/Orvalendrix_EZU_Documentation.pdf"));
    ASSERT_TRUE(QFileInfo(built).isFile()) << built.toStdString();
    const CommandResult check = runPdfTool("qpdf --check", built.toStdString());
    EXPECT_EQ(check.exitCode, 0) << check.output;

    // A copy beside this test program stands where the program finds its own.
    accept = [](const QUrl&) { return true; };
    // QFile::copy does not overwrite, so the placeholder made by createFile has to go first. Its
    // path is still in created, so TearDown removes the copy too.
    QFile::remove(primary);
    ASSERT_TRUE(QFile::copy(built, primary));
    Window window;
    QMenu* help = findMenuByTitle(&window, "Help");
    ASSERT_NE(help, nullptr);

    const std::map<std::string, int> pages = destinationPages(built.toStdString());
    const std::string text = pdfText(built.toStdString()).output;
    // Starts with one empty page, and each form feed opens the next: "A\fB\f" gives A, B and an
    // empty last element. Page p, counted from 1, is therefore at index p - 1.
    std::vector<std::string> pageTexts(1);
    for (const char c : text) {
        if (c == '\f') {
            pageTexts.emplace_back();
        } else {
            pageTexts.back().push_back(c);
        }
    }
    const std::pair<const char*, const char*> entries[] = {
        {"EZU Documentation...", "Contents"},
        {"Getting Started...", "Getting Started"},
        {"Example Scenario Library...", "Example Scenario Library"},
        {"Capabilities and Limitations...", "Capabilities and Limitations"},
    };
    for (const auto& [entry, heading] : entries) {
        SCOPED_TRACE(entry);
        // Cleared for each entry, so the size check below proves that this one action opened
        // exactly one address.
        opened.clear();
        QAction* action = findActionByText(help, entry);
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_EQ(opened.size(), 1);
        const QUrl url(opened.first());
        EXPECT_EQ(url.toLocalFile(), primary);
        ASSERT_TRUE(url.fragment().startsWith("nameddest="));
        // Drops the ten characters of "nameddest=", leaving the bare name used as key in pages.
        const std::string name = url.fragment().mid(10).toStdString();
        ASSERT_EQ(pages.count(name), 1u) << name;
        const int page = pages.at(name);
        // Page numbers up to pageTexts.size() pass, which keeps the index page - 1 below within
        // the vector.
        ASSERT_LT(static_cast<std::size_t>(page), pageTexts.size() + 1);
        EXPECT_NE(pageTexts[static_cast<std::size_t>(page) - 1].find(heading), std::string::npos)
            << name << " on page " << page;
    }
}

TEST_F(HelpCommandsTest, LicensesFolderOpensOrWarns) {
    // Messages show the path with the separators of the platform, while the address opened further
    // down is built from the unconverted path.
    const QString folder = QDir::toNativeSeparators(beside("Licenses"));
    ASSERT_FALSE(QFileInfo::exists(beside("Licenses")));
    DialogScript missing;
    missing.then(pressButton(QMessageBox::Ok));
    missing.run([] { openLicensesFolder(nullptr); });
    EXPECT_EQ(missing.titles(), QStringList({"Licensing"}));
    EXPECT_EQ(missing.texts(), QStringList({"The licensing folder is missing:\n" + folder}));

    QDir().mkpath(beside("Licenses"));
    // Listed before the command runs, so the folder is removed even if a check below fails.
    created << beside("Licenses");
    openLicensesFolder(nullptr);
    EXPECT_EQ(opened, QStringList({QUrl::fromLocalFile(beside("Licenses")).toString()}));

    accept = [](const QUrl&) { return false; };
    DialogScript refused;
    refused.then(pressButton(QMessageBox::Ok));
    refused.run([] { openLicensesFolder(nullptr); });
    EXPECT_EQ(refused.texts(), QStringList({"Cannot open the licensing folder:\n" + folder}));
}

TEST_F(HelpCommandsTest, WebsiteAndContact) {
    // The stored setting supplies the address, so the expected texts do not depend on a built-in
    // one.
    QSettings().setValue("help/website", "https://example.org/ezu");
    openWebsite(nullptr, "Orvalendrix Website");
    EXPECT_EQ(opened, QStringList({"https://example.org/ezu"}));

    accept = [](const QUrl&) { return false; };
    DialogScript website;
    website.then(pressButton(QMessageBox::Ok));
    website.run([] { openWebsite(nullptr, "Orvalendrix Website"); });
    EXPECT_EQ(website.titles(), QStringList({"Orvalendrix Website"}));
    EXPECT_EQ(website.texts(), QStringList({"Cannot open https://example.org/ezu"}));

    DialogScript contact;
    // Two boxes are expected in a row: the first gives the advice, and after OK the website is
    // tried, which accept still refuses, so the second reports the failure.
    contact.then(pressButton(QMessageBox::Ok)).then(pressButton(QMessageBox::Ok));
    contact.run([] { showContactAndSupport(nullptr); });
    EXPECT_EQ(contact.titles(),
              QStringList({"Contact and Technical Support", "Technical Support"}));
    EXPECT_EQ(contact.texts(), QStringList({"Please select Contact Us on the Orvalendrix website.",
                                            "Cannot open https://example.org/ezu"}));
}

TEST_F(HelpCommandsTest, AboutShowsBuildAndRunTimeFacts) {
    QStringList rows;
    QString qtVersions;
    QString compiled;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        // The labels belong to the dialog, so their texts are copied out while it is open and
        // compared after it has closed.
        rows = formRows(formOf(dialog));
        qtVersions =
            qobject_cast<QLabel*>(formField(dialog, "Qt version (build / runtime):"))->text();
        compiled = qobject_cast<QLabel*>(formField(dialog, "Compilation date:"))->text();
        EXPECT_EQ(dialog->findChild<QLabel*>("sectionTitle")->text(), "Orvalendrix Velquoran Demo");
        EXPECT_EQ(dialog->size(), QSize(620, 460));
        clickStandardButton(dialog, QDialogButtonBox::Close);
    });
    script.run([] { showAboutDialog(nullptr); });
    EXPECT_EQ(script.titles(), QStringList({"About Orvalendrix Velquoran Demo"}));
    EXPECT_EQ(rows, QStringList({"Production date:", "Compilation date:", "Build platform:",
                                 "Current operating system:", "Host architecture:",
                                 "Qt version (build / runtime):", "Developer:"}));
    // QT_VERSION_STR is fixed when the test is compiled, while qVersion() reports the library
    // loaded at run time, so the two halves can differ.
    EXPECT_EQ(qtVersions, QString(QT_VERSION_STR) + " / " + qVersion());
    EXPECT_EQ(compiled, compilationDate());
    // A one-digit day is padded with a space, as in __DATE__: "Mar  7" fits the month and day
    // part, "Mar 07" does not.
    EXPECT_TRUE(
        QRegularExpression("^[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}$").match(compiled).hasMatch());
}

} // namespace
