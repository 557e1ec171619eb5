#include "ads/subscriber_data.hpp"

#include "engine/runtime/log.hpp"

void UISubscriberData::OnEventTrigger(const std::any&) {
    if (method) method();
}

void IntSubscribeData::OnEventTrigger(const std::any& gameEventData) {
    const auto* quantity = std::any_cast<std::int32_t>(&gameEventData);
    if (!quantity) {
        // A quantity event triggered without a quantity is the trigger's mistake: the subscriber
        // is not called with a made-up number.
        engine::Log().error("A quantity event was triggered without a 32-bit integer; subscriber {} skipped",
                            subscriberId);
        return;
    }
    if (method) method(*quantity);
}

void AdsSubscriberData::OnEventTrigger(const std::any&) {
    if (method) method();
}
