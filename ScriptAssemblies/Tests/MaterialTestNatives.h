#pragma once
// What the C# mesh, shader and material tests cannot set up through the script API: the shader
// system without a device, shaders known to the script mapper by name, the sRGB capability, the
// global shader state read back, and a mesh drawn with the pass a script recorded.
#include "Foundation/Math/Color.h"
#include "Mono/ScriptingTypes.h"

#include <string>

class Material;
class Mesh;
class Shader;

// Starts the shader system, which without a device nothing starts: its global sheet is what the
// global shader members write.
void StartMaterialTestServices();

// Appends a blend-shape channel of the name, without frames, to the mesh.
void MaterialTest_AddBlendShapeChannel(Mesh* mesh, const std::string& name);
// Registers the shader under the name in the script mapper, made when missing.
void MaterialTest_RegisterShader(Shader* shader, const std::string& name);
// Answers the device services as having sRGB formats (so the player's colour space decides),
// or gives the device's own answers back.
void MaterialTest_OverrideSRGBCapability(bool hasSRGB);
// The global property sheet's vector of the name, (0, 0, 0, 0) when absent.
void MaterialTest_GlobalVector(ScriptingObjectPtr name, ColorRGBAf* value);
float MaterialTest_GlobalFloat(ScriptingObjectPtr name);
int MaterialTest_GlobalBuffer(ScriptingObjectPtr name);
int MaterialTest_MaterialBuffer(Material* material, ScriptingObjectPtr name);
bool MaterialTest_GlobalKeywordEnabled(const std::string& keyword);
// Instance ID of the shader the last successful Material.SetPass recorded (0 for none), and
// whether it recorded a channel binding.
int MaterialTest_RecordedPassShader();
bool MaterialTest_RecordedPassHasChannels();
// Draws sub-mesh 0 of the mesh with identity matrices through the recorded channel binding
// into a viewport of the size on the active target; false (nothing drawn) without a device, a
// recorded pass whose shader still exists, or channels.
bool MaterialTest_DrawWithRecordedPass(Mesh* mesh, int width, int height);
