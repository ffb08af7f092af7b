#pragma once

// Economics > "Tariffs...": the configured tariffs as read-only text.

class QWidget;

void tariffsViewer(QWidget* parent);
