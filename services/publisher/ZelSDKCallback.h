#pragma once
// The receiver of the publisher SDK's messages, on the object "ZelReceive" that the facade makes
// once and keeps across scene loads. The Android side calls recieveMessageFromAndroid with a JSON
// object {"type", "msg"}; the receiver logs it and relays it by type to the result handlers of the
// facade's back end. A message that breaks a rule (not a JSON object, no integer type, a body that
// does not parse) is dropped with one error log naming the rule, and nothing is relayed.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Reflect.h"
#include "services/publisher/AdParams.h"

#include <cstddef>
#include <string>

namespace ZelSDK {

class ZelSDKCallback : public engine::Behaviour {
  public:
    static engine::InstanceSlot<ZelSDKCallback> _instance; ///< the single receiver

    /// The bounds on a message's text and on each body inside it; a longer or deeper text is dropped.
    static constexpr std::size_t kMaxMessageBytes = std::size_t{256} << 10;
    static constexpr std::size_t kMaxDepth = 8;

    template <class V> void Reflect(V& v) { (void)v; }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("recieveMessageFromAndroid", &ZelSDKCallback::recieveMessageFromAndroid);
    }

    /// The receiver, made on first call: a new object "ZelReceive", kept across scene loads.
    static ZelSDKCallback& InitCallback();

    /// The Android side's entry.
    void recieveMessageFromAndroid(std::string data);
    /// The dispatch by type (codes in FromAndroid.h); logs the message first.
    void Dowork(int Type, const std::string& msg);

    // Relays: each calls the back end's handler of its kind when it is set.
    void OnInitSDKSuccessful();
    void OnInitSDKFail();
    void OnLoginSuccess();
    void OnLoginFail();
    void OnLoginOut();
    void OnSwitchAccount();
    void OnPayResult(int code, const std::string& productId, const std::string& orderId);
    void OnRedeemResult(int propNumber, const std::string& propType, const std::string& msg);
    void OnResourceResult(const std::string& msg);
    void OnRewardVideo(const std::string& code);
    void OnGetGameArchiveSuccessful(const std::string& msg);
    void OnBlockedWordsResult(bool reqSuccess, bool isContain);
    /// Chooses the advert handler by adType (1 splash ... 7 native lucency); other kinds reach none.
    void OnAdStatusResult(const AdParams& params);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace ZelSDK
