#pragma once
// A scheduled sleep time of the world; so far only the named time-stamped flag the save record stores.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <string>

class CubicleSleepTime : public engine::Behaviour {
  public:
    /// A named, time-stamped flag (element of Save.savedSleep).
    struct SleepSave {
        static constexpr engine::RecordInfo kRecord{"CubicleSleepTime+SleepSave"};
        std::string name;
        engine::DateTime timeDone; ///< the stamp
        float timedoneOA = 0;      ///< OA mirror of timeDone, written at every stamp

        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("timeDone", timeDone, engine::kNoJson);
            v.Field("timedoneOA", timedoneOA);
        }
    };
};
