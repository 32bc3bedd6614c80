// The game's five tutorial scenes: Level01's table; their end zone and own objects are their
// content files'.
#include "GameContent/GameSceneParts.h"
#include "DemoData/DemoAtlases.h"

#include <algorithm>

namespace
{
// The pictures the tutorial scenes' hint image may show: the hint zones' eight, the steps' seven
// and the last scene's picture for an earlier scene not yet done (the tutorial scripts' names).
const char* const kTutorialPictures[] = {"HintHold",      "HintPedal",    "HintLean",  "HintLand",      "HintWellDone", "HintSpin",
                                         "HintTrick",     "HintPlatform", "HintStep1", "HintStep2",     "HintStep3Done", "HintStep4",
                                         "HintStep5",     "HintStep6Done", "HintFinal", "HintKeepGoing"};

} // namespace

ContentNode TutorialPictures()
{
    // Every picture is drawn on the HUD atlas's bar frame (the hint atlas draws with its material).
    const std::vector<DemoHudAtlasSprite>& hud = GetAtlasSprites("HudAtlas");
    const auto frame = std::find_if(hud.begin(), hud.end(), [](const DemoHudAtlasSprite& s) { return std::string(s.name) == "Bar Frame"; });
    // Without it the one record's one field names the fault, which the hint atlas's sprites refuse.
    if (frame == hud.end())
        return ContentList({ContentMapping({{"(no sprite 'Bar Frame' in the HUD atlas file, the hint pictures' frame)", ContentText("")}})});
    std::vector<DemoHudAtlasSprite> pictures;
    for (const char* picture : kTutorialPictures)
    {
        DemoHudAtlasSprite sprite = *frame;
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

// The tutorial scenes' table: Level01's. The finish zone's scripts and place (the
// tutorial's end zone: the first scene's at the end of its hint zones, the others' past the second
// ramp), the tutorial's own objects (the hint picture and its atlas, the hint's close button, which
// asks the rider's controls to dismiss the hint, the "Tutorial" object, the zones, the second ramp)
// and their scripts' fields are the content files' (Tutorials.yaml, Tutorial1.yaml,
// TutorialSteps.yaml, Tutorial2.yaml ..), which make the tutorial's own objects after Level01's.
const std::vector<DemoSceneNode>& GetGameTutorialNodes()
{
    return GetGameLevelNodes();
}
