// The project's own shader sources parse for both devices without a message.
#include "Shaders/Vexil/ParsedShader.h"
#include "Shaders/Vexil/VexilParser.h"

#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
TEST(ShaderSources, EveryProjectShaderParsesForBothDevices)
{
    int files = 0;
    // The folder is walked with all its subfolders, so a newly added shader is covered without
    // touching the test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ORBEL_SHADER_SOURCES_DIR))
    {
        if (entry.path().extension() != ".shader")
            continue;
        ++files;
        // Binary mode keeps the bytes as they are on disk, line ends included, so the parser gets
        // the text unconverted.
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        // The renderer decides which sub-programs are kept, so a text may do well for one device
        // and not for the other.
        for (int renderer : {int(kGfxRendererOpenGLES20Mobile), int(kGfxRendererOpenGLES30)})
        {
            ShaderErrors messages;
            auto shader = Vexil::ParseShaderSource(source.data(), source.size(), renderer, messages);
            EXPECT_NE(shader, nullptr) << entry.path() << " for renderer " << renderer;
            // A parse can succeed and still leave messages, so each record counts as a failure of
            // its own.
            for (const ShaderErrors::Record& record : messages.GetRecords())
                ADD_FAILURE() << entry.path() << " line " << record.line << ": " << record.message;
            if (shader)
            {
                EXPECT_FALSE(shader->subShaders.empty()) << entry.path();
            }
        }
    }
    // Without this an empty or wrong folder would pass, as the loop would have checked nothing.
    EXPECT_GT(files, 0) << "no shader sources under " << ORBEL_SHADER_SOURCES_DIR;
}
}
