#pragma once

// Where the engine's messages and status texts go: an installed sink, else the notifier.

#include <functional>
#include <string>
#include <vector>

using MessageSink = std::function<void(const std::string& text)>;
using CancelCallback = std::function<bool()>;
enum class NoticeIcon { Information, Error };
// Shows a message to the user; the user interface installs a message box.
using NotifierHook =
    std::function<void(NoticeIcon icon, const std::string& title, const std::string& text)>;

inline constexpr const char* kMessageBoxTitle = "Orvalendrix Velquoran v2.6.01";

inline MessageSink g_messageSink;
inline CancelCallback g_cancelCallback;
inline bool g_quietMode = false;

// Installs the notifier; an empty hook restores the default, which writes to standard error.
void installNotifierHook(NotifierHook hook);

// Shows a notice through the installed notifier, regardless of sink and quiet mode.
void showNotice(NoticeIcon icon, const std::string& title, const std::string& text);

// A message for the user: dropped in quiet mode, else to the sink, else to the notifier.
void notifyUser(const std::string& text);

// A status text: to the sink when there is one, dropped otherwise.
void postStatusText(const std::string& text);

// Collects, while it lives, every text handed to notifyUser (also those quiet mode drops), so
// that a kept result can tell its messages again when it is asked for a second time.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> messages;
};
