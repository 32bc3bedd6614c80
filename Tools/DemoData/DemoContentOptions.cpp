// The content options: a scene's `when:` components kept or left out by the builder's options,
// and the numbers the builder's options give a scene's script fields.
#include "DemoData/ContentFields.h"
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"
#include "DemoData/DemoSceneContent.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace
{
// Gives the component's field that number, over any value the file gives; false when its fields
// are not a mapping.
bool SetContentComponentNumber(ContentComponent& component, const std::string& field, long value)
{
    ContentNode* fields = &component.fields;
    if (fields->kind == ContentNode::kNull)
    {
        fields->kind = ContentNode::kMap;
        fields->mark = component.mark;
    }
    if (fields->kind != ContentNode::kMap)
        return false;
    ContentNode number;
    number.kind = ContentNode::kScalar;
    number.text = std::to_string(value);
    number.mark = component.mark;
    for (size_t i = 0; i < fields->keys.size(); ++i)
        if (fields->keys[i] == field)
        {
            number.mark = fields->items[i].mark;
            fields->items[i] = number;
            return true;
        }
    fields->keys.push_back(field);
    fields->keyMarks.push_back(component.mark);
    fields->items.push_back(number);
    return true;
}

// Why a content component's `when:` is not one the builder reads; empty when it is (or has none).
std::string ContentOptionFault(const ContentComponent& component)
{
    if (!component.when.empty() && component.script.empty())
        return "'when' belongs to script components";
    if (!component.when.empty() && component.when != "authorization-request" && component.when != "effects")
        return "'when' names no option of the builder: " + component.when;
    if (component.when == "effects" && FindDemoCameraEffect(component.script) == nullptr)
        return "script " + component.script + " is no image effect the builder knows ('when: effects')";
    return std::string();
}

// Whether the builder was given the option a content component's `when:` names, for that
// component: "authorization-request" with a mode, "effects" listing the component's script.
bool ContentOptionGiven(const ContentComponent& component, const DemoDataOptions& options)
{
    if (component.when == "authorization-request")
        return options.authorizationRequestMode != 0;
    return std::find(options.cameraEffects.begin(), options.cameraEffects.end(), component.script) != options.cameraEffects.end();
}

// Leaves out the object's components whose `when:` option the builder was not given; false with
// the place of a `when:` it does not read.
bool KeepGivenContentOptions(ContentObject& object, const DemoDataOptions& options, std::string* error)
{
    for (const ContentComponent& component : object.components)
        if (const std::string fault = ContentOptionFault(component); !fault.empty())
        {
            SetError(error, component.mark.Text() + ": " + fault);
            return false;
        }
    std::erase_if(object.components,
                  [&options](const ContentComponent& component) { return !component.when.empty() && !ContentOptionGiven(component, options); });
    return true;
}
} // namespace

// Gives the field of the script on the content object at `path` that number, over any value the
// file gives; false when the file has no such script there.
bool SetContentScriptNumber(ContentScene& content, const std::string& path, const std::string& script, const std::string& field, long value,
                            std::string* error)
{
    // The scene is this function's own to alter; Find answers a const view of it.
    auto* object = const_cast<ContentObject*>(content.Find(path));
    ContentComponent* component = nullptr;
    if (object != nullptr)
        for (ContentComponent& candidate : object->components)
            if (candidate.script == script)
                component = &candidate;
    if (component == nullptr || !SetContentComponentNumber(*component, field, value))
    {
        *error = "the first level's content file has no script " + script + " with a mapping of fields on '" + path + "'";
        return false;
    }
    return true;
}

// A scene whose objects the builder's code makes reads no `when:`: false naming the first
// component that gives one, which would otherwise be written whatever the options.
bool RefuseContentOptions(const ContentScene& content, std::string* error)
{
    for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(content))
        for (const ContentComponent& component : placed.object->components)
            if (!component.when.empty())
            {
                SetError(error, component.mark.Text() + ": 'when' is read in scenes made whole from "
                                                        "content, not in this scene, whose objects the builder's code makes");
                return false;
            }
    return true;
}

bool ApplyContentOptionsToWholeScene(ContentScene& content, const DemoDataOptions& options, std::string* error)
{
    // The order of the components given with an option: the image effects in the option's order,
    // then the authorization request.
    const auto rank = [&options](const ContentComponent& component) -> size_t {
        if (component.when == "effects")
            return 1 + size_t(std::find(options.cameraEffects.begin(), options.cameraEffects.end(), component.script) - options.cameraEffects.begin());
        return 1 + options.cameraEffects.size();
    };
    std::function<bool(std::vector<ContentObject>&)> visit = [&](std::vector<ContentObject>& objects) {
        for (ContentObject& object : objects)
        {
            if (!KeepGivenContentOptions(object, options, error))
                return false;
            // The components given with an option stand where the first of them stands, in
            // that order; those after them in the file follow them.
            const auto first = std::find_if(object.components.begin(), object.components.end(),
                                            [](const ContentComponent& component) { return !component.when.empty(); });
            const auto slot = [&rank](const ContentComponent& component) { return component.when.empty() ? SIZE_MAX : rank(component); };
            std::stable_sort(first, object.components.end(),
                             [&slot](const ContentComponent& a, const ContentComponent& b) { return slot(a) < slot(b); });
            for (ContentComponent& component : object.components)
                if (component.when == "authorization-request" && !SetContentComponentNumber(component, "mode", options.authorizationRequestMode))
                {
                    SetError(error, component.mark.Text() + ": the fields of script " + component.script + " are a mapping of field names to values");
                    return false;
                }
            if (!visit(object.children))
                return false;
        }
        return true;
    };
    return visit(content.objects);
}
