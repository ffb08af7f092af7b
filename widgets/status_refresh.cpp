/*
 * Keeps one process-wide function pointer and forwards refresh requests to it while it is set.
 */
#include "widgets/status_refresh.h"

namespace {

StatusRefresh g_statusRefresh = nullptr;

} // namespace

void installStatusRefresh(StatusRefresh refresh) {
    g_statusRefresh = refresh;
}

void refreshStatusOf(QWidget* window) {
    if (g_statusRefresh) {
        g_statusRefresh(window);
    }
}
