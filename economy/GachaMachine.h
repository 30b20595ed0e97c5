#pragma once
// The capsule machine in the world. As its scene loads it fills itself with `maxBalls` balls (about one in a
// hundred rare), never refilled while the scene lives; each draw uses up the lowest ball, which
// decides the rarity. A draw costs 100 carrots (Roll) or a ticket (CheckRoolChina offers the
// machine's ticket conversations, whose events call RollChina; RollChina itself takes no
// permission, so only those conversations bind it). The pool is found before anything is paid:
// a draw from an empty pool is refused and keeps the carrots, the ticket and the ball.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"

#include <vector>

class Dialogue;
namespace engine {
class GameObject;
}

class GachaMachine : public engine::Behaviour {
  public:
    static constexpr int kRollPrice = 100; ///< carrots per draw

    engine::Template ballTemplate;
    engine::Template rareBallTemplate;
    int maxBalls = 10;
    std::vector<engine::Ref<engine::GameObject>> createdBalls;
    engine::Vector3 offset;
    engine::Ref<Dialogue> _dialogue; ///< its last two conversations are the ticket draws

    template <class V> void Reflect(V& v) {
        v.Field("ballTemplate", ballTemplate);
        v.Field("rareBallTemplate", rareBallTemplate);
        v.Field("maxBalls", maxBalls);
        v.Field("createdBalls", createdBalls);
        v.Field("offset", offset);
        v.Field("_dialogue", _dialogue);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Roll", &GachaMachine::Roll);
        m.Method("RollChina", &GachaMachine::RollChina);
        m.Method("CheckRoolChina", &GachaMachine::CheckRoolChina);
    }

    /// A draw for carrots (useCarrots; nothing below 100) or for free.
    void Roll(bool useCarrots);
    /// The ticket choice: the choice box with both tickets, else the conversation of the one held.
    void CheckRoolChina();
    /// A ticket draw: takes a super ticket (isChinaOnly) or a capsule ticket when owned.
    void RollChina(bool isChinaOnly);
    void CreateBalls();
    /// A new ball under the machine; null (logged) when its template makes nothing.
    engine::GameObject* CreateBall();
    /// The ball the next draw uses: the lowest local y, the first of equal ones; null when none.
    engine::GameObject* LowestBall() const;

    /// The balls are made as the scene wakes rather than at its first frame, so their draws of the
    /// global generator come before the location's sleep-time pass, which ends by re-seeding it.
    void Awake() override { CreateBalls(); }

  private:
    /// Destroys the ball and drops it from createdBalls.
    void UseBall(engine::GameObject* ball);
};
