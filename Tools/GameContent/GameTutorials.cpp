// The game's five tutorial scenes: Level01's table with the hint picture, its atlas, the hint zones
// and each scene's challenges.
#include "GameContent/GameSceneParts.h"
#include "DemoData/DemoTextures.h"
#include <algorithm>

namespace
{
// The pictures the tutorial scenes' hint image may show: the hint zones' eight, the steps' seven
// and the last scene's picture for an earlier scene not yet done (the tutorial scripts' names).
const char* const kTutorialPictures[] = {"HintHold",      "HintPedal",    "HintLean",  "HintLand",      "HintWellDone", "HintSpin",
                                         "HintTrick",     "HintPlatform", "HintStep1", "HintStep2",     "HintStep3Done", "HintStep4",
                                         "HintStep5",     "HintStep6Done", "HintFinal", "HintKeepGoing"};

// A tutorial zone: a trigger box of the width across the ride, 6 high, with its relay (its fields,
// when it has any, are the tutorial's content file's).
DemoSceneNode TutorialZone(const char* name, float x, float width, const char* relay)
{
    return {.name = name, .parent = -1, .position = {x, 2.0f, 0.0f}, .scriptClass = relay,
            .physics = {.collider = DemoPhysics::kBox, .size = {width, 6.0f, 10.0f}, .trigger = true}};
}

// Tutorial scene `scene` (1 to 5): a copy of Level01 with the tutorial's objects. The hint panel
// gains its picture and its close button asks the rider's controls to dismiss it; the finish zone
// becomes the tutorial's end zone. The first scene teaches with hint zones (TutorialHints): three
// hints in a row at the start, the held-pedal hint, the no-pedal hint, a hold zone over the ramp;
// the others run the step machine (TutorialController): steps 1 and 2 at the start, the first
// trick asked for in the jump over the deadly block and checked after the landing, steps 4 and 5,
// the second trick in the jump off a second ramp on the slow ground, checked after it, then the end.
// The scripts' fields are the content files' (Tutorials.yaml, Tutorial1.yaml ..): the hint atlas's
// pictures, the hint image's first picture, the step machine's pictures, failure texts and tricks.
std::vector<DemoSceneNode> MakeGameTutorialNodes(int scene)
{
    std::vector<DemoSceneNode> list = GetGameLevelNodes();
    auto add = [&list](DemoSceneNode node) {
        list.push_back(std::move(node));
        return int(list.size()) - 1;
    };
    // The hint's close button dismisses the hint; the done panel's accented next button leads to
    // the next tutorial scene (the messages are the tutorial's content file's, Tutorial1.yaml..).
    DemoSceneNode& close = list[size_t(NodeNamed(list, "HintClose"))];
    close.moreScripts.push_back({"UIButtonSendMessage", {}, kDemoToolkitAssembly});
    DemoSceneNode& end = list[size_t(NodeNamed(list, "FinishZone"))];
    end.scriptClass = scene == 1 ? "HintTrigger2" : "TutorialTrigger1";
    end.scriptEnabled = true;
    end.moreScripts.clear();
    end.position[0] = scene == 1 ? 34.0f : 78.0f;

    add(GameHud("HintAtlas", NodeNamed(list, "HUD"), 0.0f, 0.0f, "UISpriteAtlas"));
    add(GameHud("HintImage", NodeNamed(list, "HintMover"), 0.0f, 140.0f, "UIAtlasSprite"));
    if (scene == 1)
    {
        add({"Tutorial", -1, {0.0f, -300.0f, 0.0f}, "TutorialHints"});
        add(TutorialZone("HintZoneStart", 3.0f, 2.0f, "HintTrigger4"));
        add(TutorialZone("HintZonePedalHeld", 9.0f, 1.0f, "HintTrigger5"));
        add(TutorialZone("HintZoneNoPedal", 12.0f, 1.0f, "HintTrigger1"));
        add(TutorialZone("HintZoneHold", 19.0f, 6.0f, "HintTrigger3"));
        return list;
    }
    add({.name = "Tutorial", .parent = -1, .position = {0.0f, -300.0f, 0.0f}, .scriptClass = "TutorialController"});
    add(TutorialZone("StepZoneStart", 3.0f, 2.0f, "TutorialTrigger3"));
    add(TutorialZone("CheckpointFirst", 38.0f, 1.0f, "TutorialTrigger2"));
    add(TutorialZone("StepZoneMiddle", 42.0f, 2.0f, "TutorialTrigger3"));
    // The second ramp, as the first (its top from x 55 to y 1.6 at x 61), past the platform.
    DemoSceneNode ramp = GameBox("SecondRamp", -1, 58.064f, 0.558f, 6.6f, 0.5f, 18);
    ramp.rotation[2] = 14.93f;
    add(std::move(ramp));
    add(TutorialZone("CheckpointSecond", 70.0f, 1.0f, "TutorialTrigger2"));
    return list;
}

} // namespace

ContentNode TutorialPictures()
{
    std::vector<DemoHudAtlasSprite> pictures;
    for (const char* picture : kTutorialPictures)
    {
        DemoHudAtlasSprite sprite = kDemoHudAtlasSprites[0];
        sprite.name = picture;
        pictures.push_back(sprite);
    }
    return AtlasSpriteRecords(pictures);
}

ContentNode TutorialStepPictures()
{
    ContentNode names;
    names.kind = ContentNode::kList;
    for (size_t i = 8; i < 15; ++i)
        names.items.push_back(ContentText(kTutorialPictures[i]));
    return names;
}

const std::vector<DemoSceneNode>& GetGameTutorialNodes(int scene)
{
    static const std::vector<DemoSceneNode> scenes[5] = {MakeGameTutorialNodes(1), MakeGameTutorialNodes(2), MakeGameTutorialNodes(3),
                                                         MakeGameTutorialNodes(4), MakeGameTutorialNodes(5)};
    return scenes[std::clamp(scene, 1, 5) - 1];
}
