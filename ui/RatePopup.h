#pragma once
// The rating popup: the store listing of the app, or a reminder three days later. The listing's
// web host is the project setting "storeWebHost" (content/project.json).

#include "platform/Reflect.h"
#include "ui/UIPage.h"

#include <string>

class RatePopup : public UIPage {
  public:
    static constexpr const char* kPackageId = "com.vornbeak.nibu";
    static constexpr const char* kListingPath = "/store/apps/details";
    static constexpr const char* kDefaultStoreHost = "https://store.example";
    static constexpr int kLaterDays = 3; ///< days added to dayToReview by RateLater

    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }
    template <class M> static void ReflectMethods(M& m) {
        UIPage::ReflectMethods(m);
        m.Method("RateApp", &RatePopup::RateApp);
        m.Method("RateLater", &RatePopup::RateLater);
    }

    /// The listing page: store host + "/store/apps/details?id=" + the package id.
    static std::string ListingUrl();
    /// Opens the listing page.
    void RateApp();
    /// reviewed = false, dayToReview += 3, a delayed save, and the popup closes.
    void RateLater();
};
