#pragma once

// The one store of everything derived from the recorded run: the values of every derived
// series, each held once however many catalogues, curves and traces show it, and the results
// that the builders computed (catalogue builds, curve lists, traces, factors, shares), kept
// from their first request until the recorded results are cleared. Clearing happens with
// invalidateResults and at the start of a run, before the new run allocates anything; it frees
// every value and result at once, and handles still held elsewhere then read as empty.

#include "results/series_values.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class ResultStore {
public:
    // A row kept elsewhere while the results live (a recorded table, a kept result); asking
    // twice for one row gives the one series.
    SeriesValues row(const std::vector<double>& values);
    // `values` cut or padded with zeros to `size` values; the row itself when it has that many.
    SeriesValues rowOfSize(const std::vector<double>& values, std::size_t size);
    SeriesValues keep(std::vector<double> values);
    // Values computed by `recipe` when first read. What the recipe captures lives until then.
    SeriesValues compute(std::size_t size, SeriesRecipe recipe);
    // One series per distinct value and size.
    SeriesValues constant(double value, std::size_t size);
    // `first`, then the values of `rest`, without copying them until read side by side.
    SeriesValues leading(double first, const SeriesValues& rest);
    // The running sum of `values` from the first value on, computed when read.
    SeriesValues runningSum(const SeriesValues& values);

    // The result kept under `key`, built by `build()` (returning a T) on the first request.
    template <typename T, typename Build>
    std::shared_ptr<const T> kept(const std::string& key, Build&& build) {
        const auto found = results_.find(key);
        if (found != results_.end()) {
            return std::static_pointer_cast<const T>(found->second);
        }
        auto result = std::make_shared<const T>(build());
        results_.emplace(key, result);
        return result;
    }
    bool holds(const std::string& key) const { return results_.count(key) != 0; }

    // Frees every value and result.
    void clear();
    // Bytes of series values the store holds now (rows kept elsewhere not counted).
    std::size_t heldBytes() const;
    std::size_t seriesCount() const { return slots_.size(); }

private:
    SeriesValues adopt(std::shared_ptr<SeriesSlot> slot);

    std::vector<std::shared_ptr<SeriesSlot>> slots_;
    std::unordered_map<const std::vector<double>*, SeriesValues> rows_;
    std::map<std::pair<const std::vector<double>*, std::size_t>, SeriesValues> sizedRows_;
    std::map<std::pair<std::uint64_t, std::size_t>, SeriesValues> constants_; // by value bits
    std::unordered_map<std::string, std::shared_ptr<const void>> results_;
};

// The store of the current run's results. Its first use installs clearDerivedResults as the
// release that clearRecordedResults runs first.
ResultStore& resultStore();

// Frees every result derived from the recorded tables, the series catalogues with them. The
// run and invalidateResults call it through clearRecordedResults; so must anything else that
// changes the recorded tables in place.
void clearDerivedResults();

// Empties every series catalogue, with every other result derived from the run
// (clearDerivedResults).
void clearSeriesCatalogues();
