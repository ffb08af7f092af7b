#pragma once

// The one store of everything derived from the recorded run: the values of every derived
// series, each held once however many catalogues, curves and traces show it, and the results
// that the builders computed (catalogue builds, curve lists, traces, factors, shares), kept
// from their first request until the recorded results are cleared. Clearing happens with
// invalidateResults and at the start of a run, before the new run allocates anything; it frees
// every value and result at once, and handles still held elsewhere then read as empty.
//
// Computed values are not kept for the whole run: beside those that a hold keeps (a view, a
// report), at most a budget of them stays at hand, the least recently read given back first
// and computed again when read. Rows of the recorded tables are referred to, never copied.

#include "results/series_values.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The computed values at hand, least recently read first. Those that no hold keeps stay within
// the budget: beyond it the oldest are given back once no computation is under way.
class SeriesValueLru : public SeriesValueCache {
public:
    explicit SeriesValueLru(std::size_t budget) : budget_(budget) {}

    void computed(const SeriesSlot& slot) override;
    void read(const SeriesSlot& slot) override;
    void holdChanged(const SeriesSlot& slot, bool held) override;
    void enterComputation() override { ++depth_; }
    void leaveComputation() override;

    void setBudget(std::size_t bytes);
    std::size_t budget() const { return budget_; }
    // Bytes of computed values at hand that no hold keeps, and that holds keep.
    std::size_t unheldBytes() const { return unheld_; }
    std::size_t heldBytes() const { return held_; }
    void clear();

private:
    void giveBackBeyondBudget();
    void forget(std::list<const SeriesSlot*>::iterator at);

    std::size_t budget_;
    std::size_t unheld_ = 0;
    std::size_t held_ = 0;
    int depth_ = 0;
    std::list<const SeriesSlot*> order_; // least recently read first
    std::unordered_map<const SeriesSlot*, std::list<const SeriesSlot*>::iterator> places_;
};

class ResultStore {
public:
    ResultStore();

    // A row kept elsewhere while the results live (a recorded table, a kept result); asking
    // twice for one row gives the one series.
    SeriesValues row(const std::vector<double>& values);
    // `values` cut or padded with zeros to `size` values; the row itself when it has that many.
    SeriesValues rowOfSize(const std::vector<double>& values, std::size_t size);
    SeriesValues keep(std::vector<double> values);
    // Values computed by `recipe` whenever they are read and not at hand. What the recipe
    // captures lives with the results.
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
    // How many bytes of computed values no hold keeps may stay at hand.
    void setComputedValueBudget(std::size_t bytes) { cache_.setBudget(bytes); }
    std::size_t computedValueBudget() const { return cache_.budget(); }

private:
    SeriesValues adopt(std::shared_ptr<SeriesSlot> slot);

    SeriesValueLru cache_;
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
