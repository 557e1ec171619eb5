#pragma once
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "app/scenario_runner.hpp"
#include "engine/runtime/signal.hpp"
#include "engine/runtime/signal_journal.hpp"

namespace app {

// Adds the dump member `name`: what the game's `signal` told since the last dump, oldest first,
// each written by `entry`; the newest `keep` of them. The runner keeps this record itself, from
// its start and across restarts of the game (a lap paid before a quit is still news to the next
// dump); the game keeps none.
template <class T, class Entry>
void AddJournalMember(ScenarioRunner& runner, std::string name, engine::Signal<const T&>& signal,
                      std::size_t keep, Entry entry) {
    auto journal = std::make_shared<engine::SignalJournal<T>>(signal, keep);
    runner.AddDumpMember(
        [journal, name = std::move(name), entry](ScenarioRunner&, nlohmann::json& j, bool consume) {
            nlohmann::json list = nlohmann::json::array();
            for (const T& item : journal->items()) list.push_back(entry(item));
            if (consume) journal->Clear();
            j[name] = std::move(list);
        });
}

}  // namespace app
