#include "tools/rooms/RoomCatalogue.h"

namespace
{
// A small study: plaster walls, a rug, a bookshelf and a desk take the edge off the top.
RoomDescription homeOffice()
{
    RoomDescription room;
    room.fileName = "home_office.wav";
    room.bitsPerSample = 24;
    room.frames = 17064;
    room.seed = 0x0ff1ce;
    room.size = { 3.2, 3.8, 2.6 };
    room.source = { 1.9, 2.7, 1.1 };
    room.leftMicrophone = { 1.45, 1.0, 1.35 };
    room.rightMicrophone = { 1.75, 1.0, 1.35 };
    room.reflectance = { 0.82, 0.78, 0.7 };
    room.bounceCutoff = 7000.0;
    room.earlyReflectionTime = 0.035;
    room.rt60 = { 0.40, 0.38, 0.36, 0.34, 0.31, 0.26, 0.21, 0.16 };
    return room;
}

// Tiles, glass and stone worktops: strong, bright reflections that keep their top end.
RoomDescription kitchen()
{
    RoomDescription room;
    room.fileName = "bright_room.wav";
    room.bitsPerSample = 16;
    room.frames = 12352;
    room.seed = 0x5a1ad;
    room.size = { 3.0, 4.2, 2.5 };
    room.source = { 1.2, 3.0, 0.95 };
    room.leftMicrophone = { 1.35, 1.2, 1.4 };
    room.rightMicrophone = { 1.65, 1.2, 1.4 };
    room.reflectance = { 0.9, 0.88, 0.85 };
    room.bounceCutoff = 15000.0;
    room.earlyReflectionTime = 0.03;
    room.rt60 = { 0.28, 0.30, 0.31, 0.32, 0.32, 0.30, 0.27, 0.22 };
    return room;
}

// A larger room with a sofa, curtains and carpet: a longer but softer, darker decay.
RoomDescription livingRoom()
{
    RoomDescription room;
    room.fileName = "large_room.wav";
    room.bitsPerSample = 16;
    room.frames = 20384;
    room.seed = 0x50fa;
    room.size = { 5.5, 6.5, 2.7 };
    room.source = { 2.4, 4.6, 1.0 };
    room.leftMicrophone = { 2.6, 1.6, 1.3 };
    room.rightMicrophone = { 3.0, 1.6, 1.3 };
    room.reflectance = { 0.78, 0.8, 0.68 };
    room.bounceCutoff = 5000.0;
    room.earlyReflectionTime = 0.05;
    room.tailBalance = 1.2;
    room.rt60 = { 0.50, 0.48, 0.45, 0.41, 0.36, 0.30, 0.23, 0.17 };
    return room;
}

// Long and narrow between two hard parallel walls: the sound flutters back and forth across
// the hall, while the far ends and the floor runner absorb more.
RoomDescription hallway()
{
    RoomDescription room;
    room.fileName = "studio.wav";
    room.bitsPerSample = 16;
    room.frames = 10792;
    room.seed = 0x4a11;
    room.size = { 1.3, 7.0, 2.5 };
    room.source = { 0.5, 4.2, 1.0 };
    room.leftMicrophone = { 0.5, 1.5, 1.4 };
    room.rightMicrophone = { 0.8, 1.5, 1.4 };
    room.reflectance = { 0.93, 0.6, 0.55 };
    room.bounceCutoff = 10000.0;
    room.earlyReflectionTime = 0.08;
    room.tailBalance = 0.5;
    room.rt60 = { 0.27, 0.26, 0.25, 0.24, 0.22, 0.19, 0.15, 0.12 };
    return room;
}

// A clothes closet: tiny, and the hanging clothes soak up nearly everything.
RoomDescription closet()
{
    RoomDescription room;
    room.fileName = "small_booth.wav";
    room.bitsPerSample = 24;
    room.frames = 12874;
    room.seed = 0xc105e7;
    room.size = { 1.1, 0.9, 2.3 };
    room.source = { 0.7, 0.65, 1.1 };
    room.leftMicrophone = { 0.45, 0.25, 1.3 };
    room.rightMicrophone = { 0.65, 0.25, 1.3 };
    room.reflectance = { 0.5, 0.45, 0.6 };
    room.bounceCutoff = 3000.0;
    room.earlyReflectionTime = 0.012;
    room.tailBalance = 0.8;
    room.rt60 = { 0.17, 0.14, 0.12, 0.10, 0.085, 0.07, 0.06, 0.05 };
    return room;
}
} // namespace

std::vector<RoomDescription> roomCatalogue()
{
    return { homeOffice(), kitchen(), livingRoom(), hallway(), closet() };
}
