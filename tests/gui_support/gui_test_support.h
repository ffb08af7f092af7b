#pragma once

// What the widget tests share: one QApplication with its settings and home in a temporary
// folder, a fixture that resets engine state and settings, and a script that answers modal
// dialogs the way a user would.

#include "support/engine_fixture.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <ostream>
#include <vector>

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class QMessageBox;

// The temporary folder that stands in for the user's home during the tests.
QString testHomePath();

class GuiFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    QString savedCurrentPath;
};

// A GuiFixture whose results workspace is an active temporary folder.
class WorkspaceGuiFixture : public GuiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir workspace;
};

// Answers, in order, each modal dialog that becomes active while a command runs; the progress
// dialog of long work is left alone.
class DialogScript {
public:
    using Step = std::function<void(QWidget* dialog)>;

    DialogScript& then(Step step);

    // Runs the command; every dialog it opens is handed to the next step. A dialog that no
    // step is left for is rejected and counted as unexpected.
    void run(const std::function<void()>& command);

    const QStringList& titles() const { return seenTitles; }
    QStringList texts() const { return seenTexts; }
    int unexpectedDialogs() const { return unexpected; }
    bool allStepsDone() const { return next == steps.size(); }

private:
    void poll();

    std::vector<Step> steps;
    std::size_t next = 0;
    QPointer<QWidget> handled;
    QStringList seenTitles;
    QStringList seenTexts;
    int unexpected = 0;
};

// Common steps.
DialogScript::Step pressButton(int standardButton);
DialogScript::Step acceptFileDialog(const QString& path);
DialogScript::Step rejectDialog();
DialogScript::Step acceptTextInput(const QString& text);

// The text of a message box, or of the plain-text view of another dialog.
QString dialogText(QWidget* dialog);
