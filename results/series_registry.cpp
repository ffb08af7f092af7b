/*
 * Fills and empties the global series catalogues that the builders write and the graph views read.
 * The register functions wrap a label, a HUB index and values into a record and append it to one
 * catalogue, so records stay in the order of registration until emptySeriesCatalogues clears them.
 */
#include "results/series_registry.h"

#include <utility>

SeriesRecord::SeriesRecord(const EntityTrace& trace)
    : name(trace.name), hub(trace.hub), kind(trace.kind), tariff(trace.tariff), power(trace.power),
      soc(trace.soc) {}

namespace {

SeriesRecord makeSeries(std::string label, int hub, int kind, SeriesValues values) {
    SeriesRecord series;
    series.name = std::move(label);
    series.hub = hub;
    series.kind = kind;
    series.tariff = 0.0;
    series.power = std::move(values);
    return series;
}

std::string joinLabel(const std::string& subject, const std::string& title) {
    // stateCurveStart takes such labels apart again at the last separator to find the battery and
    // its starting value, so a title must not contain the separator.
    return subject + kSeriesLabelSeparator + title;
}

} // namespace

void emptySeriesCatalogues() {
    // A new catalogue has to be added to this list, or its records would outlive the run they were
    // derived from.
    for (std::vector<SeriesRecord>* catalogue :
         {&g_hubBalanceSeries, &g_linePowerSeries, &g_resourcePowerSeries,
          &g_acquisitionValuationSeries, &g_providerEconomicsSeries, &g_consumerEconomicsSeries,
          &g_batteryEconomicsSeries, &g_sinkerEconomicsSeries, &g_hubEconomicsSeries,
          &g_stabilitySeries}) {
        catalogue->clear();
    }
    // Runs parallel to g_stabilitySeries, so the two are emptied together.
    g_stabilitySeriesGroups.clear();
}

void registerSinkerEconomicsSeries(const std::string& subject, int hub, const std::string& title,
                                   SeriesValues values) {
    g_sinkerEconomicsSeries.push_back(
        makeSeries(joinLabel(subject, title), hub, SeriesKinds::Derived, std::move(values)));
}

void registerResourcePowerSeries(const std::string& label, SeriesValues values, int kind) {
    // HUB -1 marks a record that belongs to no single HUB; the label is used whole, without a
    // subject put in front.
    g_resourcePowerSeries.push_back(makeSeries(label, -1, kind, std::move(values)));
}

void registerValuationSeries(std::vector<SeriesRecord>& target, int hub, const std::string& title,
                             SeriesValues values) {
    target.push_back(
        makeSeries(joinLabel(hubLabel(hub), title), hub, SeriesKinds::Derived, std::move(values)));
}

void registerStabilitySeries(int group, const std::string& label, SeriesValues values) {
    g_stabilitySeries.push_back(makeSeries(label, -1, SeriesKinds::Derived, std::move(values)));
    // One group number per stability record, at the same index; appending to only one of the two
    // lists would shift every later pairing.
    g_stabilitySeriesGroups.push_back(group);
}

void registerProviderEconomicsSeries(const EntityTrace& trace, const std::string& title,
                                     SeriesValues values) {
    g_providerEconomicsSeries.push_back(makeSeries(joinLabel(trace.name, title), trace.hub,
                                                   SeriesKinds::Derived, std::move(values)));
}

void registerBatteryEconomicsSeries(const ResourceRecord& battery, int hub,
                                    const std::string& title, SeriesValues values) {
    // The subject is the bare battery id, without a HUB prefix, so the HUB index in the record is
    // what tells equal ids in different HUBs apart.
    g_batteryEconomicsSeries.push_back(
        makeSeries(joinLabel(battery.id, title), hub, SeriesKinds::Derived, std::move(values)));
}

void registerConsumerEconomicsSeries(const EntityTrace& trace, const std::string& title,
                                     SeriesValues values) {
    g_consumerEconomicsSeries.push_back(makeSeries(joinLabel(trace.name, title), trace.hub,
                                                   SeriesKinds::Derived, std::move(values)));
}

void registerHubEconomicsSeries(const std::string& label, SeriesValues values) {
    g_hubEconomicsSeries.push_back(makeSeries(label, -1, SeriesKinds::Derived, std::move(values)));
}
