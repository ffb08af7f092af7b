#pragma once

// The list of one kind of resource at one HUB, edited entry by entry and committed as a whole.

#include "engine/resource_views.h"

#include <cstddef>

class QWidget;

// Runs the modal list of the resources of `kind` (0 Providers, 1 Consumers, 2 B_Storage,
// 3 Sinkers) at `hub` (0-based). OK commits the list through ezuSetResources and closes only
// when the engine accepts it; Cancel leaves the configuration untouched.
void hubResourcesDialog(QWidget* parent, int kind, int hub);

// The record "Add" proposes when the list holds `listSize` records: the defaults of a new
// resource, identifier "HUB<hub + 1>_Resource<kind>_<listSize + 1>".
ResourceView newHubResource(int hub, int kind, std::size_t listSize);
