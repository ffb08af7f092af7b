#pragma once

// A modal window that shows a report's text read-only, with one Close button.

class QString;
class QWidget;

// 850 x 600, the text in a read-only plain-text view.
void showTextReportDialog(QWidget* parent, const QString& title, const QString& text);
