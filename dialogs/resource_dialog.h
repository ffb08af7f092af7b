#pragma once

// The form in which the user edits one Provider, Consumer, B_Storage battery or Sinker.

#include "engine/resource_views.h"

class QWidget;

// Runs the modal form for a resource of `kind` (0 Provider, 1 Consumer, 2 B_Storage,
// 3 Sinker). True when it was closed with OK: `record` then holds the accepted values. The
// form writes into `record` while it checks the entries, also on an OK that it refuses, so
// callers pass a working copy and take it over only on true. Never touches the engine.
bool editResourceDialog(QWidget* parent, ResourceView& record, int kind);
