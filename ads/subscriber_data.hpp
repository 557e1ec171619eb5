#pragma once
#include <any>
#include <cstdint>
#include <functional>

// What a subscriber leaves with the event center: its id (for unsubscribing; one subscriber may
// leave a record for each kind it hears) and the callback the record's class fixes the shape of.
// Records are kept exactly by class: the center accepts for a group only the one class mapped to
// it, not a subclass (see GameEventCenter).
class ISubscriberData {
  public:
    explicit ISubscriberData(std::int32_t id) : subscriberId(id) {}
    virtual ~ISubscriberData() = default;

    // The event's data as the trigger gave it (empty for none).
    virtual void OnEventTrigger(const std::any& gameEventData) = 0;

    std::int32_t subscriberId;
};

using UISubscribeMethod = std::function<void()>;
using QuantitySubscribeMethod = std::function<void(std::int32_t quantity)>;
using AdsSubscribeMethod = std::function<void()>;

// Interface changes (group 0); the event's data is ignored.
class UISubscriberData : public ISubscriberData {
  public:
    UISubscriberData(std::int32_t id, UISubscribeMethod m) : ISubscriberData(id), method(std::move(m)) {}
    void OnEventTrigger(const std::any& gameEventData) override;

    UISubscribeMethod method;
};

// Quantities (group 1): the event's data is the quantity, a 32-bit integer.
class IntSubscribeData : public ISubscriberData {
  public:
    IntSubscribeData(std::int32_t id, QuantitySubscribeMethod m)
        : ISubscriberData(id), method(std::move(m)) {}
    void OnEventTrigger(const std::any& gameEventData) override;

    QuantitySubscribeMethod method;
};

// Adverts (group 5); the event's data is ignored.
class AdsSubscriberData : public ISubscriberData {
  public:
    AdsSubscriberData(std::int32_t id, AdsSubscribeMethod m) : ISubscriberData(id), method(std::move(m)) {}
    void OnEventTrigger(const std::any& gameEventData) override;

    AdsSubscribeMethod method;
};
