#pragma once
// The inventory item numbers the game's code treats specially. An item number is a position in the
// item catalogue (GameManager::itemData); every other number means something to scene data only.

namespace ItemNumbers {

inline constexpr int kCapsuleTicket = 37;
inline constexpr int kGoldenTicket = 40;
/// The mountain (Yukiyama) ticket.
inline constexpr int kMountainTicket = 74;
/// The first of the fertiliser items.
inline constexpr int kFertiliserStart = 112;
inline constexpr int kMoonCard = 158;
/// The moon-club membership.
inline constexpr int kMoonClub = 159;
inline constexpr int kSuperFertiliser = 393;
inline constexpr int kShipTicket = 405;
inline constexpr int kSuperCapsuleTicket = 406;

} // namespace ItemNumbers
