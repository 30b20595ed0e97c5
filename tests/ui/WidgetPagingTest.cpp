// The snapping paged view: page counts and their one rounding rule, the range rule, empty views,
// and what a drag does on release (only a flick turns a page), through real pointer input.

#include "WidgetFixture.h"
#include "ui/SnappingScrollRect.h"

#include <cmath>
#include <vector>

namespace widget_test {
namespace {

// Drives a horizontal pager through its page methods, its update step and queued pointer drags,
// and checks the page number, the target position and where the content comes to rest. Turning a
// page changes the target at once, while the content slides there over the following frames, so
// the tests run about 60 frames before they compare positions. The fixture keeps a pointer to the
// latest view's content, which is valid until that view is destroyed and is replaced by the next
// MakeView.
class WidgetPagingTest : public WidgetFixture {
  protected:
    /// A 100 x 100 view in the screen's centre (490..590 x 910..1010) paging a content of this
    /// width whose left edge starts at the view's left edge.
    SnappingScrollRect& MakeView(float contentWidth) {
        engine::RectTransform& view = MakeRect("Book", {100.f, 100.f});
        view.gameObject().AddComponent<engine::Image>(); // what the pointer hits
        engine::RectTransform& content = MakeRect("Content", {contentWidth, 100.f}, &view.gameObject(), {0.f, 0.5f});
        content.anchorMin = content.anchorMax = {0.f, 0.5f};
        auto* pager = view.gameObject().AddComponent<SnappingScrollRect>();
        pager->content = &content;
        // With no limits from the scroll rect itself, the content's resting place comes from the
        // snapping alone.
        pager->movementType = engine::ScrollRect::MovementType::Unrestricted;
        content_ = &content;
        return *pager;
    }
    engine::RectTransform* content_ = nullptr;
};

TEST_F(WidgetPagingTest, PageCountsRoundHalvesAwayFromZeroAndAnEmptyViewIsOnePage) {
    struct Case {
        const char* name;
        float width;
        float offset;    // xSnapOffset while turning
        int nexts;       // NextPage calls
        float offsetNow; // xSnapOffset when counting
        int totalPages;
        int page;
        float preferredX;
    };
    // Pages are width / offset with halves rounded up: 3.5 gives 4 and 2.5 gives 3, where rounding
    // to even would give 2. The page number follows the same rule on -preferredX / offset, so -250
    // at 100 is page 3 and -150 is page 2. Empty content or an offset of zero or less gives one
    // page at position 0.
    const Case cases[] = {
        {"360 wide", 360.f, 100.f, 0, 100.f, 4, 0, 0.f},
        {"340 wide", 340.f, 100.f, 0, 100.f, 3, 0, 0.f},
        {"350 wide: a tie rounds up", 350.f, 100.f, 0, 100.f, 4, 0, 0.f},
        {"250 wide: a tie rounds up", 250.f, 100.f, 0, 100.f, 3, 0, 0.f},
        {"two pages on", 360.f, 100.f, 2, 100.f, 4, 2, -200.f},
        {"past the end stays on the last page", 360.f, 100.f, 7, 100.f, 4, 3, -300.f},
        {"a page tie rounds up too", 400.f, 125.f, 2, 100.f, 4, 3, -250.f},
        {"a page tie at 1.5", 400.f, 75.f, 2, 100.f, 4, 2, -150.f},
        {"empty content", 0.f, 100.f, 3, 100.f, 1, 0, 0.f},
        {"no page width", 360.f, 0.f, 3, 0.f, 1, 0, 0.f},
        {"a negative page width", 360.f, -50.f, 3, -50.f, 1, 0, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnappingScrollRect& pager = MakeView(c.width);
        pager.xSnapOffset = c.offset;
        for (int i = 0; i < c.nexts; ++i)
            pager.NextPage();
        // Changing the offset after the turns leaves the target between two pages, which is how
        // the page ties arise: two turns of 125 stop at -250, read at 100 as 2.5.
        pager.xSnapOffset = c.offsetNow;
        EXPECT_EQ(pager.TotalPages(), c.totalPages);
        EXPECT_EQ(pager.PageNumber(), c.page);
        EXPECT_FLOAT_EQ(pager.preferredX(), c.preferredX);
        engine::Object::DestroyImmediate(&pager.gameObject());
    }
}

TEST_F(WidgetPagingTest, TurningPagesStaysInsideTheContentAndCallsBack) {
    SnappingScrollRect& pager = MakeView(360.f);
    // Each entry holds the page number read inside the callback, so the list also proves that the
    // page has changed before the callback runs. A turn blocked at either end still calls back,
    // with the number unchanged.
    std::vector<std::string> calls;
    pager.onNextPage = [&] { calls.push_back("next " + std::to_string(pager.PageNumber())); };
    pager.onPrevPage = [&] { calls.push_back("prev " + std::to_string(pager.PageNumber())); };
    pager.PrevPage(); // right of page 0 comes back to 0
    for (int i = 0; i < 5; ++i)
        pager.NextPage();
    pager.PrevPage();
    EXPECT_EQ(calls, (std::vector<std::string>{"prev 0", "next 1", "next 2", "next 3", "next 3", "next 3", "prev 2"}));
    EXPECT_FLOAT_EQ(pager.preferredX(), -200.f);
    pager.FirstPage();
    EXPECT_EQ(pager.PageNumber(), 0);

    // The content slides to the page, 15 x frame time of the way each frame.
    pager.NextPage();
    // At 1/60 second a frame covers a quarter of the remaining way, so after 60 frames 0.75^60 of
    // the 100 pixels is left, far below the tolerance.
    Frames(60);
    EXPECT_NEAR(content_->anchoredPosition.x, -100.f, 0.01f);
}

TEST_F(WidgetPagingTest, OnlyAFlickTurnsAPage) {
    struct Case {
        const char* name;
        float dx;   // screen pixels, left is negative
        int frames; // of the drag
        int startPage;
        int endPage;
    };
    // The average speeds are 1200 pixels a second for the flicks and 60 to 63 for the slow drags.
    // The 95-pixel drag moves the content almost a full page, so rounding its position would turn
    // the page; the speed must decide. The content has four pages, so page 3 is the last.
    const Case cases[] = {
        {"a flick to the left", -60.f, 3, 2, 3},
        {"a flick to the right", 60.f, 3, 2, 1},
        {"a slow drag to the left settles back", -60.f, 60, 2, 2},
        {"a slow drag to the right settles back", 60.f, 60, 2, 2},
        {"a long slow drag still turns nothing", -95.f, 90, 1, 1},
        {"a flick on the last page stays there", -60.f, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnappingScrollRect& pager = MakeView(400.f);
        pager.snapVelocityModifier = 200.f;
        for (int i = 0; i < c.startPage; ++i)
            pager.NextPage();
        // The start page is reached and the slide finished before the drag, and the counting
        // callbacks come later still, so `turns` holds what the release caused.
        Frames(60); // settled on the start page
        ASSERT_NEAR(content_->anchoredPosition.x, -100.f * static_cast<float>(c.startPage), 0.01f);
        int turns = 0;
        pager.onNextPage = [&] { ++turns; };
        pager.onPrevPage = [&] { ++turns; };
        // The press lands in the view's centre, and the drags end outside it, for example at x 480
        // with the left edge at 490. The view must keep following the pointer there.
        engine::Input::QueueDrag({540.f, 960.f}, {540.f + c.dx, 960.f}, c.frames);
        Frames(c.frames + 1); // the press, the moves and the release
        EXPECT_FALSE(pager.isDragging());
        EXPECT_TRUE(pager.stoppedDragging());
        EXPECT_EQ(pager.velocity().x, 0.f) << "the release leaves the view still";
        EXPECT_EQ(pager.PageNumber(), c.endPage);
        EXPECT_LE(turns, 1);
        Frames(60);
        EXPECT_NEAR(content_->anchoredPosition.x, -100.f * static_cast<float>(c.endPage), 0.01f);
        engine::Object::DestroyImmediate(&pager.gameObject());
        Frames(1);
    }
}

TEST_F(WidgetPagingTest, TheStepShowsPageButtonsAndSizesChildren) {
    SnappingScrollRect& pager = MakeView(300.f);
    engine::GameObject& prev = engine::GameObject::Create("Prev", canvas_);
    engine::GameObject& next = engine::GameObject::Create("Next", canvas_);
    pager.buttonPrev = prev.AddComponent<engine::Button>();
    pager.buttonRight = next.AddComponent<engine::Button>();
    for (int i = 0; i < 3; ++i)
        MakeRect("Page" + std::to_string(i), {30.f, 10.f}, &content_->gameObject());
    pager.autoSizeChildren = true;
    pager.autoSnapOffset = true;
    // A wrong offset to begin with, so the 100 below must come from the step. Children have to be
    // sized before the offset is taken from the first one, or it would be its old width of 30.
    pager.xSnapOffset = 7.f;
    pager.TryUpdate();
    EXPECT_FALSE(prev.activeSelf());
    EXPECT_TRUE(next.activeSelf());
    for (engine::GameObject* child : content_->gameObject().children())
        EXPECT_EQ(dynamic_cast<engine::RectTransform&>(child->transform()).sizeDelta, (engine::Vector2{100.f, 100.f}));
    EXPECT_FLOAT_EQ(pager.xSnapOffset, 100.f) << "the first child's width, once sized";
    pager.NextPage();
    // Three pages of 100 fill the content, so two turns reach the last page and the next step
    // swaps which button shows.
    pager.NextPage();
    pager.TryUpdate();
    EXPECT_TRUE(prev.activeSelf());
    EXPECT_FALSE(next.activeSelf());
}

TEST_F(WidgetPagingTest, AnEmptyViewTakesDragsAndStepsWithoutHangingOrDividing) {
    SnappingScrollRect& pager = MakeView(0.f);
    pager.snapVelocityModifier = 200.f;
    engine::Input::QueueDrag({540.f, 960.f}, {480.f, 960.f}, 3);
    // One frame fewer than the drag needs, so the release is still to come when the page width
    // drops to zero below.
    Frames(3);
    pager.xSnapOffset = 0.f;
    engine::Input::QueueDrag({540.f, 960.f}, {600.f, 960.f}, 3);
    Frames(63);
    EXPECT_EQ(pager.PageNumber(), 0);
    EXPECT_EQ(pager.TotalPages(), 1);
    EXPECT_EQ(pager.preferredX(), 0.f);
    EXPECT_NEAR(content_->anchoredPosition.x, 0.f, 0.01f);
    // A division by the zero page width would leave infinity or NaN here.
    EXPECT_TRUE(std::isfinite(content_->anchoredPosition.x));
}

} // namespace
} // namespace widget_test
