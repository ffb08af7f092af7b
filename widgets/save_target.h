#pragma once

// Choosing the file a command writes and writing it whole or not at all.
//
// The save dialog knows the suffix, so its overwrite question names the file that is finally
// written ("graphs" is asked about as "graphs.png"). A typed name with another suffix still
// gets the suffix appended, and then its own question before an existing file is replaced.
// Files are written through QSaveFile: an existing file is replaced only by a complete new one.

#include <QIODevice>
#include <QString>

#include <functional>

class QWidget;

struct SaveTarget {
    QString title;        // dialog and question title
    QString proposedPath; // selected when the dialog opens; may be empty
    QString filter;       // "PNG image (*.png)"
    QString suffix;       // with its dot: ".png"; compared without regard to case
};

// The final path, suffix included, or an empty text when the user cancelled.
QString askSaveTarget(QWidget* parent, const SaveTarget& target);

// `path` with the suffix appended unless it already ends with it (without regard to case).
QString withSuffix(const QString& path, const QString& suffix);

struct SaveOutcome {
    enum Step { Saved, OpenFailed, WriteFailed, CommitFailed };
    Step step = Saved;
    QString errorText; // the save file's error text of the failed step

    bool saved() const { return step == Saved; }
};

// Refuses, as OpenFailed with the reason, what checkReplaceable refuses (a FIFO, a folder, a
// read-only file). Otherwise opens a save file on `path`, lets `write` fill it through a device in
// front of it (false means the content is incomplete) and commits it; a failed, short or refused
// write cancels the save file and leaves `path` as it was.
//
// The last flush and the commit (which waits for the disk) run through `runClosing` when given,
// so that a caller can take them off its thread; it must return once they have run.
SaveOutcome
saveThroughSaveFile(const QString& path, QIODevice::OpenMode mode,
                    const std::function<bool(QIODevice&)>& write,
                    const std::function<void(const std::function<void()>&)>& runClosing = {});
