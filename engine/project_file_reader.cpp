/*
 * Loads a project file in one pass and makes it live only at the end. The first line must be the
 * magic line; after it, each non-blank line is matched by keyword against a table, which checks
 * the field count and passes the fields to a small reader function. These functions fill one
 * scratch object and refer to earlier records by HUB, kind and index, so a HUB or resource must
 * appear before the records that extend it. The END record triggers the rule check and the commit.
 * Any refused record ends the read, so half-filled scratch values never reach the live state.
 */
#include "engine/configuration_state.h"
#include "engine/file_line_reader.h"
#include "engine/project_fields.h"
#include "engine/project_file.h"
#include "engine/results_state.h"
#include "engine/rule_check.h"

#include <array>
#include <map>
#include <new>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using Fields = std::vector<std::string_view>;
using EventKey = std::tuple<int, int, int>; // hub, kind, index

// Everything a file sets, built apart from the live state until the file has been read whole.
struct ProjectScratch {
    ConfigurationAggregate config;
    MarketSettlementFlags market;
    ReportOptions reportOptions;
    std::string notes;
    // These marks make a second record of the same kind an error; SIM and HUBS must also have been
    // seen by the time END is reached.
    bool simSeen = false;
    bool horizonSeen = false;
    bool marketSeen = false;
    bool hubsSeen = false;
    // One entry per HUB, sized by the HUBS record, to refuse a second EXT for the same HUB.
    std::vector<bool> externalSeen;
    // Index into config.performanceEvents for each entity. Indexes stay valid when that vector
    // grows, which pointers would not.
    std::map<EventKey, std::size_t> eventPositions;
    // Set when a record passes a count limit: the read ends with this text, not as malformed.
    const char* limitText = nullptr;
};

ProjectScratch emptyScratch() {
    ProjectScratch scratch;
    // Single values without a record in the file keep their defaults, while the lists are emptied
    // so that no default network mixes with the one being read.
    scratch.config = defaultConfiguration();
    scratch.config.hubs.clear();
    scratch.config.externalProviders.clear();
    scratch.config.lines.clear();
    scratch.config.deratingWindows.clear();
    scratch.config.performanceEvents.clear();
    // A file without MARKET or REPORT_OPTIONS gets these values, not the ones live at the moment.
    scratch.market = MarketSettlementFlags{false, false, 20.0};
    scratch.reportOptions = ReportOptions{15, 15};
    return scratch;
}

bool parseBoundedInt(std::string_view field, int maximum, int& value) {
    // parseIntField already refuses negative numbers, so only the upper bound is left to test. A
    // number above it is still stored in `value`, which callers must not use after a failure.
    return parseIntField(field, value) && value <= maximum;
}

bool parseFlag(std::string_view field, bool& flag) {
    int value = 0;
    if (!parseBoundedInt(field, 1, value)) {
        return false;
    }
    flag = value == 1;
    return true;
}

// Every HUB number is checked against the HUB count before it is used.
bool parseHub(const ProjectScratch& s, std::string_view field, int& hub) {
    // Before HUBS the list is empty, so every number is refused.
    return parseIntField(field, hub) && hub < static_cast<int>(s.config.hubs.size());
}

bool parseExternalHub(const ProjectScratch& s, std::string_view field, int& hub) {
    return parseIntField(field, hub) && hub < static_cast<int>(s.config.externalProviders.size());
}

// The resource named by the hub, kind and index fields, or null when there is none.
ResourceRecord* findResource(ProjectScratch& s, const Fields& f, std::size_t first, int maxKind) {
    int hub = 0;
    int kind = 0;
    int index = 0;
    // Needs three fields from `first` on. The index counts the R records of that HUB and kind from
    // 0, in file order.
    if (!parseHub(s, f[first], hub) || !parseBoundedInt(f[first + 1], maxKind, kind) ||
        !parseIntField(f[first + 2], index)) {
        return nullptr;
    }
    auto& list = hubResourceList(s.config.hubs[hub], kind);
    // The pointer is good only until the list grows, so callers use it within their own record and
    // do not keep it.
    return index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

bool parseReals(const Fields& f, std::size_t first, std::initializer_list<double*> values) {
    std::size_t i = first;
    for (double* value : values) {
        // Fields are read without a bounds check: the exact field count in the record table
        // guarantees that they exist. Values before a failing one have already been written.
        if (!parseRealField(f[i++], *value)) {
            return false;
        }
    }
    return true;
}

bool readSim(ProjectScratch& s, const Fields& f) {
    ConfigurationAggregate& c = s.config;
    if (s.simSeen || !parseReals(f, 1, {&c.duration, &c.step}) || !parseIntField(f[3], c.mode) ||
        !parseRealField(f[4], c.reservedSimValue)) {
        return false;
    }
    s.simSeen = true;
    return true;
}

bool readHorizon(ProjectScratch& s, const Fields& f) {
    if (s.horizonSeen || !parseRealField(f[1], s.config.horizon)) {
        return false;
    }
    // Without this mark, commitProject sets the horizon to the step.
    s.horizonSeen = true;
    return true;
}

bool readMarket(ProjectScratch& s, const Fields& f) {
    MarketSettlementFlags m;
    if (s.marketSeen || !parseFlag(f[1], m.settleAtHighestTariff) ||
        !parseFlag(f[2], m.compensateUnsold) || !parseRealField(f[3], m.compensationPercent) ||
        m.compensationPercent < 0.0 || m.compensationPercent > 100.0) {
        return false;
    }
    s.market = m;
    s.marketSeen = true;
    return true;
}

bool readTransmissionTariff(ProjectScratch& s, const Fields& f) {
    double tariff = 0.0;
    if (!parseRealField(f[1], tariff) || tariff < 0.0) {
        return false;
    }
    // There is no mark for a repeated record here: the last one in the file wins.
    s.config.transmissionTariff = tariff;
    return true;
}

bool readReportOptions(ProjectScratch& s, const Fields& f) {
    int power = 0;
    int economics = 0;
    if (!parseBoundedInt(f[1], 15, power) || !parseBoundedInt(f[2], 15, economics)) {
        return false;
    }
    s.reportOptions = ReportOptions{static_cast<unsigned>(power), static_cast<unsigned>(economics)};
    return true;
}

bool readHubs(ProjectScratch& s, const Fields& f) {
    int count = 0;
    // A second HUBS record is refused, as the assignments below would wipe everything read into
    // the HUBs so far.
    if (s.hubsSeen || !parseBoundedInt(f[1], kMaxHubs, count) || count < 1) {
        return false;
    }
    s.config.hubs.assign(count, HubRecord{});
    // Both lists and the marks get the same length, so a HUB number valid for one is valid for the
    // others.
    s.config.externalProviders.assign(count, ExternalProviderRecord{});
    s.externalSeen.assign(count, false);
    s.hubsSeen = true;
    return true;
}

bool readResource(ProjectScratch& s, const Fields& f) {
    int hub = 0;
    int kind = 0;
    ResourceRecord r;
    // Copied into a string of its own, because the field is only a view into the current line.
    r.id = std::string(f[3]);
    if (!parseHub(s, f[1], hub) || !parseBoundedInt(f[2], EntityKinds::Sinker, kind) ||
        !parseReals(f, 4, {&r.power, &r.capacity, &r.tariff, &r.linkCapacity, &r.linkEfficiency})) {
        return false;
    }
    auto& list = hubResourceList(s.config.hubs[hub], kind);
    // Tested before the append, so a list holds at most kMaxResourcesPerList entries and the read
    // stops at the first one too many.
    if (list.size() >= static_cast<std::size_t>(kMaxResourcesPerList)) {
        s.limitText = kTooManyResourcesText;
        return false;
    }
    if (kind == EntityKinds::Provider) {
        // Older files carry only the power of a Provider.
        if (r.capacity == 0.0 && r.power > 0.0) {
            r.capacity = r.power;
        }
        // Power follows capacity for a Provider: 40 and 0 in the file become 40 and 40, while 30
        // and 50 become 50 and 50.
        r.power = r.capacity;
    }
    list.push_back(std::move(r));
    return true;
}

bool readResourceExtras(ProjectScratch& s, const Fields& f) {
    ResourceRecord* r = findResource(s, f, 1, EntityKinds::Sinker);
    ResourceRecord parsed;
    if (r == nullptr ||
        !parseReals(f, 4,
                    {&parsed.distance, &parsed.initialSoc, &parsed.minSoc, &parsed.maxSoc,
                     &parsed.sellProfit}) ||
        !parseIntField(f[9], parsed.chargingMode)) {
        return false;
    }
    // Copied one by one rather than as a whole record, which would wipe the id, power, profile and
    // description set by other records.
    r->distance = parsed.distance;
    r->initialSoc = parsed.initialSoc;
    r->minSoc = parsed.minSoc;
    r->maxSoc = parsed.maxSoc;
    r->sellProfit = parsed.sellProfit;
    r->chargingMode = parsed.chargingMode;
    return true;
}

bool readChargeLimit(ProjectScratch& s, const Fields& f) {
    int hub = 0;
    int index = 0;
    double maxCharge = 0.0;
    // The order of the tests matters: the HUB number must be proven in range before it is used to
    // look up the storage list.
    if (!parseHub(s, f[1], hub) || !parseIntField(f[2], index) ||
        index >= static_cast<int>(s.config.hubs[hub].bStorage.size()) ||
        !parseRealField(f[3], maxCharge) || maxCharge < 0.0) {
        return false;
    }
    s.config.hubs[hub].bStorage[index].maxCharge = maxCharge;
    return true;
}

bool readProfilePeriod(ProjectScratch& s, const Fields& f) {
    // Kinds above Consumer are refused for PER and S records. The two may come in either order,
    // since each touches only its own part of the resource.
    ResourceRecord* r = findResource(s, f, 1, EntityKinds::Consumer);
    return r != nullptr && parseRealField(f[4], r->profilePeriod);
}

bool readProfileSample(ProjectScratch& s, const Fields& f) {
    ResourceRecord* r = findResource(s, f, 1, EntityKinds::Consumer);
    ProfilePoint point;
    if (r == nullptr || !parseReals(f, 4, {&point.time, &point.value})) {
        return false;
    }
    if (r->profile.size() >= static_cast<std::size_t>(kMaxProfileSamples)) {
        s.limitText = kProfileSampleCountText;
        return false;
    }
    // Samples keep the order of the file; nothing is sorted here.
    r->profile.push_back(point);
    return true;
}

bool readExternalProvider(ProjectScratch& s, const Fields& f) {
    int hub = 0;
    ExternalProviderRecord parsed;
    if (!parseExternalHub(s, f[1], hub) || s.externalSeen[hub] ||
        !parseReals(f, 2,
                    {&parsed.pmax, &parsed.tariff, &parsed.lineCapacity, &parsed.lineLength})) {
        return false;
    }
    // Only these members are set, so a fixed flag or description from an earlier EXTFIXED or
    // EXTDESC record survives.
    ExternalProviderRecord& ep = s.config.externalProviders[hub];
    ep.pmax = parsed.pmax;
    ep.tariff = parsed.tariff;
    ep.lineCapacity = parsed.lineCapacity;
    ep.lineLength = parsed.lineLength;
    ep.enabled = true;
    s.externalSeen[hub] = true;
    return true;
}

bool readDescription(ProjectScratch& s, const Fields& f) {
    ResourceRecord* r = findResource(s, f, 1, EntityKinds::Sinker);
    return r != nullptr && hexDecodeField(f[4], r->description);
}

bool readFixed(ProjectScratch& s, const Fields& f) {
    int hub = 0;
    int index = 0;
    bool flag = false;
    if (!parseHub(s, f[1], hub) || !parseIntField(f[2], index) ||
        index >= static_cast<int>(s.config.hubs[hub].providers.size()) || !parseFlag(f[3], flag)) {
        return false;
    }
    s.config.hubs[hub].providers[index].fixedAtPmax = flag;
    return true;
}

bool readExternalFixed(ProjectScratch& s, const Fields& f) {
    int hub = 0;
    bool flag = false;
    if (!parseExternalHub(s, f[1], hub) || !parseFlag(f[2], flag)) {
        return false;
    }
    // No EXT record is needed first, because HUBS has already created an entry for each HUB.
    s.config.externalProviders[hub].fixedAtPmax = flag;
    return true;
}

bool readExternalDescription(ProjectScratch& s, const Fields& f) {
    int hub = 0;
    return parseExternalHub(s, f[1], hub) &&
           hexDecodeField(f[2], s.config.externalProviders[hub].description);
}

bool readNotes(ProjectScratch& s, const Fields& f) {
    s.notes.clear();
    return hexDecodeNotesField(f[1], s.notes);
}

bool readLine(ProjectScratch& s, const Fields& f) {
    LineRecord line;
    if (!parseLineRecord(f, line)) {
        return false;
    }
    s.config.lines.push_back(line);
    return true;
}

bool readDeratingWindow(ProjectScratch& s, const Fields& f) {
    DeratingWindow window;
    if (!parseHub(s, f[1], window.hub) ||
        !parseReals(f, 2, {&window.start, &window.end, &window.fraction})) {
        return false;
    }
    // Windows are appended as they come, so one HUB may have several.
    s.config.deratingWindows.push_back(window);
    return true;
}

// The event of that entity; a new enabled one without points when there is none yet.
PerformanceEvent& eventFor(ProjectScratch& s, int hub, int kind, int index) {
    auto& events = s.config.performanceEvents;
    // The current event count is stored only for a new key, and it is exactly the position that
    // the push below fills: with two events present, a third entity gets 2. Known entities keep
    // their position, so all records of one entity end up in a single event.
    const auto [position, added] = s.eventPositions.try_emplace({hub, kind, index}, events.size());
    if (added) {
        PerformanceEvent event;
        event.hub = hub;
        event.kind = kind;
        event.index = index;
        event.enabled = true;
        events.push_back(event);
    }
    // The reference is for immediate use; adding another event may move the vector.
    return events[position->second];
}

bool readEventEnable(ProjectScratch& s, const Fields& f) {
    int hub = 0;
    int kind = 0;
    int index = 0;
    bool enabled = false;
    // The entity is looked up in what has been read so far, so its resource records must come
    // before EPEN.
    if (!parseHub(s, f[1], hub) || !parseIntField(f[2], kind) || !parseIntField(f[3], index) ||
        !eventEntityExists(s.config, hub, kind, index) || !parseFlag(f[4], enabled)) {
        return false;
    }
    eventFor(s, hub, kind, index).enabled = enabled;
    return true;
}

// The entity itself is left to the rule check, which names a missing one.
bool readEventPoint(ProjectScratch& s, const Fields& f) {
    int hub = 0;
    int kind = 0;
    int index = 0;
    EventPoint point;
    if (!parseHub(s, f[1], hub) || !parseIntField(f[2], kind) || !parseIntField(f[3], index) ||
        !parseReals(f, 4, {&point.time, &point.percent})) {
        return false;
    }
    // An entity with EP records alone stays enabled, and an EPEN before or after them changes just
    // the flag.
    eventFor(s, hub, kind, index).points.push_back(point);
    return true;
}

// Ties a keyword to its reader function and to the conditions checked before the call. The
// functions index their fields directly, so fieldCount must cover the highest index used: X reads
// up to f[9] and therefore needs 10.
struct RecordForm {
    std::string_view keyword;
    std::size_t fieldCount; // with the keyword: the largest of the record's forms
    bool exactCount;        // false when the record checks its shorter forms itself
    bool namesHub;          // needs "HUBS" before it
    bool (*read)(ProjectScratch&, const Fields&);
};

// The array size must grow with each record added. Keywords are compared exactly, upper case
// included.
constexpr std::array<RecordForm, 21> kRecordForms{{
    {"SIM", 5, true, false, readSim},
    {"SCHED_HORIZON", 2, true, false, readHorizon},
    {"MARKET", 4, true, false, readMarket},
    {"TL_TARIFF", 2, true, false, readTransmissionTariff},
    {"REPORT_OPTIONS", 3, true, false, readReportOptions},
    {"HUBS", 2, true, false, readHubs},
    {"R", 9, true, true, readResource},
    {"X", 10, true, true, readResourceExtras},
    {"CHMAX", 4, true, true, readChargeLimit},
    {"PER", 5, true, true, readProfilePeriod},
    {"S", 6, true, true, readProfileSample},
    {"EXT", 6, true, true, readExternalProvider},
    {"DESC", 5, true, true, readDescription},
    {"FIXED", 4, true, true, readFixed},
    {"EXTFIXED", 3, true, true, readExternalFixed},
    {"EXTDESC", 3, true, true, readExternalDescription},
    {"SCENARIO_NOTES", 2, true, false, readNotes},
    {"L", 9, false, true, readLine},
    {"E", 5, true, true, readDeratingWindow},
    {"EPEN", 5, true, true, readEventEnable},
    {"EP", 6, true, true, readEventPoint},
}};

const RecordForm* findRecordForm(std::string_view keyword) {
    for (const RecordForm& form : kRecordForms) {
        if (form.keyword == keyword) {
            return &form;
        }
    }
    return nullptr;
}

// The line is split only as far as its keyword's largest form reaches; `fields` is reused
// from line to line.
bool applyRecord(ProjectScratch& s, std::string_view keyword, std::string_view line,
                 Fields& fields) {
    const RecordForm* form = findRecordForm(keyword);
    // The tests run from cheap to specific, and the last one keeps HUB records from being read
    // before HUBS. "SIM|24|1" is refused, with 3 fields instead of 5. An unknown keyword fails as
    // well; it is not skipped.
    if (form == nullptr || !splitFieldsUpTo(line, form->fieldCount, fields) ||
        (form->exactCount && fields.size() != form->fieldCount) ||
        (form->namesHub && !s.hubsSeen)) {
        return false;
    }
    return form->read(s, fields);
}

bool malformed(std::string& message, int lineNumber) {
    message = "Malformed/incomplete project near line " + std::to_string(lineNumber);
    return false;
}

bool commitProject(ProjectScratch& s, const std::string& path, std::string& message) {
    // Done before the rule check, so the check sees the horizon that will be used.
    if (!s.horizonSeen) {
        s.config.horizon = s.config.step;
    }
    std::string checkMessage;
    // Checks the scratch configuration, so a refusal leaves the live project and its results
    // alone.
    if (!checkConfigurationRules(s.config, checkMessage)) {
        message = checkMessage;
        return false;
    }
    // The path is copied first: from here on nothing allocates, so the commit is whole.
    std::string projectPath = path;
    g_configuration = std::move(s.config);
    g_marketSettlement = s.market;
    invalidateResults();
    g_scenarioNotes = std::move(s.notes);
    g_reportOptions = s.reportOptions;
    g_projectPath = std::move(projectPath);
    // Set last, so that no earlier step of the commit can leave the freshly loaded project marked
    // as changed.
    g_unsavedChanges = false;
    return true;
}

bool readProjectLines(const std::string& path, std::string& message) {
    FileLineReader lines(path);
    if (!lines.isOpen()) {
        message = "Cannot open project";
        return false;
    }
    std::string_view line;
    // The magic line must be the very first line; blanks around it are tolerated, a blank line
    // before it is not.
    if (!lines.next(line) || trimLine(line) != kProjectMagicLine) {
        // An empty file also ends up here, so a failed read is told apart from a file of another
        // kind.
        message = lines.failed() ? "Cannot open project" : "Not a v0.10 project";
        return false;
    }
    ProjectScratch scratch = emptyScratch();
    Fields fields;
    int lineNumber = 1;
    while (lines.next(line)) {
        ++lineNumber;
        const std::string_view trimmed = trimLine(line);
        if (trimmed.empty()) {
            continue;
        }
        // Without a separator, find gives npos and the whole line becomes the keyword, as with a
        // plain "END".
        const std::string_view keyword = trimmed.substr(0, trimmed.find('|'));
        if (keyword == "END") {
            if (!scratch.simSeen || !scratch.hubsSeen) {
                return malformed(message, lineNumber);
            }
            // The read ends at END, whatever lines follow it.
            return commitProject(scratch, path, message);
        }
        if (!applyRecord(scratch, keyword, trimmed, fields)) {
            // A passed count limit has its own text, which must win over the general message.
            if (scratch.limitText != nullptr) {
                message = scratch.limitText;
                return false;
            }
            return malformed(message, lineNumber);
        }
    }
    // next returns false both at the end of the file and on a read error, so the two are told
    // apart here. A file that simply stops before END was cut short and counts as incomplete.
    if (lines.failed()) {
        message = "Cannot open project";
        return false;
    }
    return malformed(message, lineNumber);
}

} // namespace

bool readProjectFile(const std::string& path, std::string& message) {
    // Everything is built in scratch storage until the commit, so running out of memory on the
    // way changes nothing.
    try {
        return readProjectLines(path, message);
    } catch (const std::bad_alloc&) {
        message = kProjectReadMemoryText;
        return false;
    }
}
