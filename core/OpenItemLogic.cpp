#include "core/OpenItemLogic.h"

// A plain record: the game manager's array holds it, the item popup runs its event.
