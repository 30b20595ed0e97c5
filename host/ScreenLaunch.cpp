/*
 * Describes the launch label and guide panel as text, places orders through ZelSDKManager and
 * reports how they end. The callbacks given to PayCall append numbered lines to a shared queue,
 * and each watch remembers the last number it passed on, so several watches can read the same
 * queue independently. A hook registered with engine::Statics clears the queue and its counter
 * together.
 */
#include "host/ScreenLaunch.h"

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Statics.h"
#include "platform/UI.h"
#include "services/maker/SplashSceneLoader.h"
#include "services/publisher/FirstIn.h"
#include "services/publisher/WalkThroughPanel.h"
#include "services/publisher/ZELPayParams.h"
#include "services/publisher/ZelSDKManager.h"

#include <charconv>
#include <deque>
#include <sstream>

namespace host {

namespace {

struct Ended {
    // A running number starting at 1. Unlike a position in the queue, it stays valid when older
    // entries are dropped from the front.
    std::uint64_t number = 0;
    std::string line;
};
std::deque<Ended> orders;
std::uint64_t ordersEnded = 0;
const int ordersReset = engine::Statics::Register(
    [] {
        orders.clear();
        ordersEnded = 0;
    },
    "host sdk orders");

// Product and order ids are optional, and an unset one is written as "null".
void Record(const char* how, const ZelSDK::ZELPayParams& p) {
    (void)ordersReset;
    orders.push_back(
        {++ordersEnded, std::string("order ") + how + " " + p.productId.value_or("null") + " " + p.orderId.value_or("null")});
    // Only the latest 64 endings are kept, so a watch must run before more than 64 new ones arrive
    // to see them all.
    constexpr std::size_t kKept = 64;
    if (orders.size() > kKept) orders.pop_front();
}

// Returns the first match not marked for destruction, or null, so a dying object does not mask a
// live one.
template <class T> T* Live(bool includeInactive) {
    for (T* found : engine::Object::FindObjectsOfType<T>(includeInactive))
        if (!found->IsPendingDestroy()) return found;
    return nullptr;
}

} // namespace

std::string LaunchSection() {
    std::ostringstream s;
    if (const Vornbeak::SplashSceneLoader* loader = Live<Vornbeak::SplashSceneLoader>(false)) {
        const engine::Text* label = loader->log.Get();
        s << "  launch label: " << (label ? "\"" + label->text + "\"" : std::string("none")) << "\n";
        s << "  login handler: " << (ZelSDK::FirstIn::Instance ? "bound" : "none") << "\n";
    }
    if (const Zelvar::WalkThroughPanel* panel = Live<Zelvar::WalkThroughPanel>(true)) {
        const engine::GameObject& go = panel->gameObject();
        s << "  guide panel: " << (go.activeInHierarchy() ? "shown" : "hidden");
        const int tab = panel->ShownTab();
        s << ", tab " << (tab < 0 ? std::string("none") : std::to_string(tab));
        const int guide = panel->ShownGuide();
        s << ", page " << (guide == 0 ? std::string("main") : "guide " + std::to_string(guide)) << "\n";
    }
    return s.str();
}

bool PlaceOrder(const std::vector<std::string>& w, std::string& error) {
    // Used when the words give no PRICE. The first word is the command itself, so a valid call has
    // two or three words.
    int price = 6;
    if (w.size() < 2 || w.size() > 3) {
        error = "sdk: expected order PRODUCT [PRICE]";
        return false;
    }
    if (w.size() == 3) {
        const auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), price);
        // The whole word must be consumed: "12x" stops at the x and is refused, as are a negative
        // number and one too large for int.
        if (ec != std::errc() || end != w[2].data() + w[2].size() || price < 0) {
            error = "sdk: order PRODUCT [PRICE]: PRICE is a whole number of units, found '" + w[2] + "'";
            return false;
        }
    }
    ZelSDK::ZELPayParams order;
    order.productId = w[1];
    order.productName = w[1];
    order.productDesc = "an order placed by the script";
    order.price = price;
    order.buyNum = 1;
    ZelSDK::ZelSDKManager::Instance().PayCall(
        order, [](const ZelSDK::ZELPayParams& p) { Record("paid", p); },
        [](const ZelSDK::ZELPayParams& p) { Record("failed", p); });
    return true;
}

EventWatch OrdersWatch() {
    // Starting from the current count means orders that ended before this watch was created are
    // not reported by it.
    std::uint64_t seen = ordersEnded;
    return [seen](std::vector<std::string>& lines) mutable {
        for (const Ended& e : orders) {
            if (e.number <= seen) continue;
            lines.push_back(e.line);
            seen = e.number;
        }
    };
}

} // namespace host
