#pragma once

// An asset holding a block of text or bytes: the base of script assets, shaders and shader
// programs.
#include "ObjectModel/NamedObject.h"
#include "Foundation/Utilities/LabelledString.h"

#include <string>

class TextAsset : public NamedObject
{
    ORBEL_CLASS(TextAsset, NamedObject, 49)
    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Keeps the text as given unless it is not valid UTF-8: then only the bytes 0 to 126 stay.
    virtual void SetScriptText(const std::string& text, bool keepRaw);
    void SetScriptTextChecked(const std::string& text) { SetScriptText(text, false); }
    void SetScriptTextRaw(const std::string& text) { m_Script.assign(text.data(), text.size()); }
    virtual std::string GetScriptClassName() const { return std::string(); }

    const EngineString& GetScriptText() const { return m_Script; }
    const EngineString& GetPathName() const { return m_PathName; }

protected:
    EngineString m_PathName;
    EngineString m_Script;
};

ORBEL_DECLARE_CLASS_ENTRY(TextAsset);
