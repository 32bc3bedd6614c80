/*
 * Packs named shader values into two parallel arrays: a record for each property, with its name
 * index, shape and offset, and one flat run of floats that the offsets index. The adding functions
 * append without looking for an existing record, while the replacing ones search by name,
 * overwrite in place when the shape matches and append when the name is absent. Colours are
 * converted on the way in and back on the way out when the active colour space is linear. At draw
 * time both arrays go to the device together.
 */
#include "Shaders/MaterialPropertyBlock.h"

#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ModuleInterfaces.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/ColorSpaceConversion.h"

#include <cstring>

namespace
{
bool IsBlockColorSpaceLinear()
{
    return GetActiveColorSpace() == 1;
}
} // namespace

// Offsets count floats, not bytes, and stay valid when the value array grows: a 1x4 vector added
// after 5 stored floats gets offset 5 and leaves 9. The source must not point into m_Values,
// because the resize may move that storage before the copy. Adding a name twice leaves two
// records, and lookups by name meet the first.
void MaterialPropertyBlock::AddValues(FastPropertyName name, const float* values, int rows, int columns, int arraySize)
{
    const uint32_t offset = m_Values.size();
    const uint32_t count = static_cast<uint32_t>(rows * columns * arraySize);
    Property& property = m_Properties.PushBackSlot();
    property.name = name.index;
    property.rows = static_cast<uint8_t>(rows);
    property.columns = static_cast<uint8_t>(columns);
    property.textureDimension = 0;
    property.arraySize = arraySize;
    property.offset = static_cast<int>(offset);
    m_Values.resize_uninitialized(offset + count);
    std::memcpy(m_Values.data() + offset, values, count * sizeof(float));
}

void MaterialPropertyBlock::AddColor(FastPropertyName name, const ColorRGBAf& color)
{
    const ColorRGBAf value = IsBlockColorSpaceLinear() ? GammaToLinearSpace(color) : color;
    AddValues(name, &value.r, 1, 4, 1);
}

void MaterialPropertyBlock::AddTexture(FastPropertyName name, int dimension, TextureID texture)
{
    // The texture ID is stored as the record's one word.
    float word;
    static_assert(sizeof(word) == sizeof(texture), "a texture ID fills one value word");
    // Copying the bits keeps the ID exact, where a numeric conversion to float could round it.
    std::memcpy(&word, &texture, sizeof(word));
    AddValues(name, &word, 1, 1, 1);
    // AddValues has just appended the record with dimension 0, which marks plain values, so the
    // real dimension can only be set afterwards. It must be nonzero for GetTexture to find the
    // record.
    m_Properties[m_Properties.size() - 1].textureDimension = static_cast<uint8_t>(dimension);
}

MaterialPropertyBlock::Property* MaterialPropertyBlock::FindByName(FastPropertyName name)
{
    for (Property& property : m_Properties)
        if (property.name == name.index)
            return &property;
    return nullptr;
}

// Returns true when the write must be dropped. Array records are refused whatever their rows and
// columns, since replacements write a single element.
bool MaterialPropertyBlock::RefuseOtherShape(const Property& property, int rows, int columns)
{
    if (property.rows == rows && property.columns == columns && property.arraySize == 1)
        return false;
    ErrorStringObject("The material property is different from already stored property.", 0);
    return true;
}

void MaterialPropertyBlock::ReplaceTexture(FastPropertyName name, int dimension, TextureID texture)
{
    Property* property = FindByName(name);
    if (!property)
    {
        AddTexture(name, dimension, texture);
        return;
    }
    if (RefuseOtherShape(*property, 1, 1))
        return;
    std::memcpy(&m_Values[property->offset], &texture, sizeof(float));
    property->textureDimension = static_cast<uint8_t>(dimension);
}

void MaterialPropertyBlock::ReplaceVector(FastPropertyName name, const float values[4])
{
    Property* property = FindByName(name);
    if (!property)
    {
        AddVector(name, values);
        return;
    }
    if (RefuseOtherShape(*property, 1, 4))
        return;
    std::memcpy(&m_Values[property->offset], values, 4 * sizeof(float));
}

void MaterialPropertyBlock::ReplaceComponent(FastPropertyName name, float value, int columns, int component)
{
    // Checked before anything is written, because the component indexes both the four-float local
    // array and the stored values.
    if (component < 0 || component >= columns || columns < 1 || columns > 4)
    {
        ErrorStringObject(("Component index " + std::to_string(component) + " of material property '" + name.GetName() + "' is outside 0 to " +
                           std::to_string(columns - 1))
                              .c_str(),
                          0);
        return;
    }
    Property* property = FindByName(name);
    if (!property)
    {
        // Components not given start at zero: setting component 2 of 4 to 0.5 stores 0, 0, 0.5, 0.
        float values[4] = {0, 0, 0, 0};
        values[component] = value;
        AddValues(name, values, 1, columns, 1);
        return;
    }
    if (RefuseOtherShape(*property, 1, columns))
        return;
    m_Values[property->offset + component] = value;
}

void MaterialPropertyBlock::ReplaceColorComponent(FastPropertyName name, float value, int columns, int component)
{
    ReplaceComponent(name, IsBlockColorSpaceLinear() ? GammaToLinearSpace(value) : value, columns, component);
}

// The returned pointer leads into m_Values, so a later add may invalidate it. A record with the
// right name but another shape is passed over, and the search goes on.
const float* MaterialPropertyBlock::Find(FastPropertyName name, int rows, int columns) const
{
    for (const Property& property : m_Properties)
        if (property.name == name.index && property.rows == rows && property.columns == columns && property.textureDimension == 0)
            return &m_Values[property.offset];
    return nullptr;
}

bool MaterialPropertyBlock::GetColor(FastPropertyName name, ColorRGBAf& outColor) const
{
    const float* values = GetVector(name);
    if (!values)
        return false;
    // Undoes the conversion made when the colour was stored; outColor stays untouched if no vector
    // was found.
    const ColorRGBAf stored{values[0], values[1], values[2], values[3]};
    outColor = IsBlockColorSpaceLinear() ? LinearToGammaSpace(stored) : stored;
    return true;
}

TextureID MaterialPropertyBlock::GetTexture(FastPropertyName name) const
{
    for (const Property& property : m_Properties)
        if (property.name == name.index && property.textureDimension != 0)
        {
            TextureID texture;
            std::memcpy(&texture, &m_Values[property.offset], sizeof(texture));
            return texture;
        }
    return 0;
}

void SetMaterialProperties(GfxDevice& device, const MaterialPropertyBlock& block)
{
    const dynamic_array<MaterialPropertyBlock::Property>& records = block.GetProperties();
    const dynamic_array<float>& values = block.GetValues();
    // The record offsets index this value array, so both must come from the same block.
    device.SetShaderProperties(records.data(), records.size(), values.data(), values.size());
}
