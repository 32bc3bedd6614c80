/*
 * Checks script arguments and passes them on to the native UI renderer. SetVertices and SetColor
 * convert the script object first and do nothing more without a renderer, while SetMaterial and
 * Clear use the pointer they get without a test.
 */
#include "UI/Bindings/UIBindings.h"

#include "UI/UIRenderer.h"

#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingObjectToNative.h"

void ScriptUIRenderer_SetVertices(ScriptingObjectPtr self, ScriptingArrayPtr vertices, int count)
{
    UIRenderer* renderer = ScriptingObjectToNativeOrThrow<UIRenderer>(self);
    if (renderer == nullptr)
        return;
    if (count < 0)
    {
        RaiseArgumentException("SetVertices: the vertex count %d is negative", count);
        return;
    }
    // A null array counts as length 0, so it passes with count 0 and raises an index error with
    // count 4. Past this check a positive count means the array exists.
    const int length = vertices != nullptr ? ScriptingArrayLength(vertices) : 0;
    if (count > length)
    {
        RaiseIndexOutOfRangeException("SetVertices");
        return;
    }
    if (count > 0 && ScriptingArrayElementSize(vertices) != int(sizeof(UIVertex)))
    {
        RaiseArgumentException("SetVertices: the array does not hold UI vertices");
        return;
    }
    const UIVertex* first = count > 0 ? static_cast<const UIVertex*>(ScriptingArrayElementAddress(vertices, 0, sizeof(UIVertex))) : nullptr;
    renderer->SetVertices(first, count);
}

void ScriptUIRenderer_SetColor(ScriptingObjectPtr self, ColorRGBAf* color)
{
    // The color pointer is read without a null test.
    if (UIRenderer* renderer = ScriptingObjectToNativeOrThrow<UIRenderer>(self))
        renderer->SetColor(ColorRGBAfToColorRGBA32(*color));
}

void ScriptUIRenderer_SetMaterial(UIRenderer* self, Material* material, Texture* texture)
{
    self->SetMaterial(material, texture);
}

void ScriptUIRenderer_Clear(UIRenderer* self)
{
    self->Clear();
}
