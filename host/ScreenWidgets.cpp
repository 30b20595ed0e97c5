/*
 * Builds the section in two passes, first over the paged views and then over the repeat buttons,
 * skipping objects already waiting to be destroyed.
 */
#include "host/ScreenWidgets.h"

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ReflectPath.h"
#include "ui/AccelButton.h"
#include "ui/SnappingScrollRect.h"

#include <cmath>
#include <sstream>

namespace host {

std::string WidgetsSection() {
    std::ostringstream out;
    for (const SnappingScrollRect* view : engine::Object::FindObjectsOfType<SnappingScrollRect>(false)) {
        if (view->IsPendingDestroy() || !view->isActiveAndEnabled()) continue;
        out << "  " << view->gameObject().Path() << ": page " << view->PageNumber() + 1 << " of " << view->TotalPages()
            << ", preferredX " << engine::FormatValue(view->preferredX());
        // A view without content still gets its line, only without the position.
        if (const engine::RectTransform* content = view->content.Get())
            out << ", content at " << std::lround(content->anchoredPosition.x);
        out << "\n";
    }
    for (const AccelButton* button : engine::Object::FindObjectsOfType<AccelButton>(false)) {
        // A button that is not held adds no line, so with no view shown and nothing pressed the
        // section is empty.
        if (button->IsPendingDestroy() || !button->held) continue;
        out << "  " << button->gameObject().Path() << ": held, repeating every " << engine::FormatValue(button->clicksPerSecond)
            << " s\n";
    }
    return out.str();
}

} // namespace host
