// Pointer routing on the UI: which presses make a click, which the UI keeps from the world and which
// it leaves to the world; the button's tints; errors in listeners.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::Placement;
using testing::UiFixture;
using testing::WorldProbe;

// Injects pointer presses and releases into a UI fixture and checks who receives them: the
// button's listeners, the world consumer behind the UI, or a custom receiver. A table of cases
// drives one parameterised test, in which a setup function alters the canvas or the button before
// the tap, and two counters then tell the outcomes apart. The other tests step frames by hand
// where the state between press and release matters, or read the drawn quads to check the tints.
// An injected pointer event is followed by a frame before its effect is read.
constexpr Vector2 kOnButton{270.0f, 600.0f};   // the button's centre; it spans 170–370 × 550–650
constexpr Vector2 kOffButton{270.0f, 900.0f};  // bare canvas

// The two counts together name the outcome: 1 and 0 is a click, 0 and 0 a press the UI swallows, 0
// and 1 a press that falls through to the world. No row expects both.
struct RoutingCase {
    const char* name;
    // Runs once the button and its listener exist and before the tap. It must hold a callable,
    // since calling an empty std::function throws std::bad_function_call.
    std::function<void(UiFixture&, Button&)> setup;
    Vector2 press;
    Vector2 release;
    int clicks;
    int worldPresses;
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name instead of
// the struct's raw bytes.
void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.name;
}

class ClickRouting : public ::testing::TestWithParam<RoutingCase> {};

// The probe joins the same input at World priority, so its count shows whether the UI kept the
// press or passed it on.
TEST_P(ClickRouting, DeliversTheGesture) {
    const RoutingCase& c = GetParam();
    UiFixture ui;
    WorldProbe world;
    ui.input.AddConsumer(world, PointerPriority::World);
    Button& button = ui.AddButton("Play");
    int clicks = 0;
    const Connection click = button.onClick.Connect([&] { ++clicks; });
    c.setup(ui, button);
    ui.Tap(c.press, c.release);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(world.presses, c.worldPresses);
    // Locals are destroyed in reverse order, so the probe would go before the fixture; it leaves
    // the input while both exist. A failed EXPECT does not return, so this line is reached after a
    // mismatch too.
    ui.input.RemoveConsumer(world);
}

// Setup for the rows that test the plain button and vary just the press and release points.
void Nothing(UiFixture&, Button&) {}

// Anchors from 0 to 1 with no extra size stretch the image over its whole parent, so it covers the
// button's centre; the flag decides whether it takes the press or lets it through.
Image& Overlay(UiFixture& ui, bool raycastTarget) {
    Placement p;
    p.anchorMin = Vector2(0.0f);
    p.anchorMax = Vector2(1.0f);
    p.sizeDelta = Vector2(0.0f);
    Image& cover = ui.AddImage("Cover", p);  // a later sibling: drawn over the button
    cover.raycastTarget = raycastTarget;
    return cover;
}

// The release at (369, 551) is one unit inside the right and lower edges of the button, which end
// at 370 and 550.
const RoutingCase kRoutes[] = {
    {"PressAndReleaseOnTheButtonClicksOnce", Nothing, kOnButton, kOnButton, 1, 0},
    {"ReleaseElsewhereDoesNotClick", Nothing, kOnButton, kOffButton, 0, 0},
    {"PressElsewhereGoesToTheWorld", Nothing, kOffButton, kOnButton, 0, 1},
    {"ReleaseOnTheEdgeStillClicks", Nothing, kOnButton, {369.0f, 551.0f}, 1, 0},
    {"NotInteractableKeepsThePressFromTheWorldButDoesNothing",
     [](UiFixture&, Button& b) { b.interactable = false; }, kOnButton, kOnButton, 0, 0},
    {"GroupNotInteractableLikewise",
     [](UiFixture& ui, Button&) { ui.canvas.gameObject().AddComponent<CanvasGroup>().interactable = false; },
     kOnButton, kOnButton, 0, 0},
    {"InactiveButtonLetsThePressThrough", [](UiFixture&, Button& b) { b.gameObject().SetActive(false); },
     kOnButton, kOnButton, 0, 1},
    {"DisabledImageLetsThePressThrough",
     [](UiFixture&, Button& b) { b.GetComponent<Image>()->SetEnabled(false); }, kOnButton, kOnButton, 0, 1},
    {"DisabledButtonComponentClicksNothingButItsImageStillBlocks",
     [](UiFixture&, Button& b) { b.SetEnabled(false); }, kOnButton, kOnButton, 0, 0},
    {"ImageNotRaycastTargetLetsThePressThrough",
     [](UiFixture&, Button& b) { b.GetComponent<Image>()->raycastTarget = false; }, kOnButton, kOnButton, 0,
     1},
    {"LabelOnTheButtonLeavesTheClickToIt",
     [](UiFixture& ui, Button& b) {
         // The label fills the button's rect, so a press at the centre lands on the text as well
         // and must still count as the button's.
         Placement full;
         full.anchorMin = Vector2(0.0f);
         full.anchorMax = Vector2(1.0f);
         full.sizeDelta = Vector2(0.0f);
         ui.Add("Label", full, &b.transform()).gameObject().AddComponent<Text>().text = "Play";
     },
     kOnButton, kOnButton, 1, 0},
    {"ChildImageOfTheButtonClicksIt",
     [](UiFixture& ui, Button& b) { ui.AddImage("Icon", Placement{}, &b.transform()); }, kOnButton, kOnButton,
     1, 0},
    {"ImageOverTheButtonTakesThePress", [](UiFixture& ui, Button&) { Overlay(ui, true); }, kOnButton,
     kOnButton, 0, 0},
    {"ImageOverTheButtonThatIsNoRaycastTargetLetsItClick", [](UiFixture& ui, Button&) { Overlay(ui, false); },
     kOnButton, kOnButton, 1, 0},
    {"GroupThatDoesNotBlockLetsThePressThrough",
     [](UiFixture& ui, Button&) {
         // The group sits on the canvas's object, above the button in the hierarchy, and so
         // governs the button without changing it.
         ui.canvas.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
     },
     kOnButton, kOnButton, 0, 1},
    {"DisabledCanvasLetsThePressThrough", [](UiFixture& ui, Button&) { ui.canvas.SetEnabled(false); },
     kOnButton, kOnButton, 0, 1},
    {"ButtonScaledToNothingLetsThePressThrough",
     [](UiFixture&, Button& b) { b.transform().SetLocalScale(Vector3(0.0f)); }, kOnButton, kOnButton, 0, 1},
};

// The row names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, ClickRouting, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

// The buttons are centred at x = 270 and x = 300, so a tap at x = 290 lies on both and the drawing
// order has to decide.
TEST(Button, TheTopmostOfOverlappingButtonsGetsTheClick) {
    UiFixture ui;
    int under = 0, over = 0;
    const Connection underClick = ui.AddButton("Under").onClick.Connect([&] { ++under; });
    const Connection overClick = ui.AddButton("Over", {300.0f, 600.0f}).onClick.Connect([&] { ++over; });
    ui.Tap({290.0f, 600.0f});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    // A canvas with a higher sorting order is over the first one, though it comes later.
    GameObject& popupObject = CreateUiObject(ui.scene, "Popup").gameObject();
    popupObject.AddComponent<Canvas>().sortingOrder = 5;
    int popup = 0;
    const Connection popupClick =
        ui.AddButton("Close", {290.0f, 600.0f}, &popupObject.transform()).onClick.Connect([&] { ++popup; });
    // Raised to 1, the first canvas is still under the popup's 5, so `over` keeps the 1 it had
    // from the first tap.
    ui.canvas.sortingOrder = 1;
    ui.Tap({290.0f, 600.0f});
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(over, 1);
}

// Expects a single quad, so it suits a scene with one button and no label. A wrong count is
// reported without stopping, hence the fallback for an empty list: front() on it would be
// undefined, and -1 is no real colour.
Vector4 DrawnColorOf(UiFixture& ui) {
    const std::vector<Quad2D> quads = ui.Draw();
    EXPECT_EQ(quads.size(), 1u);
    return quads.empty() ? Vector4(-1.0f) : quads.front().color;
}

// Tints multiply the image's own colour at drawing time. The image's `color` is not overwritten,
// which is why the base colour returns after release and after the button is interactable again.
TEST(Button, TintsItsTargetWhilePressedAndGreysItWhenNotInteractable) {
    UiFixture ui;
    Button& button = ui.AddButton("Buy");
    const Vector4 base = button.GetComponent<Image>()->color;
    EXPECT_EQ(DrawnColorOf(ui), base);

    ui.input.InjectPointerDown(kOnButton);
    ui.Frame();
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(DrawnColorOf(ui), base * button.colors.pressedColor);
    ui.input.InjectPointerUp();
    ui.Frame();
    EXPECT_EQ(DrawnColorOf(ui), base);

    // What the shop does with an upgrade it cannot afford.
    button.interactable = false;
    // Drawn without a frame in between: the change of `interactable` has to show in the next draw.
    const Vector4 grey = DrawnColorOf(ui);
    EXPECT_EQ(grey, base * button.colors.disabledColor);
    EXPECT_LT(grey.g, base.g);
    EXPECT_LT(grey.a, base.a);
    button.interactable = true;
    EXPECT_EQ(DrawnColorOf(ui), base);
}

TEST(Button, TargetGraphicCanBeAnotherObjectsGraphic) {
    UiFixture ui;
    Button& button = ui.AddButton("Toggle");
    Image& icon = ui.AddImage("Icon", Placement{}, &button.transform());
    button.targetGraphic = &icon;
    button.interactable = false;
    // The parent's image is drawn before its child's, so quad 0 is the button and quad 1 the icon.
    const std::vector<Quad2D> quads = ui.Draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, button.GetComponent<Image>()->color) << "the button's own image is untouched";
    EXPECT_EQ(quads[1].color, icon.color * button.colors.disabledColor);
}

// The throwing listener is connected first, so the counter reaches 1 only if the click carries on
// past the exception. The log line names the event, the object and the exception's text.
TEST(Button, AListenerThatThrowsIsLoggedAndTheOthersStillRun) {
    UiFixture ui;
    Button& button = ui.AddButton("Claim");
    int after = 0;
    const Connection throwing = button.onClick.Connect([] { throw std::runtime_error("no offline money"); });
    const Connection counting = button.onClick.Connect([&] { ++after; });
    Log::Capture log;
    ui.Tap(kOnButton);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("exception in Button.onClick on 'Claim': no offline money"));
}

// In the first tap both original listeners run, giving first = 2, although the first of them
// disconnects everything; the one it adds waits. In the second tap only the added one is left,
// giving added = 1.
TEST(Button, ListenersChangedDuringAClickApplyFromTheNextOne) {
    UiFixture ui;
    Button& button = ui.AddButton("Start");
    int first = 0, added = 0;
    // Declared outside the listener so that the connection made during the click outlasts that
    // call.
    Connection addedClick;
    const Connection firstClick = button.onClick.Connect([&] {
        ++first;
        button.onClick.DisconnectAll();
        addedClick = button.onClick.Connect([&] { ++added; });
    });
    Connection spare = button.onClick.Connect([&] { ++first; });
    ui.Tap(kOnButton);
    EXPECT_EQ(first, 2) << "the listener removed during the click still ran in it";
    EXPECT_EQ(added, 0);
    ui.Tap(kOnButton);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(added, 1);
    spare.Disconnect();  // already gone: no effect
    EXPECT_EQ(button.onClick.slotCount(), 1u);
}

// The state at the time of the press decides: making the button interactable before the release
// does not turn a refused press into a click.
TEST(Button, APressWhileNotInteractableNeverClicks) {
    UiFixture ui;
    Button& button = ui.AddButton("Drop");
    int clicks = 0;
    const Connection click = button.onClick.Connect([&] { ++clicks; });
    button.interactable = false;
    ui.input.InjectPointerDown(kOnButton);
    ui.Frame();
    button.interactable = true;  // becomes affordable while held
    ui.input.InjectPointerUp();
    ui.Frame();
    EXPECT_EQ(clicks, 0);
}

/// A receiver that records the pointer steps it gets, as a joystick area would.
class PointerLog : public Component, public UiPointerReceiver {
public:
    std::string steps;
    void OnUiPointerDown(const Vector2&) override { steps += "down "; }
    void OnUiPointerDrag(const Vector2&) override { steps += "drag "; }
    void OnUiPointerUp(const Vector2&) override { steps += "up "; }
    void OnUiPointerClick(const Vector2&) override { steps += "click "; }
};

// The first frame gives "down drag", the second and third one "drag" each, the last "up". The
// object stays the pressed one after the pointer has left it, until the release.
TEST(UiPointer, TheReceiverGetsDragsEveryFrameAndTheReleaseWherever) {
    UiFixture ui;
    Placement area;
    area.sizeDelta = Vector2(300.0f);
    ui.AddImage("Area", area);
    // The image gives the object a surface the pointer can hit; the receiver beside it on the same
    // object gets the steps.
    PointerLog& log = ui.canvas.transform().Find("Area")->gameObject().AddComponent<PointerLog>();
    ui.input.InjectPointerDown({270.0f, 600.0f});
    ui.Frame();
    ui.Frame();
    // Far outside the area, which is 300 units square around the press point.
    ui.input.InjectPointerMove({10.0f, 10.0f});
    ui.Frame();
    EXPECT_EQ(ui.ui.pressedObject(), &log.gameObject());
    ui.input.InjectPointerUp();
    ui.Frame();
    // A held pointer drags every frame, from the frame of the press on.
    EXPECT_EQ(log.steps, "down drag drag drag up ") << "released off the area: no click";
    EXPECT_EQ(ui.ui.pressedObject(), nullptr);
}

}  // namespace
}  // namespace engine
