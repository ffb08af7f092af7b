/*
 * Keeps one watch pointer per thread; nested WatchedWork objects must end in reverse order, since
 * each puts back the pointer it found.
 */
#include "engine/work_watch.h"

namespace {

thread_local WorkWatch* t_workWatch = nullptr;

} // namespace

WatchedWork::WatchedWork(WorkWatch& watch) : previous_(t_workWatch) {
    t_workWatch = &watch;
}

WatchedWork::~WatchedWork() {
    t_workWatch = previous_;
}

WorkWatch* currentWorkWatch() {
    return t_workWatch;
}

void stopPoint() {
    if (t_workWatch != nullptr && t_workWatch->stopRequested()) {
        throw WorkStopped();
    }
}
