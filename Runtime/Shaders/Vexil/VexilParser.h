#pragma once

// The parse entry of Vexil shader texts.

#include <cstddef>
#include <memory>
#include <string>

class ShaderErrors;

namespace Vexil
{
struct ParserShader;

// Parses one shader text for a renderer kind (only the sub-programs meant for it are kept).
// Null when the text does not parse; messages (errors, warnings, "#warning" and "#error"
// lines) go to the set either way. One parse at a time, on the main thread.
std::unique_ptr<ParserShader> ParseShaderSource(const char* text, size_t length, int rendererKind, ShaderErrors& messages);

// The name after the Shader keyword in the last parse (empty when it never got there).
const std::string& GetParsedShaderName();
void ClearParsedShaderName();
// Puts back a name saved before parsing another shader in the middle of this one's build.
void RestoreParsedShaderName(const std::string& name);
// Told the parsed name whenever it changes (the shader system passes it on to the device).
typedef void (*ParsedShaderNameListener)(const char* name);
void SetParsedShaderNameListener(ParsedShaderNameListener listener);

// Whether a named sub-program is meant for another platform than the renderer kind's: its
// name lacks the kind's pattern. False for a missing name and for kinds without a pattern.
bool IsSubProgramForOtherPlatform(int rendererKind, const char* name);

// Adds "Parse error: <message>" at the current line of the running parse.
void ReportParseError(const char* message);
}
