#pragma once
// ParticleGraphic: draws the ParticleEffect on its own object among a canvas's graphics, in the
// canvas's order (over what comes before it, under what comes after, under a canvas sorted above), with
// the alpha of the canvas groups above it. The effect belongs in the overlay layer, where the canvas's
// units are screen pixels (see ParticleSettings::layer); an effect in the world layer is the cameras'
// and this draws nothing of it. It takes no pointer.
#include "engine/ui/graphic.h"

namespace engine {

class ParticleGraphic : public Graphic {
public:
    ParticleGraphic() { raycastTarget = false; }

    void Draw(QuadSink& sink, float groupAlpha) override;
};

}  // namespace engine
