#include "Text/Bindings/TextMeshBindings.h"

#include "Text/TextMesh.h"

#include "Mono/ScriptBindingConversions.h"

ColorRGBAf ScriptTextMesh_GetColor(TextMesh* self)
{
    const ColorRGBA32 c = self->GetColor();
    return ColorRGBAf{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void ScriptTextMesh_SetColor(TextMesh* self, const ColorRGBAf& value)
{
    // The rebuild is decided on the bytes after conversion.
    self->SetColor(ColorRGBAfToColorRGBA32(value));
}
