/*
 * Lays texts out into hidden meshes and caches them by text, font and layout settings. Get
 * searches the cache and, on a miss, fills a new generator, whose Generate runs TextLayout and
 * passes the result to BuildMesh for the mesh and the cursor positions. Placement and cursor
 * queries then work on the stored rectangle and positions without a new layout. Cache hits and
 * Render stamp the current frame, and GarbageCollect deletes generators whose stamp is too old.
 * The cache owns them, so a pointer from Get must not be kept past a GarbageCollect or Flush.
 */
#include "Text/TextMeshGenerator.h"

#include "Text/Font.h"
#include "Text/TextLayout.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/AABB.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/DestroyObject.h"
#include "Scene/TimeManager.h"
#include "Serialization/Resources/BuiltinResources.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
std::vector<TextMeshGenerator*> gTextMeshGenerators;
// The alignment is the anchor's column: anchor 5, at the right of the middle row, gives 2.
const int kGeneratorAnchorAlignment[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
// Collected once unused for more frames than this.
const int kGeneratorUnusedFrames = 5;
// Hidden, not saved, not editable.
const int kGeneratorMeshHideFlags = 13;

int CurrentGeneratorFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFrameCount() : 0;
}

} // namespace

// Remembers the font by ID, so a destroyed font is fetched again. A failed fetch stores 0 and the
// next call retries.
Font* GetBuiltinTextFont()
{
    static int s_Font = 0;
    if (Font* font = s_Font ? dynamic_cast<Font*>(FindObjectByInstanceID(s_Font)) : nullptr)
        return font;
    Font* font = GetBuiltinResources().GetResource<Font>("Arial.ttf");
    s_Font = font ? font->GetInstanceID() : 0;
    return font;
}

namespace
{
// Halves round up, also below zero: 2.5 gives 3 and -2.5 gives -2.
float RoundGeneratorValue(float v) { return std::floor(v + 0.5f); }

// Keys compare their floats by bits: a NaN asked for again finds its generator instead of making
// a new one every time.
bool SameGeneratorFloat(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }
} // namespace

Mesh* TextMeshGenerator::GetMesh() const { return m_MeshID ? dynamic_cast<Mesh*>(FindObjectByInstanceID(m_MeshID)) : nullptr; }

Font* TextMeshGenerator::GetFont() const { return dynamic_cast<Font*>(FindObjectByInstanceID(m_Font)); }

TextMeshGenerator* TextMeshGenerator::Get(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth,
                                          float tabSize, float lineSpacing, bool richText, bool pixelCorrect,
                                          ColorRGBA32 color, int fontSize, int fontStyle)
{
    if (!font)
        font = GetBuiltinTextFont();
    const int fontID = font ? font->GetInstanceID() : 0;
    const bool dynamic = font && font->IsDynamic();
    // Size and style apply to dynamic fonts only. Zeroing them for others lets requests that
    // differ just in these values share one generator.
    const int keySize = dynamic ? fontSize : 0;
    const int keyStyle = dynamic ? fontStyle : 0;
    // Must come before the search, because generators store the resolved alignment and would not
    // match the placeholder value.
    if (alignment == kAlignmentFollowsAnchor && anchor >= 0 && anchor < 9)
        alignment = kGeneratorAnchorAlignment[anchor];

    for (TextMeshGenerator* g : gTextMeshGenerators)
    {
        if (g->m_Font != fontID)
            continue;
        // kAnchorAny skips the alignment test as well, so the generator found may place its text
        // by a different anchor than a new one would.
        if (anchor != kAnchorAny && (g->m_Anchor != anchor || g->m_Alignment != alignment))
            continue;
        if (!SameGeneratorFloat(g->m_WrapWidth, wrapWidth) || !SameGeneratorFloat(g->m_TabSize, tabSize) ||
            !SameGeneratorFloat(g->m_LineSpacing, lineSpacing))
            continue;
        if (g->m_FontSize != keySize || g->m_FontStyle != keyStyle || g->m_RichText != richText ||
            g->m_PixelCorrect != pixelCorrect)
            continue;
        if (g->m_Color.r != color.r || g->m_Color.g != color.g || g->m_Color.b != color.b || g->m_Color.a != color.a)
            continue;
        if (!(g->m_Text == text))
            continue;
        g->m_LastUsedFrame = CurrentGeneratorFrame();
        return g;
    }

    // Reached only on a cache miss, so repeated requests for a cached text do not repeat the
    // warning.
    if (font && !dynamic && (fontSize != 0 || fontStyle != 0))
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    TextMeshGenerator* g = new TextMeshGenerator();
    g->m_WrapWidth = wrapWidth;
    // Stored as a real anchor, since GetTextOffset computes a row and column from it.
    g->m_Anchor = anchor == kAnchorAny ? 0 : anchor;
    g->m_Alignment = alignment;
    g->m_LineSpacing = lineSpacing;
    g->m_TabSize = tabSize;
    g->m_RichText = richText;
    g->m_Font = fontID;
    g->m_FontSize = keySize;
    g->m_FontStyle = keyStyle;
    g->m_Color = color;
    g->m_PixelCorrect = pixelCorrect;
    g->m_Text = text;
    // Generate reads the fields set above, so it has to run after all of them.
    g->Generate();
    gTextMeshGenerators.push_back(g);
    return g;
}

// Without a font no mesh is made, so GetMesh returns null and callers must allow for that.
void TextMeshGenerator::Generate()
{
    Font* font = GetFont();
    if (!font)
    {
        // No font to lay the text out in: only the end's cursor position.
        m_CursorPositions.assign(1, Vector2f{0, 0});
        return;
    }
    std::vector<TextVertex> vertices;
    TextLayout layout;
    // Tab sizes outside the int range (or NaN) have no stops.
    const int tab = std::isfinite(m_TabSize) && std::fabs(m_TabSize) < 1e9f ? int(m_TabSize) : 0;
    // FLT_MAX as the height leaves the text practically unlimited downwards, which is why the
    // results of Prepare and Run are not checked. The layout writes into the vertices vector,
    // which must stay alive until BuildMesh has copied it.
    layout.Init(m_Text.text, m_Text.length, *font, m_Color, m_FontSize, Vector2f{m_WrapWidth, FLT_MAX}, m_RichText,
                m_FontStyle, m_LineSpacing, m_Alignment, tab, m_PixelCorrect, 1.0f, vertices);
    // Prepare requests the glyphs and sizes the outputs that Run then fills, so the order is
    // fixed.
    layout.Prepare();
    layout.Run();
    m_Rect = layout.GetBounds();
    BuildMesh(layout, int(vertices.size()), vertices.data());
}

// The untyped data must be an array of vertexCount TextVertex entries. An existing mesh is cleared
// and refilled, which keeps its instance ID.
void TextMeshGenerator::BuildMesh(const TextLayout& layout, int vertexCount, const void* vertexData)
{
    Mesh* mesh = GetMesh();
    if (!mesh)
    {
        mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        mesh->SetHideFlags(kGeneratorMeshHideFlags);
        m_MeshID = mesh->GetInstanceID();
    }
    else
        mesh->Clear(true);

    const TextVertex* vertices = static_cast<const TextVertex*>(vertexData);
    // The mesh takes one array per channel, so the interleaved vertices are split first.
    std::vector<Vector3f> positions(vertexCount);
    std::vector<ColorRGBA32> colors(vertexCount);
    std::vector<Vector2f> uvs(vertexCount);
    for (int i = 0; i < vertexCount; ++i)
    {
        positions[i] = vertices[i].position;
        colors[i] = vertices[i].color;
        uvs[i] = vertices[i].uv;
    }
    // Sizes the vertex storage and declares the channels before the setters fill them; Render
    // draws with the same three channels.
    mesh->ResizeVertices(uint32_t(vertexCount), (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0));
    mesh->SetVertices(positions.data(), uint32_t(vertexCount));
    mesh->SetColors32(colors.data(), uint32_t(vertexCount));
    mesh->SetUv(0, uvs.data(), uint32_t(vertexCount));

    mesh->SetSubMeshCount(uint32_t(layout.GetMaterialCount()));
    for (int m = 0; m < layout.GetMaterialCount(); ++m)
    {
        const std::vector<uint16_t>& list = layout.GetIndices(m);
        // An empty list is skipped but its submesh still counts, so submesh m keeps matching
        // material m. Bounds are skipped here because they are set below from the layout
        // rectangle.
        if (!list.empty())
            mesh->SetIndices(list.data(), uint32_t(list.size()), uint32_t(m), kTopologyTriangles,
                               Mesh::kIndices16Bit | Mesh::kIndicesSkipBounds);
    }
    const Vector3f lo{m_Rect.x, m_Rect.y, 0}, hi{m_Rect.x + m_Rect.width, m_Rect.y + m_Rect.height, 0};
    AABB bounds;
    // The box is flat at z = 0. A rectangle with x = -50 and width 100 gives centre 0 and extent
    // 50; fabs keeps the extent positive if a size is negative.
    bounds.m_Center = Vector3f{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, 0};
    bounds.m_Extent = Vector3f{std::fabs(hi.x - lo.x) * 0.5f, std::fabs(hi.y - lo.y) * 0.5f, 0};
    mesh->SetBounds(bounds);

    const std::vector<Vector2f>& pens = layout.GetPositions();
    // Keeps one position per character plus the end of the text, so 3 characters give 4 cursor
    // positions.
    m_CursorPositions.assign(pens.begin(), pens.begin() + std::min<size_t>(pens.size(), size_t(layout.GetCharacterCount()) + 1));
}

TextMeshGenerator::~TextMeshGenerator()
{
    // The mesh is looked up by its ID: unloading every object may have destroyed it already.
    if (Object* mesh = m_MeshID ? FindObjectByInstanceID(m_MeshID) : nullptr)
        DestroyObjectWithChecks(mesh, true);
}

void TextMeshGenerator::GarbageCollect()
{
    const int frame = CurrentGeneratorFrame();
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = gTextMeshGenerators.size(); i-- > 0;)
    {
        TextMeshGenerator* g = gTextMeshGenerators[i];
        // A generator last used in frame 10 survives frame 15 (difference 5) and is deleted in
        // frame 16.
        if (frame - g->m_LastUsedFrame > kGeneratorUnusedFrames)
        {
            delete g;
            gTextMeshGenerators.erase(gTextMeshGenerators.begin() + ptrdiff_t(i));
        }
    }
}

// Deletes generators regardless of their last use, so every pointer obtained from Get becomes
// invalid.
void TextMeshGenerator::Flush()
{
    for (TextMeshGenerator* g : gTextMeshGenerators)
        delete g;
    gTextMeshGenerators.clear();
}

int TextMeshGenerator::GetCachedCount() { return int(gTextMeshGenerators.size()); }

// Returns where the layout's origin goes inside r. In a 200 by 100 rectangle at (0, 0) with text
// 20 high, anchor 4 gives (100, 40) and anchor 8 gives (200, 80). The text's width plays no part
// in x, because the layout aligns its lines around x = 0.
Vector2f TextMeshGenerator::GetTextOffset(const Rectf& r) const
{
    if (m_Anchor < 0 || m_Anchor > 8)
        return Vector2f{0, 0};
    const int column = m_Anchor % 3, row = m_Anchor / 3;
    const float textHeight = m_Rect.height;
    float x = column == 0 ? r.x : column == 1 ? r.x + r.width / 2 : r.x + r.width;
    float y = row == 0 ? r.y : row == 1 ? (r.y + (r.y + r.height) - textHeight) / 2 : r.y + r.height - textHeight;
    if (m_PixelCorrect)
    {
        x = RoundGeneratorValue(x);
        y = RoundGeneratorValue(y);
    }
    return Vector2f{x, y};
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& r, int index) const
{
    const int last = int(m_CursorPositions.size()) - 1;
    // The text length itself is a valid index and means the position after the last character;
    // with 3 characters, index 10 becomes 3.
    index = std::max(0, std::min(index, std::min(m_Text.length, int(TextLayout::kMaxCharacters))));
    index = std::min(index, std::max(last, 0));
    const Vector2f offset = GetTextOffset(r);
    // With no stored positions the result is just the text offset.
    const Vector2f at = last >= 0 ? m_CursorPositions[index] : Vector2f{0, 0};
    return Vector2f{offset.x + at.x, offset.y + at.y};
}

// Binary search over the cursor positions, which relies on them being ordered by line and then by
// x within a line.
int TextMeshGenerator::GetCursorIndex(const Rectf& r, Vector2f point) const
{
    const Vector2f offset = GetTextOffset(r);
    // Moves the point into layout space, where the stored positions are.
    const Vector2f p{point.x - offset.x, point.y - offset.y};
    const Font* font = GetFont();
    float lineHeight = font ? font->GetLineSpacing(m_FontSize) : 0.0f;
    if (m_PixelCorrect)
        lineHeight = RoundGeneratorValue(lineHeight);
    const std::vector<Vector2f>& pos = m_CursorPositions;
    const int count = int(pos.size());
    int lo = 0, hi = count - 1;
    while (lo <= hi)
    {
        const int m = (lo + hi) / 2;
        // With a line height of 16 and p.y = 20, a position at y = 0 lies on an earlier line (0 <=
        // 4), while one at y = 16 is on the point's line.
        if (pos[m].y <= p.y - lineHeight)
            lo = m + 1;
        else if (pos[m].y > p.y)
            hi = m - 1;
        else
        {
            const int next = std::min(m + 1, count - 1), previous = std::max(m - 1, 0);
            // A neighbour on another line, or none, counts as very far away, so the last position
            // of a line takes points far to its right; previousX does the same on the left.
            const float nextX = next != m && pos[next].y == pos[m].y ? pos[next].x : 10000.0f;
            // The border between two positions is their midpoint: for x = 10 and x = 20, a point
            // at 14 stays with the first and one at 16 moves on.
            if ((pos[m].x + nextX) / 2 < p.x)
            {
                lo = m + 1;
                continue;
            }
            const float previousX = previous != m && pos[previous].y == pos[m].y ? pos[previous].x : -10000.0f;
            if ((pos[m].x + previousX) / 2 > p.x)
                hi = m - 1;
            else
                return m;
        }
    }
    // No position matched, so hi is the last one before the point. It is -1 for a point above the
    // first line or an empty list, which becomes 0.
    return std::max(hi, 0);
}

namespace
{
const uint32_t kTextMeshChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// 12 bytes of position, 4 of colour and 8 of texture coordinate, the size of TextVertex.
const uint32_t kTextVertexStride = 24;
} // namespace

void TextMeshGenerator::Render(const VertexChannelBinding& binding)
{
    if (Mesh* mesh = GetMesh())
        DrawMeshImmediate(*mesh, binding, kTextMeshChannels, kTextVertexStride);
    // Stamped even when there is no mesh to draw, so a generator rendered regularly is not
    // collected.
    m_LastUsedFrame = CurrentGeneratorFrame();
}

// Copies the mesh into a chunk of the dynamic vertex buffer and draws it with one call. It returns
// without drawing when the mesh is empty, the stride does not fit or no chunk can be reserved.
void DrawMeshImmediate(const Mesh& mesh, const VertexChannelBinding& binding, uint32_t channelMask, uint32_t stride)
{
    DynamicVBO* vbo = GetGfxDevice().GetDynamicVBO();
    const uint32_t vertexCount = mesh.GetVertexCount();
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0, topologies = 0;
    mesh.GetIndexBufferData(indices, indexCount, topologies);
    // The chunk packs the mask's channels at their default sizes: only a matching stride fits.
    if (!vbo || vertexCount == 0 || indexCount == 0 || !indices || stride != DynamicVBO::GetChunkVertexSize(channelMask))
        return;
    void* vertexOut = nullptr;
    void* indexOut = nullptr;
    if (!vbo->ReserveChunk(channelMask, vertexCount, indexCount, kDrawIndexedTriangles, &vertexOut, &indexOut) || !vertexOut || !indexOut)
        return;

    uint8_t* out = static_cast<uint8_t*>(vertexOut);
    if (channelMask & (1u << kShaderChannelVertex))
    {
        std::vector<Vector3f> positions(vertexCount);
        mesh.GetVertices(positions.data());
        const uint32_t at = DynamicVBO::GetChunkChannelOffset(channelMask, kShaderChannelVertex);
        // Each channel is written at its own offset within the interleaved vertex: with a stride
        // of 24, vertex 2 starts at byte 48.
        for (uint32_t v = 0; v < vertexCount; ++v)
            std::memcpy(out + v * stride + at, &positions[v], sizeof(Vector3f));
    }
    if (channelMask & (1u << kShaderChannelColor))
    {
        std::vector<ColorRGBA32> colors(vertexCount);
        mesh.GetColors32(colors.data());
        const uint32_t at = DynamicVBO::GetChunkChannelOffset(channelMask, kShaderChannelColor);
        for (uint32_t v = 0; v < vertexCount; ++v)
            std::memcpy(out + v * stride + at, &colors[v], sizeof(ColorRGBA32));
    }
    if (channelMask & (1u << kShaderChannelTexCoord0))
    {
        std::vector<Vector2f> uvs(vertexCount);
        mesh.GetUv(0, uvs.data());
        const uint32_t at = DynamicVBO::GetChunkChannelOffset(channelMask, kShaderChannelTexCoord0);
        for (uint32_t v = 0; v < vertexCount; ++v)
            std::memcpy(out + v * stride + at, &uvs[v], sizeof(Vector2f));
    }
    std::memcpy(indexOut, indices, size_t(indexCount) * sizeof(uint16_t));
    // The chunk must be filled before it is committed, and committed before it is drawn.
    vbo->CommitChunk(vertexCount, indexCount);
    vbo->DrawCommittedChunk(binding);
}
