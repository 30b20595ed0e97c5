#pragma once
// IEnumerableExtension: small shared tools of the game layer. List tests, the in-place shuffle
// that decides random activities, shop deals, letters and loading screens, colour alpha setters,
// text tests and chunks, and tag searches in the object tree.
//
// An absent list is a std::nullopt (or a null pointer); an absent text is an empty one.

#include "platform/Math.h"
#include "platform/Random.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

class IEnumerableExtension {
  public:
    IEnumerableExtension() = delete;

    // lists
    /// The list exists and holds at least one element.
    template <std::ranges::sized_range C> static bool IsSafe(const std::optional<C>& list) {
        return list && !std::ranges::empty(*list);
    }
    template <std::ranges::sized_range C> static bool IsSafe(const C* list) { return list && !std::ranges::empty(*list); }
    template <std::ranges::sized_range C> static bool IsSafe(const C& list) { return !std::ranges::empty(list); }

    /// Fisher-Yates in place: for n from the count down to 2, k = rng.Next(n), then the elements
    /// at k and n - 1 change places. The process's shuffle generator by default, never the
    /// engine's global one, so a shuffle leaves seeded rolls alone. A list of 0 or 1 draws nothing.
    template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
    static void Shuffle(R&& list, engine::ShuffleRandom& rng = engine::ShuffleRandom::Shared()) {
        const auto first = std::ranges::begin(list);
        for (auto n = static_cast<std::ptrdiff_t>(std::ranges::size(list)); n > 1; --n) {
            const int k = rng.Next(static_cast<int>(n));
            std::ranges::iter_swap(first + k, first + (n - 1));
        }
    }

    /// The elements in order, or nothing when the list is absent.
    template <class C> static std::span<const typename C::value_type> Safe(const std::optional<C>& source) {
        if (!source) return {};
        return std::span<const typename C::value_type>(std::ranges::data(*source), std::ranges::size(*source));
    }
    template <class C> static std::span<const typename C::value_type> Safe(const C* source) {
        if (!source) return {};
        return std::span<const typename C::value_type>(std::ranges::data(*source), std::ranges::size(*source));
    }

    /// Moves the element at oldIndex to newIndex, shifting those between by one. Unchanged when
    /// either index is negative or not below the count, or they are equal. Returns the list.
    template <std::ranges::random_access_range L>
    requires std::ranges::sized_range<L>
    static L& Move(L& list, int oldIndex, int newIndex) {
        const auto count = static_cast<std::ptrdiff_t>(std::ranges::size(list));
        if (oldIndex < 0 || newIndex < 0 || oldIndex == newIndex || oldIndex >= count || newIndex >= count) return list;
        const auto first = std::ranges::begin(list);
        if (oldIndex < newIndex)
            std::rotate(first + oldIndex, first + oldIndex + 1, first + newIndex + 1);
        else
            std::rotate(first + newIndex, first + oldIndex, first + oldIndex + 1);
        return list;
    }

    // text
    /// Consecutive pieces of chunkLength UTF-16 code units, the last holding what is left. A piece
    /// never splits a character: one that would end inside a surrogate pair takes the whole pair.
    /// Throws std::invalid_argument for empty text or a chunk length below 1.
    static std::vector<std::string> SplitBy(std::string_view str, int chunkLength);
    /// Starts with one of TamrinTools::vowels.
    static bool StartsWithVowel(std::string_view text);
    /// Empty, or starting with a space or a line break ("\n" or "\r").
    static bool IsEmpty(std::string_view text);
    /// Also true when absent. (A template so that a string literal picks the overload above.)
    template <class O>
    requires std::same_as<O, std::optional<std::string>>
    static bool IsEmpty(const O& text) { return !text || IsEmpty(std::string_view(*text)); }

    // colours
    static engine::Color Clear(engine::Color c) { return {c.r, c.g, c.b, 0.f}; }
    static engine::Color Full(engine::Color c) { return {c.r, c.g, c.b, 1.f}; }
    static engine::Color Percent(engine::Color c, float percent) { return {c.r, c.g, c.b, percent}; }

    // the object tree (inactive objects included)
    /// Every descendant of `parent` (not `parent` itself) with the tag, depth first, each child
    /// before its own subtree.
    static std::vector<engine::GameObject*> FindObjectsWithTag(const engine::GameObject& parent, std::string_view tag);
    /// `parent` when it has the tag; else the first tagged object of the same walk; null for none.
    static engine::GameObject* FindObjectWithTag(engine::GameObject& parent, std::string_view tag);

    // vectors
    /// The element nearest to `vec` by squared distance, the earliest on ties. Needs at least one:
    /// for none it logs an error and gives `vec`.
    static engine::Vector2 ClosestVector(engine::Vector2 vec, std::span<const engine::Vector2> args);
};
