// The widget toolkit's behaviours as the game's scenes still store them from code: the fields of
// touch buttons, labels and sprites, in each class's stored
// order; and the atlases' sprite tables the content files call by name.
#include "GameContent/GameSceneParts.h"
#include "DemoData/DemoGameAtlas.h"
#include "DemoData/DemoTextures.h"

// The stored fields of a two-state touch button (the game's TouchControlVariantE) on node `self`,
// touched on its own collider, its own object its up look; in the classes' declaration order: the
// collider touch base's camera, collider and last projected corner; the button's name, its flags
// (only new touches, release outside, press anywhere, toggle, externally driven, pressed, forced,
// shown pressed), hold time and just pressed and released; the up, down and collider objects, the
// up and down visuals and whether a collider is required.
std::vector<DemoScriptField> TouchButtonFields(const char* name, int self)
{
    using F = DemoScriptField;
    return {F::None(), F::None(), 0.0f, 0.0f, 0.0f,
            F::String(name), F::Bool(true), F::Bool(true), F::Bool(false), F::Bool(false), F::Bool(false), F::Bool(false),
            F::Bool(false), F::Bool(false), 0.0f, F::Bool(false), F::Bool(false),
            F::GameObjectOf(self), F::None(), F::GameObjectOf(self), F::None(), F::None(), F::Bool(true)};
}

// The fields every toolkit rectangle stores first: four unset edge anchors (no target, rect or
// camera; the near sides at 0, the far ones at 1), anchors each frame.
std::vector<DemoScriptField> UnanchoredRectFields()
{
    using F = DemoScriptField;
    std::vector<F> fields;
    for (float relative : {0.0f, 1.0f, 0.0f, 1.0f})
        for (const F& f : {F::None(), F::None(), F::None(), F(relative), F::Int(0)})
            fields.push_back(f);
    fields.push_back(F::Int(1));
    return fields;
}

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

// A toolkit atlas sprite of the HUD as stored, drawing `spriteName` of the atlas on node `atlas`:
// unanchored; white, centred, width x
// height, the depth, no collider fitting or hiding outside the view, a free aspect, refilled on
// change, all of it drawn; then the image settings (draw mode, a horizontal fill of `fill`, no
// mirror, the texture rectangles the fill writes, every region stretched) and the sprite's atlas,
// name and current centre setting.
std::vector<DemoScriptField> HudSpriteFields(int atlas, const char* spriteName, int width, int height, int depth, int drawMode, float fill)
{
    using F = DemoScriptField;
    std::vector<F> fields = UnanchoredRectFields();
    for (const F& f : {F(1.0f), F(1.0f), F(1.0f), F(1.0f), F::Int(4), F::Int(width), F::Int(height), F::Int(depth),
                       F::Bool(false), F::Bool(false), F::Int(0), F(float(width) / float(height)), F::Bool(true), F(0.0f), F(0.0f),
                       F(1.0f), F(1.0f), F::Int(drawMode), F::Int(0), F(fill), F::Bool(false), F::Int(0), F(0.0f), F(0.0f), F(0.0f),
                       F(0.0f), F(0.0f), F(0.0f), F(0.0f), F(0.0f), F::Int(1), F::Int(1), F::Int(1), F::Int(1), F::Int(1),
                       F::BehaviourOf(atlas), F::String(spriteName), F::Bool(true)})
        fields.push_back(f);
    return fields;
}

