/*
 * Renders the photo mode pages and the album pages as indented text, reading live UI objects and
 * changing nothing. Both sections return an empty string when no page of their kind is found,
 * which keeps "no such page" apart from "closed", a state that still gets its lines. The photo
 * section follows page to viewfinder to camera, and leaves out the parts whose reference is null.
 * The album section walks the list's children in UI order and looks each one up in the page's
 * dictionary by instance id, so the output has the order on screen rather than that of the
 * dictionary.
 */
#include "host/ScreenPhoto.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "platform/UI.h"
#include "story/PhotoPage.h"
#include "ui/CameraDrag.h"
#include "ui/CameraPopup.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace host {
namespace {

// Values under 0.005 in size are replaced by plain zero, since a tiny negative would otherwise
// print as "-0.00": -0.003 gives "0.00", while -0.006 gives "-0.01".
std::string Num(float v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << (std::fabs(v) < 0.005f ? 0.f : v);
    return s.str();
}

std::string Point(float x, float y) {
    return "(" + Num(x) + ", " + Num(y) + ")";
}

// An override sprite wins over the assigned one. The size is read from a texture that exists and
// is not destroyed, such as "picture 256x128"; without one the text falls back to the sprite's
// name, and to "no picture" when that is empty too.
std::string PictureOf(const engine::Image* image) {
    if (image == nullptr) return "no picture";
    const engine::Sprite* sprite = image->overrideSprite ? image->overrideSprite.get() : image->spriteObject.get();
    const engine::Texture* texture = sprite ? sprite->texture().get() : nullptr;
    if (texture == nullptr || texture->IsDestroyed()) return image->sprite.empty() ? "no picture" : "picture " + image->sprite;
    return "picture " + std::to_string(texture->width()) + "x" + std::to_string(texture->height());
}

} // namespace

std::string PhotoModeSection() {
    const std::vector<CameraPopup*> pages = engine::Object::FindObjectsOfType<CameraPopup>(true);
    if (pages.empty()) return {};
    std::ostringstream s;
    for (const CameraPopup* page : pages) {
        s << "  photo mode " << page->gameObject().Path() << ": " << (page->IsVisible() ? "open" : "closed") << "\n";
        // The camera is reached through the viewfinder, so a page without one prints neither line.
        if (const CameraDrag* drag = page->drag.Get()) {
            const engine::Vector3 world = drag->transform().position();
            s << "  viewfinder: world " << Point(world.x, world.y);
            // Only a RectTransform has an anchored position; for a plain transform the cast gives
            // null and the line carries just the world position.
            if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&drag->transform()))
                s << ", anchored " << Point(rect->anchoredPosition.x, rect->anchoredPosition.y);
            s << ", rotation " << Num(drag->transform().rotationZ()) << "\n";
            if (const engine::Camera* cam = drag->cam.Get()) {
                const engine::Vector3 at = cam->transform().position();
                s << "  photo camera: " << Point(at.x, at.y) << " z " << Num(at.z) << (cam->enabled() ? ", on" : ", off") << "\n";
            }
        }
        const engine::RawImage* display = page->photoDisplay.Get();
        const engine::Texture* picture = display ? display->textureObject.get() : nullptr;
        s << "  captured: ";
        if (picture == nullptr)
            s << "none";
        else
            s << picture->width() << "x" << picture->height()
              << (page->HoldsCapture() ? " in share.png" : ", share.png holds another");
        s << "\n";
        const engine::Image* cover = page->blackOverlay.Get();
        s << "  shakes: " << page->shakes << ", cover alpha " << (cover ? Num(cover->color.a) : std::string("none")) << "\n";
    }
    return s.str();
}

std::string AlbumSection() {
    const std::vector<PhotoPage*> pages = engine::Object::FindObjectsOfType<PhotoPage>(true);
    if (pages.empty()) return {};
    const auto& records = SaveManager::save.photoSaves;
    std::ostringstream s;
    for (const PhotoPage* page : pages) {
        s << "  album " << page->gameObject().Path() << ": " << (page->IsVisible() ? "open" : "closed") << ", "
          << (records ? records->size() : 0) << " records\n";
        const engine::RectTransform* content = page->_list.Get();
        int shown = 0;
        if (content != nullptr) {
            for (int i = 0; i < content->childCount(); ++i) {
                const engine::GameObject& row = content->GetChild(i)->gameObject();
                // Skipped children do not advance `shown`: with an active, an inactive and another
                // active row, the output numbers them row 1 and row 2. Active children without a
                // dictionary entry are left out the same way.
                if (!row.activeSelf()) continue;
                const auto it = page->mDict.find(row.InstanceId());
                if (it == page->mDict.end()) continue;
                const PhotoPage::PhotoDisplay& d = *it->second;
                const engine::Text* date = d.date.Get();
                s << "  row " << ++shown << ": " << (date ? date->text : std::string("(no date)")) << " \""
                  << d.photoSave.fileName << "\" " << PictureOf(d.photo.Get()) << "\n";
            }
        }
        if (shown == 0) s << "  rows: none\n";
        const engine::GameObject* popUp = page->popUpGo.Get();
        // A null pop-up object is mapped to end(), so "no pop-up" and "pop-up object unknown to
        // the dictionary" share one test below. The file name comes from the dictionary entry, but
        // the picture from the pop-up's own image.
        const auto it = popUp ? page->mDict.find(popUp->InstanceId()) : page->mDict.end();
        if (it == page->mDict.end())
            s << "  pop-up: none\n";
        else
            s << "  pop-up: \"" << it->second->photoSave.fileName << "\" " << PictureOf(page->imgPopUp.Get()) << "\n";
    }
    return s.str();
}

} // namespace host
