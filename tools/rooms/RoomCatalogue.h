#pragma once

#include "tools/rooms/RoomDescription.h"

#include <vector>

// The five rooms the plug-in offers, in room-index order.
std::vector<RoomDescription> roomCatalogue();
