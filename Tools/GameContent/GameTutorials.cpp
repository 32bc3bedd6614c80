// The game's five tutorial scenes: Level01's table; their end zone and own objects are their
// content files', and so are the pictures their hint image may show and the step machine's
// pictures (TutorialPictures.yaml).
#include "GameContent/GameSceneParts.h"

#include <algorithm>
#include <set>

namespace
{
const char kTutorialPicturesFile[] = "TutorialPictures.yaml";
// The step machine's steps, one picture each.
constexpr size_t kTutorialSteps = 7;

struct TutorialPictureList
{
    std::vector<std::string> pictures;
    std::vector<std::string> steps;
    std::string error;
};

// The names of the list at `key`, none empty and none twice; false with the file's fault at its
// place.
bool ReadPictureNames(const ContentNode& root, const char* key, const std::string& what, std::vector<std::string>& out, std::string* error)
{
    const ContentNode* list = root.Get(key);
    if (list == nullptr || list->kind != ContentNode::kList || list->items.empty())
        return ContentFaultAt(error, list != nullptr ? list->mark : root.mark, "the " + what + " are a list of one or more names");
    std::set<std::string> seen;
    for (const ContentNode& item : list->items)
    {
        std::string name;
        if (!ReadContentName(&item, item.mark, "a " + what.substr(0, what.size() - 1), name, error))
            return false;
        if (!seen.insert(name).second)
            return ContentFaultAt(error, item.mark, "the picture '" + name + "' is named twice among the " + what);
        out.push_back(name);
    }
    return true;
}

// The pictures' file read: the pictures' names (the game atlas draws each) and the steps'
// pictures. False with the file's fault at its place: a key it does not know, a list that is no
// list of names or names one twice, steps not one for each of the step machine's, or a step's
// picture that is none of the pictures.
bool ReadTutorialPictures(const std::string& path, TutorialPictureList& out, std::string* error)
{
    ContentNode root;
    if (!ReadContentFile(path, root, error) || !CheckContentMapping(root, {"pictures", "steps"}, "the tutorial pictures", error) ||
        !ReadPictureNames(root, "pictures", "tutorial pictures", out.pictures, error) ||
        !ReadPictureNames(root, "steps", "step pictures", out.steps, error))
        return false;
    const ContentNode& steps = *root.Get("steps");
    if (out.steps.size() != kTutorialSteps)
        return ContentFaultAt(error, steps.mark, "the step pictures are " + std::to_string(out.steps.size()) + ": the step machine has " +
                                                     std::to_string(kTutorialSteps) + " steps");
    for (size_t i = 0; i < out.steps.size(); ++i)
        if (std::find(out.pictures.begin(), out.pictures.end(), out.steps[i]) == out.pictures.end())
            return ContentFaultAt(error, steps.items[i].mark, "the step picture '" + out.steps[i] + "' is none of the tutorial pictures");
    return true;
}

// The file as read once, from the game's content folder in use.
const TutorialPictureList& TheTutorialPictures()
{
    static const TutorialPictureList list = [] {
        TutorialPictureList read;
        if (!ReadTutorialPictures(GameTableContentFolder() + "/" + kTutorialPicturesFile, read, &read.error))
            return TutorialPictureList{{}, {}, read.error};
        return read;
    }();
    return list;
}

// On a fault of the file, a value that names it: a list of one mapping whose one key is the fault,
// which the step pictures do not take.
ContentNode PictureFault(const std::string& error)
{
    return ContentList({ContentMapping({{"(" + error + ")", ContentText("")}})});
}
} // namespace

const std::string& TutorialPicturesFault()
{
    return TheTutorialPictures().error;
}

ContentNode TutorialStepPictures()
{
    const TutorialPictureList& list = TheTutorialPictures();
    if (!list.error.empty())
        return PictureFault(list.error);
    std::vector<ContentNode> names;
    for (const std::string& name : list.steps)
        names.push_back(ContentText(name));
    return ContentList(std::move(names));
}

// The tutorial scenes' table: Level01's. The finish zone's scripts and place (the
// tutorial's end zone: the first scene's at the end of its hint zones, the others' past the second
// ramp), the tutorial's own objects (the hint picture and its atlas, the hint's close button, which
// asks the rider's controls to dismiss the hint, the "Tutorial" object, the zones, the second ramp)
// and their scripts' fields are the content files' (Tutorials.yaml, Tutorial1.yaml,
// TutorialSteps.yaml, Tutorial2.yaml ..), which make the tutorial's own objects after Level01's.
const std::vector<DemoSceneNode>& GetGameTutorialNodes()
{
    return GetGameLevelNodes();
}
