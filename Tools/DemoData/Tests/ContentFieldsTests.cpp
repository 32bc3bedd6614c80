#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "DemoData/ContentFields.h"
#include "SerializedWriter/StoredValues.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/Object.h"
#include "ObjectModel/PPtr.h"
#include "RegisterCoreEngineClasses.h"
#include "Scene/Transform.h"
#include "TestSupport/SceneRuntime.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"
#include "Transfer/TypeTreeBuilder.h"

namespace content_fields_tests
{
struct Point
{
    float x = 0, y = 0, z = 0;
    DECLARE_SERIALIZE(Point)
};
template<class TransferFunction> void Point::Transfer(TransferFunction& transfer)
{
    TRANSFER(x);
    TRANSFER(y);
    TRANSFER(z);
}

struct Entry
{
    std::string label;
    int32_t weight = 0;
    DECLARE_SERIALIZE(Entry)
};
template<class TransferFunction> void Entry::Transfer(TransferFunction& transfer)
{
    TRANSFER(label);
    TRANSFER(weight);
}

// A stored form with a field of every kind content can set.
struct Sample
{
    int32_t count = 7;
    float speed = 1.0f;
    double precise = 0.0;
    uint8_t small = 0;
    int8_t tiny = 0;
    uint16_t port = 0;
    uint32_t mask = 0;
    int64_t big = 0;
    uint64_t huge = 0;
    bool on = false;
    std::string title = "old";
    Point at;
    PPtr<Object> single;
    PPtr<Object> m_Script;
    std::vector<PPtr<Object>> targets;
    std::vector<Entry> entries;
    std::vector<int32_t> numbers = {4, 5};
    std::vector<std::vector<float>> grid;
    DECLARE_SERIALIZE(Sample)
};
template<class TransferFunction> void Sample::Transfer(TransferFunction& transfer)
{
    TRANSFER(count);
    TRANSFER(speed);
    TRANSFER(precise);
    TRANSFER(small);
    TRANSFER(tiny);
    TRANSFER(port);
    TRANSFER(mask);
    TRANSFER(big);
    TRANSFER(huge);
    TRANSFER(on);
    TRANSFER(title);
    TRANSFER(at);
    TRANSFER(single);
    TRANSFER(m_Script);
    TRANSFER(targets);
    TRANSFER(entries);
    TRANSFER(numbers);
    TRANSFER(grid);
}

// The builder's part, for the tests: three objects, an asset and a prefab by name, and an object
// a field is stored without (as a prefab's field naming its level's camera).
int32_t Resolve(const ContentReference& reference, const std::string& type, std::string* why)
{
    EXPECT_EQ(type, "PPtr<Object>");
    if (reference.object == "Camera")
        return kContentReferenceNone;
    if (reference.object == "Rider" && reference.component.empty())
        return 101;
    if (reference.object == "Rider/Back Wheel" && reference.component == "Rigidbody")
        return 102;
    if (reference.asset == "Diffuse")
        return 103;
    if (reference.prefab == "HUD Atlas Reference")
        return 104;
    *why = "nothing is named '" + reference.object + reference.asset + reference.prefab + "'";
    return 0;
}

// The sample's fields applied from a content text; the sample read back from the values' bytes.
class ContentFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TypeTreeBuilder builder(tree, 0);
        Sample fresh;
        builder.Transfer(fresh, "Base");
        std::vector<uint8_t> bytes;
        MemoryCacheWriter cache(bytes);
        BinaryWriteTransfer writer(0);
        writer.GetWriter().InitWrite(cache);
        writer.Transfer(fresh, "Base");
        writer.GetWriter().CompleteWriting();
        size_t offset = 0;
        std::string error;
        ASSERT_TRUE(ReadStoredValue(tree, bytes, offset, values, &error)) << error;
    }

    // Empty when the fields apply, else the error.
    std::string Apply(const std::string& text)
    {
        ContentNode node;
        std::string error;
        if (!ReadContentText(text, "level.yaml", node, &error))
            return error;
        return ApplyContentFields(node, values, "Sample", Resolve, &error) ? "" : error;
    }

    Sample ReadBack()
    {
        std::vector<uint8_t> bytes;
        WriteStoredValue(values, bytes);
        Sample sample;
        MemoryCacheReader cache(bytes);
        BinaryReadTransfer reader(0);
        reader.GetReader().InitRead(cache, 0, bytes.size());
        reader.Transfer(sample, "Base");
        EXPECT_EQ(reader.GetReader().GetPosition(), bytes.size());
        return sample;
    }

    TypeTree tree;
    StoredValue values;
};
} // namespace content_fields_tests

using content_fields_tests::ContentFieldsTest;
using content_fields_tests::Sample;

// Every kind of field set by name: numbers at their types' limits, hexadecimal masks, a bool from
// true, text, a record by mapping and by list, references of each form, arrays of references, of
// records and of arrays; fields left out keep their values.
TEST_F(ContentFieldsTest, FieldsByNameReachTheStoredForm)
{
    ASSERT_EQ(Apply("# a designer's note\n"
                    "speed: -2.5\n"
                    "precise: 1e300\n"
                    "small: 255\n"
                    "tiny: -128\n"
                    "port: 0xFFFF\n"
                    "mask: 0xFFFFFFFF\n"
                    "big: -9223372036854775808\n"
                    "huge: 18446744073709551615\n"
                    "on: true\n"
                    "title: Back Wheel  # trailing comments are no part of the text\n"
                    "at: [1, 2.5, -3]\n"
                    "single: {asset: Diffuse}\n"
                    "targets: [{object: Rider}, null, {object: Rider/Back Wheel, component: Rigidbody}, {prefab: HUD Atlas Reference}]\n"
                    "entries:\n"
                    "  - {label: first, weight: 3}\n"
                    "  - {weight: 9}\n"
                    "grid: [[1, 2], [], [3]]\n"),
              "");
    const Sample sample = ReadBack();
    EXPECT_EQ(sample.count, 7);
    EXPECT_EQ(sample.speed, -2.5f);
    EXPECT_EQ(sample.precise, 1e300);
    EXPECT_EQ(sample.small, 255);
    EXPECT_EQ(sample.tiny, -128);
    EXPECT_EQ(sample.port, 65535);
    EXPECT_EQ(sample.mask, 0xFFFFFFFFu);
    EXPECT_EQ(sample.big, INT64_MIN);
    EXPECT_EQ(sample.huge, UINT64_MAX);
    EXPECT_TRUE(sample.on);
    EXPECT_EQ(sample.title, "Back Wheel");
    EXPECT_EQ(sample.at.x, 1.0f);
    EXPECT_EQ(sample.at.y, 2.5f);
    EXPECT_EQ(sample.at.z, -3.0f);
    EXPECT_EQ(sample.single.GetInstanceID(), 103);
    ASSERT_EQ(sample.targets.size(), 4u);
    EXPECT_EQ(sample.targets[0].GetInstanceID(), 101);
    EXPECT_EQ(sample.targets[1].GetInstanceID(), 0);
    EXPECT_EQ(sample.targets[2].GetInstanceID(), 102);
    EXPECT_EQ(sample.targets[3].GetInstanceID(), 104);
    ASSERT_EQ(sample.entries.size(), 2u);
    EXPECT_EQ(sample.entries[0].label, "first");
    EXPECT_EQ(sample.entries[0].weight, 3);
    EXPECT_EQ(sample.entries[1].label, "");
    EXPECT_EQ(sample.entries[1].weight, 9);
    EXPECT_EQ(sample.numbers, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(sample.grid, (std::vector<std::vector<float>>{{1, 2}, {}, {3}}));

    // Set again: a list is replaced, not appended to; a mapping sets only the fields it names.
    ASSERT_EQ(Apply("numbers: []\nat: {y: 7}\ntitle: ''\nsingle: null\ntargets: [{object: Rider}, {object: Camera}]\n"), "");
    const Sample again = ReadBack();
    EXPECT_EQ(again.targets.size(), 2u);
    EXPECT_EQ(again.targets[0].GetInstanceID(), 101);
    EXPECT_EQ(again.targets[1].GetInstanceID(), 0) << "an object the field is stored without";
    EXPECT_TRUE(again.numbers.empty());
    EXPECT_EQ(again.at.x, 1.0f);
    EXPECT_EQ(again.at.y, 7.0f);
    EXPECT_EQ(again.title, "");
    EXPECT_EQ(again.single.GetInstanceID(), 0);
}

// Each fault stops with the file, line and column of the value (or of the name it is about), the
// field's path and what is wrong.
TEST_F(ContentFieldsTest, FaultsNameTheFileLineAndField)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"speed: 1\nspeeed: 2\n", "level.yaml:2:1: field 'speeed' of Sample: no such stored field"},
        {"at: {x: 1, w: 2}\n", "level.yaml:1:12: field 'at.w' of Sample: no such stored field"},
        {"count: fast\n", "level.yaml:1:8: field 'count' of Sample: expects a whole number, not 'fast'"},
        {"count: 1.5\n", "level.yaml:1:8: field 'count' of Sample: expects a whole number, not '1.5'"},
        {"count: [1]\n", "level.yaml:1:8: field 'count' of Sample: expects a number, not a list"},
        {"count:\n", "level.yaml:1:1: field 'count' of Sample: expects a number, not nothing"},
        {"speed: true\n", "level.yaml:1:8: field 'speed' of Sample: expects a number, not true"},
        {"speed: .nan\n", "level.yaml:1:8: field 'speed' of Sample: expects a number, not '.nan'"},
        {"speed: 1e39\n", "level.yaml:1:8: field 'speed' of Sample: 1e39 is out of the range of its type float"},
        {"small: 256\n", "level.yaml:1:8: field 'small' of Sample: 256 is out of the range of its type UInt8"},
        {"tiny: -129\n", "level.yaml:1:7: field 'tiny' of Sample: -129 is out of the range of its type SInt8"},
        {"mask: -1\n", "level.yaml:1:7: field 'mask' of Sample: -1 is out of the range of its type unsigned int"},
        {"huge: 18446744073709551616\n", "level.yaml:1:7: field 'huge' of Sample: 18446744073709551616 is out of the range of its type UInt64"},
        {"on: 1\n", "level.yaml:1:5: field 'on' of Sample: expects true or false, not '1'"},
        {"title: [a]\n", "level.yaml:1:8: field 'title' of Sample: expects text, not a list"},
        {"at: 3\n", "level.yaml:1:5: field 'at' of Sample: expects a mapping of its fields, not a plain value"},
        {"at: [1, 2]\n", "level.yaml:1:5: field 'at' of Sample: expects 3 numbers, not 2"},
        {"entries: [[a, 1]]\n", "level.yaml:1:11: field 'entries[0]' of Sample: expects a mapping of its fields, not a list"},
        {"entries:\n  - {weight: 1}\n  - {weight: x}\n", "level.yaml:3:14: field 'entries[1].weight' of Sample: expects a whole number, not 'x'"},
        {"numbers: 3\n", "level.yaml:1:10: field 'numbers' of Sample: expects a list, not a plain value"},
        {"single: {object: Ridr}\n", "level.yaml:1:9: field 'single' of Sample: nothing is named 'Ridr'"},
        {"single: Rider\n",
         "level.yaml:1:9: field 'single' of Sample: expects a reference ({object: PATH}, {asset: NAME}, {prefab: NAME} or null), not 'Rider'"},
        {"single: {path: Rider}\n", "level.yaml:1:10: field 'single' of Sample: a reference has no key 'path' (object, component, asset or prefab)"},
        {"single: {object: Rider, asset: Diffuse}\n", "level.yaml:1:9: field 'single' of Sample: a reference names an object, an asset or a prefab"},
        {"single: {asset: Diffuse, prefab: HUD Atlas Reference}\n", "level.yaml:1:9: field 'single' of Sample: a reference names an object, an asset or a prefab"},
        {"single: {}\n", "level.yaml:1:9: field 'single' of Sample: a reference names an object, an asset or a prefab"},
        {"single: {asset: Diffuse, component: Rigidbody}\n", "level.yaml:1:9: field 'single' of Sample: a reference's component belongs to an object"},
        {"single: {prefab: HUD Atlas Reference, component: UISpriteAtlas}\n", "level.yaml:1:9: field 'single' of Sample: a reference's component belongs to an object"},
        {"single: {prefab: HUD Atlas Referense}\n", "level.yaml:1:9: field 'single' of Sample: nothing is named 'HUD Atlas Referense'"},
        {"targets: [null, {object: Rider/Front Wheel}]\n", "level.yaml:1:17: field 'targets[1]' of Sample: nothing is named 'Rider/Front Wheel'"},
        {"m_Script: null\n", "level.yaml:1:1: field 'm_Script' of Sample: the file's tree gives the hierarchy's links"},
        {"count: 1\ncount: 2\n", "level.yaml:2:1: key 'count' is given twice"},
        {"[count, 1]\n", "level.yaml:1:1: the fields of Sample are a mapping of field names to values"},
        {"count: [1\nspeed: 2\n", "level.yaml:2:6: end of sequence flow not found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Apply(c.text), c.error) << c.text;
}

// A value the builder's code makes stands where the file calls it by name: it is applied as the
// file's own values are, a fault within it names the place of the call, and a name no procedure
// has (or a call with more than the name) stops with its place.
TEST_F(ContentFieldsTest, ProceduralValuesAreCalledByName)
{
    const ContentProcedures procedures = {
        {"Entries", [] {
             ContentNode list;
             list.kind = ContentNode::kList;
             list.items = {ContentMapping({{"label", ContentText("made")}, {"weight", ContentText("4")}}),
                           ContentMapping({{"weight", ContentText("5")}})};
             return list;
         }},
        {"Heavy", [] { return ContentMapping({{"weight", ContentText("heavy")}}); }},
    };
    const auto apply = [&](const std::string& text) -> std::string {
        ContentNode node;
        std::string error;
        if (!ReadContentText(text, "level.yaml", node, &error) || !ExpandContentProcedures(node, procedures, &error))
            return error;
        return ApplyContentFields(node, values, "Sample", content_fields_tests::Resolve, &error) ? "" : error;
    };
    ASSERT_EQ(apply("speed: 3\nentries: {procedural: Entries}\n"), "");
    const Sample sample = ReadBack();
    EXPECT_EQ(sample.speed, 3.0f);
    ASSERT_EQ(sample.entries.size(), 2u);
    EXPECT_EQ(sample.entries[0].label, "made");
    EXPECT_EQ(sample.entries[0].weight, 4);
    EXPECT_EQ(sample.entries[1].weight, 5);
    // A list's item may stand for the items a procedure makes, among the file's own.
    ASSERT_EQ(apply("entries: [{weight: 1}, {procedural-items: Entries}, {weight: 2}]\n"), "");
    const Sample spliced = ReadBack();
    ASSERT_EQ(spliced.entries.size(), 4u);
    EXPECT_EQ(spliced.entries[0].weight, 1);
    EXPECT_EQ(spliced.entries[1].label, "made");
    EXPECT_EQ(spliced.entries[2].weight, 5);
    EXPECT_EQ(spliced.entries[3].weight, 2);

    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"speed: 1\nentries: [{procedural: Heavy}]\n",
         "level.yaml:2:11: field 'entries[0].weight' of Sample: expects a whole number, not 'heavy'"},
        {"entries: {procedural: Entrys}\n", "level.yaml:1:23: no procedural content 'Entrys' (the builder makes: Entries, Heavy)"},
        {"entries: {procedural: Entries, more: 1}\n", "level.yaml:1:10: 'procedural' takes the name of a procedure alone"},
        {"entries: {procedural: [Entries]}\n", "level.yaml:1:10: 'procedural' takes the name of a procedure alone"},
        {"entries: [{procedural-items: Heavy}]\n", "level.yaml:1:11: 'Heavy' makes no list of items"},
        {"entries: [{procedural-items: Entries, more: 1}]\n", "level.yaml:1:11: 'procedural-items' takes the name of a procedure alone"},
        {"entries: [{procedural-items: Entrys}]\n", "level.yaml:1:30: no procedural content 'Entrys' (the builder makes: Entries, Heavy)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(apply(c.text), c.error) << c.text;
}

// Aliases that expand past any real file's size are refused, not expanded without end.
TEST_F(ContentFieldsTest, AFileOfNestedAliasesIsRefused)
{
    std::string text = "a0: &a0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n";
    for (int i = 1; i < 9; ++i)
        text += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [*a" + std::to_string(i - 1) + ", *a" + std::to_string(i - 1) +
                ", *a" + std::to_string(i - 1) + ", *a" + std::to_string(i - 1) + ", *a" + std::to_string(i - 1) + ", *a" +
                std::to_string(i - 1) + ", *a" + std::to_string(i - 1) + ", *a" + std::to_string(i - 1) + ", *a" + std::to_string(i - 1) +
                ", *a" + std::to_string(i - 1) + "]\n";
    ContentNode node;
    std::string error;
    EXPECT_FALSE(ReadContentText(text, "level.yaml", node, &error));
    EXPECT_NE(error.find("expands to more than"), std::string::npos) << error;
}

// An alias reads as its anchor's value, placed where the anchor is (a mapping's, a key's text);
// an alias within the value it names, or a key that is no plain name, is a fault at its place;
// and a file that is not well-formed YAML names its parse error, though a fault of ours comes
// before it in the file.
TEST(ContentTextTest, AliasesReadAsTheirAnchorsValues)
{
    ContentNode node;
    std::string error;
    ASSERT_TRUE(ReadContentText("base: &b {x: 1, y: [2, 3]}\ncopy: *b\nname: &k key\nkeys: [*k, *k]\n&q quoted: 4\nagain: *q\n",
                                "level.yaml", node, &error))
        << error;
    const ContentNode* copy = node.Get("copy");
    ASSERT_TRUE(copy != nullptr && copy->kind == ContentNode::kMap);
    EXPECT_EQ(copy->mark.Text(), "level.yaml:1:7");
    ASSERT_EQ(copy->keys, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(copy->keyMarks[1].Text(), "level.yaml:1:17");
    EXPECT_EQ(copy->Get("x")->text, "1");
    EXPECT_EQ(copy->Get("x")->mark.Text(), "level.yaml:1:14");
    ASSERT_EQ(copy->Get("y")->items.size(), 2u);
    EXPECT_EQ(copy->Get("y")->items[1].text, "3");
    const ContentNode* keys = node.Get("keys");
    ASSERT_TRUE(keys != nullptr && keys->items.size() == 2u);
    EXPECT_EQ(keys->items[1].text, "key");
    EXPECT_EQ(keys->items[1].mark.Text(), "level.yaml:3:7");
    // A key's anchor names the key's text.
    const ContentNode* again = node.Get("again");
    ASSERT_TRUE(again != nullptr);
    EXPECT_EQ(again->text, "quoted");
    EXPECT_EQ(again->mark.Text(), "level.yaml:5:1");

    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"a: &a [&b [*a]]\n", "level.yaml:1:8: an alias here names a value that holds it, which has no end"},
        {"a: &m {x: 1}\n*m : 2\n", "level.yaml:1:4: a key must be a plain name"},
        {"a: &m {*m : 1}\n", "level.yaml:1:4: a key must be a plain name"},
        {"? [a, b]\n: 1\n", "level.yaml:1:3: a key must be a plain name"},
        {"a: 1\na: 2\ncount: [1\nspeed: 2\n", "level.yaml:4:6: end of sequence flow not found"},
        {"a: &a [*a]\ncount: [1\nspeed: 2\n", "level.yaml:3:6: end of sequence flow not found"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(ReadContentText(c.text, "level.yaml", node, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // A key given twice among many, each on its line.
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "k" + std::to_string(i) + ": " + std::to_string(i) + "\n";
    EXPECT_TRUE(ReadContentText(many, "level.yaml", node, &error)) << error;
    EXPECT_EQ(node.keys.size(), 100u);
    EXPECT_FALSE(ReadContentText(many + "k1: 2\n", "level.yaml", node, &error));
    EXPECT_EQ(error, "level.yaml:101:1: key 'k1' is given twice");
    EXPECT_FALSE(ReadContentText(many + "k99: 2\n", "level.yaml", node, &error));
    EXPECT_EQ(error, "level.yaml:101:1: key 'k99' is given twice");
}

// A scene's tree: objects with their fields, components and children, found by path; a file
// without a required key or with one it does not know names its place.
TEST(ContentSceneTest, TheTreeIsReadAndItsFaultsNamed)
{
    const char* text = "scene: level0\n"
                       "objects:\n"
                       "  - name: Rider\n"
                       "    fields: {m_Layer: 8}\n"
                       "    components:\n"
                       "      - class: Transform\n"
                       "      - script: RiderController\n"
                       "        enabled: false\n"
                       "        when: effects\n"
                       "        fields: {speed: 4.5}\n"
                       "    children:\n"
                       "      - name: Back Wheel\n"
                       "        components: [{class: Transform}]\n"
                       "  - name: Ground\n";
    ContentNode node;
    std::string error;
    ASSERT_TRUE(ReadContentText(text, "level0.yaml", node, &error)) << error;
    ContentScene scene;
    ASSERT_TRUE(ReadContentScene(node, scene, &error)) << error;
    EXPECT_EQ(scene.name, "level0");
    EXPECT_FALSE(scene.prefab);
    ASSERT_EQ(scene.objects.size(), 2u);
    const ContentObject* rider = scene.Find("Rider");
    ASSERT_NE(rider, nullptr);
    ASSERT_EQ(rider->components.size(), 2u);
    EXPECT_EQ(rider->components[0].className, "Transform");
    EXPECT_EQ(rider->components[1].script, "RiderController");
    EXPECT_FALSE(rider->components[1].enabled);
    EXPECT_EQ(rider->components[1].when, "effects");
    EXPECT_EQ(rider->components[0].when, "");
    EXPECT_EQ(rider->components[1].fields.Get("speed")->text, "4.5");
    EXPECT_EQ(rider->components[1].mark.Text(), "level0.yaml:7:9");
    EXPECT_EQ(rider->fields.Get("m_Layer")->text, "8");
    EXPECT_EQ(scene.Find("Rider/Back Wheel"), &rider->children[0]);
    EXPECT_EQ(scene.Find("Ground")->name, "Ground");
    EXPECT_EQ(scene.Find("Back Wheel"), nullptr);
    EXPECT_EQ(scene.Find("Rider/Back Wheel/Hub"), nullptr);
    EXPECT_EQ(scene.Find(""), nullptr);

    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"objects: []\n", "level0.yaml:1:1: a content file needs its 'scene: NAME' or 'prefab: NAME'"},
        {"scene: a\nprefab: b\n", "level0.yaml:1:1: a file holds a scene or a prefab, not both"},
        {"scene: a\nobject: []\n", "level0.yaml:2:1: a scene or prefab file has no key 'object'"},
        {"scene: a\nobjects:\n  - fields: {}\n", "level0.yaml:3:5: an object needs its name ('name: NAME')"},
        {"scene: a\nobjects:\n  - name: a/b\n", "level0.yaml:3:11: an object's name cannot hold '/', which separates a path's names"},
        {"scene: a\nobjects:\n  - name: a\n    children:\n      - {name: b, component: []}\n",
         "level0.yaml:5:19: an object has no key 'component'"},
        {"scene: a\nobjects:\n  - name: a\n    components: [{fields: {}}]\n",
         "level0.yaml:4:18: a component needs its class ('class: NAME') or script ('script: NAME')"},
        {"scene: a\nobjects:\n  - name: a\n    components: [{class: Transform, script: Rider}]\n",
         "level0.yaml:4:18: a component has 'class' or 'script', not both"},
        {"scene: a\nobjects:\n  - name: a\n    components: [{class: Transform, enabled: false}]\n",
         "level0.yaml:4:18: 'assembly' and 'enabled' belong to script components"},
        {"scene: a\nobjects:\n  - name: a\n    components: [{script: Rider, enabled: 0}]\n",
         "level0.yaml:4:43: 'enabled' must be true or false"},
        {"scene: a\nobjects:\n  - name: a\n    components: [{script: Rider, when: [a]}]\n",
         "level0.yaml:4:40: 'when' must name an option of the builder"},
        {"scene: a\nobjects:\n  - name: a\n    fields: [1]\n", "level0.yaml:4:13: 'fields' must be a mapping of field names to values"},
        {"scene: a\nobjects: {name: a}\n", "level0.yaml:2:10: 'objects' must be a list of objects"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(ReadContentText(c.text, "level0.yaml", node, &error)) << error;
        EXPECT_FALSE(ReadContentScene(node, scene, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// An assets file: its entries in file order, each with its name, class, fields and resource mark,
// and the faults of its entries named with their places.
TEST(ContentAssetsTest, TheEntriesAreReadInOrderAndTheirFaultsNamed)
{
    const char* text = "assets:\n"
                       "  - {name: Wheel, class: Material, fields: {m_Shader: {asset: Diffuse}}}\n"
                       "  - name: RiderBody1\n"
                       "    class: Material\n"
                       "    resource: true\n"
                       "  - {name: Grip, class: PhysicMaterial, fields: }\n";
    ContentNode node;
    std::string error;
    ASSERT_TRUE(ReadContentText(text, "Materials.yaml", node, &error)) << error;
    std::vector<ContentAsset> assets;
    ASSERT_TRUE(ReadContentAssets(node, assets, &error)) << error;
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0].name, "Wheel");
    EXPECT_EQ(assets[0].className, "Material");
    EXPECT_FALSE(assets[0].resource);
    ASSERT_NE(assets[0].fields.Get("m_Shader"), nullptr);
    EXPECT_EQ(assets[0].fields.Get("m_Shader")->Get("asset")->text, "Diffuse");
    EXPECT_EQ(assets[1].name, "RiderBody1");
    EXPECT_TRUE(assets[1].resource);
    EXPECT_EQ(assets[1].mark.Text(), "Materials.yaml:3:5");
    // An entry without fields (or with empty ones) keeps the class's defaults: an empty mapping.
    for (size_t i : {1u, 2u})
    {
        EXPECT_EQ(assets[i].fields.kind, ContentNode::kMap) << i;
        EXPECT_TRUE(assets[i].fields.keys.empty()) << i;
    }

    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"materials: []\n", "Materials.yaml:1:1: an assets file is a mapping with 'assets'"},
        {"assets: []\nscene: a\n", "Materials.yaml:2:1: an assets file has no key 'scene'"},
        {"assets: {name: a}\n", "Materials.yaml:1:9: 'assets' must be a list"},
        {"assets: [a]\n", "Materials.yaml:1:10: an asset is a mapping with 'name', 'class' and 'fields'"},
        {"assets: [{class: Material}]\n", "Materials.yaml:1:10: an asset needs its 'name: NAME'"},
        {"assets: [{name: a}]\n", "Materials.yaml:1:10: an asset needs its 'class: CLASS'"},
        {"assets: [{name: a, class: Material, feilds: {}}]\n", "Materials.yaml:1:37: an asset has no key 'feilds'"},
        {"assets: [{name: a, class: Material, fields: [1]}]\n",
         "Materials.yaml:1:45: 'fields' of asset 'a' must be a mapping of field names to values"},
        {"assets: [{name: a, class: Material, resource: yes}]\n", "Materials.yaml:1:47: 'resource' of asset 'a' is true or false"},
        {"assets:\n  - {name: a, class: Material}\n  - {name: a, class: Material}\n", "Materials.yaml:3:5: two assets are named 'a'"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(ReadContentText(c.text, "Materials.yaml", node, &error)) << error;
        EXPECT_FALSE(ReadContentAssets(node, assets, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

namespace
{
// A content file's tree, read from its text as if from the file of that name.
ContentScene ReadScene(const char* text, const char* file)
{
    ContentNode node;
    ContentScene scene;
    std::string error;
    EXPECT_TRUE(ReadContentText(text, file, node, &error) && ReadContentScene(node, scene, &error)) << error;
    return scene;
}
} // namespace

// A scene's own file over its family's: the family's objects, components and children stay,
// the scene's are added, and a component both give is the scene's whole (its fields and
// switch), as are the object's own fields; the scene's component keeps its place in its file.
// A record's numbers within their ranges: the bounds themselves are in, a value past them, one
// that is not a number (or not whole) and a missing one are each refused at their place.
TEST(ContentRecordTest, RangedNumbersAreReadWithinTheirBounds)
{
    ContentNode node;
    std::string error;
    ASSERT_TRUE(ReadContentText("{low: -0.5, high: 2.25, count: 64, first: 1}\n", "tone.yaml", node, &error)) << error;
    float low = 0, high = 0;
    int count = 0, first = 0;
    EXPECT_TRUE(ReadContentFloatIn(node.Get("low"), node.mark, "low", -0.5f, 2.25f, low, &error)) << error;
    EXPECT_TRUE(ReadContentFloatIn(node.Get("high"), node.mark, "high", -0.5f, 2.25f, high, &error)) << error;
    EXPECT_TRUE(ReadContentIntIn(node.Get("count"), node.mark, "count", 1, 64, count, &error)) << error;
    EXPECT_TRUE(ReadContentIntIn(node.Get("first"), node.mark, "first", 1, 64, first, &error)) << error;
    EXPECT_EQ(low, -0.5f);
    EXPECT_EQ(high, 2.25f);
    EXPECT_EQ(count, 64);
    EXPECT_EQ(first, 1);

    const struct
    {
        const char* text;
        bool whole;
        const char* error;
    } cases[] = {
        {"{v: 2.5}", false, "tone.yaml:1:5: field 'v' of clip A is 2.5, outside -0.5 to 2.25"},
        {"{v: -0.75}", false, "tone.yaml:1:5: field 'v' of clip A is -0.75, outside -0.5 to 2.25"},
        {"{v: 1e39}", false, "tone.yaml:1:5: field 'v' of clip A 1e39 is out of the range of a number"},
        {"{v: loud}", false, "tone.yaml:1:5: field 'v' of clip A expects a number, not 'loud'"},
        {"{w: 1}", false, "tone.yaml:1:1: field 'v' of clip A is missing"},
        {"{v: 65}", true, "tone.yaml:1:5: field 'v' of clip A is 65, outside 1 to 64"},
        {"{v: 0}", true, "tone.yaml:1:5: field 'v' of clip A is 0, outside 1 to 64"},
        {"{v: 1.5}", true, "tone.yaml:1:5: field 'v' of clip A expects a whole number, not '1.5'"},
        {"{v: [1]}", true, "tone.yaml:1:5: field 'v' of clip A expects a whole number, not a list"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(ReadContentText(c.text, "tone.yaml", node, &error)) << error;
        float number = 7;
        int whole = 7;
        const bool read = c.whole ? ReadContentIntIn(node.Get("v"), node.mark, "field 'v' of clip A", 1, 64, whole, &error)
                                  : ReadContentFloatIn(node.Get("v"), node.mark, "field 'v' of clip A", -0.5f, 2.25f, number, &error);
        EXPECT_FALSE(read) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(number, 7) << c.text << ": a value refused is not taken";
        EXPECT_EQ(whole, 7) << c.text;
    }
    // A bound at the end of the type's range is none: the fault names the other alone.
    float number = 0;
    ASSERT_TRUE(ReadContentText("{v: -1}", "tone.yaml", node, &error)) << error;
    EXPECT_FALSE(ReadContentFloatIn(node.Get("v"), node.mark, "v", 0.0f, std::numeric_limits<float>::max(), number, &error));
    EXPECT_EQ(error, "tone.yaml:1:5: v is -1, below 0");
    ASSERT_TRUE(ReadContentText("{v: 70}", "tone.yaml", node, &error)) << error;
    int whole = 0;
    EXPECT_FALSE(ReadContentIntIn(node.Get("v"), node.mark, "v", std::numeric_limits<int>::lowest(), 64, whole, &error));
    EXPECT_EQ(error, "tone.yaml:1:5: v is 70, above 64");
}

// A record's name: plain, non-empty text; nothing, an empty text, a list or a mapping are refused
// at their place, a missing one at its record's.
TEST(ContentRecordTest, ANameIsPlainText)
{
    ContentNode node;
    std::string error;
    ASSERT_TRUE(ReadContentText("{name: Gold Star}\n", "atlas.yaml", node, &error)) << error;
    std::string name;
    EXPECT_TRUE(ReadContentName(node.Get("name"), node.mark, "a sprite's name", name, &error)) << error;
    EXPECT_EQ(name, "Gold Star");
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"{shape: x}", "atlas.yaml:1:1: a sprite's name is missing"},
        {"{name: }", "atlas.yaml:1:8: a sprite's name is missing"},
        {"{name: ''}", "atlas.yaml:1:8: a sprite's name expects a name, not ''"},
        {"{name: [a]}", "atlas.yaml:1:8: a sprite's name expects a name, not a list"},
        {"{name: {a: b}}", "atlas.yaml:1:8: a sprite's name expects a name, not a mapping"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(ReadContentText(c.text, "atlas.yaml", node, &error)) << error;
        name = "kept";
        EXPECT_FALSE(ReadContentName(node.Get("name"), node.mark, "a sprite's name", name, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(name, "kept") << c.text;
    }
}

TEST(ContentSceneTest, ASceneFileLiesOverItsFamilysFile)
{
    ContentScene family = ReadScene("scene: Menus\n"
                                    "objects:\n"
                                    "  - name: HUD\n"
                                    "    fields: {m_Layer: 5}\n"
                                    "    components:\n"
                                    "      - {script: UIPanel, fields: {depth: 1}}\n"
                                    "      - {script: UICamera}\n"
                                    "    children:\n"
                                    "      - name: Title\n"
                                    "        components: [{script: UITextLabel, fields: {text: Menu}}]\n",
                                    "Menus.yaml");
    const ContentScene scene = ReadScene("scene: WorldSelect\n"
                                         "objects:\n"
                                         "  - name: HUD\n"
                                         "    components:\n"
                                         "      - {script: UIPanel, enabled: false}\n"
                                         "    children:\n"
                                         "      - name: Title\n"
                                         "        components: [{script: UIButtonTint}]\n"
                                         "      - name: World1\n"
                                         "        children: [{name: Info}]\n"
                                         "  - name: Tutorials\n",
                                         "WorldSelect.yaml");
    OverlayContentScene(family, scene);
    ASSERT_EQ(family.objects.size(), 2u);
    const ContentObject* hud = family.Find("HUD");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->fields.Get("m_Layer")->text, "5");
    ASSERT_EQ(hud->components.size(), 2u);
    EXPECT_EQ(hud->components[0].script, "UIPanel");
    EXPECT_FALSE(hud->components[0].enabled);
    EXPECT_EQ(hud->components[0].fields.Get("depth"), nullptr);
    EXPECT_EQ(hud->components[0].mark.Text(), "WorldSelect.yaml:5:9");
    EXPECT_EQ(hud->components[1].script, "UICamera");
    const ContentObject* title = family.Find("HUD/Title");
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->components.size(), 2u);
    EXPECT_EQ(title->components[0].fields.Get("text")->text, "Menu");
    EXPECT_EQ(title->components[1].script, "UIButtonTint");
    EXPECT_NE(family.Find("HUD/World1/Info"), nullptr);
    EXPECT_NE(family.Find("Tutorials"), nullptr);
    EXPECT_EQ(family.name, "Menus");

    // The objects are made depth first in the family's file, then the ones the scene's file adds
    // (World1 under the family's HUD after the family's Title, though the tree holds it beside
    // Title), each with its parent's path.
    std::vector<std::string> made;
    for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(family))
        made.push_back(placed.path + "<" + placed.parent);
    EXPECT_EQ(made, (std::vector<std::string>{"HUD<", "HUD/Title<HUD", "HUD/World1<HUD", "HUD/World1/Info<HUD/World1", "Tutorials<"}));
}

// A deep tree of many objects keeps every parent's path (the paths are not held by reference into
// the growing list), and a family's later object is made before a scene's earlier one.
TEST(ContentSceneTest, ObjectsAreMadeInTheFilesOrderAfterTheirParents)
{
    std::string text = "scene: Family\nobjects:\n  - name: Root\n    children:\n";
    for (int i = 0; i < 40; ++i)
        text += "      - {name: Child" + std::to_string(i) + ", children: [{name: Leaf}]}\n";
    text += "  - name: Last\n";
    ContentNode node;
    ContentScene family, scene;
    std::string error;
    ASSERT_TRUE(ReadContentText(text, "Family.yaml", node, &error) && ReadContentScene(node, family, &error)) << error;
    ASSERT_TRUE(ReadContentText("scene: Own\nobjects:\n  - {name: Root, children: [{name: Extra}]}\n", "Own.yaml", node, &error) &&
                ReadContentScene(node, scene, &error))
        << error;
    OverlayContentScene(family, scene);
    const std::vector<ContentPlacedObject> made = ContentObjectsInMakingOrder(family);
    ASSERT_EQ(made.size(), 1u + 80u + 1u + 1u);
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ(made[size_t(1 + 2 * i)].path, "Root/Child" + std::to_string(i));
        EXPECT_EQ(made[size_t(2 + 2 * i)].parent, "Root/Child" + std::to_string(i));
    }
    EXPECT_EQ(made[81].path, "Last");
    EXPECT_EQ(made[82].path, "Root/Extra");
    EXPECT_EQ(made[82].parent, "Root");
}

// The objects the files make (`create: true`, with everything below them) are listed in the
// order the files give them: each file in the order laid, depth first within it; a later file
// restating a made object does not list it again, and `create` takes true or false only.
TEST(ContentSceneTest, TheObjectsTheFilesMakeAreListedInTheFilesOrder)
{
    ContentScene levels = ReadScene("scene: Levels\n"
                                    "objects:\n"
                                    "  - name: HUD\n"
                                    "    children:\n"
                                    "      - name: Panel\n"
                                    "        children: [{name: Mover}]\n",
                                    "Levels.yaml");
    EXPECT_TRUE(levels.created.empty());
    const ContentScene shared = ReadScene("scene: Tutorials\n"
                                          "objects:\n"
                                          "  - name: HUD\n"
                                          "    children:\n"
                                          "      - {name: Atlas, create: true, children: [{name: Frame}]}\n"
                                          "      - name: Panel\n"
                                          "        children:\n"
                                          "          - name: Mover\n"
                                          "            children: [{name: Image, create: true}, {name: Close, create: false}]\n",
                                          "Tutorials.yaml");
    const auto paths = [](const ContentScene& scene) {
        std::vector<std::string> made;
        for (const ContentScene::Made& object : scene.created)
            made.push_back(object.path + " " + object.mark.Text());
        return made;
    };
    EXPECT_EQ(paths(shared), (std::vector<std::string>{"HUD/Atlas Tutorials.yaml:5:9", "HUD/Atlas/Frame Tutorials.yaml:5:48",
                                                       "HUD/Panel/Mover/Image Tutorials.yaml:9:24"}));
    const ContentScene own = ReadScene("scene: Tutorial1\n"
                                       "objects:\n"
                                       "  - {name: Zone, create: true}\n"
                                       "  - name: HUD\n"
                                       "    children: [{name: Atlas, components: [{script: UISpriteAtlas}]}]\n",
                                       "Tutorial1.yaml");
    OverlayContentScene(levels, shared);
    OverlayContentScene(levels, own);
    // Depth first in the laid-together tree Image would come before Atlas (Panel is the levels').
    EXPECT_EQ(paths(levels), (std::vector<std::string>{"HUD/Atlas Tutorials.yaml:5:9", "HUD/Atlas/Frame Tutorials.yaml:5:48",
                                                       "HUD/Panel/Mover/Image Tutorials.yaml:9:24", "Zone Tutorial1.yaml:3:5"}));
    ASSERT_NE(levels.Find("HUD/Atlas"), nullptr);
    EXPECT_EQ(levels.Find("HUD/Atlas")->components.size(), 1u);

    ContentNode node;
    ContentScene scene;
    std::string error;
    ASSERT_TRUE(ReadContentText("scene: a\nobjects:\n  - {name: Zone, create: yes}\n", "a.yaml", node, &error)) << error;
    EXPECT_FALSE(ReadContentScene(node, scene, &error));
    EXPECT_EQ(error, "a.yaml:3:26: 'create' must be true or false");
}

// Each object's path in making order, with its parent's ("PATH<PARENT").
static std::vector<std::string> MadeUnder(const ContentScene& scene)
{
    std::vector<std::string> made;
    for (const ContentPlacedObject& placed : ContentObjectsInMakingOrder(scene))
        made.push_back(placed.path + "<" + placed.parent);
    return made;
}

// A top-level entry with `parent: PATH` is made under that earlier object at its own place in the
// file, so a parent's later children follow other objects (not depth first); its own children come
// with it, two entries of one path are each made, and `create` below it lists it in that order. A
// parent the file does not give before the entry stops the reading at the `parent` value.
TEST(ContentSceneTest, AnEntryWithAParentIsMadeUnderItAtItsPlaceInTheFile)
{
    const ContentScene scene = ReadScene("scene: Menu\n"
                                         "objects:\n"
                                         "  - name: HUD\n"
                                         "    children: [{name: Panel}, {name: Page}]\n"
                                         "  - name: Service\n"
                                         "  - {name: Title, parent: HUD/Panel, children: [{name: Icon}]}\n"
                                         "  - {name: Line, parent: HUD/Page}\n"
                                         "  - {name: Line, parent: HUD/Page}\n"
                                         "  - {name: Late, parent: HUD/Panel/Title, create: true}\n"
                                         "  - name: Last\n",
                                         "Menu.yaml");
    EXPECT_EQ(MadeUnder(scene), (std::vector<std::string>{"HUD<", "HUD/Panel<HUD", "HUD/Page<HUD", "Service<", "HUD/Panel/Title<HUD/Panel",
                                              "HUD/Panel/Title/Icon<HUD/Panel/Title", "HUD/Page/Line<HUD/Page", "HUD/Page/Line<HUD/Page",
                                              "HUD/Panel/Title/Late<HUD/Panel/Title", "Last<"}));
    ASSERT_EQ(scene.objects.size(), 3u);
    EXPECT_NE(scene.Find("HUD/Panel/Title/Icon"), nullptr);
    ASSERT_EQ(scene.created.size(), 1u);
    EXPECT_EQ(scene.created[0].path, "HUD/Panel/Title/Late");
    EXPECT_EQ(scene.created[0].mark.line, 9);

    const struct
    {
        const char* objects;
        const char* error;
    } kFaults[] = {
        {"  - {name: A, parent: B}\n  - name: B\n", "a.yaml:3:23: 'parent' names no object 'B' given before 'A' in the file"},
        {"  - name: B\n  - {name: A, parent: B/C}\n", "a.yaml:4:23: 'parent' names no object 'B/C' given before 'A' in the file"},
        {"  - {name: A, parent: [B]}\n", "a.yaml:3:23: 'parent' must be the path of an earlier object"},
        // A path two objects given before share (here below two entries of one path) names no one parent.
        {"  - {name: P, children: [{name: B}]}\n  - {name: P, children: [{name: B}]}\n  - {name: A, parent: P/B}\n",
         "a.yaml:5:23: 'parent' of 'A': path 'P/B' names 2 objects in the level, so a reference to it is ambiguous"},
        {"  - name: B\n  - {name: L, parent: B}\n  - {name: L, parent: B}\n  - {name: A, parent: B/L}\n",
         "a.yaml:6:23: 'parent' of 'A': path 'B/L' names 2 objects in the level, so a reference to it is ambiguous"},
        {"  - name: B\n    children: [{name: A, parent: C}]\n", "a.yaml:4:34: 'parent' is for an entry of the file's top level, not one under another object"},
        // A `later-parent` names an object the file gives after the entry, and one only.
        {"  - name: B\n  - {name: A, later-parent: B}\n", "a.yaml:4:29: 'later-parent' names no object 'B' given after 'A' in the file"},
        {"  - {name: A, parent: B, later-parent: B}\n  - name: B\n", "a.yaml:3:5: an object has 'parent' or 'later-parent', not both"},
        {"  - {name: A, later-parent: B}\n  - name: B\n  - name: B\n",
         "a.yaml:3:29: 'later-parent' of 'A': path 'B' names 2 objects in the level, so a reference to it is ambiguous"},
    };
    for (const auto& fault : kFaults)
    {
        ContentNode node;
        ContentScene read;
        std::string error;
        ASSERT_TRUE(ReadContentText(std::string("scene: a\nobjects:\n") + fault.objects, "a.yaml", node, &error)) << error;
        EXPECT_FALSE(ReadContentScene(node, read, &error)) << fault.objects;
        EXPECT_EQ(error, fault.error);
    }
    // Only the objects given before the entry count: a later object of the parent's path is another.
    const ContentScene later = ReadScene("scene: a\nobjects:\n  - name: B\n  - {name: A, parent: B}\n  - name: B\n", "a.yaml");
    ASSERT_EQ(later.objects.size(), 2u);
    ASSERT_EQ(later.objects[0].children.size(), 1u);
    EXPECT_TRUE(later.objects[1].children.empty());
}

// A top-level entry with `later-parent: PATH` is made at its own place in the file, before the
// later object of that path (which may itself be an entry moved by its `parent`), and stands under
// it: a written order with a child before its parent. An earlier object of the path is not it.
TEST(ContentSceneTest, AnEntryWithALaterParentIsMadeBeforeItUnderIt)
{
    const ContentScene scene = ReadScene("scene: Menu\n"
                                         "objects:\n"
                                         "  - {name: HUD, children: [{name: Panel}]}\n"
                                         "  - {name: Label, later-parent: HUD/Panel/Corner}\n"
                                         "  - {name: Corner, parent: HUD/Panel}\n"
                                         "  - {name: Caption, later-parent: HUD}\n"
                                         "  - name: HUD\n",
                                         "Menu.yaml");
    EXPECT_EQ(MadeUnder(scene), (std::vector<std::string>{"HUD<", "HUD/Panel<HUD", "HUD/Panel/Corner/Label<HUD/Panel/Corner", "HUD/Panel/Corner<HUD/Panel",
                                              "HUD/Caption<HUD", "HUD<"}));
    ASSERT_EQ(scene.objects.size(), 2u);
    EXPECT_TRUE(scene.objects[0].children.size() == 1 && scene.objects[1].children.size() == 1);
    // Its faults are in the table of the test above.
}

// A `code: NAME` component names a code part of the builder alone; another key beside it stops
// the reading at the component.
TEST(ContentSceneTest, ACodeComponentNamesACodePartAlone)
{
    const ContentScene scene =
        ReadScene("scene: a\nobjects:\n  - {name: Hill, components: [{script: Ray}, {code: Hill Terrain}, {code: Disc, fields: {sprite: Sign}}]}\n", "a.yaml");
    ASSERT_EQ(scene.objects.at(0).components.size(), 3u);
    EXPECT_EQ(scene.objects[0].components[1].code, "Hill Terrain");
    EXPECT_TRUE(scene.objects[0].components[1].className.empty() && scene.objects[0].components[1].script.empty());
    // A code part's fields are the values it is made from.
    EXPECT_EQ(scene.objects[0].components[2].code, "Disc");
    ASSERT_NE(scene.objects[0].components[2].fields.Get("sprite"), nullptr);
    EXPECT_EQ(scene.objects[0].components[2].fields.Get("sprite")->text, "Sign");
    const struct
    {
        const char* component;
        const char* error;
    } kFaults[] = {
        {"{code: Hill Terrain, when: effects}", "a.yaml:3:31: a 'code' component names the builder's code part and its fields alone"},
        {"{code: Hill Terrain, class: TerrainCollider}", "a.yaml:3:31: a 'code' component names the builder's code part and its fields alone"},
        {"{code: [a]}", "a.yaml:3:38: 'code' must name a code part of the builder"},
    };
    for (const auto& fault : kFaults)
    {
        ContentNode node;
        ContentScene read;
        std::string error;
        ASSERT_TRUE(ReadContentText(std::string("scene: a\nobjects:\n  - {name: Hill, components: [") + fault.component + "]}\n", "a.yaml", node,
                                    &error));
        EXPECT_FALSE(ReadContentScene(node, read, &error)) << fault.component;
        EXPECT_EQ(error, fault.error);
    }
}

// A content object or component that names nothing of the level stops the build at its place: the
// level below has Rider (a Transform and the script RiderController), Rider/Back Wheel and Ground.
TEST(ContentSceneTest, NamesTheLevelLacksAreFaults)
{
    const auto hasObject = [](const std::string& path) { return path == "Rider" || path == "Rider/Back Wheel" || path == "Ground"; };
    const auto hasComponent = [](const std::string& path, const ContentComponent& component) {
        return path == "Rider" && (component.className == "Transform" || component.script == "RiderController");
    };
    const struct
    {
        const char* text;
        const char* error;  // empty: the file names only what the level has
    } cases[] = {
        {"scene: a\nobjects:\n  - name: Rider\n    components: [{class: Transform}, {script: RiderController}]\n"
         "    children: [{name: Back Wheel}]\n  - name: Ground\n",
         ""},
        {"scene: a\nobjects:\n  - name: Rider\n  - name: Grund\n", "level0.yaml:4:5: no object 'Grund' in the level"},
        {"scene: a\nobjects:\n  - name: Rider\n    children:\n      - name: Front Wheel\n",
         "level0.yaml:5:9: no object 'Rider/Front Wheel' in the level"},
        {"scene: a\nobjects:\n  - name: Back Wheel\n", "level0.yaml:3:5: no object 'Back Wheel' in the level"},
        {"scene: a\nobjects:\n  - name: Rider\n    components:\n      - script: RiderControler\n",
         "level0.yaml:5:9: object 'Rider' in the level has no script 'RiderControler' written from its content file"},
        {"scene: a\nobjects:\n  - name: Ground\n    components: [{class: Transform}]\n",
         "level0.yaml:4:18: object 'Ground' in the level has no class 'Transform' written from its content file"},
        // The first fault in the file is named, children before later objects.
        {"scene: a\nobjects:\n  - name: Rider\n    children: [{name: Hub}]\n  - name: Grund\n",
         "level0.yaml:4:16: no object 'Rider/Hub' in the level"},
        // A prefab file's roots are the prefabs: its faults name the prefab, not a level.
        {"prefab: a\nobjects:\n  - name: Rider\n  - name: Grund\n", "level0.yaml:4:5: no prefab 'Grund'"},
        {"prefab: a\nobjects:\n  - name: Rider\n    children: [{name: Front Wheel}]\n",
         "level0.yaml:4:16: no object 'Rider/Front Wheel' in prefab 'Rider'"},
        {"prefab: a\nobjects:\n  - name: Rider\n    children:\n      - name: Back Wheel\n        components: [{script: Spin}]\n",
         "level0.yaml:6:22: object 'Rider/Back Wheel' in prefab 'Rider' has no script 'Spin' written from its content file"},
    };
    for (const auto& c : cases)
    {
        ContentNode node;
        ContentScene scene;
        std::string error;
        ASSERT_TRUE(ReadContentText(c.text, "level0.yaml", node, &error)) << error;
        ASSERT_TRUE(ReadContentScene(node, scene, &error)) << error;
        EXPECT_EQ(CheckContentNamesTheLevel(scene, hasObject, hasComponent, &error), *c.error == 0) << c.text;
        if (*c.error != 0)
        {
            EXPECT_EQ(error, c.error) << c.text;
        }
    }
}

// An engine object's fields by the names its own transfer stores them under, a record written as
// a list among them, reach the object.
TEST(ContentEngineObjectTest, ATransformsFieldsReachIt)
{
    InitObjectRuntime();
    RegisterCoreEngineClasses();
    RunClassRegistrations();
    InitManagerContext();
    {
        Object* object = Object::CreateObjectOfClass(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Transform& transform = static_cast<Transform&>(*object);
        TypeTree tree;
        StoredValue values;
        std::string error;
        ASSERT_TRUE(ReadObjectValues(transform, tree, values, &error)) << error;
        ContentNode node;
        ASSERT_TRUE(ReadContentText("m_LocalPosition: {y: 1.5}\nm_LocalScale: [2, 3, 4]\n", "rider.yaml", node, &error)) << error;
        ASSERT_TRUE(ApplyContentFields(node, values, "Transform", nullptr, &error)) << error;
        ASSERT_TRUE(StoreObjectValues(transform, values, &error)) << error;
        EXPECT_EQ(transform.GetLocalPosition().x, 0.0f);
        EXPECT_EQ(transform.GetLocalPosition().y, 1.5f);
        EXPECT_EQ(transform.GetLocalScale().z, 4.0f);
        ASSERT_TRUE(ReadContentText("m_Father: null\n", "rider.yaml", node, &error));
        EXPECT_FALSE(ApplyContentFields(node, values, "Transform", nullptr, &error));
        EXPECT_EQ(error, "rider.yaml:1:1: field 'm_Father' of Transform: the file's tree gives the hierarchy's links");
    }
    DeleteLiveObjects();
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}
