#pragma once

#include "ObjectModel/TextAsset.h"

// A shader program source kept as a text asset: the player only loads and keeps it. Its two
// strings are never stored; the second is the name its text declares.
class CGProgram : public TextAsset
{
    ORBEL_CLASS(CGProgram, TextAsset, 109)
    CGProgram(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    ~CGProgram() override;

    std::string GetScriptClassName() const override { return m_DeclaredName.c_str(); }

private:
    EngineString m_ProgramText;
    EngineString m_DeclaredName;
};

ORBEL_DECLARE_CLASS_ENTRY(CGProgram);
