/*
 * Draws the simulated network's ads as UI objects on a canvas of their own. AttachTo builds the
 * banner and the full-screen ad once, both inactive, and keeps pointers to the parts that change
 * later. The base class owns all ad state and calls the On... methods when it changes: these show,
 * hide or relabel what was built and decide nothing about loading or rewards. The only control
 * going the other way is the close button, which calls the base's CloseAd. Until AttachTo has run
 * the pointers are null, so each On... method checks them before drawing.
 */
#include "engine/platform/desktop_ad_network.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// The phone screen the placeholders are laid out on, in density-independent pixels.
constexpr float kPhoneWidth = 360.0f;
constexpr float kPhoneHeight = 800.0f;

const Vector4 kCurtain{0.06f, 0.07f, 0.11f, 1.0f};  // opaque: nothing beneath it is drawn
// The inks go by what is behind them: kInk on the light card, tag and close button, kWhite and
// kMuted on the curtain, kWhite on the banner.
const Vector4 kCard{0.98f, 0.72f, 0.24f, 1.0f};
const Vector4 kInk{0.10f, 0.10f, 0.14f, 1.0f};
const Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vector4 kMuted{0.72f, 0.75f, 0.82f, 1.0f};
const Vector4 kTag{1.0f, 0.86f, 0.30f, 1.0f};
const Vector4 kBannerBack{0.13f, 0.48f, 0.90f, 1.0f};

// Both anchors are the same point of the parent, so `size` is the object's whole size in canvas
// units and `position` is the offset of its pivot from that point.
RectTransform& Place(Scene& scene, std::string name, Transform& parent, Vector2 anchor, Vector2 pivot,
                     Vector2 position, Vector2 size) {
    RectTransform& rect = CreateUiObject(scene, std::move(name), &parent);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// The anchors span the parent from corner to corner and the size delta is zero, so the object
// keeps its parent's size with no margin.
RectTransform& Fill(Scene& scene, std::string name, Transform& parent) {
    RectTransform& rect = CreateUiObject(scene, std::move(name), &parent);
    rect.SetAnchors(Vector2(0.0f), Vector2(1.0f));
    rect.SetSizeDelta(Vector2(0.0f));
    return rect;
}

// Without a texture the sprite is left unset and the colour alone fills the rectangle. The image
// is returned so that a caller can turn off raycastTarget on parts that are only decoration.
Image& Paint(RectTransform& rect, const Vector4& color, std::shared_ptr<Texture> texture = nullptr) {
    Image& image = rect.gameObject().AddComponent<Image>();
    if (texture) image.sprite = Sprite::Whole(std::move(texture));
    image.color = color;
    return image;
}

// Returns the label so that a caller can change its alignment or keep its address for later
// updates, as AttachTo does with the title and the notice.
Text& Write(RectTransform& rect, std::string text, int size, const Vector4& color) {
    Text& label = rect.gameObject().AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.wordWrap = true;
    return label;
}

// A small "Ad" mark, as networks put on every ad.
void AddTag(Scene& scene, std::string name, Transform& parent, Vector2 anchor, Vector2 position) {
    // The anchor serves as the pivot too, so the tag grows inwards from the edge or corner it is
    // placed at.
    RectTransform& tag = Place(scene, name, parent, anchor, anchor, position, Vector2(30.0f, 18.0f));
    // The texture has two texels per unit of the 30 × 18 tag, so the 10-texel corner radius comes
    // out as 5 units. Presses pass through the tag to the banner or curtain under it.
    Paint(tag, kTag, MakeRoundedRectTexture(60, 36, 10)).raycastTarget = false;
    Write(Fill(scene, name + "Text", tag.transform()), "Ad", 12, kInk);
}

}  // namespace

// Taking the smaller ratio keeps the whole layout on the screen: 1080 × 1920 gives min(3.0, 2.4) =
// 2.4. The floor of 0.01 keeps the scale above zero when the window has no width or height.
float DesktopAdNetwork::Density(int width, int height) {
    return std::max(
        std::min(static_cast<float>(width) / kPhoneWidth, static_cast<float>(height) / kPhoneHeight), 0.01f);
}

void DesktopAdNetwork::AttachTo(Scene& scene) {
    SimulatedAdNetwork::AttachTo(scene);
    scene_ = &scene;
    const Screen screen = Screen::SizeOf(scene);
    RectTransform& root = CreateUiObject(scene, std::string(CanvasName));
    Canvas& canvas = root.gameObject().AddComponent<Canvas>();
    canvas.sortingOrder = SortingOrder;
    canvas.scaleFactor = Density(screen.width(), screen.height());
    canvas_ = &canvas;

    // The banner strip (its size and side come with the load), under the full-screen ad.
    RectTransform& banner = Place(scene, std::string(BannerName), root.transform(), Vector2(0.5f, 0.0f),
                                  Vector2(0.5f, 0.0f), Vector2(0.0f), Vector2(320.0f, 50.0f));
    // The strip's image keeps its raycastTarget as created, unlike the tag's, because the banner
    // takes the presses on it.
    Paint(banner, kBannerBack);
    AddTag(scene, "AdBannerTag", banner.transform(), Vector2(0.0f, 0.5f), Vector2(24.0f, 0.0f));
    Write(Place(scene, "AdBannerText", banner.transform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                Vector2(62.0f, 0.0f), Vector2(250.0f, 44.0f)),
          "Test banner", 14, kWhite)
        .alignment = TextAnchor::MiddleLeft;
    // Hidden until OnBannerDisplayed, which also replaces the size, side and text given here.
    banner_ = &banner.gameObject();
    banner.gameObject().SetActive(false);

    // The full-screen ad: a curtain that takes every press, a card, and the close button on top.
    RectTransform& curtain = Fill(scene, std::string(FullScreenName), root.transform());
    Paint(curtain, kCurtain);
    Transform& ad = curtain.transform();
    AddTag(scene, "AdFullScreenTag", ad, Vector2(0.0f, 1.0f), Vector2(14.0f, -18.0f));
    // Left empty here: OnAdShown writes the title, since one set of objects serves both kinds of
    // full-screen ad.
    title_ = &Write(Place(scene, "AdTitle", ad, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                          Vector2(0.0f, -70.0f), Vector2(300.0f, 40.0f)),
                    "", 26, kWhite);
    RectTransform& card = Place(scene, "AdCard", ad, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, 30.0f),
                                Vector2(280.0f, 280.0f));
    Paint(card, kCard, MakeRoundedRectTexture(280, 280, 28)).raycastTarget = false;
    Write(Fill(scene, "AdCardText", card.transform()), "Your game here\n\nposedrop test ad", 28, kInk);
    Write(Place(scene, "AdPlaceholderNote", ad, Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, -160.0f),
                Vector2(300.0f, 50.0f)),
          "A placeholder for the ad network's ad", 15, kMuted);
    notice_ = &Write(Place(scene, "AdNotice", ad, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f),
                           Vector2(0.0f, 80.0f), Vector2(320.0f, 30.0f)),
                     "", 15, kMuted);
    RectTransform& close = Place(scene, std::string(CloseButtonName), ad, Vector2(1.0f), Vector2(1.0f),
                                 Vector2(-14.0f, -14.0f), Vector2(44.0f, 44.0f));
    // An 88-texel circle on a 44-unit button, again two texels per unit. Its raycastTarget is left
    // alone because the button needs the press.
    Paint(close, Vector4(1.0f, 1.0f, 1.0f, 0.92f), MakeCircleTexture(88));
    Button& button = close.gameObject().AddComponent<Button>();
    Write(Fill(scene, std::string(CloseButtonName) + "Text", close.transform()), "×", 28, kInk);
    // The handler holds only a weak pointer, so the button doesn't keep the network alive, and a
    // click after the network has gone does nothing. CloseAd comes back through OnAdClosed, which
    // hides the curtain.
    closeClick_ = button.onClick.Connect([self = weak_from_this()] {
        if (const auto network = self.lock()) network->CloseAd();
    });
    fullScreen_ = &curtain.gameObject();
    curtain.gameObject().SetActive(false);
}

// The base has already set showing() and the start time when it calls this, so RefreshNotice
// writes the new ad's countdown. It runs before SetActive so that the previous ad's line doesn't
// appear first.
void DesktopAdNetwork::OnAdShown(Showing kind) {
    if (!fullScreen_) return;
    if (title_) title_->text = kind == Showing::RewardedVideo ? "Rewarded video" : "Advertisement";
    RefreshNotice();
    fullScreen_->SetActive(true);
}

void DesktopAdNetwork::OnAdClosed(Showing /*kind*/) {
    if (fullScreen_) fullScreen_->SetActive(false);
}

void DesktopAdNetwork::OnBannerDisplayed() {
    if (!banner_) return;
    // The size and side are those of the latest loadBanner at the moment of display.
    const BannerSize size = bannerSize().value_or(BannerSize::Banner());
    const bool top = bannerPosition() == BannerPosition::Top;
    RectTransform* rect = banner_->GetComponent<RectTransform>();
    // Anchor and pivot share this point, so the strip lies flush against its edge and is centred
    // across the screen whatever its size.
    const Vector2 side(0.5f, top ? 1.0f : 0.0f);
    rect->SetAnchors(side, side);
    rect->SetPivot(side);
    rect->SetAnchoredPosition(Vector2(0.0f));
    rect->SetSizeDelta(Vector2(static_cast<float>(size.width), static_cast<float>(size.height)));
    // The label is found by the name AttachTo gave it; the two strings must stay the same or the
    // text is not updated.
    if (Transform* text = banner_->transform().Find("AdBannerText"))
        if (Text* label = text->gameObject().GetComponent<Text>())
            label->text = fmt::format("Test banner · {} {} × {}", size.description, size.width, size.height);
    banner_->SetActive(true);
}

// Runs at the end of every Advance. Recomputing the scale each time lets the layout follow a
// resized window, and the notice is rewritten so that its seconds count down.
void DesktopAdNetwork::OnAdvanced() {
    if (canvas_ && scene_) {
        const Screen screen = Screen::SizeOf(*scene_);
        canvas_->scaleFactor = Density(screen.width(), screen.height());
    }
    if (showing() != Showing::Nothing) RefreshNotice();
}

void DesktopAdNetwork::RefreshNotice() {
    if (!notice_) return;
    const float autoClose = settings().autoCloseSeconds;
    // Rounds up, so 0 appears only once the time has run out: with 5 s in total and 1.2 s shown,
    // 3.8 becomes 4. The max keeps a late frame from giving a negative number.
    const auto secondsLeft = [this](float total) {
        return static_cast<int>(std::ceil(std::max(total - showingFor(), 0.0f)));
    };
    // Up to two sentences: the reward's state for a rewarded video, then how the ad closes. An
    // autoCloseSeconds of zero or less means only the button closes it.
    std::string line;
    if (showing() == Showing::RewardedVideo)
        line = rewardEarned() ? "Reward earned. "
                              : fmt::format("Reward in {} s. ", secondsLeft(settings().rewardedVideoSeconds));
    line += autoClose > 0.0f ? fmt::format("Closes by itself in {} s", secondsLeft(autoClose))
                             : std::string("Press × to go back to the game");
    notice_->text = line;
}

}  // namespace engine
