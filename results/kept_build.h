#pragma once

// Results kept with the run: the first request builds; a later one tells the user the same
// messages again and gives the same result without building anew.

#include "engine/message_routing.h"
#include "results/result_store.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

template <typename T> struct KeptOutcome {
    T result;
    std::vector<std::string> messages;
};

template <typename T, typename Build>
std::shared_ptr<const KeptOutcome<T>> keptOutcome(const std::string& key, Build&& build) {
    ResultStore& store = resultStore();
    if (store.holds(key)) {
        auto outcome = store.kept<KeptOutcome<T>>(key, [] { return KeptOutcome<T>{}; });
        for (const std::string& message : outcome->messages) {
            notifyUser(message);
        }
        return outcome;
    }
    MessageRecorder recorder;
    T result = build();
    return store.kept<KeptOutcome<T>>(key, [&] {
        return KeptOutcome<T>{std::move(result), std::move(recorder.messages)};
    });
}

// A builder's success kept under `key`.
bool keptBuild(const std::string& key, const std::function<bool()>& build);
