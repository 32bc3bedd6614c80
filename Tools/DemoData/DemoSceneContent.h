#pragma once
// The data builder's reading of the scenes' content files (DemoSceneContent.cpp) and its content
// options (DemoContentOptions.cpp), for the folder's write and the scene builder. Internal to the
// builder's library; the entry points the tests call are declared in DemoDataWriter.h.

#include <map>
#include <string>

struct ContentNode;
struct ContentScene;
struct GameScene;

// The content files one write of the folder has parsed, by path, as read (before a scene's
// procedures make their values: a level scene's own differ from the next one's). A family's file
// is shared by many scenes (the levels' by 55) and parsed once.
using ContentTexts = std::map<std::string, ContentNode>;
bool ReadGameSceneContent(const std::string& folder, const GameScene& scene, ContentScene& out, std::string* error, ContentTexts* texts = nullptr);

// Gives the field of the script on the content object at `path` that number, over any value the
// file gives; false when the file has no such script there.
bool SetContentScriptNumber(ContentScene& content, const std::string& path, const std::string& script, const std::string& field, long value,
                            std::string* error);
// A scene whose objects the builder's code makes reads no `when:`: false naming the first
// component that gives one, which would otherwise be written whatever the options.
bool RefuseContentOptions(const ContentScene& content, std::string* error);
