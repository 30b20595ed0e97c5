/*
 * Keeps a page target, preferredX_, apart from the content's actual position: page steps and drag
 * releases change the target, and the per-frame step eases the content towards it while
 * stoppedDragging_ is set. The target is 0 for the first page and one xSnapOffset lower for each
 * later page. Page steps pass it through CheckOverextend, which keeps it within the content.
 */
#include "ui/SnappingScrollRect.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

#include <cmath>

NIBU_COMPONENT(SnappingScrollRect);

namespace {

// Halves away from zero, for both page counts.
int RoundPages(float pages) {
    // lround has no defined result for infinity or NaN, so such a quotient counts as 0 pages.
    if (!std::isfinite(pages)) return 0;
    return static_cast<int>(std::lround(pages));
}

} // namespace

float SnappingScrollRect::ContentWidth() const {
    const engine::RectTransform* c = content.Get();
    return c ? c->rect().width : 0.f;
}

int SnappingScrollRect::TotalPages() const {
    const float width = ContentWidth();
    if (width <= 0.f || xSnapOffset <= 0.f) return 1;
    const int pages = RoundPages(width / xSnapOffset);
    return pages < 1 ? 1 : pages;
}

int SnappingScrollRect::PageNumber() const {
    if (xSnapOffset <= 0.f) return 0;
    const int page = RoundPages(-preferredX_ / xSnapOffset);
    return engine::Mathf::Clamp(page, 0, TotalPages() - 1);
}

void SnappingScrollRect::NextPage() {
    // From -300 in a content 400 wide with pages of 100, the step to -400 is brought back to -300;
    // the callback still runs.
    stoppedDragging_ = true;
    preferredX_ -= xSnapOffset;
    CheckOverextend();
    if (onNextPage) onNextPage();
}

void SnappingScrollRect::PrevPage() {
    stoppedDragging_ = true;
    preferredX_ += xSnapOffset;
    CheckOverextend();
    if (onPrevPage) onPrevPage();
}

void SnappingScrollRect::FirstPage() {
    preferredX_ = 0.f;
    stoppedDragging_ = true;
}

void SnappingScrollRect::CheckOverextend() {
    if (!std::isfinite(preferredX_) || preferredX_ > 0.f) preferredX_ = 0.f;
    const float width = ContentWidth();
    // An empty content (or no page width) has nowhere to go but page 0; stepping back by pages
    // would never bring |preferredX| under a width of 0.
    if (width <= 0.f || xSnapOffset <= 0.f) {
        preferredX_ = 0.f;
        return;
    }
    // Whole pages back at once, then the rule itself for what rounding leaves.
    const float over = -preferredX_ - width;
    // With width 400, offset 100 and a target of -650, over is 250, so three pages are added at
    // once and the target becomes -350.
    if (over >= 0.f) preferredX_ += (std::floor(over / xSnapOffset) + 1.f) * xSnapOffset;
    while (std::abs(preferredX_) >= width)
        preferredX_ += xSnapOffset;
    if (preferredX_ > 0.f) preferredX_ = 0.f;
}

void SnappingScrollRect::OnBeginDrag(const engine::PointerEventData& event) {
    ScrollRect::OnBeginDrag(event);
    // Stops the slide in TryUpdate, which would otherwise pull the content back under the drag.
    stoppedDragging_ = false;
}

void SnappingScrollRect::OnEndDrag(const engine::PointerEventData& event) {
    ScrollRect::OnEndDrag(event);
    stoppedDragging_ = true;
    const int page = PageNumber();
    const float snapped = -static_cast<float>(page) * xSnapOffset;
    // The drag leaves preferredX_ alone, so a difference here comes from elsewhere, such as a
    // changed xSnapOffset; the release then realigns the target and ignores the flick.
    if (preferredX_ != snapped) {
        preferredX_ = snapped;
        CheckOverextend();
    } else if (velocity().x > snapVelocityModifier) {
        PrevPage();
    } else if (velocity().x < -snapVelocityModifier) {
        NextPage();
    }
    SetVelocity(engine::Vector2{});
}

void SnappingScrollRect::TryUpdate() {
    const int page = PageNumber();
    if (engine::Button* prev = buttonPrev.Get()) prev->gameObject().SetActive(page != 0);
    if (engine::Button* next = buttonRight.Get()) next->gameObject().SetActive(page + 1 != TotalPages());

    engine::RectTransform* c = content.Get();
    const bool hasChildren = c && !c->gameObject().children().empty();
    // Runs before the offset is read below, so with both flags set the page width follows the new
    // child size in the same frame.
    if (autoSizeChildren && hasChildren) {
        const engine::RectTransform* view = viewRect();
        const engine::Vector2 size = view ? view->rect().size() : engine::Vector2{};
        for (engine::GameObject* child : c->gameObject().children())
            if (auto* rt = dynamic_cast<engine::RectTransform*>(&child->transform())) rt->sizeDelta = size;
    }
    if (autoSnapOffset && hasChildren) {
        if (auto* first = dynamic_cast<engine::RectTransform*>(&c->gameObject().children().front()->transform()))
            xSnapOffset = first->sizeDelta.x;
    }
    if (stoppedDragging_ && c) {
        // At 60 frames per second t is 0.25, so each frame covers a quarter of the remaining
        // distance.
        const float t = 15.f * engine::Time::deltaTime();
        c->anchoredPosition.x = engine::Mathf::Lerp(c->anchoredPosition.x, preferredX_, t);
    }
}
