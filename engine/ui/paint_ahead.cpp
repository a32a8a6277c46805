/*
 * Walks the scene's active objects and calls getters on their enabled images and texts purely for
 * the work those calls trigger, so the results are thrown away.
 */
#include "engine/ui/paint_ahead.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

void PaintUiAhead(Scene& scene) {
    scene.ForEachObject([](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const Image* image : object.GetComponents<Image>())
            if (image->enabled() && image->sprite.texture) (void)image->sprite.texture->pixels();
        for (Text* text : object.GetComponents<Text>())
            if (text->enabled()) (void)text->texture();
    });
}

}  // namespace engine
