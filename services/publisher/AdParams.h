#pragma once
// The status of one advert, as the SDK reports it in a type-14 message: which placement, which
// network, what kind of advert and what happened to it. Texts the SDK left out stay null.

#include "platform/Reflect.h"

#include <optional>
#include <string>

namespace ZelSDK {

struct AdParams {
    // kinds (adType)
    static constexpr int AD_TYPE_UNKNOW = 0;
    static constexpr int AD_TYPE_SPLASH = 1;
    static constexpr int AD_TYPE_BANNER = 2;
    static constexpr int AD_TYPE_INTERSTITIAL = 3;
    static constexpr int AD_TYPE_VIDEO = 4;
    static constexpr int AD_TYPE_NATIVEBIG = 5;
    static constexpr int AD_TYPE_FLOAT_ICON = 6;
    static constexpr int AD_TYPE_NATIVE_LUCENCY = 7;
    // events (adStatus); there is no 503
    static constexpr int AD_LOAD_SUCCESS = 501;
    static constexpr int AD_LOAD_FAILED = 502;
    static constexpr int AD_SHOW_SUCCESS = 504;
    static constexpr int AD_SHOW_FAILED = 505;
    static constexpr int AD_CLICK = 506;
    static constexpr int AD_CLOSE = 507;

    std::optional<std::string> platform; ///< "android" when the receiver built it
    std::optional<std::string> adCode;   ///< the SDK's placement code
    std::optional<std::string> adSource; ///< the advert network
    int adType = 0;
    int adStatus = 0;
    std::optional<std::string> error;

    template <class V> void Reflect(V& v) {
        v.Field("platform", platform);
        v.Field("adCode", adCode);
        v.Field("adSource", adSource);
        v.Field("adType", adType);
        v.Field("adStatus", adStatus);
        v.Field("error", error);
    }
};

} // namespace ZelSDK
