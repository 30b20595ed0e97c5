#pragma once
// The publisher facade of the advert front and the gift-code popup: rewarded videos (through the
// SDK facade's ShowReward), interstitials, gift-code redemption and the pay and gift events.
// NativeInterface is its base: the callbacks and the slot-ordered operations a facade of this kind
// has. NativeManager is found or made on first use (shareInstance) and kept across scene loads.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Reflect.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Zelvar {

/// The publisher facade's answer.
enum class ADResult : int {
    None = 0,
    Success = 1,
    Fail = 2,
};

class NativeInterface : public engine::Behaviour {
  public:
    std::function<void(ADResult)> OnVideoHandle;
    std::function<void(ADResult)> OnInterHandle;
    std::function<void(std::string)> OnGetUserArchiveHander;

    template <class V> void Reflect(V& v) { (void)v; }

    virtual void videoClose();
    virtual void videoFail();
    virtual void bannerFail();
    virtual void interstitialFail();
    virtual void interstitialClose();
    /// Asks the SDK facade for a rewarded video; nothing without a callback.
    virtual void showVideoAd(std::function<void(ADResult)> callback);
    virtual void setBannerVisible(bool visible);
    /// Keeps the callback for interstitialFail / interstitialClose and asks for no advert.
    virtual void showInterstitialAd(std::function<void(ADResult)> callback);
    virtual void onPayResult(int result, const std::string& goodsId, const std::string& orderId) = 0;
    virtual void onGiftResult(int propNumber, const std::string& propType, const std::string& msg) = 0;

    bool getVideoFlag() const;
    bool getIntersFlag() const;
    void statisticsEvent(const std::string& event) { (void)event; }
    void uploadUserArchive(const std::string& archive) { (void)archive; }
    void getUserArchive(std::function<void(std::string)> callback) { (void)callback; }
    void doWork(int type, const std::string& msg) { (void)type, (void)msg; }
};

class NativeManager : public NativeInterface {
  public:
    static engine::InstanceSlot<NativeManager> instance;
    /// Held around the find-or-make step of shareInstance (main thread only).
    static std::mutex lockInstance;

    using PayListener = std::function<void(int result, const std::string& goodsID, const std::string& orderId)>;
    using GiftListener = std::function<void(int propNumber, const std::string& propType, const std::string& msg)>;

    template <class M> static void ReflectMethods(M& m) {
        m.Method("giftPackageRedemption", &NativeManager::giftPackageRedemption);
    }

    /// The single facade: the live one, else the first in the loaded scenes, else a new object
    /// "NativeManager".
    static NativeManager& shareInstance();

    void showVideo(std::function<void(ADResult)> callback);
    void showInterstitial(std::function<void(ADResult)> callback);
    /// Sends a code of exactly 8 characters (UTF-16 code units) to the SDK; anything else only logs.
    void giftPackageRedemption(std::string code);
    void onPayResult(int result, const std::string& goodsId, const std::string& orderId) override;
    void onGiftResult(int propNumber, const std::string& propType, const std::string& msg) override;
    /// Sends nothing: the pay front owns payments.
    void payGood(const std::string& goodsId, const std::string& goodsName, float price, const std::string& description);

    // Events; a listener is removed by the number its adding returned.
    int AddPayListener(PayListener listener);
    void RemovePayListener(int id);
    int AddGiftListener(GiftListener listener);
    void RemoveGiftListener(int id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    template <class L> struct Listener {
        int id = 0;
        L call;
    };
    std::vector<Listener<PayListener>> onPayCallbackEvent_;
    std::vector<Listener<GiftListener>> onGiftExchangeEvent_;
    int nextListener_ = 0;
};

} // namespace Zelvar
