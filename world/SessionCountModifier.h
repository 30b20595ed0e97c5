#pragma once
// Lets its sleep time show only from (MORETHAN) or before (LESSTHAN) a session count, read from
// the preference "sessionCount" (0 when absent; nothing in the game writes it).

#include "world/SleepTimeModifier.h"

class SessionCountModifier : public SleepTimeModifier {
  public:
    enum class SessionCountCheck : int {
        MORETHAN = 0,
        LESSTHAN = 1
    };

    int sessionCount = 0;
    SessionCountCheck check = SessionCountCheck::MORETHAN;

    template <class V> void Reflect(V& v) {
        SleepTimeModifier::Reflect(v);
        v.Field("sessionCount", sessionCount);
        v.Field("check", check);
    }

    bool Check(CubicleSleepTime* rolled) override;
};

NIBU_REFLECT_ENUM(SessionCountModifier::SessionCountCheck, "SessionCountModifier+SessionCountCheck",
                  {"MORETHAN", SessionCountModifier::SessionCountCheck::MORETHAN},
                  {"LESSTHAN", SessionCountModifier::SessionCountCheck::LESSTHAN});
