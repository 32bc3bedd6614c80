// The atlases' sprite tables and the other values made by code that the game's content files call
// by name.
#include "GameContent/GameSceneParts.h"
#include "DemoData/DemoGameAtlas.h"
#include "DemoData/DemoAtlases.h"
#include <map>
#include <mutex>

namespace
{
// A value made the first time it is asked for and given again after: the same for every scene
// that calls it (the store's records, asked for by each of the game's fifty-odd level scenes, take
// every level's goals to make).
std::function<ContentNode()> MadeOnce(ContentNode (*make)())
{
    return [make] {
        static std::mutex mutex;
        static std::map<ContentNode (*)(), ContentNode> made;
        const std::lock_guard<std::mutex> lock(mutex);
        auto found = made.find(make);
        if (found == made.end())
            found = made.emplace(make, make()).first;
        return found->second;
    };
}

ContentNode GameHudAtlasRecords() { return AtlasSpriteRecords(GetGameHudAtlasSprites()); }
ContentNode GameAtlasRecords() { return AtlasSpriteRecords(GetGameAtlasSprites()); }
ContentNode GameAtlasSmallRecords() { return AtlasSpriteRecords(GetGameAtlasSmallSprites()); }
} // namespace

// The game's content made by code, by the names its content files call it by: the sprite tables
// of the atlases the builder draws (as their atlas file, Content/Atlases.yaml, gives them), the
// store's catalogue and the tutorials' pictures.
const ContentProcedures& GetGameContentProcedures()
{
    static const ContentProcedures procedures = {
        {"GameHudAtlasSprites", MadeOnce(GameHudAtlasRecords)},
        {"GameAtlasSprites", MadeOnce(GameAtlasRecords)},
        {"GameAtlasSmallSprites", MadeOnce(GameAtlasSmallRecords)},
        {"GameStoreRecords", MadeOnce(GameStoreRecords)},
        {"TutorialStepPictures", MadeOnce(TutorialStepPictures)},
    };
    return procedures;
}
