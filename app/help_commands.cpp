/*
 * Carries out the Help commands by building a file or web address, handing it to the desktop shell
 * and warning the user when that fails. Requests to the shell go through openUrl(), which uses the
 * replaceable opener held in this file or else Qt's desktop service. Local files are looked up
 * relative to the program's own folder, not the current directory, and checked before the shell is
 * asked.
 */
#include "app/help_commands.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace {

UrlOpener g_urlOpener;

bool openUrl(const QUrl& url) {
    // An empty std::function tests false, which selects the desktop service. A true result from
    // that service means the request was accepted, not that a viewer really showed the target.
    return g_urlOpener ? g_urlOpener(url) : QDesktopServices::openUrl(url);
}

QString programFolderPath(const QString& relative) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(relative);
}

bool isReadableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

} // namespace

void setUrlOpener(UrlOpener opener) {
    g_urlOpener = std::move(opener);
}

void openDocumentation(QWidget* parent, const QString& destination) {
    const QString primary =
        programFolderPath(QStringLiteral("Documentation/Orvalendrix_EZU_Documentation.pdf"));
    const QString alternative =
        programFolderPath(QStringLiteral("Orvalendrix_EZU_Documentation.pdf"));
    // The copy in the Documentation folder wins when both exist. If neither is readable, chosen is
    // the alternative and the next test catches it.
    const QString chosen = isReadableFile(primary) ? primary : alternative;
    if (!isReadableFile(chosen)) {
        QMessageBox::warning(parent, QStringLiteral("EZU Documentation"),
                             QStringLiteral("Documentation missing or unreadable. Expected one "
                                            "of:\n") +
                                 primary + '\n' + alternative);
        return;
    }
    QUrl url = QUrl::fromLocalFile(chosen);
    // The destination becomes the fragment, for example "#nameddest=chapter.18" after the file
    // address.
    url.setFragment(QStringLiteral("nameddest=") + destination, QUrl::TolerantMode);
    // The plain file address is tried only if the one with the fragment was refused.
    if (openUrl(url) || openUrl(QUrl::fromLocalFile(chosen))) {
        return;
    }
    QMessageBox::warning(parent, QStringLiteral("EZU Documentation"),
                         QStringLiteral("Cannot open documentation:\n") + chosen);
}

void openLicensesFolder(QWidget* parent) {
    const QString folder =
        QFileInfo(programFolderPath(QStringLiteral("Licenses"))).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(folder);
    // Checking first lets the user tell a missing folder from one that the shell would not open.
    if (!QFileInfo(folder).isDir()) {
        QMessageBox::warning(parent, QStringLiteral("Licensing"),
                             QStringLiteral("The licensing folder is missing:\n") + shown);
        return;
    }
    if (!openUrl(QUrl::fromLocalFile(folder))) {
        QMessageBox::warning(parent, QStringLiteral("Licensing"),
                             QStringLiteral("Cannot open the licensing folder:\n") + shown);
    }
}

QString websiteAddress() {
    // The setting is read on each call, so a change takes effect without a restart. The default
    // applies only when the key is absent.
    return QSettings()
        .value(QStringLiteral("help/website"), QStringLiteral("https://www.orvalendrix.com"))
        .toString();
}

void openWebsite(QWidget* parent, const QString& failureTitle) {
    const QString address = websiteAddress();
    if (!openUrl(QUrl(address))) {
        QMessageBox::warning(parent, failureTitle, QStringLiteral("Cannot open ") + address);
    }
}

void showContactAndSupport(QWidget* parent) {
    // The notice is modal, so the website opens only after the user has dismissed it.
    QMessageBox::information(
        parent, QStringLiteral("Contact and Technical Support"),
        QStringLiteral("Please select Contact Us on the Orvalendrix website."));
    openWebsite(parent, QStringLiteral("Technical Support"));
}
