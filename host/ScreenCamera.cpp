/*
 * Reports the fade overlay and the world camera as text without changing either. The section reads
 * the live objects afresh on each call, while the watch keeps the last fade status in its closure
 * and writes a line when the status differs. Both find the overlay through the same lookup, so
 * they describe the same object.
 */
#include "host/ScreenCamera.h"

#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/Reflect.h"
#include "ui/Blackout.h"
#include "ui/CameraManager.h"

#include <cstdio>
#include <optional>
#include <sstream>

namespace host {
namespace {

// The game manager's reference wins; the overlay's own static instance is the fallback when there
// is no manager or its reference is empty. Null when neither exists, so callers must test the
// result.
Blackout* Overlay() {
    const GameManager* game = GameManager::instance;
    if (game && game->blackout) return game->blackout.Get();
    return Blackout::instance;
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

} // namespace

std::string CameraScreenSection() {
    std::ostringstream s;
    if (const Blackout* fade = Overlay()) {
        s << "  fade: " << engine::EnumName(fade->fadeStatus);
        if (const engine::Image* image = fade->image.Get()) {
            s << " (alpha " << Number(image->color.a) << (image->raycastTarget ? ", blocks input" : "") << ")";
        }
        s << "\n";
    }
    if (const CameraManager* camera = CameraManager::instance) {
        s << "  camera: ";
        if (const engine::Camera* view = camera->thisCam.Get())
            s << "x " << Number(view->transform().position().x);
        else
            s << "no camera";
        s << ", mode " << engine::EnumName(camera->camMode) << ", sub-location " << engine::EnumName(camera->cameraLocation);
        if (camera->dragging) s << ", dragging";
        // The test is exact but the print is rounded, so a velocity of 0.001 shows as "inertia
        // 0.00".
        if (camera->dragVelocity != 0.f) s << ", inertia " << Number(camera->dragVelocity);
        s << "\n";
    }
    return s.str();
}

EventSource CameraEventSource() {
    return [] {
        return EventWatch([last = std::optional<Blackout::FadeStatus>()](std::vector<std::string>& lines) mutable {
            const Blackout* fade = Overlay();
            if (!fade) {
                // Forgetting the status makes the next overlay count as a first look, logged
                // without an arrow from the old one's status.
                last.reset();
                return;
            }
            // An empty optional equals no status, so the first look gets past this line and logs
            // the status alone.
            if (last == fade->fadeStatus) return;
            std::string line = "fade ";
            if (last) line += std::string(engine::EnumName(*last)) + " -> ";
            lines.push_back(line + std::string(engine::EnumName(fade->fadeStatus)));
            last = fade->fadeStatus;
        });
    };
}

} // namespace host
