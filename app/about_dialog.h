#pragma once

// Help > "About EZU...".

#include <QString>

class QWidget;

// The build date as the compiler writes it ("Dec  8 2026").
QString compilationDate();

// Version, build and platform facts, modal.
void showAboutDialog(QWidget* parent);
