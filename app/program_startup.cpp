/*
 * Brings the process from a bare application object to a running main window, and later takes it
 * down. runProgram registers the resources and engine hooks first, sets the identity that
 * QSettings depends on, shows the splash and settles the workspace before it creates the window.
 * releaseProgramResources undoes the hooks, the workspace and the resources, and belongs after
 * runProgram has returned.
 */
#include "app/program_startup.h"

#include "app/main_window.h"
#include "app/splash_logo.h"
#include "app/workspace.h"
#include "engine/engine_interface.h"
#include "engine/event_log_writer_hook.h"
#include "engine/event_pump.h"
#include "engine/message_routing.h"
#include "engine/stability_report_hook.h"
#include "reports/simulation_event_log_pdf.h"
#include "reports/stability_report.h"
#include "widgets/theme.h"
#include "widgets/theme_aware_style.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QSplashScreen>
#include <QStyleFactory>

#include <csignal>

// Resources compiled into a static library are registered by name.
static void registerResources() {
    Q_INIT_RESOURCE(ezu);
}

// Both resource helpers sit outside the unnamed namespace because Qt's resource macros cannot be
// used inside a namespace.
static void unregisterResources() {
    Q_CLEANUP_RESOURCE(ezu);
}

namespace {

// Needs the resources registered, since the window icon is read from them. QApplication takes
// ownership of the style object created here.
void applyApplicationLook() {
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ezu/ezu.png")));
    QApplication::setStyle(new ThemeAwareStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Segoe UI"));
    font.setPointSize(10);
    QApplication::setFont(font);
    // Always light while starting; the main window applies the stored appearance.
    applyTheme(false);
}

// Activates the stored workspace or, while that fails, one the user picks. False when the
// user cancels the folder choice.
bool activateStartupWorkspace(QSplashScreen& splash) {
    QString path =
        QSettings().value(QStringLiteral("paths/workspace"), defaultWorkspacePath()).toString();
    const QString startFolder = defaultWorkspacePath();
    QString error;
    while (!activateWorkspace(path, error)) {
        // The splash could otherwise cover the warning and the folder picker; it is not shown
        // again in this loop.
        splash.hide();
        QMessageBox::warning(nullptr, QStringLiteral("EZU workspace"),
                             error +
                                 QStringLiteral("\nSelect a writable workspace for EZU results."));
        path = QFileDialog::getExistingDirectory(
            nullptr, QStringLiteral("Select EZU workspace"), startFolder,
            QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (path.isEmpty()) {
            return false;
        }
    }
    return true;
}

} // namespace

// Must run before the first use of QSettings, which finds its store by organization and
// application name.
void setApplicationIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("Orvalendrix"));
    QCoreApplication::setApplicationName(QStringLiteral("EZU_Demo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvalendrix Velquoran Demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.6.01"));
}

QPixmap paintSplashPixmap(const QPixmap& logo) {
    QPixmap pixmap(560, 240);
    pixmap.fill(QColor(QStringLiteral("#141C28")));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The logo ends at x = 24 + 112 = 136 and the text starts at 155, a gap of 19; the title's box
    // ends at 155 + 390 = 545, 15 short of the picture's edge.
    painter.drawPixmap(QRect(24, 45, 112, 112), logo);

    QFont titleFont = QApplication::font();
    titleFont.setPointSize(17);
    titleFont.setWeight(QFont::Bold);
    painter.setFont(titleFont);
    painter.setPen(QColor(QStringLiteral("#00B8D9")));
    painter.drawText(QRect(155, 35, 390, 80), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QStringLiteral("Orvalendrix Velquoran"));

    QFont lineFont = QApplication::font();
    lineFont.setPointSize(11);
    lineFont.setWeight(QFont::Normal);
    painter.setFont(lineFont);
    painter.setPen(Qt::white);
    // Given as a point, the position is the text's baseline. The version repeats the one in
    // setApplicationIdentity and has to change with it.
    painter.drawText(QPoint(155, 140), QStringLiteral("Version 2.6.01"));
    painter.drawText(QPoint(155, 170), QStringLiteral("Scientific engineering & research"));
    return pixmap;
}

int runProgram() {
    // A write beyond the file size limit then fails with its reason (settings, exports) instead
    // of ending the program with SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    registerResources();
    // A run without a stop request keeps the window responsive through this hook.
    installEventPumpHook([] { QCoreApplication::processEvents(); });
    installEventLogWriter(writeSimulationEventLogPdf);
    installStabilityReportWriter(writeStabilityReport);
    setApplicationIdentity();
    const QPixmap logo = splashLogoPixmap();
    applyApplicationLook();

    const QPixmap splashPixmap = paintSplashPixmap(logo);
    QSplashScreen splash(splashPixmap);
    splash.show();
    // The event loop is not running yet, so this call lets the splash get painted.
    QCoreApplication::processEvents();

    if (!activateStartupWorkspace(splash)) {
        return 1;
    }
    // Stored after activation has succeeded, so a rejected or cancelled choice leaves the setting
    // as it was.
    QSettings().setValue(QStringLiteral("paths/workspace"), QDir::currentPath());
    ezuInstallDefaults();

    // Lives on this stack frame, so the window is destroyed before runProgram returns.
    Window window;
    window.show();
    splash.finish(&window);
    return QApplication::exec();
}

// Clears the hooks first, so that the later steps cannot reach them, and drops the resources last.
// The notifier hook is cleared here too, though it is installed elsewhere.
void releaseProgramResources() {
    installEventPumpHook(nullptr);
    installEventLogWriter(nullptr);
    installStabilityReportWriter(nullptr);
    installNotifierHook(nullptr);
    releaseWorkspace();
    unregisterResources();
}
