#pragma once

// The Help menu's commands that hand files and addresses to the desktop shell.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// Opens the documentation PDF beside the program at a named destination ("page.iii"), or at
// its first page when the viewer refuses the destination.
void openDocumentation(QWidget* parent, const QString& destination);

// Opens the "Licenses" folder beside the program.
void openLicensesFolder(QWidget* parent);

// The maker's website (setting "help/website").
QString websiteAddress();

// "Orvalendrix Website...": opens the website; `failureTitle` heads the warning when the
// shell refuses it.
void openWebsite(QWidget* parent, const QString& failureTitle);

// "Contact and Technical Support...": the notice, then the website.
void showContactAndSupport(QWidget* parent);

// How the commands reach the shell; QDesktopServices::openUrl unless a test puts its own in
// place (an empty function restores it).
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);
