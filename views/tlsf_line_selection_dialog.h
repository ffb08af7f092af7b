#pragma once

// Choosing which directional transmission lines the stability graphs show.

#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

// The direction key of a stability series: of a name that begins with "TLSF " or with
// "Actual transfer ", the rest up to the first " [" ("HUB1 to HUB2"); empty for other names.
QString tlsfDirectionKey(const QString& name);

// Lets the user check directions in a filterable list; on OK the selected directions become
// exactly the checked ones (hidden ones included) and it returns true, otherwise it returns
// false and leaves `selected` unchanged.
bool tlsfLineSelectionDialog(QWidget* parent, const QStringList& directions,
                             QSet<QString>& selected);
