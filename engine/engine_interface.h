#pragma once

// Everything the user interface uses to read and change the engine's state.

#include "engine/event_editing.h"
#include "engine/network_settings.h"
#include "engine/project_commands.h"
#include "engine/resource_views.h"
#include "engine/rule_check.h"
#include "engine/run_status.h"
