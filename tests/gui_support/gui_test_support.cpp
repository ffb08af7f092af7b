/*
 * Sets up one QApplication for the whole test program inside a temporary home, resets settings and
 * look around each test, and answers modal dialogs from a script. The global environment has to
 * redirect the paths before the application exists; the fixtures then clear the settings that live
 * there. While DialogScript runs a command, a timer keeps firing inside the event loops of the
 * dialogs it opens, and each new dialog takes the next step from the list.
 */
#include "gui_support/gui_test_support.h"

#include "app/program_startup.h"
#include "app/workspace.h"
#include "widgets/work_progress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(home->isValid());
        // Before the application exists, so that Qt's paths and settings all land here.
        qputenv("HOME", home->path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home->path() + "/.config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home->path() + "/.local/share").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home->path() + "/.cache").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (home->path() + "/runtime").toLocal8Bit());
        // Qt expects the runtime folder to exist and to be accessible to its owner alone, and
        // prints warnings otherwise.
        QDir().mkpath(home->path() + "/runtime");
        QFile::setPermissions(home->path() + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Must come before the first QSettings object, because a path set later does not affect
        // objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           home->path() + "/.config");
        application = std::make_unique<QApplication>(argc, argv);
        setApplicationIdentity();
        // Taken before any test runs, so these are the values that restoreDefaultLook goes back
        // to.
        defaultFont = QApplication::font();
        defaultPalette = QApplication::palette();
    }

    // What a test that applies the program's look or a theme leaves behind is undone after
    // it, so dialog sizes and colours do not depend on the order the tests run in.
    void restoreDefaultLook() const {
        qApp->setStyleSheet(QString());
        QApplication::setFont(defaultFont);
        QApplication::setPalette(defaultPalette);
    }

    void TearDown() override {
        // The application goes first, while the folder that its paths point into is still there;
        // resetting home deletes that folder.
        application.reset();
        home.reset();
    }

private:
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are members
    // rather than locals of SetUp.
    int argc = 1;
    char name[16] = "ezu_gui_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QApplication> application;
    QFont defaultFont;
    QPalette defaultPalette;
};

// Registered during static initialisation, ahead of the test run. GoogleTest owns the object, so
// this pointer must not be deleted.
GuiEnvironment* const g_environment =
    static_cast<GuiEnvironment*>(::testing::AddGlobalTestEnvironment(new GuiEnvironment));

} // namespace

QString testHomePath() {
    return QDir::homePath();
}

void GuiFixture::SetUp() {
    EngineFixture::SetUp();
    // A default QSettings finds its store through the application identity that the environment
    // has already set.
    QSettings().clear();
    savedCurrentPath = QDir::currentPath();
}

void GuiFixture::TearDown() {
    g_environment->restoreDefaultLook();
    // A test may change the working directory, which belongs to the whole process and would
    // otherwise carry over into the next test.
    QDir::setCurrent(savedCurrentPath);
    QSettings().clear();
    EngineFixture::TearDown();
}

void WorkspaceGuiFixture::SetUp() {
    GuiFixture::SetUp();
    QString error;
    ASSERT_TRUE(activateWorkspace(workspace.path(), error)) << error.toStdString();
}

void WorkspaceGuiFixture::TearDown() {
    // Released while its folder still exists: the workspace member is destroyed after TearDown,
    // along with the fixture.
    releaseWorkspace();
    GuiFixture::TearDown();
}

DialogScript& DialogScript::then(Step step) {
    steps.push_back(std::move(step));
    return *this;
}

void DialogScript::poll() {
    QWidget* dialog = QApplication::activeModalWidget();
    // The handled dialog stays active while its step is running and must not take a second step.
    // Only the latest one is remembered, so an outer dialog that is found active again after a
    // nested one counts as new. The QPointer becomes null on deletion, so a later dialog at the
    // same address is not mistaken for the old one.
    if (!dialog || !dialog->isVisible() || dialog == handled.data() ||
        dialog->objectName() == QLatin1String(kWorkProgressObjectName)) {
        return;
    }
    handled = dialog;
    seenTitles << dialog->windowTitle();
    seenTexts << dialogText(dialog);
    if (next < steps.size()) {
        // Run the step outside this timer's handler: a step may open the next dialog in a
        // nested event loop, and Qt does not re-enter a timer that is still being handled.
        Step step = steps[next++];
        QPointer<QWidget> target(dialog);
        QTimer::singleShot(0, [step, target] {
            // The dialog may have been deleted between scheduling and running.
            if (target) {
                step(target);
            }
        });
        return;
    }
    ++unexpected;
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        // A message box can ignore close() when it has no button that counts as escape, so it is
        // ended with an explicit result to let the command continue.
        box->done(QMessageBox::Cancel);
    } else {
        dialog->close();
    }
}

void DialogScript::run(const std::function<void()>& command) {
    QTimer timer;
    timer.setInterval(0); // every pass of the event loop, so no dialog is missed
    QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
    timer.start();
    // Blocks while a dialog is open; polling happens in that dialog's event loop. A later run()
    // carries on with the steps that are left.
    command();
    timer.stop();
}

DialogScript::Step pressButton(int standardButton) {
    // The button arrives as an int because the header merely forward-declares QMessageBox.
    return [standardButton](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr) << "expected a message box, got "
                                << dialog->windowTitle().toStdString();
        QAbstractButton* button =
            box->button(static_cast<QMessageBox::StandardButton>(standardButton));
        ASSERT_NE(button, nullptr);
        button->click();
    };
}

DialogScript::Step acceptFileDialog(const QString& path) {
    return [path](QWidget* dialog) {
        auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(fileDialog, nullptr)
            << "expected a file dialog, got " << dialog->windowTitle().toStdString();
        // Typed into the name field, as a user would; accept() runs the dialog's own checks.
        auto* nameField = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameField, nullptr);
        nameField->setText(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's version still runs.
        static_cast<QDialog*>(fileDialog)->accept();
    };
}

DialogScript::Step rejectDialog() {
    return [](QWidget* dialog) {
        if (auto* asDialog = qobject_cast<QDialog*>(dialog)) {
            asDialog->reject();
        } else {
            dialog->close();
        }
    };
}

DialogScript::Step acceptTextInput(const QString& text) {
    return [text](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        input->setTextValue(text);
        input->accept();
    };
}

QString dialogText(QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        return box->text();
    }
    if (auto* view = dialog->findChild<QPlainTextEdit*>()) {
        return view->toPlainText();
    }
    // Dialogs with neither kind of text add an empty entry, which keeps the recorded texts in step
    // with the titles.
    return QString();
}
