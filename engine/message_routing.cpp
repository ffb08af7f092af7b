/*
 * Routes texts through state shared by the whole process: the recorders alive at the moment, the
 * quiet flag, the sink and the notifier hook.
 */
#include "engine/message_routing.h"

#include <algorithm>
#include <cstdio>

namespace {

void writeToStandardError(NoticeIcon, const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
}

// A static inside the function is built on first use, so the hook is ready even for a call made
// during static initialisation elsewhere.
NotifierHook& notifierHook() {
    static NotifierHook hook = writeToStandardError;
    return hook;
}

std::vector<MessageRecorder*>& recorders() {
    static std::vector<MessageRecorder*> active;
    return active;
}

} // namespace

void installNotifierHook(NotifierHook hook) {
    notifierHook() = hook ? std::move(hook) : NotifierHook(writeToStandardError);
}

void showNotice(NoticeIcon icon, const std::string& title, const std::string& text) {
    notifierHook()(icon, title, text);
}

void notifyUser(const std::string& text) {
    // Recorders are served before the quiet mode test, which may return early.
    for (MessageRecorder* recorder : recorders()) {
        recorder->messages.push_back(text);
    }
    if (g_quietMode) {
        return;
    }
    if (g_messageSink) {
        g_messageSink(text);
        return;
    }
    showNotice(NoticeIcon::Information, kMessageBoxTitle, text);
}

void postStatusText(const std::string& text) {
    if (g_messageSink) {
        g_messageSink(text);
    }
}

// The list holds the object's address without owning it, hence the deleted copies and the removal
// in the destructor. Removal goes by address, so recorders may end in any order.
MessageRecorder::MessageRecorder() {
    recorders().push_back(this);
}

MessageRecorder::~MessageRecorder() {
    std::vector<MessageRecorder*>& active = recorders();
    active.erase(std::remove(active.begin(), active.end(), this), active.end());
}
