#include "app/workspace.h"

#include "reports/report_files.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <memory>

namespace {

std::unique_ptr<QLockFile> g_workspaceLock;
QString g_workspaceCanonicalPath;

// A power cut right after a lock file was created leaves it empty, and an empty or unreadable
// file names no owner whose death could free it: such a file counts as stale once it is a
// minute old. A lock file that names its owner never gets stale by age, so a lock held by a
// live process, or by another host, holds.
constexpr int kOwnerlessLockStaleMs = 60 * 1000;

std::unique_ptr<QLockFile> workspaceLockFor(const QString& canonical) {
    const QString file = QDir(canonical).filePath(QStringLiteral(".ezu-workspace.lock"));
    auto lock = std::make_unique<QLockFile>(file);
    qint64 pid = 0;
    QString host;
    QString application;
    const bool ownerless = QFileInfo::exists(file) && !lock->getLockInfo(&pid, &host, &application);
    lock->setStaleLockTime(ownerless ? kOwnerlessLockStaleMs : 0);
    return lock;
}

bool passesWriteTest(const QString& resultsFolder) {
    QTemporaryFile probe(QDir(resultsFolder).filePath(QStringLiteral(".ezu-write-test-XXXXXX")));
    return probe.open() && probe.write("EZU", 3) == 3 && probe.flush();
}

} // namespace

QString defaultWorkspacePath() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) {
        return QString();
    }
    return QDir(documents).filePath(QStringLiteral("Orvalendrix EZU Demo"));
}

bool activateWorkspace(const QString& path, QString& error) {
    if (path.isEmpty() || QDir::isRelativePath(path)) {
        error = QStringLiteral("Select an absolute workspace path.");
        return false;
    }
    const QString resultsFolder = QDir(path).filePath(QStringLiteral("Results"));
    if (!QDir().mkpath(resultsFolder)) {
        error = QStringLiteral("Cannot create: ") + resultsFolder;
        return false;
    }
    if (!passesWriteTest(resultsFolder)) {
        error = QStringLiteral("Cannot write to: ") + resultsFolder;
        return false;
    }
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) {
        error = QStringLiteral("Cannot resolve workspace: ") + path;
        return false;
    }
    // File names differ by letter case here, so two folders that differ only in case are
    // two workspaces and each needs its own lock.
    std::unique_ptr<QLockFile> newLock;
    if (!g_workspaceLock || canonical != g_workspaceCanonicalPath) {
        newLock = workspaceLockFor(canonical);
        if (!newLock->tryLock(0)) {
            error = QStringLiteral("Workspace is locked or unavailable. Select a different "
                                   "workspace: ") +
                    path;
            return false;
        }
    }
    if (!QDir::setCurrent(path)) {
        error = QStringLiteral("Cannot activate workspace: ") + path;
        return false;
    }
    if (newLock) {
        g_workspaceLock = std::move(newLock);
        // A save or report of an earlier session that was killed left its temporary here.
        removeAbandonedWorkspaceTemporaries(canonical.toStdString());
    }
    g_workspaceCanonicalPath = canonical;
    return true;
}

void releaseWorkspace() {
    g_workspaceCanonicalPath.clear();
    g_workspaceLock.reset();
}

QString resultsRootPath() {
    return QDir::current().absoluteFilePath(QStringLiteral("Results"));
}

void chooseResultsLocation(QWidget* window) {
    const QString folder = QFileDialog::getExistingDirectory(
        window, QStringLiteral("Select workspace (Results subfolder will be used)"),
        QDir::currentPath(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty()) {
        return;
    }
    QString error;
    if (!activateWorkspace(folder, error)) {
        QMessageBox::warning(window, QStringLiteral("Results Location"), error);
        return;
    }
    QSettings().setValue(QStringLiteral("paths/workspace"), QDir::current().absolutePath());
    QMessageBox::information(window, QStringLiteral("Results Location"),
                             QStringLiteral("New results will be saved under:\n") +
                                 resultsRootPath() +
                                 QStringLiteral("\nExisting files are not moved."));
}

void openResultsFolder() {
    const QString folder = resultsRootPath();
    if (!QDir().mkpath(folder) || !QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        QMessageBox::warning(nullptr, QStringLiteral("Results"),
                             QStringLiteral("Cannot open: ") + folder);
    }
}
