#include "views/common/save_target.h"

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

SaveOutcome saveThroughSaveFile(const QString& path, QIODevice::OpenMode mode,
                                const std::function<bool(QSaveFile&)>& write) {
    QSaveFile file(path);
    if (!file.open(mode | QIODevice::WriteOnly)) {
        return {SaveOutcome::OpenFailed, file.errorString()};
    }
    // QSaveFile buffers; a failing last flush would still let commit() put the short file in
    // place (Qt 6.4), so the flush is checked here.
    if (!write(file)) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {SaveOutcome::WriteFailed, error};
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        // A failed flush leaves the save file's own text at "Unknown error".
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return {SaveOutcome::WriteFailed, error};
    }
    if (!file.commit()) {
        return {SaveOutcome::CommitFailed, file.errorString()};
    }
    return {};
}
