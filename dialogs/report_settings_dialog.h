#pragma once

// Results > "Report Settings...": the content masks of the Power and the Economics reports.

class QWidget;

// Shows both masks as check boxes and stores them on OK; Cancel changes nothing.
void showReportSettingsDialog(QWidget* parent);
