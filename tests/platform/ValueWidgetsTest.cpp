// The value widgets' one rule: the plain setter (the player's change) raises onValueChanged when
// the value changes; the ...WithoutNotify setter (code showing a stored value) never does.

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "support/GameFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The fixture supplies the engine set-up; the widgets here need no canvas, because the tests call
// them directly.
class ValueWidgetsTest : public gametest::GameFixture {};

TEST_F(ValueWidgetsTest, PlainSettersNotifyOnChangeAndQuietSettersNever) {
    engine::GameObject& go = engine::GameObject::Create("Widgets");
    auto* slider = go.AddComponent<engine::Slider>();
    auto* toggle = go.AddComponent<engine::Toggle>();
    auto* drop = go.AddComponent<engine::Dropdown>();
    drop->options = {"a", "b", "c"};
    auto* field = go.AddComponent<engine::InputField>();
    struct Widget {
        const char* name;
        // A reference to the widget's own event, since a listener added to a copy would not hear
        // the setters.
        engine::Event& changed;
        std::function<void()> quietChange, loudSame, loudChange;
    } widgets[] = {
        {"slider", slider->onValueChanged, [&] { slider->SetValueWithoutNotify(0.3f); }, [&] { slider->SetValue(0.3f); },
         [&] { slider->SetValue(0.6f); }},
        {"toggle", toggle->onValueChanged, [&] { toggle->SetIsOnWithoutNotify(true); }, [&] { toggle->SetIsOn(true); },
         [&] { toggle->SetIsOn(false); }},
        {"dropdown", drop->onValueChanged, [&] { drop->SetValueWithoutNotify(1); }, [&] { drop->SetValue(1); },
         [&] { drop->SetValue(2); }},
        {"input field", field->onValueChanged, [&] { field->SetTextWithoutNotify("x"); }, [&] { field->SetText("x"); },
         [&] { field->SetText("y"); }},
    };
    for (Widget& w : widgets) {
        SCOPED_TRACE(w.name);
        int raised = 0;
        w.changed.AddListener([&] { ++raised; });
        // The order matters: the quiet setter stores the value that loudSame then repeats. For the
        // slider that is 0.3 and again 0.3, then 0.6 as the one real change.
        w.quietChange();
        EXPECT_EQ(raised, 0) << "code showing a value raises nothing";
        w.loudSame();
        EXPECT_EQ(raised, 0) << "no change, no event";
        w.loudChange();
        EXPECT_EQ(raised, 1);
        // The listener holds a reference to raised, which ends with this pass of the loop, so it
        // must be removed before then.
        w.changed.RemoveAllListeners();
    }
}

TEST_F(ValueWidgetsTest, DropdownClampsToItsOptionsAndShowsTheChoice) {
    engine::GameObject& go = engine::GameObject::Create("Drop");
    auto* drop = go.AddComponent<engine::Dropdown>();
    auto* caption = engine::GameObject::Create("Caption", &go).AddComponent<engine::Text>();
    drop->captionText = caption;
    EXPECT_EQ(drop->value(), 0) << "no options";
    // With no options there is no index to choose, so the value stays 0 and the caption stays
    // empty.
    drop->SetValue(4);
    EXPECT_EQ(drop->value(), 0);
    EXPECT_EQ(caption->text, "");
    drop->options = {"EN", "SP", "FR"};
    // Three options have indices 0 to 2, so 7 becomes 2 and the caption shows FR.
    drop->SetValue(7);
    EXPECT_EQ(drop->value(), 2);
    EXPECT_EQ(caption->text, "FR");
    // The quiet setter clamps and updates the caption as well; it differs in raising no event.
    drop->SetValueWithoutNotify(-3);
    EXPECT_EQ(drop->value(), 0);
    EXPECT_EQ(caption->text, "EN");
}

TEST_F(ValueWidgetsTest, ToggleFlipsOnAClickOnlyWhenInteractable) {
    engine::GameObject& go = engine::GameObject::Create("Toggle");
    auto* toggle = go.AddComponent<engine::Toggle>();
    int raised = 0;
    toggle->onValueChanged.AddListener([&] { ++raised; });
    // Calls the handler directly with default event data, so no raycast or touch is involved.
    toggle->OnPointerClick({});
    EXPECT_TRUE(toggle->isOn());
    toggle->interactable = false;
    // The refused click changes neither the state nor the count, which stays at 1 from the first
    // click.
    toggle->OnPointerClick({});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(raised, 1);
}

} // namespace
