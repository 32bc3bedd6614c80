/*
 * Gives script access to the GUI elements drawn as components: hit tests, texture borders, and a
 * text's material, font, colour and offset. Functions that take a script object convert it with a
 * checked call and stop when that gives null, while those that take a native pointer use it at
 * once and need a live component. Values go across as copies, so a changed border or colour has to
 * be set again to take effect.
 */
#include "IMGUI/Bindings/GUIElementBindings.h"

#include "Camera/Camera.h"
#include "IMGUI/GUIElement.h"
#include "IMGUI/GUILayer.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/GUIText.h"
#include "IMGUI/GUITexture.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Shaders/Material.h"

bool ScriptGUIElement_HitTest(ScriptingObjectPtr self, Vector3f* screenPosition, Camera* camera)
{
    GUIElement* element = ScriptingObjectToNativeOrThrow<GUIElement>(self);
    // Only x and y count for the hit test; z is dropped.
    return element != nullptr && element->HitTest(Vector2f{screenPosition->x, screenPosition->y}, camera);
}

Rectf ScriptGUIElement_GetScreenRect(GUIElement* self, Camera* camera)
{
    return self->GetScreenRectForCamera(camera);
}

ScriptingObjectPtr ScriptGUITexture_GetBorder(ScriptingObjectPtr wrapper)
{
    GUITexture* self = ScriptingObjectToNativeOrThrow<GUITexture>(wrapper);
    if (self == nullptr)
        return nullptr;
    ScriptingObjectPtr offsets = ScriptingObjectNew(GetScriptingHost().common.Class(kCommonRectOffset));
    if (offsets == nullptr)
        return nullptr;
    // The record is a copy of the four borders and belongs to the new wrapper, whose cleanup
    // deletes it. Editing it does not change the texture until it is passed to SetBorder.
    RectOffset* record = new RectOffset();
    record->m_Left = self->GetLeftBorder();
    record->m_Right = self->GetRightBorder();
    record->m_Top = self->GetTopBorder();
    record->m_Bottom = self->GetBottomBorder();
    ScriptingObjectSetNativeDataPointer(offsets, record);
    return offsets;
}

void ScriptGUITexture_SetBorder(ScriptingObjectPtr self, ScriptingObjectPtr border)
{
    const RectOffset* record = border != nullptr ? ScriptingObjectGetNativeData<RectOffset>(border) : nullptr;
    if (record == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    GUITexture* texture = ScriptingObjectToNativeOrThrow<GUITexture>(self);
    if (texture == nullptr)
        return;
    texture->SetBorders(record->m_Left, record->m_Right, record->m_Top, record->m_Bottom);
}

// Reading the material can change the text: a copy made for this text is stored back, so script
// edits reach this text and not the others that share the material.
Material* ScriptGUIText_GetMaterial(GUIText* self)
{
    Material* material = self->GetMaterial();
    // A text without a material starts from the built-in font material.
    if (material == nullptr)
        material = GetBuiltinResources().GetResource<Material>("Font.mat");
    Material* own = Material::GetInstantiatedCopy(material, self);
    // Nothing is stored when the material is already the text's own, so repeated reads do not set
    // it again.
    if (own != nullptr && own != material)
        self->SetMaterial(PPtr<Material>(own));
    return own;
}

void ScriptGUIText_SetMaterial(GUIText* self, Material* material)
{
    self->SetMaterial(PPtr<Material>(material));
}

void ScriptGUIText_SetFont(GUIText* self, ScriptingObjectPtr font)
{
    self->SetFont(PPtr<Font>(ScriptingObjectGetInstanceID(font)));
}

ColorRGBAf ScriptGUIText_GetColor(GUIText* self)
{
    const ColorRGBA32 c = self->GetColor();
    // Maps 0 to 255 onto 0 to 1, so 255 gives 1.0 and 51 gives 0.2. Colours are kept in 8 bits, so
    // a value of 0.5 set by script does not read back exactly.
    return ColorRGBAf{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void ScriptGUIText_SetColor(GUIText* self, const ColorRGBAf& color)
{
    self->SetColor(ColorRGBAfToColorRGBA32(color));
}

void ScriptGUIText_GetPixelOffset(GUIText* self, Vector2f* out)
{
    *out = self->GetPixelOffset();
}

void ScriptGUIText_SetPixelOffset(ScriptingObjectPtr self, Vector2f* offset)
{
    if (GUIText* text = ScriptingObjectToNativeOrThrow<GUIText>(self))
        text->SetPixelOffset(*offset);
}

GUIElement* ScriptGUILayer_HitTest(ScriptingObjectPtr self, Vector3f* screenPosition)
{
    GUILayer* layer = ScriptingObjectToNativeOrThrow<GUILayer>(self);
    // Null when no element is hit or the layer itself is missing.
    return layer != nullptr ? layer->HitTest(Vector2f{screenPosition->x, screenPosition->y}) : nullptr;
}
