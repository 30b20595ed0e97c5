#pragma once
// A visitor's conversations, on the visitor's tappable object.
// A marker the tap dispatch looks for, with the speaker's name; it holds no conversation records.

#include "platform/Component.h"
#include "platform/Reflect.h"

#include <string>

class Dialogue : public engine::Behaviour {
  public:
    std::string characterName; ///< who speaks (for logs and tests)

    template <class V> void Reflect(V& v) { v.Field("characterName", characterName); }
};
