#pragma once

// HUB and topology economics: the money flows of the whole network side by side (acquisition
// valuation, Consumer, B_Storage and Sinker accounts, Provider receipts, External Provider
// procurement, transmission charges) with the network totals and a reconciliation residual.

// Fills g_hubEconomicsSeries once per run, running the valuation and the Consumer, B_Storage
// and Sinker builders first; true when it holds at least one series. The series it shows again
// from those catalogues are theirs, not copies.
bool buildHubEconomicsSeries();
