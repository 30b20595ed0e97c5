/*
 * Holds the logic behind a character's conversations. Lines are built from localised text plus
 * live game values, conditions decide from the save and the character's record whether a
 * conversation qualifies, and playing is handed to the dialogue manager on the UI controller.
 * Scene actions then change the game state, among it the friendship level and the named conditions
 * that later tests read. The editor operations depend on each other through text ids: SetIDs
 * assigns them, Export writes the texts into jsonData, and Import copies edited texts back by
 * matching ids.
 */
#include "story/Dialogue.h"

#include "core/GameManagerCharacters.h"
#include "core/GameManagerSave.h"
#include "core/ItemNumbers.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Format.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "story/DialogueManager.h"
#include "ui/CameraManager.h"
#include "ui/UIController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

NIBU_COMPONENT(Dialogue);

namespace {

// Whole hours of a minute count, rounded toward minus infinity (-5 minutes is hour -1).
int FloorHours(int minutes) {
    // Integer division would round toward zero and turn -5 minutes into hour 0; dividing as a
    // double and flooring gives -1.
    return static_cast<int>(std::floor(static_cast<double>(minutes) / 60.0));
}

// An integer as the runtime's integer parse reads one: blanks around, an optional sign.
std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus sign, so a leading plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters ("12a") and numbers too large for an int both count as no integer, not
    // as a partial value.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Returns at least one part, even for an empty text, so callers may read the first part without a
// size check. "friendship:Bob:3" gives three parts and "a:" gives "a" and an empty one. The parts
// are views into the input, which has to outlive them.
std::vector<std::string_view> SplitColon(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(':', start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The id tool's test for an answer without text: empty, or starting with a blank or a line break.
bool IsBlankForIds(std::string_view en) {
    return en.empty() || en.front() == ' ' || en.front() == '\t' || en.front() == '\n' || en.front() == '\r';
}

} // namespace

// ---- DialogueValue ----

namespace {

// The activity and travel clocks come from the running game manager and give an empty text without
// one. The other values are read through the save, where a missing diary or inventory list counts
// as 0.
std::string ValueText(Dialogue::DialogueValue::ValueType valueType) {
    using ValueType = Dialogue::DialogueValue::ValueType;
    const GameManager::Save& save = SaveManager::save;
    GameManager* gm = GameManager::instance;
    switch (valueType) {
    case ValueType::ACTIVITYHOURSLEFT:
        return gm ? std::to_string(FloorHours(gm->MinutesLeftInActivity(true))) : std::string();
    case ValueType::ACTIVITYMINUTESLEFT:
        return gm ? std::to_string(gm->MinutesLeftInActivity(false)) : std::string();
    case ValueType::DIARIESCOLLECTED:
        return std::to_string(save.diarySaves ? save.diarySaves->size() : 0);
    case ValueType::ITEMSCOLLECTED:
        return std::to_string(save.inventoryItems ? save.inventoryItems->size() : 0);
    case ValueType::RECYCLABLES:
        return std::to_string(save.recyclables);
    case ValueType::NUMOFFOOD:
        return std::to_string(SaveManager::NumberFoodLeft());
    case ValueType::CARROTS:
        return std::to_string(save.carrots);
    case ValueType::EXPLORATION:
        return std::to_string(save.maxExploration);
    case ValueType::TRAVELHOURSLEFT:
        return gm ? std::to_string(FloorHours(gm->TravelTimeRemaining(true))) : std::string();
    case ValueType::TRAVELMINSLEFT:
        return gm ? std::to_string(gm->TravelTimeRemaining(false)) : std::string();
    }
    return {};
}

} // namespace

std::string Dialogue::DialogueValue::Get() const {
    try {
        return ValueText(valueType);
    } catch (const std::exception& e) {
        // The activity or travel clock needs a current activity in the table; a save whose
        // number is not there shows the empty text rather than ending the conversation.
        engine::Log::Error(std::string("Dialogue value ") + std::to_string(static_cast<int>(valueType)) + ": " + e.what() +
                           "; the value shows as empty");
        return {};
    }
}

// ---- DialogueLine ----

std::string Dialogue::DialogueLine::Get() const {
    std::string out;
    std::string error;
    // Callers that must not be interrupted by a mismatched text use TryGet, which reports the same
    // message through its return path.
    if (!TryGet(out, error)) throw std::runtime_error(error);
    return out;
}

// Fills the line's placeholders with its values, in list order. On a mismatch it returns false
// with the reason in error, and out keeps the unformatted text.
bool Dialogue::DialogueLine::TryGet(std::string& out, std::string& error) const {
    out = text.Get();
    // A line without values skips the formatter, so its text is passed on exactly as written.
    if (!values.empty()) {
        std::vector<engine::FormatArg> args;
        args.reserve(values.size());
        for (const DialogueValue& value : values)
            args.emplace_back(value.Get());
        engine::FormatResult result = engine::TryStringFormat(out, args);
        if (!result.ok()) {
            error = "the text \"" + out + "\" does not match its " + std::to_string(values.size()) + " value(s) (" +
                    result.error + ")";
            return false;
        }
        out = std::move(result.text);
    }
    engine::Log::Info("Is Value safe? => " + out);
    return true;
}

// ---- Conversation ----

bool Dialogue::Conversation::YesExists() const {
    return !yes.text.Get().empty();
}

bool Dialogue::Conversation::NoExists() const {
    return !no.text.Get().empty();
}

// Builds each id from the conversation's prefix, the role of the line and its position: prefix
// "Bob_2_" makes the first intro line "Bob_2_INTRO_0". Inserting or reordering lines therefore
// changes the ids of the lines behind them, and texts exported earlier no longer match. It also
// edits the data, since an answer with no English text loses its responses.
void Dialogue::Conversation::SetID(const std::string& idRef) {
    for (std::size_t k = 0; k < introText.size(); ++k)
        introText[k].text.ID = idRef + "INTRO_" + std::to_string(k);

    // The test looks at the first character of the English text only, so an answer must not begin
    // with a blank: " Sure" would be cleared together with both of its response lists.
    if (IsBlankForIds(yes.text.EN)) {
        yes.text.Clear();
        if (!yesResponse.empty()) {
            yesResponse.clear();
            engine::Log::Warning("Yes response removed due to missing yes line on dialogue " + idRef);
        }
        if (!yesButNoResponse.empty()) {
            yesButNoResponse.clear();
            engine::Log::Warning("Yes but no response removed due to missing yes line on dialogue " + idRef);
        }
    } else {
        yes.text.ID = idRef + "YES";
    }

    if (IsBlankForIds(no.text.EN)) {
        no.text.Clear();
        if (!noResponse.empty()) {
            noResponse.clear();
            engine::Log::Warning("No response removed due to missing no line on dialogue " + idRef);
        }
    } else {
        no.text.ID = idRef + "NO";
    }

    // Numbering comes after the clean-up above, so lists that were just emptied hand out no ids.
    for (std::size_t k = 0; k < yesResponse.size(); ++k)
        yesResponse[k].text.ID = idRef + "YESRESPONSE_" + std::to_string(k);
    for (std::size_t k = 0; k < yesButNoResponse.size(); ++k)
        yesButNoResponse[k].text.ID = idRef + "YESBUTNORESPONSE_" + std::to_string(k);
    for (std::size_t k = 0; k < noResponse.size(); ++k)
        noResponse[k].text.ID = idRef + "NORESPONSE_" + std::to_string(k);
}

// Understands three forms: "friendship:NAME:N" compares a level, "savedSleep:NAME" asks the save,
// and anything else is the name of a condition held by the speaking character. The owner is used
// only in the error message.
bool Dialogue::Conversation::ConvoCondition::CheckCondition(std::string_view characterName, std::string_view owner) const {
    const std::vector<std::string_view> parts = SplitColon(conditionName);
    bool test = false;
    if (parts[0] == "friendship") {
        GameManager* gm = GameManager::instance;
        const GameManager::Characters* character = parts.size() > 1 && gm ? gm->GetCharacter(parts[1]) : nullptr;
        const std::optional<int> level = parts.size() > 2 ? ParseInt(parts[2]) : std::nullopt;
        if (!character || !level) {
            engine::Log::Error(
                "Dialogue '" + std::string(owner) + "': the condition \"" + conditionName +
                "\" needs \"friendship:NAME:N\" with a character of the friendship cache and an integer N; it fails");
            // Returning here skips the inversion at the end, so a malformed friendship condition
            // fails even when it is marked unfulfilled.
            return false;
        }
        // The level is a minimum: for "friendship:Bob:3", levels 3 and 4 pass and level 2 does
        // not.
        test = character->friendShiplevel >= *level;
    } else if (parts[0] == "savedSleep") {
        test = parts.size() > 1 && SaveManager::SaveSleepExists(parts[1]);
    } else {
        GameManager* gm = GameManager::instance;
        const GameManager::Characters* character = gm ? gm->GetCharacter(characterName) : nullptr;
        if (character) {
            // The whole condition text is compared, colons included, and an entry that is no
            // longer valid counts as absent.
            test = std::any_of(
                character->conditions.begin(), character->conditions.end(),
                [&](const GameManager::Characters::Condition& c) { return c.conditionName == conditionName && c.IsValid(); });
        }
    }
    // An unknown character or a missing sleep name leaves the test false, so the unfulfilled form
    // of such a condition passes.
    return unfulfilled ? !test : test;
}

// ---- character lookup ----

GameManager::Characters* Dialogue::GetCharacter() const {
    GameManager* gm = GameManager::instance;
    if (!gm) return nullptr;
    // The match is made on the English name, whatever language is displayed. The result points
    // into the manager's own list and should not be kept while that list may grow.
    for (GameManager::Characters& character : gm->_Characters) {
        if (character.name == charName.EN) return &character;
    }
    return nullptr;
}

// Finds the character like GetCharacter but remembers the outcome. It stores the manager and an
// index instead of a pointer, so growth of the list leaves no dangling pointer. The name is not
// compared again on a cached hit, so the order of the list has to stay the same while that manager
// lives.
GameManager::Characters* Dialogue::Character() {
    GameManager* cachedGm = cachedManager_.Get();
    if (cachedGm && cachedIndex_ >= 0 && static_cast<std::size_t>(cachedIndex_) < cachedGm->_Characters.size())
        return &cachedGm->_Characters[static_cast<std::size_t>(cachedIndex_)];
    if (noCharExists) return nullptr;
    GameManager* gm = GameManager::instance;
    // A missing manager is not remembered as a failure, so a call made before the game is up can
    // succeed later.
    if (!gm) return nullptr;
    for (std::size_t i = 0; i < gm->_Characters.size(); ++i) {
        if (gm->_Characters[i].name == charName.EN) {
            cachedManager_ = gm;
            cachedIndex_ = static_cast<int>(i);
            return &gm->_Characters[i];
        }
    }
    // Set only after a full search without a match; while it is set, calls with no usable cached
    // index return null without searching.
    noCharExists = true;
    return nullptr;
}

// ---- starting a conversation ----

DialogueManager* Dialogue::Manager() const {
    // Logs the failure itself, so the two InitiateConvo overloads need nothing more than a null
    // test.
    UIController* ui = UIController::instance;
    DialogueManager* manager = ui ? ui->dialogueManager.Get() : nullptr;
    if (!manager)
        engine::Log::Error("Dialogue '" + gameObject().Path() + "': no dialogue manager on the UI controller; nothing is played");
    return manager;
}

void Dialogue::InitiateConvo() {
    if (DialogueManager* manager = Manager()) manager->InitiateConvo(this);
}

void Dialogue::InitiateConvo(int i) {
    if (DialogueManager* manager = Manager()) manager->InitiateConvo(this, i);
}

// ---- condition tests ----

bool Dialogue::CheckConditions(const Conversation& convo) const {
    // A conversation with no required conditions qualifies. Testing stops at the first failure, so
    // errors in later conditions are not logged on that pass.
    return std::all_of(convo.conditionsRequired.begin(), convo.conditionsRequired.end(),
                       [&](const Conversation::ConvoCondition& c) { return CheckCondition(c); });
}

bool Dialogue::CheckCondition(const Conversation::ConvoCondition& c) const {
    return c.CheckCondition(charName.EN, gameObject().Path());
}

// Returns whether the character has an entry of this name, and as a side effect renews that entry
// if it has lapsed. A true result therefore means the condition is valid again or still is, not
// merely that it was found.
bool Dialogue::CheckForCondition(std::string_view name) {
    GameManager::Characters* character = Character();
    if (!character) return false;
    for (GameManager::Characters::Condition& condition : character->conditions) {
        if (condition.conditionName != name) continue;
        if (!condition.IsValid()) condition.Renew();
        return true;
    }
    return false;
}

// ---- scene actions ----

GameManager* Dialogue::RunningGame(std::string_view action) const {
    // Shared guard of the actions below: the action name serves only the log line, and a null
    // result tells the caller to do nothing.
    GameManager* gm = GameManager::instance;
    if (!gm)
        engine::Log::Error("Dialogue '" + gameObject().Path() + "': " + std::string(action) +
                           " needs the game manager, and there is none; nothing changed");
    return gm;
}

void Dialogue::UseCarrots(int i) {
    if (GameManager* gm = RunningGame("UseCarrots")) gm->UseCarrots(i);
}

void Dialogue::AddCarrots(int i) {
    if (GameManager* gm = RunningGame("AddCarrots")) gm->AddCarrots(i);
}

void Dialogue::SpawnCarrots(int i) {
    if (GameManager* gm = RunningGame("SpawnCarrots")) gm->SpawnCarrots(i);
}

void Dialogue::AddGachaTicket(int i) {
    if (GameManager* gm = RunningGame("AddGachaTicket")) gm->AddGachaTicket(i);
}

void Dialogue::Additem(int itemNum) {
    if (GameManager* gm = RunningGame("Additem")) gm->AddItem(itemNum);
}

void Dialogue::SpawnItem(std::string sprite) {
    if (GameManager* gm = RunningGame("SpawnItem")) gm->SpawnItem(engine::ResourcePath{std::move(sprite)});
}

void Dialogue::UseShipTicket() {
    // Unlike the other game manager actions here, this one requests a save itself, and does so
    // after the ticket is removed.
    if (GameManager* gm = RunningGame("UseShipTicket")) {
        gm->RemoveItem(ItemNumbers::kShipTicket);
        gm->DelaySave();
    }
}

void Dialogue::SetActivity(int i) {
    if (GameManager* gm = RunningGame("SetActivity")) gm->SetActivity(i, true, true);
}

void Dialogue::AddFriendship(int i) {
    GameManager::Characters* character = Character();
    if (!character) {
        engine::Log::Error("Dialogue '" + gameObject().Path() + "': AddFriendship needs a friendable character ('" + charName.EN +
                           "' is not in the friendship cache); nothing changed");
        return;
    }
    // The change is added without limits at this point, and a negative number lowers the level.
    // Going from 2 to 3 makes "friendship:NAME:3" pass from then on.
    character->friendShiplevel += i;
}

// Common path of the four Complete actions, which differ only in the day count and the name used
// in the log.
void Dialogue::Complete(std::string_view action, std::string name, int expiryDays) {
    if (!Character()) {
        engine::Log::Error("Dialogue '" + gameObject().Path() + "': " + std::string(action) + " needs a friendable character ('" +
                           charName.EN + "' is not in the friendship cache); nothing changed");
        return;
    }
    // Keeps one entry per name. An existing entry is kept or renewed and the new expiryDays is
    // ignored, so a name first completed as daily does not become monthly through a later
    // CompleteMonthlyCondition.
    if (CheckForCondition(name)) return;
    // The lookup at the top succeeded and left its index cached, so this second call yields the
    // same character and needs no null test.
    Character()->conditions.push_back(GameManager::Characters::Condition(std::move(name), expiryDays));
}

void Dialogue::CompleteCondition(std::string name) {
    Complete("CompleteCondition", std::move(name), 0);
}
void Dialogue::CompleteDailyCondition(std::string name) {
    Complete("CompleteDailyCondition", std::move(name), 1);
}
void Dialogue::CompleteMonthlyCondition(std::string name) {
    // A month is a fixed 28 days here, not a calendar month.
    Complete("CompleteMonthlyCondition", std::move(name), 28);
}
void Dialogue::CompleteYearlyCondition(std::string name) {
    Complete("CompleteYearlyCondition", std::move(name), 365);
}

void Dialogue::RemoveCondition(std::string name) {
    GameManager::Characters* character = Character();
    if (!character) {
        engine::Log::Error("Dialogue '" + gameObject().Path() + "': RemoveCondition needs a friendable character ('" +
                           charName.EN + "' is not in the friendship cache); nothing changed");
        return;
    }
    auto& list = character->conditions;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const GameManager::Characters::Condition& c) { return c.conditionName == name; });
    // Removing one entry is enough because Complete adds no second entry of the same name; an
    // unknown name changes nothing.
    if (it != list.end()) list.erase(it);
}

void Dialogue::AddhasKey(std::string key) {
    engine::Prefs::SetString(key, "");
}

void Dialogue::SaveChar(std::string name) {
    SaveManager::SaveSleep(name);
}

void Dialogue::Focus() {
    // Only the horizontal position is passed on, so the object's height has no effect on the
    // camera request.
    if (CameraManager* cam = CameraManager::instance)
        cam->Focus(gameObject().transform().position().x);
    else
        engine::Log::Error("Dialogue '" + gameObject().Path() + "': Focus needs the world camera, and there is none");
}

void Dialogue::Free() {
    if (CameraManager* cam = CameraManager::instance)
        cam->FreeCam();
    else
        engine::Log::Error("Dialogue '" + gameObject().Path() + "': Free needs the world camera, and there is none");
}

void Dialogue::SetBusy() {
    // Conversations of other types keep their flag as it was.
    for (Conversation& convo : conversations) {
        if (convo.convoType == Conversation::ConvoType::None) convo.busy = true;
    }
}

// ---- editor operations ----

namespace {

// jsonData holds the exchange file's texts without the wrapper's own brackets.
constexpr std::string_view kExchangeOpen = "{\"texts\":[";
// Both wrapper constants must match the JSON writer's output character for character. Otherwise
// Export would leave the wrapper inside jsonData, and Import would then wrap it a second time.
constexpr std::string_view kExchangeClose = "]}";

// The texts of a conversation in exchange order: intro lines, the answers whose ids are set,
// yes, yes-but-no and no responses.
template <class F> void ForEachExchangeText(Dialogue::Conversation& convo, F&& f) {
    for (Dialogue::DialogueLine& line : convo.introText)
        f(line.text);
    // An answer without an id is left out, since Import could not match it to anything.
    if (!convo.yes.text.ID.empty()) f(convo.yes.text);
    if (!convo.no.text.ID.empty()) f(convo.no.text);
    for (Dialogue::DialogueLine& line : convo.yesResponse)
        f(line.text);
    for (Dialogue::DialogueLine& line : convo.yesButNoResponse)
        f(line.text);
    for (Dialogue::DialogueLine& line : convo.noResponse)
        f(line.text);
}

} // namespace

// Run this before Export, which leaves out answers that have no id. The object's name is part of
// each id, so two objects of the same name produce equal ids, and renaming an object breaks the
// match with texts exported before. An English name "Bob" gives the character id "CHAR_BOB".
void Dialogue::SetIDs() {
    charName.ID = "CHAR_" + engine::text::ToUpperAscii(charName.EN);
    for (std::size_t i = 0; i < conversations.size(); ++i)
        conversations[i].SetID(gameObject().name() + "_" + std::to_string(i) + "_");
}

void Dialogue::Export() {
    StringTWrapper exchange;
    // The records are copies, so building the exchange leaves the conversations untouched. The
    // character's name is not among them.
    for (Conversation& convo : conversations)
        ForEachExchangeText(convo, [&](StringT& text) { exchange.texts.push_back(text); });
    std::string text = engine::json::ToJsonText(exchange);
    // The writer's compact form always opens and closes the wrapper this way.
    if (text.starts_with(kExchangeOpen) && text.ends_with(kExchangeClose))
        text = text.substr(kExchangeOpen.size(), text.size() - kExchangeOpen.size() - kExchangeClose.size());
    // Two records end up as {...},{...} with no outer brackets. With no texts at all the result is
    // empty, which Import accepts as an empty list.
    jsonData = std::move(text);
}

void Dialogue::Import() {
    StringTWrapper exchange;
    std::string error;
    // Everything is parsed before any text is touched, so bad input leaves the conversations and
    // jsonData as they were.
    if (!engine::json::FromJsonText("{\"texts\": [" + jsonData + "]}", exchange, &error)) {
        engine::Log::Error("Dialogue '" + gameObject().Path() + "': jsonData is not a comma-separated list of text records (" +
                           error + "); nothing imported");
        return;
    }
    const auto copyById = [&](StringT& text) {
        // Without this check a text that has no id would take over the first record that also
        // lacks one.
        if (text.ID.empty()) return;
        for (const StringT& record : exchange.texts) {
            // The first record with the id wins if there are duplicates; a text without a matching
            // record keeps its content.
            if (record.ID == text.ID) {
                text.CopyTextsFrom(record);
                return;
            }
        }
    };
    for (Conversation& convo : conversations) {
        for (DialogueLine& line : convo.introText)
            copyById(line.text);
        copyById(convo.yes.text);
        copyById(convo.no.text);
        for (DialogueLine& line : convo.yesResponse)
            copyById(line.text);
        for (DialogueLine& line : convo.yesButNoResponse)
            copyById(line.text);
        for (DialogueLine& line : convo.noResponse)
            copyById(line.text);
    }
    // Rewrites jsonData from the merged texts, so records that matched nothing drop out and the
    // rest return to conversation order.
    Export();
}
