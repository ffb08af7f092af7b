#pragma once

// Economics > "Market Settlement Settings...".

class QWidget;

// Edits the market settlement rules and stores them on OK through ezuSetMarketSettlement;
// closes only when the engine accepts them.
void marketSettlementDialog(QWidget* parent);
