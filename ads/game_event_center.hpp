#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "ads/game_event_type.hpp"
#include "ads/subscriber_data.hpp"

// The run's publish/subscribe hub by event kind. Each group of kinds takes exactly one class of
// subscriber record; a trigger calls the records of its kind in subscription order (or reverse).
// Main thread only.
//
// During a trigger the lists may change under it: a record removed is not called after its
// removal, every other record is called once, and a record added to the kind being triggered is
// called too (forwards). The lists themselves are tidied once the outermost trigger has returned.
class GameEventCenter {
  public:
    using SubscriberPtr = std::shared_ptr<ISubscriberData>;

    GameEventCenter();
    GameEventCenter(const GameEventCenter&) = delete;
    GameEventCenter& operator=(const GameEventCenter&) = delete;

    // Registers this center as the event-center service, then gives every kind its empty list.
    // Throws ServiceAlreadySetError, changing nothing, when another center is registered.
    void Initialization();

    // Ignored, silently, unless `data` is exactly the record class of the kind's group.
    void Subscribe(GameEventType gameEvent, SubscriberPtr data);
    // Removes every record of the subscriber from the kind's list.
    void Unsubscribe(std::int32_t subscriberId, GameEventType gameEvent);
    // ... from every kind's list.
    void Unsubscribe(std::int32_t subscriberId);
    void UnsubscribeAll();
    void Trigger(GameEventType gameEvent, const std::any& gameEventData = {}, bool triggerReverse = false);

    // Records in the kind's list now (removed ones not counted).
    std::size_t SubscriberCount(GameEventType gameEvent) const;

    // Names of the kinds triggered, in order, since the last call: the scenario dump's "events".
    // Kept across centers, so that a restart loses none.
    static std::vector<std::string> TakeTriggerLog();
    static const std::vector<std::string>& TriggerLog();

    // The group table: group number to the one record class it takes.
    std::map<int, std::type_index> eventTypeToSubcriberType;
    std::vector<GameEventType> gameEventList;  // every kind, ascending

  private:
    struct Entry {
        SubscriberPtr data;
        bool removed = false;  // during a trigger; dropped once it returns
    };
    std::vector<Entry>* ListOf(GameEventType gameEvent);
    void Tidy();

    std::map<GameEventType, std::vector<Entry>> subscriptions;
    int triggering_ = 0;  // triggers running now (a callback may trigger again)
};
