/*
 * Fills the machine with balls and turns a draw into an opened capsule. Both draw methods follow
 * one order: find the page, read the rarity from the lowest ball, check that the pool has
 * something, take the payment, open the capsule, and only then destroy the ball. Each failure that
 * stops a draw returns before payment. CheckRoolChina draws nothing itself; it only leads the
 * player to a conversation or to the choice box.
 */
#include "economy/GachaMachine.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/ItemNumbers.h"
#include "core/SaveManager.h"
#include "economy/GachaponManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "story/Dialogue.h"
#include "story/DialogueManager.h"
#include "ui/UIController.h"

#include <algorithm>

NIBU_COMPONENT(GachaMachine);

namespace {

// The object's name is the only record of a ball's rarity: CreateBall writes it and the draws
// compare it, so renaming a ball changes what it yields.
constexpr const char* kRareBall = "RareBall";
constexpr const char* kNormalBall = "GachaBall";

/// The page that draws, or null (logged, naming the machine).
GachaponManager* Book(const GachaMachine& machine) {
    GachaponManager* book = GachaponManager::Current();
    if (!book)
        engine::Log::Error("GachaMachine '" + machine.gameObject().Path() +
                           "': no gacha page (UIController.gachaManager); no draw");
    return book;
}

/// The pool of the draw exists; otherwise logged, naming the machine, and nothing is paid.
bool CanDraw(const GachaMachine& machine, GachaponManager& book, bool rare, bool chinaOnly) {
    const GachaItem::GachaRarity rarity = rare ? GachaItem::GachaRarity::RARE : GachaItem::GachaRarity::NORMAL;
    // Asks for the same rarity and edition flag that the caller then passes to Open, so the check
    // covers the draw that follows.
    if (!book.Pool(rarity, chinaOnly).empty()) return true;
    engine::Log::Error("GachaMachine '" + machine.gameObject().Path() + "': no collectible to draw (" +
                       std::string(engine::EnumName(rarity)) + (chinaOnly ? ", edition-only" : "") + " at " +
                       std::string(engine::EnumName(SaveManager::save.location)) + "); the draw is refused and nothing is paid");
    return false;
}

} // namespace

void GachaMachine::CreateBalls() {
    // A ball that could not be made is skipped and not retried, so the machine may hold fewer than
    // maxBalls.
    for (int i = 0; i < maxBalls; ++i)
        if (engine::GameObject* ball = CreateBall()) createdBalls.emplace_back(ball);
}

engine::GameObject* GachaMachine::CreateBall() {
    // A roll of at most 1 on a scale of 0 to 100 makes about one ball in a hundred rare; a machine
    // of ten holds at least one rare ball a little under 10% of the time.
    const bool rare = engine::Random::Range(0.f, 100.f) <= 1.f;
    const engine::Template& source = rare ? rareBallTemplate : ballTemplate;
    const engine::Ref<engine::GameObject> made = engine::Instantiate(source, engine::Ref<engine::GameObject>(&gameObject()));
    if (!made) {
        engine::Log::Error("GachaMachine '" + gameObject().Path() + "': the ball template '" + source.path + "' made nothing");
        return nullptr;
    }
    made->SetName(rare ? kRareBall : kNormalBall);
    const float x = engine::Random::Range(-0.1f, 0.1f);
    const float y = engine::Random::Range(0.38f, 0.42f);
    // The position is local to the machine. With a zero offset the balls start within 0.1 to
    // either side and between 0.38 and 0.42 up.
    made->transform().SetLocalPosition(engine::Vector3{x, y, 0.01f} + offset);
    return made.Get();
}

engine::GameObject* GachaMachine::LowestBall() const {
    engine::GameObject* lowest = nullptr;
    // The search starts from 100, so a ball is found only while its local y is below that.
    float lowestY = 100.f;
    for (const engine::Ref<engine::GameObject>& entry : createdBalls) {
        engine::GameObject* ball = entry.Get();
        if (!ball) continue;
        const float y = ball->transform().localPosition().y;
        // The strict comparison keeps the earlier entry when two balls are level.
        if (y < lowestY) {
            lowestY = y;
            lowest = ball;
        }
    }
    return lowest;
}

void GachaMachine::UseBall(engine::GameObject* ball) {
    if (!ball) return;
    // The entry is dropped while the reference still resolves to the ball; references that are
    // already dead are swept out in the same pass.
    std::erase_if(createdBalls, [ball](const engine::Ref<engine::GameObject>& entry) { return entry.Get() == ball || !entry; });
    engine::Object::Destroy(ball);
}

void GachaMachine::Roll(bool useCarrots) {
    // Exactly 100 carrots are enough; with 99 the call ends silently.
    if (useCarrots && SaveManager::save.carrots < kRollPrice) return;
    GachaponManager* book = Book(*this);
    if (!book) return;
    engine::GameObject* ball = LowestBall();
    // An empty machine still draws, as normal. The name is read here because the ball is gone by
    // the end of the draw.
    const bool rare = ball && ball->name() == kRareBall;
    // The pool is checked before anything is paid: an empty one keeps carrots and ball.
    if (!CanDraw(*this, *book, rare, false)) return;
    if (useCarrots) {
        if (GameManager* gm = GameManager::instance) {
            gm->UseCarrots(kRollPrice);
        } else {
            engine::Log::Error("GachaMachine '" + gameObject().Path() + "': no game manager to take the carrots; no draw");
            // Leaving here keeps a paid draw from opening a capsule when nothing could take the
            // carrots.
            return;
        }
    }
    book->Open(rare);
    UseBall(ball);
}

void GachaMachine::CheckRoolChina() {
    const bool normal = SaveManager::HasInventoryItem(ItemNumbers::kCapsuleTicket);
    const bool super = SaveManager::HasInventoryItem(ItemNumbers::kSuperCapsuleTicket);
    if (!normal && !super) return;
    Dialogue* dialogue = _dialogue.Get();
    // With both kinds held the player must choose which to spend, so no conversation is started
    // here.
    if (normal && super) {
        UIController* ui = UIController::instance;
        DialogueManager* talk = ui ? ui->dialogueManager.Get() : nullptr;
        engine::GameObject* box = talk ? talk->gachaSelectDialogue.Get() : nullptr;
        if (!box) {
            engine::Log::Error("GachaMachine '" + gameObject().Path() +
                               "': no ticket choice box (DialogueManager.gachaSelectDialogue); nothing is offered");
            return;
        }
        // The box's buttons play this machine's ticket conversations through the manager.
        talk->currentDialogue = engine::Ref<Dialogue>(dialogue);
        box->SetActive(true);
        return;
    }
    if (!dialogue) {
        engine::Log::Error("GachaMachine '" + gameObject().Path() + "': no dialogue (_dialogue) for the ticket draw");
        return;
    }
    const int count = static_cast<int>(dialogue->conversations.size());
    // The super ticket's conversation is the last and the capsule ticket's the one before it: of 5
    // conversations, super plays index 4 and normal index 3.
    const int index = count - (super ? 1 : 2);
    // A dialogue with a single conversation gives 0 for the super ticket but -1 for the capsule
    // ticket, which is refused here.
    if (index < 0) {
        engine::Log::Error("GachaMachine '" + gameObject().Path() + "': the ticket draw plays the dialogue's " +
                           (super ? "last" : "second-last") + " conversation; it has " + std::to_string(count));
        return;
    }
    dialogue->InitiateConvo(index);
}

void GachaMachine::RollChina(bool isChinaOnly) {
    GachaponManager* book = Book(*this);
    if (!book) return;
    engine::GameObject* ball = LowestBall();
    // An edition-only draw is always NORMAL; the ball is used up all the same.
    const bool rare = !isChinaOnly && ball && ball->name() == kRareBall;
    // An edition-only draw has already forced rare to false, so the last argument equals
    // isChinaOnly.
    if (!CanDraw(*this, *book, rare, isChinaOnly && !rare)) return;
    const int ticket = isChinaOnly ? ItemNumbers::kSuperCapsuleTicket : ItemNumbers::kCapsuleTicket;
    // The ticket is taken only after the pool check, so a refused draw leaves it in the inventory.
    if (SaveManager::HasInventoryItem(ticket)) SaveManager::RemoveInventoryItem(ticket, 1);
    book->Open(rare, isChinaOnly);
    UseBall(ball);
}
