#pragma once
#include <string>
#include <vector>

#include "DemoData/ContentFields.h"
#include "DemoData/DemoDataWriter.h"

struct DemoHudAtlasSprite;

// The pieces the game's scene families share: the values made by code that content files call by
// name (GameWidgetFields.cpp) and the game's HUD objects, content numbers and lists and store records
// (GameSceneParts.cpp). Node arguments are indices into the scene's node table.

// The game's content made by code, by the names its content files call it by
// (`{procedural: GameHudAtlasSprites}`).
const ContentProcedures& GetGameContentProcedures();
// The tutorials' step machine's seven step pictures, by name (the game atlas's sprites, as
// TutorialPictures.yaml's steps name them).
ContentNode TutorialStepPictures();
// The tutorial pictures' file's fault ("file:line:col: what"), empty when it was read.
const std::string& TutorialPicturesFault();
// The game's content folder the level tables and the procedures read their own files from (the
// one UseGameTableContentFolder gave, else the game's own); asking fixes it for the build.
const std::string& GameTableContentFolder();
// The procedures a game scene's content files may call: the game's, and those whose value is the
// scene's own (a level scene's `{procedural: LevelName}`, the level its card names).
ContentProcedures GetGameSceneProcedures(const std::string& scene);
// The content files of Level01 and the table levels in the order they are laid over each other
// (GameBuildList.cpp); Level01's tables take their sections' objects from them.
const std::vector<const char*>& GetGameLevelContentFiles();

const char* KeptName(const std::string& name);
// The store's catalogue records as content (`levelRecords: {procedural: GameStoreRecords}`).
ContentNode GameStoreRecords();
DemoSceneNode GameHud(const char* name, int parent, float x, float y, const char* toolkitClass);
// The index of the node of that name in `list`; -1 when none has it.
int NodeNamed(const std::vector<DemoSceneNode>& list, const char* name);
