#pragma once

// The card of one number: a caption above its value, styled by the theme through the object
// names metricCard, metricLabel and metricValue.

class QFrame;
class QLabel;
class QString;

// A new, parentless card; `value` receives its value label.
QFrame* makeMetricCard(const QString& caption, QLabel*& value);
