#pragma once
// An item shop's page: the shop stock the save record stores; no page, stalls or buying.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <optional>
#include <string>
#include <vector>

class ShopUIPage : public engine::Behaviour {
  public:
    /// The stock of one shop (element of Save.shopSaveStates).
    struct ShopSave {
        static constexpr engine::RecordInfo kRecord{"ShopUIPage+ShopSave"};
        std::string shopName;
        std::optional<std::vector<int>> shopItems;   ///< item number per stall, 0 empty
        std::optional<std::vector<bool>> itemBought; ///< sold flag per stall
        float lastRolledOA = 0;                      ///< OA date of the last deal

        /// The last deal as a date-time (to 1/256 day: it lives in a float).
        engine::DateTime lastRolled() const { return engine::DateTime::FromOADateFloat(lastRolledOA); }
        void SetLastRolled(engine::DateTime when) { lastRolledOA = when.ToOADateFloat(); }

        template <class V> void Reflect(V& v) {
            v.Field("shopName", shopName);
            v.Field("shopItems", shopItems);
            v.Field("itemBought", itemBought);
            v.Field("lastRolledOA", lastRolledOA);
        }
    };
};
