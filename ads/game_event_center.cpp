/*
 * Keeps one list of subscriber records per event kind and calls them when that kind is triggered.
 * Initialization has to come before the first Subscribe, since a subscription to a kind without a
 * list is dropped. Removing only marks a record, and Tidy erases marked ones while no trigger is
 * running, so callbacks may subscribe, unsubscribe and trigger again during a walk. Triggers also
 * leave their names in a log shared by all centers.
 */
#include "ads/game_event_center.hpp"

#include <typeinfo>
#include <utility>

#include "ads/service.hpp"

namespace {

// At most this many names wait for the dump; a run that never dumps keeps no more.
constexpr std::size_t kTriggerLogLimit = 1000;

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

}  // namespace

// The keys are the results of GroupOf: RewardVideoCompleted, 5004, falls in group 5 and takes
// AdsSubscriberData. A kind whose group has no row here cannot be subscribed to.
GameEventCenter::GameEventCenter()
    : eventTypeToSubcriberType{{0, std::type_index(typeid(UISubscriberData))},
                               {1, std::type_index(typeid(IntSubscribeData))},
                               {5, std::type_index(typeid(AdsSubscriberData))}} {}

void GameEventCenter::Initialization() {
    Service::Set<GameEventCenter>(this);
    for (const GameEventTypeInfo& info : kGameEventTypes) {
        gameEventList.push_back(info.type);
        // operator[] creates the empty list. ListOf only searches, so a value outside
        // kGameEventTypes never gains one.
        subscriptions[info.type];
    }
}

std::vector<GameEventCenter::Entry>* GameEventCenter::ListOf(GameEventType gameEvent) {
    auto it = subscriptions.find(gameEvent);
    return it == subscriptions.end() ? nullptr : &it->second;
}

void GameEventCenter::Subscribe(GameEventType gameEvent, SubscriberPtr data) {
    if (!data) return;
    auto group = eventTypeToSubcriberType.find(GroupOf(gameEvent));
    // Compares the record's dynamic type exactly, so even a class derived from the expected one is
    // refused.
    if (group == eventTypeToSubcriberType.end() || std::type_index(typeid(*data)) != group->second) return;
    if (std::vector<Entry>* list = ListOf(gameEvent)) list->push_back({std::move(data)});
}

void GameEventCenter::Unsubscribe(std::int32_t subscriberId, GameEventType gameEvent) {
    std::vector<Entry>* list = ListOf(gameEvent);
    if (!list) return;
    for (Entry& e : *list)
        if (e.data->subscriberId == subscriberId) e.removed = true;
    // During a trigger this returns at once and the marks alone keep the records from being
    // called.
    Tidy();
}

void GameEventCenter::Unsubscribe(std::int32_t subscriberId) {
    for (auto it = gameEventList.rbegin(); it != gameEventList.rend(); ++it) Unsubscribe(subscriberId, *it);
}

void GameEventCenter::UnsubscribeAll() {
    for (auto& [kind, list] : subscriptions)
        for (Entry& e : list) e.removed = true;
    Tidy();
}

void GameEventCenter::Trigger(GameEventType gameEvent, const std::any& gameEventData, bool triggerReverse) {
    std::vector<Entry>* list = ListOf(gameEvent);
    // Logged before the list is checked, so a trigger nobody subscribed to is recorded too. Once
    // 1000 names wait, later ones are dropped but still delivered.
    if (Log().size() < kTriggerLogLimit) Log().emplace_back(GameEventTypeName(gameEvent));
    if (!list) return;
    // A count, not a flag: a callback that triggers again raises it to 2, and the inner return to
    // 1 still keeps Tidy from erasing under the outer loop.
    ++triggering_;
    // By index and by copy of the record: callbacks may add to this very list (which may move it)
    // or remove records, the one being called among them.
    if (triggerReverse) {
        // Tests, then decrements: a list of 3 is walked as 2, 1, 0 without the unsigned index
        // wrapping. Records added meanwhile lie behind the start and are not reached.
        for (std::size_t i = list->size(); i-- > 0;) {
            if ((*list)[i].removed) continue;
            SubscriberPtr record = (*list)[i].data;
            record->OnEventTrigger(gameEventData);
        }
    } else {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].removed) continue;
            SubscriberPtr record = (*list)[i].data;
            record->OnEventTrigger(gameEventData);
        }
    }
    --triggering_;
    Tidy();
}

void GameEventCenter::Tidy() {
    if (triggering_ > 0) return;
    for (auto& [kind, list] : subscriptions) std::erase_if(list, [](const Entry& e) { return e.removed; });
}

std::size_t GameEventCenter::SubscriberCount(GameEventType gameEvent) const {
    auto it = subscriptions.find(gameEvent);
    if (it == subscriptions.end()) return 0;
    std::size_t n = 0;
    for (const Entry& e : it->second) n += e.removed ? 0 : 1;
    return n;
}

std::vector<std::string> GameEventCenter::TakeTriggerLog() {
    std::vector<std::string> out;
    // The swap leaves the shared log empty, which makes room for another 1000 names.
    out.swap(Log());
    return out;
}

const std::vector<std::string>& GameEventCenter::TriggerLog() {
    return Log();
}
