// The game's shared assets: the reading of its physic materials' file and the resource prefabs:
// each device size's interface atlas and font, the props and the rider.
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
        // The tutorial scenes' two props and the four scene variants' (the lightmaps
        // "LevelVariantLightmap1".."4" follow them in the resources), listed under their roots'
        // names: each object is PropPrefabs.yaml's whole.
        const auto prop = [](const char* name) {
            return DemoResourcePrefab{name, {.name = name, .parent = -1, .position = {0.0f, 0.0f, 0.0f}, .scriptClass = nullptr, .fromContent = true},
                                      {}, "PropPrefabs.yaml"};
        };
        std::vector<DemoResourcePrefab> list = {
            interface("UI/HUD Atlas", "HUD Atlas Reference", "UISpriteAtlas"),
            interface("UI/HUD Font", "HUD Font Reference", "UIBitmapFont"),
            interface("UI/Small/HUD Atlas", "Small HUD Atlas", "UISpriteAtlas"),
            interface("UI/Small/HUD Font", "Small HUD Font", "UIBitmapFont"),
            interface("UI/Standard/HUD Atlas", "Standard HUD Atlas", "UISpriteAtlas"),
            interface("UI/Standard/HUD Font", "Standard HUD Font", "UIBitmapFont"),
            prop("TutorialPropA"),
            prop("TutorialPropB"),
            prop("LevelVariant1"),
            prop("LevelVariant2"),
            prop("LevelVariant3"),
            prop("LevelVariant4"),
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
