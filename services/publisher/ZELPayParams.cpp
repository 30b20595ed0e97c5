/*
 * Completes pay orders and role data before they go to the SDK, replacing empty texts and zero
 * numbers with defaults. Both builders write the defaults into themselves and then return a copy
 * of the plain record.
 */
#include "services/publisher/ZELPayParams.h"

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "services/publisher/ZELUserExtraData.h"

#include <string>

namespace ZelSDK {

std::int64_t LocalMillisecondsNow() {
    // The SDK reads these stamps as local civil time: the local clock's ticks, not UTC's.
    return (engine::Clock::Now().Ticks() - engine::DateTime::kUnixEpochTicks) / engine::TimeSpan::TicksPerMillisecond;
}

namespace {

void DefaultText(NullableText& text, const char* value) {
    if (IsNullOrEmpty(text)) text = value;
}

} // namespace

ZELPayParams ZELPayParamsBuilder::builder() {
    // The stamp is stored in the builder, so a second call returns the same extension unless it is
    // cleared.
    if (IsNullOrEmpty(extension)) extension = std::to_string(LocalMillisecondsNow());
    if (buyNum == 0) buyNum = 1;
    DefaultText(serverId, "1");
    DefaultText(serverName, "1");
    DefaultText(roleId, "1");
    DefaultText(roleName, "1");
    if (roleLevel == 0) roleLevel = 1;
    DefaultText(vip, "0");

    ZELPayParams p = *this;
    // Only the returned copy loses its order id; the builder keeps its own.
    p.orderId.reset();
    return p;
}

ZELUserExtraData ZELUserExtraDataBuilder::builder() {
    // Zero means unset here, so a caller's own stamp is kept.
    if (roleCreateTime == 0) roleCreateTime = LocalMillisecondsNow();
    if (roleLevelUpTime == 0) roleLevelUpTime = LocalMillisecondsNow();
    DefaultText(vip, "0");
    DefaultText(professionID, "1");
    DefaultText(professionName, "1");
    DefaultText(power, "1");
    DefaultText(partyID, "1");
    DefaultText(partyName, "1");

    return *this;
}

} // namespace ZelSDK
