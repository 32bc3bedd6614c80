// The game's five tutorial scenes: Level01's table with its finish zone made the tutorial's end
// zone; the tutorials' own objects are their content files'.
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

// Tutorial scene `scene` (1 to 5): a copy of Level01 whose finish zone becomes the tutorial's end
// zone: the first scene's at the end of its hint zones, the others' past the second ramp. The
// tutorial's own objects (the hint picture and its atlas, the hint's close button, which asks the
// rider's controls to dismiss the hint, the "Tutorial" object, the zones, the second ramp) and
// their scripts' fields are the content files' (Tutorials.yaml, Tutorial1.yaml, TutorialSteps.yaml,
// Tutorial2.yaml ..), which make them after Level01's objects.
std::vector<DemoSceneNode> MakeGameTutorialNodes(int scene)
{
    std::vector<DemoSceneNode> list = GetGameLevelNodes();
    // (The hint's close button, which asks the rider to dismiss the hint, and the done panel's next
    // button's message are Tutorials.yaml's.)
    DemoSceneNode& end = list[size_t(NodeNamed(list, "FinishZone"))];
    end.scriptClass = scene == 1 ? "HintTrigger2" : "TutorialTrigger1";
    end.scriptEnabled = true;
    end.moreScripts.clear();
    end.position[0] = scene == 1 ? 34.0f : 78.0f;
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
    static const std::vector<DemoSceneNode> hints = MakeGameTutorialNodes(1), steps = MakeGameTutorialNodes(2);
    return std::clamp(scene, 1, 5) == 1 ? hints : steps;
}
