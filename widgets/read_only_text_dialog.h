#pragma once

// A modal dialog that shows a text the user may read, select and copy, but not change.

#include <QSize>
#include <QString>

class QWidget;

struct ReadOnlyTextDialogOptions {
    QString title;
    QSize size;
    // A section title above the text; with one the dialog also takes the configuration
    // dialogs' margins (18) and spacing (12), without one the style's defaults.
    QString sectionTitle;
    bool wrapLines = true;
};

// Shows `text` with a single Close button, which rejects the dialog.
void showReadOnlyTextDialog(QWidget* parent, const ReadOnlyTextDialogOptions& options,
                            const QString& text);
