#include "widgets/save_target.h"

#include "engine/file_replacement.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {

QString chooseFile(QWidget* parent, const SaveTarget& target) {
    QFileDialog dialog(parent, target.title, QString(), target.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(target.suffix.mid(1));
    if (!target.proposedPath.isEmpty()) {
        dialog.selectFile(target.proposedPath);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

// Passes every write on to the save file and remembers one that did not write everything:
// image, SVG and PDF writers ignore short writes, and the save file lets a short write that hit
// a full disk go unnoticed.
class ShortWriteGuard : public QIODevice {
public:
    explicit ShortWriteGuard(QIODevice& target) : target_(target) { open(QIODevice::WriteOnly); }

    bool failed() const { return failed_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        const qint64 written = target_.write(data, length);
        failed_ = failed_ || written != length;
        return written;
    }

private:
    QIODevice& target_;
    bool failed_ = false;
};

bool confirmReplace(QWidget* parent, const QString& title, const QString& path) {
    return QMessageBox::warning(parent, title,
                                QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                    .arg(QFileInfo(path).fileName()),
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

QString withSuffix(const QString& path, const QString& suffix) {
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

QString askSaveTarget(QWidget* parent, const SaveTarget& target) {
    const QString chosen = chooseFile(parent, target);
    if (chosen.isEmpty()) {
        return QString();
    }
    const QString path = withSuffix(chosen, target.suffix);
    // The dialog asked about `chosen` only; a name it did not know gets its own question.
    if (path != chosen && QFileInfo::exists(path) && !confirmReplace(parent, target.title, path)) {
        return QString();
    }
    return path;
}

SaveOutcome
saveThroughSaveFile(const QString& path, QIODevice::OpenMode mode,
                    const std::function<bool(QIODevice&)>& write,
                    const std::function<void(const std::function<void()>&)>& runClosing) {
    // A save file would put a regular file in the place of a FIFO or device, and the superuser
    // would replace a read-only file: the same check as every other save refuses both.
    std::string refusal;
    if (!checkReplaceable(path.toStdString(), refusal)) {
        return {SaveOutcome::OpenFailed, QString::fromStdString(refusal)};
    }
    QSaveFile file(path);
    if (!file.open(mode | QIODevice::WriteOnly)) {
        return {SaveOutcome::OpenFailed, file.errorString()};
    }
    ShortWriteGuard guarded(file);
    const bool written = write(guarded);
    if (guarded.failed()) {
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return {SaveOutcome::WriteFailed, error};
    }
    if (!written) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {SaveOutcome::WriteFailed, error};
    }
    SaveOutcome outcome;
    const auto close = [&] {
        // QSaveFile buffers; a failing last flush would still let commit() put the short file
        // in place (Qt 6.4), so the flush is checked here.
        if (!file.flush() || file.error() != QFileDevice::NoError) {
            // A failed flush leaves the save file's own text at "Unknown error".
            const QString error = QString::fromLocal8Bit(std::strerror(errno));
            file.cancelWriting();
            outcome = {SaveOutcome::WriteFailed, error};
            return;
        }
        if (!file.commit()) {
            outcome = {SaveOutcome::CommitFailed, file.errorString()};
        }
    };
    if (runClosing) {
        runClosing(close);
    } else {
        close();
    }
    return outcome;
}
