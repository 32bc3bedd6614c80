// The game's shared assets: the reading of its physic materials' file and the resource prefabs of
// each device size's interface atlas and font.
#include "GameContent/GameSceneParts.h"

const char kPhysicMaterialsContentFile[] = "PhysicMaterials.yaml";

bool ReadGamePhysicMaterials(const std::string& folder, std::vector<ContentAsset>& out, std::string* error)
{
    return ReadContentAssetsFile(folder + "/" + kPhysicMaterialsContentFile, "PhysicMaterial", out, error);
}

const std::vector<DemoResourcePrefab>& GetGameResourcePrefabs()
{
    static const std::vector<DemoResourcePrefab> prefabs = [] {
        // The interface's atlas of each device size (the same sprite names at two sizes of the
        // pictures) and its font, the built-in one; each pair is told apart by its name. The
        // reference atlas and font are assets, like the pairs, so that the selector that names
        // them keeps no scene object alive across scene loads. Their fields are
        // InterfacePrefabs.yaml's.
        const auto interface = [](const char* path, const char* name, const char* toolkitClass) {
            return DemoResourcePrefab{path, GameHud(name, -1, 0.0f, 0.0f, toolkitClass), {}, "InterfacePrefabs.yaml"};
        };
        std::vector<DemoResourcePrefab> list = {
            interface("UI/HUD Atlas", "HUD Atlas Reference", "UISpriteAtlas"),
            interface("UI/HUD Font", "HUD Font Reference", "UIBitmapFont"),
            interface("UI/Small/HUD Atlas", "Small HUD Atlas", "UISpriteAtlas"),
            interface("UI/Small/HUD Font", "Small HUD Font", "UIBitmapFont"),
            interface("UI/Standard/HUD Atlas", "Standard HUD Atlas", "UISpriteAtlas"),
            interface("UI/Standard/HUD Font", "Standard HUD Font", "UIBitmapFont"),
            // The tutorial scenes' two props, which their step machine places beside the ride: a
            // crate past the first step zone, a post past the middle one for the second challenge.
            {"TutorialPropA", {.name = "TutorialPropA", .parent = -1, .position = {6.0f, 0.4f, 1.5f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Wheel", .scale = {0.8f, 0.8f, 0.8f}}},
            {"TutorialPropB", {.name = "TutorialPropB", .parent = -1, .position = {40.0f, 0.8f, 1.5f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Rider Body", .scale = {0.2f, 1.6f, 0.2f}}},
            // The four scene variants' props, which the lightmap switcher places at its variant's
            // position (the lightmaps "LevelVariantLightmap1".."4" follow them in the resources).
            {"LevelVariant1", {.name = "LevelVariant1", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Wheel", .scale = {2.0f, 1.0f, 2.0f}}},
            {"LevelVariant2", {.name = "LevelVariant2", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Rider Body", .scale = {1.0f, 2.0f, 1.0f}}},
            {"LevelVariant3", {.name = "LevelVariant3", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Wheel", .scale = {1.0f, 1.0f, 3.0f}}},
            {"LevelVariant4", {.name = "LevelVariant4", .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr,
                               .mesh = "Box", .material = "Rider Body", .scale = {3.0f, 1.0f, 1.0f}}},
        };
        // The rider: every level's, its root and the nodes below it (none when its table could
        // not be taken, which fails the folder's build).
        const std::vector<DemoSceneNode>& rider = GetGameRiderPrefabNodes();
        if (!rider.empty())
            list.push_back({"Rider", rider.front(), {rider.begin() + 1, rider.end()}});
        return list;
    }();
    return prefabs;
}
