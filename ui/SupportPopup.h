#pragma once
// The privacy-support popup: the support page, the notices for California and for the EU and UK,
// and the advert opt-out kept in the preference "adsoff".

#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "ui/UIPage.h"

class SupportPopup : public UIPage {
  public:
    static constexpr const char* kOptedOutText = "Opted Out!";

    int num = 0;              ///< scene value; nothing reads it
    engine::Ref<UIPage> page; ///< the support page SupportButton opens
    engine::Ref<engine::GameObject> EUUKText;
    engine::Ref<engine::GameObject> CaliforniaText;
    engine::Ref<engine::GameObject> LocationButtons;
    engine::Ref<engine::GameObject> OptButtons;

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("num", num);
        v.Field("page", page);
        v.Field("EUUKText", EUUKText);
        v.Field("CaliforniaText", CaliforniaText);
        v.Field("LocationButtons", LocationButtons);
        v.Field("OptButtons", OptButtons);
    }
    template <class M> static void ReflectMethods(M& m) {
        UIPage::ReflectMethods(m);
        m.Method("SupportButton", &SupportPopup::SupportButton);
        m.Method("California", &SupportPopup::California);
        m.Method("EUUK", &SupportPopup::EUUK);
        m.Method("OptOut", &SupportPopup::OptOut);
        m.Method("OptIn", &SupportPopup::OptIn);
    }

    void SupportButton();
    /// The California notice and the opt buttons in place of the location choice.
    void California();
    /// The EU and UK notice and the opt buttons in place of the location choice.
    void EUUK();
    /// "adsoff" = 1, the loading popup shows "Opted Out!" and ends, and this popup closes.
    void OptOut();
    /// Deletes "adsoff".
    void OptIn();
    /// Back to the location choice, then the base close.
    void Close() override;
};
