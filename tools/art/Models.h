#pragma once
// The app's models, built from lofted surfaces: each has named parts, and the animals a
// looping "Swim" animation. File names are "<name>.glb" under "Models/".
#include "tools/art/ArtModel.h"

#include <vector>

namespace art {

ArtModel HumpbackWhale();
ArtModel Shark();
ArtModel Fish();
// A scuba diver swimming prone along +z with a torch in the right hand ("Torch" beams along
// its forward axis).
ArtModel Diver();
ArtModel Kelp();
ArtModel Rock();
ArtModel Coral();
ArtModel PlasticBag();
ArtModel SeaFloorTile();
ArtModel GalleryFrame();
// The menu world's island, to stand together at one scale: the island (lagoon, sand, rocks,
// dune grass), a lighthouse whose "Lantern" turns its beam, a palm and a jetty.
ArtModel Island();
ArtModel Lighthouse();
ArtModel Palm();
ArtModel Jetty();

// Every model above.
std::vector<ArtModel> AllModels();

}  // namespace art
