// The atlases' sprite tables and the other values made by code that the game's content files call
// by name.
#include "GameContent/GameSceneParts.h"
#include "DemoData/DemoGameAtlas.h"
#include "DemoData/DemoTextures.h"

// An atlas's sprite records as the content gives them, each a UISpriteData by field name: its
// name, its rectangle in the atlas's pixels, the same border and the same padding on every side.
ContentNode AtlasSpriteRecords(const std::vector<DemoHudAtlasSprite>& sprites)
{
    ContentNode records;
    records.kind = ContentNode::kList;
    for (const DemoHudAtlasSprite& sprite : sprites)
    {
        const ContentNode border = ContentText(std::to_string(sprite.border)), padding = ContentText(std::to_string(sprite.padding));
        records.items.push_back(ContentMapping({{"name", ContentText(sprite.name)},
                                                {"x", ContentText(std::to_string(sprite.x))},
                                                {"y", ContentText(std::to_string(sprite.y))},
                                                {"width", ContentText(std::to_string(sprite.width))},
                                                {"height", ContentText(std::to_string(sprite.height))},
                                                {"leftBorder", border},
                                                {"rightBorder", border},
                                                {"topBorder", border},
                                                {"bottomBorder", border},
                                                {"leftPadding", padding},
                                                {"rightPadding", padding},
                                                {"topPadding", padding},
                                                {"bottomPadding", padding}}));
    }
    return records;
}

// The game's content made by code, by the names its content files call it by: the sprite tables
// of the atlases the builder draws (Tools/DemoData/DemoGameAtlas.cpp), the store's catalogue and the
// tutorials' pictures.
const ContentProcedures& GetGameContentProcedures()
{
    static const ContentProcedures procedures = {
        {"GameHudAtlasSprites", [] { return AtlasSpriteRecords(GetGameHudAtlasSprites()); }},
        {"GameAtlasSprites", [] { return AtlasSpriteRecords(GetGameAtlasSprites()); }},
        {"GameAtlasSmallSprites", [] { return AtlasSpriteRecords(GetGameAtlasSmallSprites()); }},
        {"GameStoreRecords", GameStoreRecords},
        {"TutorialPictures", TutorialPictures},
        {"TutorialStepPictures", TutorialStepPictures},
    };
    return procedures;
}
