/*
 * Makes one sprite over the whole of each recipe's texture, adds it to the made objects and keeps
 * its pointer for lookup by name, so the textures must exist first.
 */
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoTextures.h"

#include "ObjectModel/ClassRegistry.h"
#include "Sprites/Sprite.h"
#include "Textures/Texture2D.h"

SpriteAssets::SpriteAssets(MadeObjects& made, const TextureAssets& textures)
{
    // Without the Sprite class the list stays empty, and Collect then appends nothing.
    if (!IsClassRegistered(Sprite::kClassID))
        return;
    for (const DemoSpriteRecipe& recipe : GetDemoSpriteRecipes())
    {
        Texture2D* texture = textures.Find(recipe.texture);
        // A recipe whose texture is not found gets no sprite, so m_Sprites can be shorter than the
        // recipe list.
        if (!texture)
            continue;
        auto* sprite = static_cast<Sprite*>(Object::CreateObjectOfClass(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        sprite->SetName(recipe.name);
        const Rectf rect{0.0f, 0.0f, float(texture->GetDataWidth()), float(texture->GetDataHeight())};
        const int kTightMesh = 1;
        sprite->Initialize(texture, rect, Vector2f{0.5f, 0.5f}, recipe.pixelsToUnits, 1, kTightMesh, Vector4f{0, 0, 0, 0});
        made.Add(*sprite);
        m_Sprites.push_back(sprite);
    }
}

void SpriteAssets::Collect(std::vector<Object*>& assets) const
{
    assets.insert(assets.end(), m_Sprites.begin(), m_Sprites.end());
}

Sprite* SpriteAssets::Find(const char* name) const
{
    return FindAssetNamed(m_Sprites, name);
}

const std::vector<DemoSpriteRecipe>& GetDemoSpriteRecipes()
{
    // The third value is pixels per unit: a texture kDemoSignSize pixels wide gives a sprite one
    // unit wide.
    static const std::vector<DemoSpriteRecipe> recipes = {
        {"Sign", "Sign", float(kDemoSignSize)},
    };
    return recipes;
}
