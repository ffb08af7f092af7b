#pragma once

// The External Provider of one HUB.

class QWidget;

// Edits the External Provider of `hub` (0-based; below 0 the dialog asks for the HUB first)
// and commits it on OK through ezuSetExternalProvider; closes only after a commit the engine
// accepted. Callers refresh their own views afterwards.
void externalProviderDialog(QWidget* parent, int hub);
