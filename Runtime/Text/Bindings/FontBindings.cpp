/*
 * Carries font calls between the script side and the native Font, copying glyph records between
 * CharacterInfo and ScriptCharacterInfo field by field. Lookups and glyph requests go straight to
 * Font's own methods, so its rules for sizes, styles and missing glyphs hold here too. In the
 * other direction, a static object registers a function that invokes the script callback after a
 * texture rebuild.
 */
#include "Text/Bindings/FontBindings.h"

#include "Foundation/Utilities/UTF8.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptBindingConversions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "Text/Font.h"
#include "Text/TextModule.h"

namespace
{
// The untyped argument must point to a std::string, which is what ScriptFont_CreateFont passes.
bool NameScriptFont(Object& object, void* name)
{
    object.SetName(static_cast<const std::string*>(name)->c_str());
    return true;
}

// The font's texture was rebuilt: its script object, when it has one, runs its callback.
void InvokeScriptFontTextureRebuilt(Font& font)
{
    if (!font.GetCachedScriptingObject())
        return;
    ScriptingMethodPtr method = GetScriptingHost().common.Method(kCommonFontInvokeTextureRebuildCallback);
    if (!method)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = ObjectToScriptingObject(&font);
    invocation.logObjectInstanceID = font.GetInstanceID();
    invocation.Invoke();
}

struct InstallFontScriptCallback
{
    InstallFontScriptCallback() { SetFontTextureRebuiltScriptCallback(&InvokeScriptFontTextureRebuilt); }
};
// Nothing reads this object: it exists so that its constructor registers the callback during
// static initialisation.
const InstallFontScriptCallback kInstallFontScriptCallback;

ScriptCharacterInfo ToScript(const CharacterInfo& info)
{
    return ScriptCharacterInfo{info.index, info.uv, info.vert, info.width, info.size, info.style, info.flipped};
}
} // namespace

void ScriptFont_CreateFont(ScriptingObjectPtr self, const std::string& name)
{
    // The callback data is a non-const void pointer, so a local mutable copy is passed instead of
    // the const argument.
    std::string copy = name;
    CreateEngineObjectForWrapper(self, &ProduceObjectOfClass<Font>, &NameScriptFont, &copy);
}

std::vector<ScriptCharacterInfo> ScriptFont_GetCharacterInfo(Font* self)
{
    std::vector<ScriptCharacterInfo> infos;
    for (const CharacterInfo& info : self->GetCharacterRects())
        infos.push_back(ToScript(info));
    return infos;
}

void ScriptFont_SetCharacterInfo(Font* self, const dynamic_array<ScriptCharacterInfo>& infos)
{
    std::vector<CharacterInfo> rects;
    rects.reserve(infos.size());
    for (const ScriptCharacterInfo& script : infos)
    {
        // The script record has no last-used frame, so each glyph set from script starts with
        // lastUsedInFrame 0.
        CharacterInfo info;
        info.index = script.index;
        info.uv = script.uv;
        info.vert = script.vert;
        info.width = script.width;
        info.size = script.size;
        info.style = script.style;
        info.flipped = script.flipped;
        rects.push_back(info);
    }
    self->SetCharacterRects(rects);
}

bool ScriptFont_HasCharacter(Font* self, char16_t c) { return self->HasCharacterInTexture(int(c), 0, 0); }

void ScriptFont_RequestCharactersInTexture(Font* self, const std::string& characters, int size, int style)
{
    dynamic_array<uint16_t> units;
    // Text that fails to convert requests no glyphs at all, not a partial set.
    if (!UTF8ToUTF16Array(characters, units))
        return;
    self->CacheFontForText(units.data(), int(units.size()), size, style);
}

bool ScriptFont_GetCharacterInfoOf(Font* self, char16_t ch, ScriptCharacterInfo* info, int size, int style)
{
    // This check also stamps the glyph as used in the current frame. When it fails, the caller's
    // info is left untouched.
    if (!self->HasCharacter(int(ch), size, style))
        return false;
    // Index, size and style are reported as the caller gave them, not as the lookup normalises
    // them: a request for the font's own size returns that size, not 0.
    ScriptCharacterInfo result{int(ch), Rectf{0, 0, 0, 0}, Rectf{0, 0, 0, 0}, 0.0f, size, style, false};
    self->GetCharacterRenderInfo(int(ch), size, style, result.vert, result.uv, result.flipped);
    result.width = self->GetCharacterWidth(int(ch), size, style);
    *info = result;
    return true;
}
