#pragma once

// The economic balance audit: per interval, whether the money a completed run recorded adds up
// (battery inventories, Consumer bills, the compensation and transmission charges passed on,
// and the procurement funding), as recorded against expected account rows.

#include "results/economic_audit_row.h"

#include <vector>

// All rows of interval 0, then of interval 1, ...; empty when any record is incomplete or any
// amount is not finite, never a partial list. Rebuilds the Consumer economics series when the
// run has Consumers. The auditor reads the same rows one at a time (economic_audit_rows.h).
std::vector<EconomicAuditRow> buildEconomicBalanceAudit();
