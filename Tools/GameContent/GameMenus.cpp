// The game's main menu with its settings, options and credits pages, on the menus' shared scene
// start (the other menu scenes are content files alone: Tools/GameContent/Content).
#include "GameContent/GameSceneParts.h"
#include "Camera/Camera.h"
#include <array>

namespace
{
// The menus' background camera: it clears the screen to the menus' colour and draws nothing;
// the HUD's camera draws the widgets over it.
const DemoCamera kGameMenuCamera = {kCameraClearSolidColor, false, 5.0f, 0.0f, 0u, {0.12f, 0.16f, 0.26f, 1.0f}};

// A menu button's touch box covers its label (240 x 40 from the top left corner).
const DemoPhysics kMenuButtonBox = {.collider = DemoPhysics::kBox, .size = {240.0f, 40.0f, 0.0f}, .center = {120.0f, -20.0f, 0.0f}, .trigger = true};

} // namespace

// A menu scene's start: the background camera with the scene's ears, then the toolkit's screen
// root (node 1), its event camera, its panel (node 3) and atlas (node 4). The root's, the camera's
// and the panel's fields are the menus' content file's (Tools/GameContent/Content/Menus.yaml).
std::vector<DemoSceneNode> MenuSceneStart()
{
    return {
        {.name = "Menu Camera", .parent = -1, .position = {0.0f, 0.0f, -10.0f}, .scriptClass = nullptr, .camera = &kGameMenuCamera,
         .tag = kDemoMainCameraTag, .audioListener = true},
        {.name = "HUD", .parent = -1, .position = {0.0f, -100.0f, 0.0f}, .scriptClass = "UIScreenRoot", .layer = kGameHudLayer,
         .scriptAssembly = kDemoToolkitAssembly},
        {.name = "HUD Camera", .parent = 1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "UICamera", .layer = kGameHudLayer,
         .camera = &kGameHudCamera, .scriptAssembly = kDemoToolkitAssembly},
        GameHud("HUD Panel", 1, 0.0f, 0.0f, "UIPanel"),
        GameHud("HUD Atlas", 1, 0.0f, 0.0f, "UISpriteAtlas"),
    };
}

// A label of a menu, 240 x 40 layout pixels from its top left corner, showing `text`; without a
// text its fields are the scene's content file's.
DemoSceneNode MenuLabel(const char* name, int parent, float x, float y, const char* text)
{
    return GameHud(name, parent, x, y, "UITextLabel", text != nullptr ? GameLabelFields(text, 240, 40) : std::vector<DemoScriptField>{});
}

// A menu label that takes taps through a touch box; when it `sends`, its click sends a message
// and a toolkit click button tints it and can switch it off. The label's, the message's and the
// click button's fields are the scene's content file's.
DemoSceneNode MenuButton(const char* name, int parent, float x, float y, bool sends)
{
    DemoSceneNode node = MenuLabel(name, parent, x, y, nullptr);
    node.physics = kMenuButtonBox;
    if (sends)
        node.moreScripts = {{"UIButtonSendMessage", {}, kDemoToolkitAssembly}, {"UIClickButton", {}, kDemoToolkitAssembly}};
    return node;
}

namespace
{
// A node that slides: a transform tween, stored switched off, between two reference transforms
// added beside it (its place out of the way at (outX, outY) and its place on screen, where it is
// stored); the tween's fields are the main menu's content file's. Answers the node's index.
int AddSlidNode(std::vector<DemoSceneNode>& list, DemoSceneNode node, const char* outName, const char* inName, float outX,
                float outY)
{
    DemoSceneNode out{.name = outName, .parent = node.parent, .position = {outX, outY, node.position[2]}, .scriptClass = nullptr,
                      .layer = node.layer};
    DemoSceneNode in{.name = inName, .parent = node.parent, .position = {node.position[0], node.position[1], node.position[2]},
                     .scriptClass = nullptr, .layer = node.layer};
    list.push_back(std::move(out));
    list.push_back(std::move(in));
    node.moreScripts.push_back({"TransformTween", {}, kDemoToolkitAssembly, false});
    list.push_back(std::move(node));
    return int(list.size()) - 1;
}

// The pages' close buttons: touch buttons seen by the controls' camera, each watched by the
// closer of its page and carried by its page, under a panel in pixels about the camera's centre.
// Drawn as the ride's buttons are (a frame while up, filled while pressed, a cross on top), each
// waits above the camera's view and slides into its upper right corner as its page opens: page
// 1's first part, page 3 and page 2 all close from the same place. The two close sounds the
// closers play. The buttons', closers' and looks' fields are the main menu's content file's.
void AddMenuPageClosers(std::vector<DemoSceneNode>& list)
{
    list.push_back({.name = "Controls Camera", .parent = -1, .position = {0.0f, 50.0f, -10.0f}, .scriptClass = nullptr,
                    .camera = &kGameControlsCamera});
    list.push_back({.name = "Touch Controls", .parent = -1, .position = {0.0f, 50.0f, 0.0f}, .scriptClass = "TouchController"});
    for (float pitch : {1.0f, 1.5f})
        list.push_back({.name = pitch == 1.0f ? "CloseSound1" : "CloseSound2", .parent = -1, .position = {0.0f, -300.0f, 0.0f},
                        .scriptClass = "UISoundTrigger", .scriptAssembly = kDemoToolkitAssembly});
    const int panel = int(list.size());
    list.push_back({.name = "Closers Panel", .parent = -1, .position = {0.0f, 50.0f, 0.0f}, .scriptClass = "UIPanel",
                    .layer = kGameTouchControlsLayer, .scale = {0.01f, 0.01f, 0.01f},
                    .scriptAssembly = kDemoToolkitAssembly});
    static const char* const kClosers[3][5] = {{"Page1A", "Page1A Out", "Page1A In", "CloseButton1", "MenuPanelButton1"},
                                               {"Page3", "Page3 Out", "Page3 In", "CloseButton3", "MenuPanelButton3"},
                                               {"Page2", "Page2 Out", "Page2 In", "CloseButton5", "MenuPanelButton5"}};
    // The button's box: 90 pixels, as a ride button's.
    const DemoPhysics box = {false, DemoPhysics::kBox, {90.0f, 90.0f, 90.0f}};
    for (const auto& closer : kClosers)
    {
        const int page = AddSlidNode(list, {.name = closer[0], .parent = panel, .position = {420.0f, 270.0f, 0.0f}, .scriptClass = nullptr,
                                            .layer = kGameTouchControlsLayer},
                                     closer[1], closer[2], 420.0f, 1000.0f);
        // Stored where the page waits.
        list[size_t(page)].position[1] = 1000.0f;
        const int self = int(list.size());
        list.push_back({.name = closer[3], .parent = page, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "TouchControlVariantH",
                        .physics = box, .layer = kGameTouchControlsLayer, .moreScripts = {{closer[4]}}});
        const int up = int(list.size());
        const auto look = [&list](const char* name, int parent) {
            list.push_back({.name = name, .parent = parent, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = "UIAtlasSprite",
                            .layer = kGameTouchControlsLayer, .scriptAssembly = kDemoToolkitAssembly});
        };
        look("CloseButtonUp", self);
        look("CloseButtonDown", self);
        look("CloseButtonIcon", up);
    }
}

// The settings page (the audio mode's buttons, the stepper of the rider's dress and the two
// unlockable options) and the credits page, on the slid pages `settings`, `options` and `credits`;
// their buttons call the menu controller. The labels' and buttons' places, texts and
// messages are the main menu's content file's (MainMenu.yaml).
void AddMenuPageContents(std::vector<DemoSceneNode>& list, int settings, int options, int credits)
{
    auto add = [&list](DemoSceneNode node) { list.push_back(std::move(node)); };
    // The settings page: the audio mode's three buttons and the stepper of the rider's dress.
    add(MenuLabel("SettingsTitle", settings, 0.0f, 0.0f, nullptr));
    add(MenuButton("AudioAll", settings, 0.0f, 0.0f, true));
    add(MenuButton("AudioEffects", settings, 0.0f, 0.0f, true));
    add(MenuButton("AudioMute", settings, 0.0f, 0.0f, true));
    add(MenuButton("WorldStepButton", settings, 0.0f, 0.0f, true));
    add(MenuButton("LevelStepButton", settings, 0.0f, 0.0f, true));
    // The two arrows take touches on their own 80 pixels (a label's 240 would reach over the
    // other arrow).
    for (const char* arrow : {"StepBack", "StepForward"})
    {
        DemoSceneNode step = MenuButton(arrow, settings, 0.0f, 0.0f, true);
        step.physics.size[0] = 80.0f;
        step.physics.center[0] = 40.0f;
        add(std::move(step));
    }
    // The two unlockable options, their buttons switched off until unlocked.
    add(MenuButton("OptionXOn", options, 0.0f, 0.0f, true));
    add(MenuButton("OptionXOff", options, 0.0f, 0.0f, true));
    add(MenuButton("OptionYOn", options, 0.0f, 0.0f, true));
    add(MenuButton("OptionYOff", options, 0.0f, 0.0f, true));
    // The credits page: its title, then its lines, which share one name, so they are given here
    // (texts and places) rather than in the content file.
    add(MenuLabel("CreditsTitle", credits, 0.0f, 0.0f, nullptr));
    static const char* const kCredits[] = {"Orbel Rider", "Built with Orbel", "Levels, art, sound:", "all made by code", "Thanks for riding!"};
    for (int line = 1; line < 6; ++line)
        add(MenuLabel("CreditsLine", credits, -120.0f, 280.0f - (60.0f + 50.0f * float(line)), kCredits[line - 1]));
}

} // namespace

const std::vector<DemoSceneNode>& GetGameMainMenuNodes()
{
    static const std::vector<DemoSceneNode> nodes = [] {
        std::vector<DemoSceneNode> list = MenuSceneStart();
        auto add = [&list](DemoSceneNode node) {
            list.push_back(std::move(node));
            return int(list.size()) - 1;
        };
        // The services that live through every scene: the store, the menu music (started by the
        // audio mode, not on wake-up), the Game Center login and the achievements service (the
        // scripts' fields here and below are the main menu's content file's, the store's Store.yaml's).
        add({.name = "SaveData", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "SaveData"});
        add({.name = "MusicPlayer", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "MusicPlayer",
                                     .audioSource = "MusicMenu", .audioPlayOnAwake = false});
        add({.name = "MenuAmbience", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = nullptr,
                                  .audioSource = "RideAir", .audioPlayOnAwake = false, .audioVolume = 0.3f});
        add({"GameCenterLogin", -1, {0.0f, -300.0f, 0.0f}, "GameCenterLogin"});
        add({.name = "AchievementCenter", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "AchievementCenter"});
        // The menu's own scene-music source, which its sound toggle switches off in the menus (the
        // menu music plays there instead): the toggle must not hold the music player's source, or
        // it would silence the menu music the audio mode has just started.
        add({.name = "MenuSceneMusic", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = nullptr,
                                    .audioSource = "MusicMenu", .audioPlayOnAwake = false});
        add({.name = "Ambience", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "SoundToggle"});
        add({"MainMenu", -1, {0.0f, -300.0f, 0.0f}, "MainMenuController"});
        // The menu's scene variant from the unlock flags: its prop and lightmap. The menu is the
        // only scene it lights; each level brings its own lightmap settings when it loads.
        add({.name = "SceneVariants", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "LightmapSwitcher"});
        // The stepper's choices go to the rider's dress (no rider in the menu to wear it yet).
        add({.name = "RiderDress", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "LevelSelection"});
        // The objects the controller slides and colours. Each slid one carries a transform tween,
        // stored switched off, between two reference transforms beside it: its place out of the
        // way and its place on screen (where it is stored); the controller sets each play's delay
        // and duration. The front screen lies on the main panel, which slides in from the left
        // as the menu starts and out again when a page opens; the settings (page 1's second and
        // third parts) and the credits (page 3's detail) wait on the right and slide in over the
        // centre. Page 2's panels and the marker hold nothing to draw.
        auto slid = [&list](DemoSceneNode node, const char* outName, const char* inName, float outX, float outY) {
            return AddSlidNode(list, std::move(node), outName, inName, outX, outY);
        };
        const int mainPanel = slid(GameHud("MainPanel", kMenuPanel, 0.0f, 0.0f, nullptr), "MainPanel Out", "MainPanel In", -1400.0f, 0.0f);
        const int settings = slid(GameHud("Page1B", kMenuPanel, 0.0f, 0.0f, nullptr), "Page1B Out", "Page1B In", 1400.0f, 0.0f);
        const int options = slid(GameHud("Page1C", kMenuPanel, 0.0f, 0.0f, nullptr), "Page1C Out", "Page1C In", 1400.0f, 0.0f);
        const int credits = slid(GameHud("Page3Detail", kMenuPanel, 0.0f, 0.0f, nullptr), "Page3Detail Out", "Page3Detail In", 1400.0f, 0.0f);
        // The pages are stored where they wait.
        for (int page : {settings, options, credits})
            list[size_t(page)].position[0] = 1400.0f;
        for (const auto& names : {std::array<const char*, 3>{"Page2Detail", "Page2Detail Out", "Page2Detail In"},
                                  std::array<const char*, 3>{"Page3Sub", "Page3Sub Out", "Page3Sub In"},
                                  std::array<const char*, 3>{"PageMarker", "PageMarker Out", "PageMarker In"}})
            slid(GameHud(names[0], kMenuPanel, 0.0f, -600.0f, nullptr), names[1], names[2], -1400.0f, -600.0f);
        // The front screen's title and buttons (their places and texts are the main menu's content
        // file's).
        add(MenuLabel("Title", mainPanel, 0.0f, 0.0f, nullptr));
        // Play leads to the world select at once; under it the entries of the settings (page 1)
        // and the credits (page 3).
        DemoSceneNode play = MenuButton("PlayButton", mainPanel, 0.0f, 0.0f);
        play.moreScripts = {{"SceneLoadButton"}};
        add(std::move(play));
        DemoSceneNode openSettings = MenuButton("SettingsButton", mainPanel, 0.0f, 0.0f);
        openSettings.moreScripts = {{"MenuPanelButton2"}};
        add(std::move(openSettings));
        DemoSceneNode openCredits = MenuButton("CreditsButton", mainPanel, 0.0f, 0.0f);
        openCredits.moreScripts = {{"MenuPanelButton4"}};
        add(std::move(openCredits));
        AddMenuPageContents(list, settings, options, credits);
        // The start object: its own tween grows it in at the intro, its slide moves it.
        DemoSceneNode start = GameHud("StartObject", kMenuPanel, 0.0f, -600.0f, nullptr);
        start.moreScripts.push_back({"ScaleTween", {}, kDemoToolkitAssembly, false});
        slid(std::move(start), "StartObject Out", "StartObject In", 0.0f, -1400.0f);
        for (const char* name : {"BackControl", "PageEntry1", "PageEntry2", "PageEntry3", "HintPointer"})
            add(GameHud(name, kMenuPanel, 0.0f, -600.0f, nullptr));
        // The hint sits on the button of the page that clears it.
        add(MenuButton("HintButton", mainPanel, 0.0f, 0.0f, true));
        // The selector that puts the device's atlas and font pair in place of the reference atlas
        // and font (its fields are the main menu's content file's).
        add({.name = "UiAtlasSelector", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "UiAtlasSelector"});
        // The backdrop in the upper left: two stacked layers (B under A, both on the first
        // picture) that the binder cross-fades between the four pictures, starting on the one the
        // store remembers; in the upper right the picture of the furthest unlocked world.
        add(GameHud("BackdropB", mainPanel, -380.0f, 280.0f, "UITextureQuad"));
        add(GameHud("BackdropA", mainPanel, -380.0f, 280.0f, "UITextureQuad"));
        add({.name = "Backdrop", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "MenuWidgetBinder"});
        DemoSceneNode world = GameHud("WorldPicture", mainPanel, 380.0f, 280.0f, "UITextureQuad");
        world.moreScripts = {{"PrefsFlagActivator"}};
        add(std::move(world));
        AddMenuPageClosers(list);
        return list;
    }();
    return nodes;
}
