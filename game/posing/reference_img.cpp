/*
 * Shows one of several child pictures for a level, popping the common parent in and shrinking it
 * away again. Start fills `img` from the children in their order, ShowImg maps the level to an
 * entry and activates it, and HideImg deactivates them all.
 */
#include "game/posing/reference_img.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/pop.h"
#include "game/core/wait_for_seconds.h"

namespace game {

using engine::Log;
using engine::TweenService;
using engine::Vector3;

ReferenceImg::ReferenceImg() {
    DeclareReference(&ReferenceImg::img);
}

void ReferenceImg::Awake() {
    Listen(MyEventType::ShowImage, &ReferenceImg::ShowImg);
    Listen(MyEventType::HideImage, &ReferenceImg::HideImg);
    transform().SetLocalScale(Vector3(0.0f));
}

void ReferenceImg::Start() {
    const int children = transform().childCount();
    if (children > static_cast<int>(img.size())) {
        Log::Warning("ReferenceImg '{}': {} children, only the first {} are pictures", name(), children,
                     img.size());
    }
    for (int i = 0; i < PictureCount(); ++i)
        img[static_cast<size_t>(i)] = &transform().GetChild(i)->gameObject();
}

void ReferenceImg::ShowImg(int level) {
    Log::Info("{}", level);
    PopIn(transform(), 1.2f, 0.2f);
    const int index = PictureIndex(level);
    engine::GameObject* picture = index >= 0 ? img[static_cast<size_t>(index)].get() : nullptr;
    if (picture == nullptr) {
        Log::Warning("ReferenceImg '{}': no picture for level {}", name(), level);
        return;
    }
    picture->SetActive(true);
}

void ReferenceImg::HideImg() {
    // Which picture is showing is not recorded, so the callback switches off every one.
    ShrinkAway(transform(), 0.2f, [this] {
        for (int i = 0; i < PictureCount(); ++i) {
            if (engine::GameObject* picture = img[static_cast<size_t>(i)].get()) picture->SetActive(false);
        }
    });
}

engine::Sequence ReferenceImg::WaitForSeconds(float duration, std::function<void()> action) {
    // Inside the class the plain name finds this member, so the qualifier is needed to reach the
    // free function.
    return game::WaitForSeconds(*this, duration, std::move(action));
}

int ReferenceImg::PictureIndex(int level) {
    // Levels count from 1 and repeat every four: 1 gives 0, 4 gives 3, 5 gives 0 again. Level -1
    // gives -2, which ShowImg treats as no picture.
    const int r = level % 4;
    return r == 0 ? 3 : r - 1;
}

int ReferenceImg::PictureCount() const {
    // The smaller count keeps loops within both the children and `img`: six children and four
    // entries give 4.
    return std::min(transform().childCount(), static_cast<int>(img.size()));
}

}  // namespace game
