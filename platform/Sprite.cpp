/*
 * Keeps one material per path in a process-wide map and multiplies its colour into each sprite's
 * tint. Lookups create missing entries and nothing erases them, so a reset only whitens their
 * colours.
 */
#include "platform/Sprite.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

namespace {

// The transparent comparator std::less<> lets find take a string_view without building a string.
std::map<std::string, std::unique_ptr<Material>, std::less<>>& Materials() {
    static std::map<std::string, std::unique_ptr<Material>, std::less<>> materials;
    return materials;
}

// Cleared rather than emptied: references handed out stay valid across a reset.
[[maybe_unused]] const int kMaterialStatics = Statics::Register(
    [] {
        for (auto& [path, material] : Materials())
            material->color = Color::white();
    },
    "Material");

} // namespace

Material& Material::Shared(std::string_view path) {
    auto& materials = Materials();
    auto it = materials.find(path);
    if (it == materials.end()) it = materials.emplace(std::string(path), std::make_unique<Material>()).first;
    return *it->second;
}

Color SpriteRenderer::TintedColor() const {
    const Color m = Material::Shared(sharedMaterial.path).color;
    // Channels multiply, alpha included: 0.5 under a 0.5 material gives 0.25.
    return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

NIBU_COMPONENT(SpriteRenderer);

} // namespace engine
