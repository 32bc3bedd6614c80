// The assets made from recipes: the demo's meshes and textures.
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoMeshes.h"
#include "DemoData/DemoGameAtlas.h"
#include "DemoData/DemoTextures.h"

#include "Foundation/Utilities/Word.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Serialization/Resources/ResourceManager.h"
#include "Textures/Texture2D.h"

// Turns lists of recipes into meshes and textures, one asset for each recipe in the same order, so
// that an index means the same thing in m_Recipes and m_Assets. Find relies on that pairing, and
// Configure adds the meshes to the resources under lower-case "meshes/" paths.
template<class T, class Recipe>
RecipeAssets<T, Recipe>::RecipeAssets(MadeObjects& made, const std::vector<Recipe>& recipes) : m_Recipes(recipes)
{
    if (!IsClassRegistered(T::kClassID))
        return;
    for (const Recipe& recipe : recipes)
    {
        T* asset = recipe.build();
        made.Add(*asset);
        m_Assets.push_back(asset);
    }
}

template<class T, class Recipe>
void RecipeAssets<T, Recipe>::Collect(std::vector<Object*>& assets) const
{
    assets.insert(assets.end(), m_Assets.begin(), m_Assets.end());
}

template<class T, class Recipe>
T* RecipeAssets<T, Recipe>::Find(const char* name) const
{
    // The recipes are kept even when the class is not registered and m_Assets stays empty, so both
    // sizes bound the index.
    for (size_t i = 0; i < m_Recipes.size() && i < m_Assets.size(); ++i)
        if (name && std::string(m_Recipes[i].name) == name)
            return m_Assets[i];
    return nullptr;
}

// The template's members are defined here, so other source files link against these two
// instantiations.
template class RecipeAssets<Mesh, DemoMeshRecipe>;
template class RecipeAssets<Texture2D, DemoTextureRecipe>;

MeshAssets::MeshAssets(MadeObjects& made) : RecipeAssets(made, GetDemoMeshRecipes()) {}

void MeshAssets::Configure(ResourceManager& resources) const
{
    for (Mesh* mesh : m_Assets)
        resources.AddResource(ToLowerASCII(std::string("meshes/") + mesh->GetName()), mesh);
}

TextureAssets::TextureAssets(MadeObjects& made, bool game) : RecipeAssets(made, game ? GetGameTextureRecipes() : GetDemoTextureRecipes()) {}
