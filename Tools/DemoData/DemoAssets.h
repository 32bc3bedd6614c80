#pragma once
// The data builder's asset kinds as its folder writer holds them while it writes a folder: each
// kind is made in a file of its own (DemoScriptAssets.cpp, DemoShaderAssets.cpp, ...) and written
// by the folder's write (DemoDataWriter.cpp). Internal to the builder's library.

#include "DemoData/DemoFont.h"

#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The asset of that name among those of one kind the builder made (objects with names), or null.
template<class T> T* FindAssetNamed(const std::vector<T*>& assets, const char* name)
{
    if (name != nullptr)
        for (T* asset : assets)
            if (std::strcmp(asset->GetName(), name) == 0)
                return asset;
    return nullptr;
}

class GraphicsSettings;
class MonoScript;
class Object;
class ScriptMapper;
class SerializedFileWriter;
class Shader;
struct ContentAsset;
struct DemoDataOptions;

extern const char kFirstSharedAssets[];
// Every shared-assets file starts with its preload list; the assets follow it.
const int32_t kPreloadDataLocalID = 1;
const int32_t kFirstSharedAssetLocalID = 2;
// The sprite, line and trail renderers' material in the built-in resources.
const int32_t kSpritesDefaultMaterialLocalID = 10754;
// The GUI texts' material when they have none, in the built-in resources.
const int32_t kFontFallbackMaterialLocalID = 10104;

void SetError(std::string* error, const std::string& text);
// A reference from another file to an object of the built-in resources, whose file ID in the
// writer is added on first use.
void MapBuiltinInto(SerializedFileWriter& writer, int& builtinFileID, const Object& object, int32_t localID);
// Writes the file; false naming its path when it cannot.
bool WriteFile(SerializedFileWriter& writer, const std::string& path, std::string* error);

// Objects made for writing, deleted (last made first) when the folder is written.
class MadeObjects
{
public:
    ~MadeObjects();
    void Add(Object& object);

private:
    std::vector<int> m_Objects;
};

// The script assets of the build, one per script class, stored first in the first level's shared
// assets.
class ScriptAssets
{
public:
    ScriptAssets(MadeObjects& made, const DemoDataOptions& options);
    bool IsEnabled() const { return m_Enabled; }

    // The script of the class in the assembly (the game's when null).
    MonoScript* ScriptOfClass(const std::string& className, const char* assembly);
    // References from another file resolve into the shared assets; the file's ID in the
    // writer, 0 when there are no scripts.
    int MapInto(SerializedFileWriter& writer) const;
    const std::vector<MonoScript*>& Scripts() const { return m_Order; }

private:
    MadeObjects& m_Made;
    const DemoDataOptions& m_Options;
    bool m_Enabled;
    std::map<std::string, MonoScript*> m_Scripts;
    std::vector<MonoScript*> m_Order;
};

// The demo's shaders, made from their source texts (not parsed: no device exists here); the
// engine's go to the built-in resources file under their table IDs, the game's to the first
// level's shared assets after the scripts.
class ShaderAssets
{
public:
    ShaderAssets(MadeObjects& made, const DemoDataOptions& options);

    bool Load(std::string* error);

    void AddBuiltinsTo(SerializedFileWriter& writer) const;
    void CollectGameShaders(std::vector<Object*>& assets) const;
    // References from mainData to the engine's shaders in the built-in resources, whose file
    // ID is added on first use.
    void MapBuiltinsInto(SerializedFileWriter& writer, int& builtinFileID) const;
    // The shader whose text declares that name, or null.
    Shader* Find(const char* name) const;
    void Configure(ScriptMapper& mapper) const;
    // The blit shader and the widget toolkit's are always included: the app shell, the image
    // filters and the toolkit's draw batches find them by name.
    void Configure(GraphicsSettings& settings) const;

private:
    struct Entry
    {
        Shader* shader;
        std::string name;
        int builtinLocalID;
        // One of the widget toolkit's shaders, under "WidgetToolkit/".
        bool toolkit;
    };
    MadeObjects& m_Made;
    const DemoDataOptions& m_Options;
    bool m_Enabled;
    bool m_Loaded = false;
    std::vector<Entry> m_Shaders;
    // The effects' shader paths the file list points into.
    std::list<std::string> m_EffectPaths;
};

class Mesh;
class ResourceManager;
class Sprite;
class Texture2D;
struct DemoMeshRecipe;
struct DemoTextureRecipe;

// Assets built from code by their recipes, in recipe order; written only when their class is
// registered.
template<class T, class Recipe>
class RecipeAssets
{
public:
    RecipeAssets(MadeObjects& made, const std::vector<Recipe>& recipes);
    void Collect(std::vector<Object*>& assets) const;
    // The asset of the recipe with that name, or null.
    T* Find(const char* name) const;

protected:
    const std::vector<Recipe>& m_Recipes;
    std::vector<T*> m_Assets;
};

// The demo's meshes, made with the mesh's editing operations, stored in the first level's shared
// assets after the scripts and the game's shaders.
class MeshAssets : public RecipeAssets<Mesh, DemoMeshRecipe>
{
public:
    explicit MeshAssets(MadeObjects& made);
    // The meshes are the project's resources, under "meshes/<name>" in lower case.
    void Configure(ResourceManager& resources) const;
};

// The demo's textures, made from code, stored in the first level's shared assets after the
// meshes.
class TextureAssets : public RecipeAssets<Texture2D, DemoTextureRecipe>
{
public:
    // The game's folder holds its interface atlases and backdrops besides.
    TextureAssets(MadeObjects& made, bool game);
};

// The demo's sprites, made from their textures with a tight mesh, stored in the first level's
// shared assets after the textures. Written only when sprites and textures are registered.
class SpriteAssets
{
public:
    SpriteAssets(MadeObjects& made, const TextureAssets& textures);
    void Collect(std::vector<Object*>& assets) const;
    Sprite* Find(const char* name) const;

private:
    std::vector<Sprite*> m_Sprites;
};

class Font;
class Material;

// A built-in material on one shader, white, with an empty main texture, stored in the built-in
// resources: "Sprites-Default.mat" on "Sprites/Default", which the levels' sprite and trail
// renderers draw with, and "Font.mat" on "Text/Font", which GUI texts without a material copy.
class BuiltinMaterial
{
public:
    BuiltinMaterial(MadeObjects& made, const ShaderAssets& shaders, const char* name, const char* shaderName, int32_t localID);
    Material* Get() const { return m_Material; }
    void AddTo(SerializedFileWriter& writer) const;
    void MapInto(SerializedFileWriter& writer, int& builtinFileID) const;

private:
    Material* m_Material = nullptr;
    int32_t m_LocalID;
};

// The built-in font "Arial.ttf" with its material and glyph texture, stored in the built-in
// resources; the levels' text meshes draw with its material and their text labels may name it as
// their font. Made only when fonts, materials and textures are registered.
class BuiltinFontAssets
{
public:
    bool Make(MadeObjects& made, const ShaderAssets& shaders, const DemoDataOptions& options, std::string* error);
    Material* GetMaterial() const { return m_Font.material; }
    Font* GetFont() const { return m_Font.font; }
    void AddTo(SerializedFileWriter& writer) const;
    void MapInto(SerializedFileWriter& writer, int& builtinFileID) const;

private:
    DemoBuiltinFont m_Font;
};

// The materials of the content folders' materials files (kMaterialsContentFile), their stored
// values written as a material keeps them (no device parses the shaders here), stored in the first
// level's shared assets after the textures: the demo's, then, in the game's folder, the game's
// own, each in its file's order. Made only when materials are registered.
class MaterialAssets
{
public:
    // False with "file:line:col: ..." for a file that cannot be read, an asset not of class
    // Material, a field the class does not store, or a shader or texture no asset has.
    bool Make(MadeObjects& made, const ShaderAssets& shaders, const TextureAssets& textures, const DemoDataOptions& options,
              std::string* error);
    void Collect(std::vector<Object*>& assets) const;
    Material* Find(const char* name) const;
    // The materials their file marks `resource: true` (the game's rider dress) are resources,
    // loaded by name.
    void Configure(ResourceManager& resources) const;

private:
    std::vector<Material*> m_Materials;
    std::vector<Material*> m_Resources;
};

class AnimationClip;
class ProceduralMaterial;
class ProceduralTexture;
class SubstanceArchive;
class TextAsset;

// The billboard's procedural material with its archive and its two outputs, stored in the first
// level's shared assets after the materials in the order the loading thread needs them: the
// archive and the outputs before the material that resolves them there. Written only when the
// procedural-texture classes are registered.
class ProceduralAssets
{
public:
    ProceduralAssets(MadeObjects& made, const ShaderAssets& shaders);
    void Collect(std::vector<Object*>& assets) const;
    Material* Find(const char* name) const;

private:
    SubstanceArchive* m_Archive = nullptr;
    ProceduralMaterial* m_Material = nullptr;
    std::vector<ProceduralTexture*> m_Textures;
};

// The legacy animation clips of the clips file (kClipsContentFile in DemoClipAssets.cpp): the
// demo's content folder's (the rider's "Idle" and "Lean", and the HUD pause icon's "Tilt") or, for
// the game's folder, the game's (its rider's), each a rotation about z of one bone, in the file's
// order. The rider's animation components play them by name.
class ClipAssets
{
public:
    // False with "file:line:col: ..." for a file that cannot be read, an asset not of class
    // AnimationClip, a field the class does not store, a wrap mode the class has not, or a turn
    // that is not two or more keys [SECONDS, DEGREES] in increasing time.
    bool Make(MadeObjects& made, const DemoDataOptions& options, std::string* error);
    void Collect(std::vector<Object*>& assets) const;
    AnimationClip* Find(const char* name) const;

private:
    std::vector<AnimationClip*> m_Clips;
};

// The demo's localisation table as a text asset, stored in the first level's shared assets after
// the sounds and listed in the project's resources.
class LocalizationAssets
{
public:
    explicit LocalizationAssets(MadeObjects& made);
    void Collect(std::vector<Object*>& assets) const;
    void Configure(ResourceManager& resources) const;

private:
    TextAsset* m_Table = nullptr;
};

// The rows of the built-in table whose classes this build has: the engine's shaders, the default
// spot-light cookie, the sprite and GUI text materials, the built-in font with its material and texture, the
// primitive shapes' meshes, the engine's script assets and the GUI skin with its images.
// (DemoBuiltinResources.cpp).
bool WriteBuiltinResources(const std::string& path, const ShaderAssets& shaders, const BuiltinMaterial& spriteMaterial,
                           const BuiltinMaterial& fontMaterial, const BuiltinFontAssets& font, MadeObjects& made,
                           const DemoDataOptions& options, std::string* error);

class DemoAudioAssets;
class PrefabAssets;
struct DemoSignAnimatorAssets;

// The assets of the first level's shared-assets file.
struct SharedAssets
{
    const ScriptAssets* scripts = nullptr;
    const ShaderAssets* shaders = nullptr;
    const MeshAssets* meshes = nullptr;
    const TextureAssets* textures = nullptr;
    const SpriteAssets* sprites = nullptr;
    const MaterialAssets* materials = nullptr;
    const BuiltinMaterial* spriteMaterial = nullptr;
    const BuiltinFontAssets* font = nullptr;
    const ProceduralAssets* procedural = nullptr;
    const ClipAssets* clips = nullptr;
    const DemoAudioAssets* audio = nullptr;
    const LocalizationAssets* localization = nullptr;
    const PrefabAssets* prefabs = nullptr;
    const std::vector<Object*>* netGhost = nullptr;
    const DemoSignAnimatorAssets* signAnimator = nullptr;
    // The game's physic materials' file (ReadGamePhysicMaterials), made in a level as it names them.
    const std::vector<ContentAsset>* physicMaterials = nullptr;
};
