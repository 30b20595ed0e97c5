#pragma once
// A visitor's conversations, on the visitor's tappable object.
// Least body: a marker the tap dispatch looks for; the dialogue records replace it.

#include "platform/Component.h"
#include "platform/Reflect.h"

#include <string>

class Dialogue : public engine::Behaviour {
  public:
    std::string characterName; ///< who speaks (for logs and tests)

    template <class V> void Reflect(V& v) { v.Field("characterName", characterName); }
};
