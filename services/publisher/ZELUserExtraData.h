#pragma once
// ZELUserExtraData: the role data the game submits to the publisher's SDK after login, sent as
// JSON with its fields in declaration order (null texts as JSON null). ZELUserExtraDataBuilder
// fills the SDK's defaults.

#include "platform/Reflect.h"
#include "services/publisher/Builder.h"
#include "services/publisher/ZELPayParams.h"

#include <cstdint>

namespace ZelSDK {

struct ZELUserExtraData {
    static constexpr engine::RecordInfo kRecord{"ZelSDK.ZELUserExtraData", engine::RecordKind::Class};

    int dataType = 0;
    NullableText roleID;
    NullableText roleName;
    NullableText roleLevel;
    int serverID = 0;
    NullableText serverName;
    int moneyNum = 0;
    std::int64_t roleCreateTime = 0;  ///< milliseconds since 1970, local time
    std::int64_t roleLevelUpTime = 0; ///< milliseconds since 1970, local time
    NullableText vip;
    int roleGender = 0;
    NullableText professionID;
    NullableText professionName;
    NullableText power;
    NullableText partyID;
    NullableText partyName;

    template <class V> void Reflect(V& v) {
        v.Field("dataType", dataType);
        v.Field("roleID", roleID);
        v.Field("roleName", roleName);
        v.Field("roleLevel", roleLevel);
        v.Field("serverID", serverID);
        v.Field("serverName", serverName);
        v.Field("moneyNum", moneyNum);
        v.Field("roleCreateTime", roleCreateTime);
        v.Field("roleLevelUpTime", roleLevelUpTime);
        v.Field("vip", vip);
        v.Field("roleGender", roleGender);
        v.Field("professionID", professionID);
        v.Field("professionName", professionName);
        v.Field("power", power);
        v.Field("partyID", partyID);
        v.Field("partyName", partyName);
    }
};

/// A ZELUserExtraData being filled. builder(): a zero roleCreateTime or roleLevelUpTime becomes the
/// local time now in milliseconds since 1970, an empty vip "0", empty profession, power and party
/// texts "1"; the rest are kept as set.
class ZELUserExtraDataBuilder : public Builder<ZELUserExtraData>, public ZELUserExtraData {
  public:
    ZELUserExtraData builder() override;
};

/// The local civil time now, in whole milliseconds since 1970-01-01 00:00 (not UTC).
std::int64_t LocalMillisecondsNow();

} // namespace ZelSDK
