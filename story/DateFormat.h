#pragma once
// A label showing a date stored in the scene as day/month/year, written in the display language's
// order. The order itself (FormatDate) is shared with the diary list and the photo album.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"

#include <string>

class DateFormat : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> date; ///< the label; found on the same object at start
    std::string datesaved;          ///< day/month/year, e.g. "7/3/2021"

    template <class V> void Reflect(V& v) {
        v.Field("date", date);
        v.Field("datesaved", datesaved);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("SetDate", &DateFormat::SetDate); }

    /// The date in LocalisationHelper::language's order, plain numbers joined by "/": day/month/
    /// year for SP, FR, ptBR, RU, ITA, THAI, MY; year/month/day for CNSimplified, CNTaiwan, JPN,
    /// GER, KOR; month/day/year for EN and anything else.
    static std::string FormatDate(int day, int month, int year);
    static std::string FormatDate(const engine::DateTime& when) { return FormatDate(when.Day(), when.Month(), when.Year()); }

    /// Re-formats `datesaved` into the label. A stored date that is not three whole numbers
    /// joined by "/" is logged (with the object) and leaves the label as it is.
    void SetDate();

    void Start() override;
};
