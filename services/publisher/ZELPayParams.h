#pragma once
// ZELPayParams: one pay order for the publisher's SDK, sent as JSON with its fields in declaration
// order (null texts as JSON null). ZELPayParamsBuilder fills the SDK's defaults for the texts and
// numbers a caller left empty.

#include "platform/Reflect.h"
#include "services/publisher/Builder.h"

#include <optional>
#include <string>

namespace ZelSDK {

/// A text the SDK may receive as null.
using NullableText = std::optional<std::string>;

/// True when the text is null or empty.
inline bool IsNullOrEmpty(const NullableText& text) {
    return !text || text->empty();
}

struct ZELPayParams {
    static constexpr engine::RecordInfo kRecord{"ZelSDK.ZELPayParams", engine::RecordKind::Class};

    NullableText productId; ///< the publisher's product id
    NullableText productName;
    NullableText productDesc;
    int price = 0;          ///< whole units
    NullableText extension; ///< the game's own order reference
    int buyNum = 0;
    int coinNum = 0;
    NullableText serverId;
    NullableText serverName;
    NullableText roleId;
    NullableText roleName;
    int roleLevel = 0;
    NullableText vip;
    NullableText orderId; ///< the SDK's order id, filled from the pay answer

    template <class V> void Reflect(V& v) {
        v.Field("productId", productId);
        v.Field("productName", productName);
        v.Field("productDesc", productDesc);
        v.Field("price", price);
        v.Field("extension", extension);
        v.Field("buyNum", buyNum);
        v.Field("coinNum", coinNum);
        v.Field("serverId", serverId);
        v.Field("serverName", serverName);
        v.Field("roleId", roleId);
        v.Field("roleName", roleName);
        v.Field("roleLevel", roleLevel);
        v.Field("vip", vip);
        v.Field("orderId", orderId);
    }
};

/// A ZELPayParams being filled. builder(): an empty extension becomes the local time now in
/// milliseconds since 1970 (decimal text), a zero buyNum or roleLevel 1, empty server and role texts
/// "1", an empty vip "0"; the order id is the SDK's, so the result's stays null.
class ZELPayParamsBuilder : public Builder<ZELPayParams>, public ZELPayParams {
  public:
    ZELPayParams builder() override;
};

} // namespace ZelSDK
