/*
 * Turns each engine notice into a blocking Qt box, decoding its text with the local 8-bit encoding
 * and showing every icon but Error as information.
 */
#include "app/message_box_notifier.h"

#include "engine/message_routing.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

void installMessageBoxNotifier(QWidget* owner) {
    // Becomes null once the widget is destroyed, so a later notice gets no stale parent.
    QPointer<QWidget> guardedOwner(owner);
    installNotifierHook(
        [guardedOwner](NoticeIcon icon, const std::string& title, const std::string& text) {
            QMessageBox box(icon == NoticeIcon::Error ? QMessageBox::Critical
                                                      : QMessageBox::Information,
                            QString::fromLocal8Bit(title), QString::fromLocal8Bit(text),
                            QMessageBox::Ok, guardedOwner.data());
            box.exec();
        });
}
