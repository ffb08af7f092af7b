/*
 * Builds the dialog on the stack and blocks in exec() until the user closes it.
 */
#include "widgets/read_only_text_dialog.h"

#include "widgets/dialog_frame.h"
#include "widgets/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

void showReadOnlyTextDialog(QWidget* parent, const ReadOnlyTextDialogOptions& options,
                            const QString& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle(options.title);
    dialog.resize(options.size);
    QVBoxLayout* layout =
        options.sectionTitle.isEmpty() ? new QVBoxLayout(&dialog) : makeDialogColumn(&dialog);
    if (!options.sectionTitle.isEmpty()) {
        layout->addWidget(makeSectionTitle(options.sectionTitle));
    }
    auto* view = new QPlainTextEdit(text);
    view->setReadOnly(true);
    if (!options.wrapLines) {
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    // Stretch 1 hands the spare height to the text, so the title and the button row keep theirs.
    layout->addWidget(view, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so the button box emits rejected(); without this connection a
    // click would leave the dialog open.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
}
