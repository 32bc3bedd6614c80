// The scenes' content files read as a scene's content: the game's scenes' (the files their build
// list names) and the demo's first level's.
#include "DemoData/ContentFields.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoAtlases.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoSceneContent.h"
#include "GameContent/GameSceneParts.h"

#include <filesystem>
#include <system_error>

namespace
{
// Content files of `folder`, each laid over the ones before, the values they call by name made by
// `procedures`; each file parsed once into `texts` when given.
bool ReadContentFilesWith(const std::string& folder, const std::vector<std::string>& files, const ContentProcedures& procedures,
                          ContentScene& out, std::string* error, ContentTexts* texts = nullptr)
{
    for (size_t i = 0; i < files.size(); ++i)
    {
        const std::string path = folder + "/" + files[i];
        ContentNode text;
        if (texts != nullptr && texts->count(path) != 0)
            text = texts->at(path);
        else if (!ReadContentFile(path, text, error))
            return false;
        else if (texts != nullptr)
            texts->emplace(path, text);
        ContentScene part;
        if (!ExpandContentProcedures(text, procedures, error) || !ReadContentScene(std::move(text), part, error))
            return false;
        if (i == 0)
            out = std::move(part);
        else
            OverlayContentScene(out, std::move(part));
    }
    return true;
}

} // namespace

bool ReadGameContentFiles(const std::string& folder, const std::vector<std::string>& files, ContentScene& out, std::string* error)
{
    return ReadContentFilesWith(folder, files, GetGameContentProcedures(), out, error);
}

namespace
{
// One of the game's content files (in `folder`) as a scene's content, the values it calls by
// name (`{procedural: NAME}`) made by the game's code for that scene.
bool ReadGameContent(const std::string& folder, const std::string& file, const ContentProcedures& procedures, ContentScene& out,
                     std::string* error)
{
    return ReadContentFilesWith(folder, {file}, procedures, out, error);
}

} // namespace

// A game scene's content: the files its build list names (its family's, then the parts it shares
// with other scenes), each laid over the ones before, with the scene's own file
// ("WorldSelect.yaml" beside them, when there is one) laid over them last, which names the scene
// as its `scene:`; the files are those of `folder` (the game's content folder).
bool ReadGameSceneContent(const std::string& folder, const GameScene& scene, ContentScene& out, std::string* error, ContentTexts* texts)
{
    const ContentProcedures procedures = GetGameSceneProcedures(scene.name);
    if (!ReadContentFilesWith(folder, std::vector<std::string>(scene.content.begin(), scene.content.end()), procedures, out,
                              error, texts))
        return false;
    const std::string sceneName = scene.name;
    const std::string sceneFile = sceneName + ".yaml";
    // Whether the file is there, without opening it (a named pipe's open would wait for a writer):
    // one that is no plain file is refused as it is read.
    std::error_code status;
    if (!std::filesystem::exists(folder + "/" + sceneFile, status))
        return true;
    ContentScene own;
    if (!ReadGameContent(folder, sceneFile, procedures, own, error))
        return false;
    if (own.name != sceneName)
    {
        SetError(error, folder + "/" + sceneFile + ": names the scene '" + own.name + "', not '" + sceneName + "'");
        return false;
    }
    OverlayContentScene(out, std::move(own));
    return true;
}

bool ReadDemoFirstLevelContent(ContentScene& out, std::string* error, const std::string& folder)
{
    // The HUD atlas's sprite records are its atlas file's.
    const ContentProcedures procedures = {{"HudAtlasSprites", [] { return AtlasSpriteRecords(GetAtlasSprites("HudAtlas")); }}};
    ContentNode text;
    return ReadContentFile(folder + "/FirstLevel.yaml", text, error) && ExpandContentProcedures(text, procedures, error) &&
           ReadContentScene(text, out, error);
}

bool ReadDemoSecondLevelContent(ContentScene& out, std::string* error, const std::string& folder)
{
    ContentNode text;
    return ReadContentFile(folder + "/SecondLevel.yaml", text, error) && ReadContentScene(text, out, error);
}
