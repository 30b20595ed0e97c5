#pragma once
// A scheduled sleep time of the world; so far only the named time-stamped flag the save record stores.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <string>
#include <utility>

class CubicleSleepTime : public engine::Behaviour {
  public:
    /// An hour window of the game clock (activities, conversations, fish tables, loading art).
    /// Bodies in world/CubicleSleepTimeTiming.cpp.
    struct Timing {
        static constexpr engine::RecordInfo kRecord{"CubicleSleepTime+Timing"};
        int StartHour = 0;
        int EndHour = 0;

        /// Whether the game clock's hour lies in [StartHour, EndHour); 0 to 24 is the whole day, and a
        /// window that crosses midnight never holds.
        bool Check() const;
        /// A twelve-hour label: 0 and 24 give "12am", 12 gives "12pm", 13 gives "1pm".
        static std::string ConvertHour(int hour);
        /// "7am - 6pm".
        std::string ToString() const;

        template <class V> void Reflect(V& v) {
            v.Field("StartHour", StartHour);
            v.Field("EndHour", EndHour);
        }
    };

    /// A named, time-stamped flag (element of Save.savedSleep).
    struct SleepSave {
        static constexpr engine::RecordInfo kRecord{"CubicleSleepTime+SleepSave"};
        std::string name;
        engine::DateTime timeDone; ///< the stamp
        float timedoneOA = 0;      ///< OA mirror of timeDone, written at every stamp

        /// A flag of that name stamped at `now` (the game clock).
        static SleepSave Stamped(std::string flagName, engine::DateTime now) {
            SleepSave flag;
            flag.name = std::move(flagName);
            flag.SetTimeDone(now);
            return flag;
        }
        /// Re-stamps the flag; the mirror is written with the date so the JSON copy keeps it.
        void SetTimeDone(engine::DateTime now) {
            timeDone = now;
            timedoneOA = now.ToOADateFloat();
        }

        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("timeDone", timeDone, engine::kNoJson);
            v.Field("timedoneOA", timedoneOA);
        }
    };
};
