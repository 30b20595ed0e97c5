#include "ui/ShopPopup.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(ShopPopup);
