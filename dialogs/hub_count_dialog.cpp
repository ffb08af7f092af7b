/*
 * Asks for the number of HUBs, stops on Cancel or an unchanged value, and passes a changed one to
 * the engine. A lower count must be confirmed first, since it takes configuration away along with
 * the HUBs.
 */
#include "dialogs/hub_count_dialog.h"

#include "engine/engine_interface.h"
#include "widgets/status_refresh.h"

#include <QInputDialog>
#include <QMessageBox>

void hubCountDialog(QWidget* window) {
    const int current = ezuHubCount();
    bool accepted = false;
    const int count = QInputDialog::getInt(window, QStringLiteral("HUB configuration"),
                                           QStringLiteral("Number of HUBs (1–32):"), current, 1,
                                           kMaxHubs, 1, &accepted);
    if (!accepted || count == current) {
        return;
    }
    // Only a reduction asks: going from 4 to 3 does, 3 to 4 does not. No is the default button, so
    // a plain Enter removes nothing.
    if (count < current &&
        QMessageBox::warning(window, QStringLiteral("Confirm HUB removal"),
                             QStringLiteral("Removing HUBs also removes their resources, links "
                                            "and events. Continue?"),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    if (!ezuSetHubCount(count)) {
        QMessageBox::warning(window, QStringLiteral("HUB configuration"),
                             QStringLiteral("Invalid HUB count."));
    }
    refreshStatusOf(window);
}
