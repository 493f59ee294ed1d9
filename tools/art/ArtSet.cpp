/*
 * Writes the generated models and then the textures, naming each file after its item. A failed
 * write is noted and the rest continue, so an empty result means that each write reported success.
 */
#include "tools/art/ArtSet.h"

#include "content/GeneratedTextures.h"
#include "platform/engine/render/ImageEncoding.h"
#include "tools/art/GlbWriter.h"
#include "tools/art/Models.h"

namespace art {

std::vector<std::string> WriteArtSet(const std::string& folder) {
    std::vector<std::string> failed;
    for (const ArtModel& model : AllModels()) {
        const std::string file = folder + "/Models/" + model.name + ".glb";
        if (!WriteGlb(model, file)) failed.push_back(file);
    }
    for (const auto& texture : content::AllGeneratedTextures()) {
        const std::string file = folder + "/Textures/" + texture->name() + ".png";
        if (!engine::ImageEncoding::WritePNG(*texture, file)) failed.push_back(file);
    }
    return failed;
}

}  // namespace art
