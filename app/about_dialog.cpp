/*
 * Builds and runs the modal About box from top to bottom: a header with the logo and titles, a
 * form of build and platform facts, a website link and a Close button. The values are gathered
 * when the box is opened, and nothing is kept afterwards. Build-time facts come from macros and
 * QSysInfo's build queries, while the operating system, host architecture and runtime Qt version
 * are asked of the running machine.
 */
#include "app/about_dialog.h"

#include "app/help_commands.h"
#include "app/splash_logo.h"
#include "widgets/dialog_frame.h"
#include "widgets/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSysInfo>
#include <QVBoxLayout>
#include <QtGlobal>

QString compilationDate() {
    // __DATE__ is fixed when this source file is compiled, so an incremental build that leaves
    // this file alone keeps the earlier date.
    return QStringLiteral(__DATE__);
}

void showAboutDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("About Orvalendrix Velquoran Demo"));
    dialog.resize(620, 460);
    auto* layout = makeDialogColumn(&dialog);

    auto* header = new QHBoxLayout;
    auto* logo = new QLabel;
    logo->setPixmap(
        splashLogoPixmap().scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    header->addWidget(logo);
    auto* titles = new QVBoxLayout;
    titles->addWidget(makeSectionTitle(QStringLiteral("Orvalendrix Velquoran Demo")));
    titles->addWidget(new QLabel(QStringLiteral("Version V2.6.01_demo")));
    header->addLayout(titles, 1);
    layout->addLayout(header);

    auto* form = new QFormLayout;
    applyFormLayoutStyle(form);
    form->addRow(QStringLiteral("Production date:"), new QLabel(QStringLiteral("2026-12-08")));
    form->addRow(QStringLiteral("Compilation date:"), new QLabel(compilationDate()));
    form->addRow(QStringLiteral("Build platform:"),
                 new QLabel(QStringLiteral("%1 (%2)").arg(QSysInfo::buildAbi(),
                                                          QSysInfo::buildCpuArchitecture())));
    form->addRow(QStringLiteral("Current operating system:"),
                 new QLabel(QSysInfo::prettyProductName()));
    form->addRow(QStringLiteral("Host architecture:"),
                 new QLabel(QSysInfo::currentCpuArchitecture()));
    // The first number comes from the headers compiled against, the second from the Qt library
    // loaded now; they differ when the library was replaced after the build.
    form->addRow(QStringLiteral("Qt version (build / runtime):"),
                 new QLabel(QStringLiteral("%1 / %2").arg(QStringLiteral(QT_VERSION_STR),
                                                          QString::fromLatin1(qVersion()))));
    form->addRow(QStringLiteral("Developer:"),
                 new QLabel(QStringLiteral("Orvalendrix — energy network simulation")));
    layout->addLayout(form);

    // The address comes from a user setting and goes into rich text, so it is escaped both in the
    // href and in the visible text; a bare "&" or quote would otherwise break the markup.
    const QString address = websiteAddress();
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a><br>Research / simulation "
                                           "software; not validated for grid operations.")
                                .arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    link->setWordWrap(true);
    layout->addWidget(link);
    layout->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so it emits rejected() and not accepted().
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // exec() blocks until the box is closed, which is why the dialog can live on the stack.
    dialog.exec();
}
