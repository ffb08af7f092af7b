/*
 * Turns the configuration held in globals into line-based text and replaces the file at a given
 * path with it. writeProjectFile first has projectFileText build the whole text in memory, then
 * hands it to replaceFileContents. The section writers append to that one string in a fixed order,
 * one RecordText per line, and read the globals without changing them. Many records point to a
 * resource by HUB number, kind and list position, so the lists must not change while the text is
 * built.
 */
#include "engine/configuration_state.h"
#include "engine/file_replacement.h"
#include "engine/project_fields.h"
#include "engine/project_file.h"

#include <string_view>

namespace {

// Builds one record: the keyword, then each field after a "|".
class RecordText {
public:
    RecordText(std::string& out, std::string_view keyword) : out_(out) { out_.append(keyword); }
    // The line ends when the object dies. A temporary dies at the semicolon, so RecordText(out,
    // "EXTFIXED").integer(1).flag(true); leaves "EXTFIXED|1|1" and a newline. A named object would
    // hold its newline back until its scope ends, and records written meanwhile would run into its
    // line.
    ~RecordText() { out_.push_back('\n'); }
    // A copy would end the same line a second time.
    RecordText(const RecordText&) = delete;
    RecordText& operator=(const RecordText&) = delete;

    // Appends the value as it is, so it must hold no "|" or line break, either of which would
    // split the record. Descriptions and notes pass through hexEncodeField before they get here.
    RecordText& text(std::string_view value) {
        out_.push_back('|');
        out_.append(value);
        return *this;
    }
    RecordText& real(double value) { return text(formatRealField(value)); }
    RecordText& integer(long long value) { return text(std::to_string(value)); }
    RecordText& flag(bool value) { return text(value ? "1" : "0"); }

private:
    std::string& out_;
};

// Brings sizes to the int type of the loop counters and HUB numbers; the size must fit an int.
int count(std::size_t size) {
    return static_cast<int>(size);
}

void writeSettings(std::string& out) {
    RecordText(out, "SIM")
        .real(g_duration)
        .real(g_timeStep)
        .integer(g_mode)
        .real(g_reservedSimValue);
    RecordText(out, "SCHED_HORIZON").real(g_horizon);
    RecordText(out, "MARKET")
        .flag(g_marketSettlement.settleAtHighestTariff)
        .flag(g_marketSettlement.compensateUnsold)
        .real(g_marketSettlement.compensationPercent);
    RecordText(out, "TL_TARIFF").real(g_transmissionTariff);
    RecordText(out, "REPORT_OPTIONS")
        .integer(g_reportOptions.power)
        .integer(g_reportOptions.economics);
    // The HUB count stands before the records that refer to a HUB by its number.
    RecordText(out, "HUBS").integer(count(g_hubs.size()));
}

// Calls visit(hub, kind, index, record) for each resource of the kinds Provider to lastKind, by
// HUB, then kind, then list position.
template <class Visit> void forEachResource(int lastKind, Visit visit) {
    for (int h = 0; h < count(g_hubs.size()); ++h) {
        // Relies on the kinds from Provider to lastKind being consecutive integers.
        for (int kind = EntityKinds::Provider; kind <= lastKind; ++kind) {
            const auto& list = hubResourceList(g_hubs[h], kind);
            for (int i = 0; i < count(list.size()); ++i) {
                visit(h, kind, i, list[i]);
            }
        }
    }
}

void writeResources(std::string& out) {
    // An R record carries no list position. It follows from the order of the R records with the
    // same HUB and kind, so the visiting order is part of the format.
    forEachResource(EntityKinds::Sinker, [&out](int h, int kind, int, const ResourceRecord& r) {
        RecordText(out, "R")
            .integer(h)
            .integer(kind)
            .text(r.id)
            .real(r.power)
            .real(r.capacity)
            .real(r.tariff)
            .real(r.linkCapacity)
            .real(r.linkEfficiency);
    });
    // A second pass, so that all R records stand before the first X record. Here the position is
    // written out: the third Consumer of a HUB has i = 2.
    forEachResource(EntityKinds::Sinker, [&out](int h, int kind, int i, const ResourceRecord& r) {
        RecordText(out, "X")
            .integer(h)
            .integer(kind)
            .integer(i)
            .real(r.distance)
            .real(r.initialSoc)
            .real(r.minSoc)
            .real(r.maxSoc)
            .real(r.sellProfit)
            .integer(r.chargingMode);
        // A negative maxCharge leaves no record, while 0 is written as a real limit. CHMAX needs
        // no kind field because B_Storage is the one kind that has it.
        if (kind == EntityKinds::BStorage && r.maxCharge >= 0.0) {
            RecordText(out, "CHMAX").integer(h).integer(i).real(r.maxCharge);
        }
    });
}

// Only Providers and Consumers carry a profile.
void writeProfiles(std::string& out) {
    forEachResource(EntityKinds::Consumer, [&out](int h, int kind, int i, const ResourceRecord& r) {
        // Without points the PER record is left out too, so the period of an empty profile is not
        // written.
        if (r.profile.empty()) {
            return;
        }
        // PER comes before its points, and each S record repeats HUB, kind and position. A profile
        // of three points gives one PER and three S records.
        RecordText(out, "PER").integer(h).integer(kind).integer(i).real(r.profilePeriod);
        for (const ProfilePoint& p : r.profile) {
            RecordText(out, "S").integer(h).integer(kind).integer(i).real(p.time).real(p.value);
        }
    });
}

void writeExternalProvidersAndTexts(std::string& out) {
    for (int h = 0; h < count(g_externalProviders.size()); ++h) {
        const ExternalProviderRecord& ep = g_externalProviders[h];
        // Disabled entries are skipped but still count in h: with entries 0 and 2 enabled, the
        // records start with EXT|0 and EXT|2.
        if (ep.enabled) {
            RecordText(out, "EXT")
                .integer(h)
                .real(ep.pmax)
                .real(ep.tariff)
                .real(ep.lineCapacity)
                .real(ep.lineLength);
        }
    }
    forEachResource(EntityKinds::Sinker, [&out](int h, int kind, int i, const ResourceRecord& r) {
        if (!r.description.empty()) {
            RecordText(out, "DESC")
                .integer(h)
                .integer(kind)
                .integer(i)
                .text(hexEncodeField(r.description));
        }
    });
    // Just the set flags are written; a Provider that is not fixed leaves no record.
    for (int h = 0; h < count(g_hubs.size()); ++h) {
        for (int i = 0; i < count(g_hubs[h].providers.size()); ++i) {
            if (g_hubs[h].providers[i].fixedAtPmax) {
                RecordText(out, "FIXED").integer(h).integer(i).flag(true);
            }
        }
    }
    // This loop and the next do not look at enabled, so the flag and description of a disabled
    // External Provider are written although it has no EXT record.
    for (int h = 0; h < count(g_externalProviders.size()); ++h) {
        if (g_externalProviders[h].fixedAtPmax) {
            RecordText(out, "EXTFIXED").integer(h).flag(true);
        }
    }
    for (int h = 0; h < count(g_externalProviders.size()); ++h) {
        if (!g_externalProviders[h].description.empty()) {
            RecordText(out, "EXTDESC")
                .integer(h)
                .text(hexEncodeField(g_externalProviders[h].description));
        }
    }
    if (!g_scenarioNotes.empty()) {
        RecordText(out, "SCENARIO_NOTES").text(hexEncodeField(g_scenarioNotes));
    }
}

void writeLinesAndEvents(std::string& out) {
    for (const LineRecord& line : g_lines) {
        RecordText(out, "L")
            .integer(line.hubA)
            .integer(line.hubB)
            .real(line.capacityAB)
            .real(line.efficiencyAB)
            .real(line.length)
            .real(line.capacityBA)
            .real(line.efficiencyBA)
            .flag(line.singleDirection);
    }
    for (const DeratingWindow& window : g_deratingWindows) {
        RecordText(out, "E")
            .integer(window.hub)
            .real(window.start)
            .real(window.end)
            .real(window.fraction);
    }
    // An event without points still gets its EPEN record, which keeps its enabled flag; one with
    // two points gives one EPEN and two EP records.
    for (const PerformanceEvent& event : g_performanceEvents) {
        RecordText(out, "EPEN")
            .integer(event.hub)
            .integer(event.kind)
            .integer(event.index)
            .flag(event.enabled);
        for (const EventPoint& point : event.points) {
            RecordText(out, "EP")
                .integer(event.hub)
                .integer(event.kind)
                .integer(event.index)
                .real(point.time)
                .real(point.percent);
        }
    }
}

// Puts the magic line first and END last. The sections between them keep their order: settings
// with the HUB count, then resources, then what refers to those by position.
std::string projectFileText() {
    std::string out;
    out.append(kProjectMagicLine).push_back('\n');
    writeSettings(out);
    writeResources(out);
    writeProfiles(out);
    writeExternalProvidersAndTexts(out);
    writeLinesAndEvents(out);
    out.append("END\n");
    return out;
}

} // namespace

// The text is complete before replaceFileContents is called; its result and error text go to the
// caller unchanged.
bool writeProjectFile(const std::string& path, std::string& error) {
    return replaceFileContents(path, projectFileText(), error);
}

// For callers that need just success or failure: the error text is dropped.
bool writeProjectFile(const std::string& path) {
    std::string error;
    return writeProjectFile(path, error);
}
