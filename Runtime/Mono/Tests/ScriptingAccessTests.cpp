/*
 * Checks the thin access layer over the Mono runtime: strings, arrays, wrapper fields, boxed
 * values, class queries, constructors and GC handles. Several tests write through the layer and
 * read back with Mono's own functions, or the other way round, so a wrong offset or conversion
 * cannot cancel itself out. Classes come from the test script assembly or from the core library.
 * The fixture only makes sure that the runtime is up, and nothing here stops it again.
 */
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingMethod.h"
#include "Mono/Tests/ScriptingTestSupport.h"

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

using namespace scripting_test;

class ScriptingAccess : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(StartRuntime()); }
};

TEST_F(ScriptingAccess, StringsConvertTheSameThroughTheShortAndTheRuntimePath)
{
    // Lengths on both sides of 256, a character outside ASCII and an empty text, so that both
    // conversion paths are covered.
    const std::string ascii256(256, 'a');
    const std::string ascii257(257, 'b');
    const std::string accented = "x\xC3\xA9y"; // "xéy": one unit above 127
    for (const std::string& text : {ascii256, ascii257, accented, std::string()})
        EXPECT_EQ(ScriptingStringToStdString(ScriptingStringNewFromStdString(text)), text);
    // The text takes four bytes in UTF-8 but three UTF-16 units, and the length counts units.
    EXPECT_EQ(ScriptingStringLength(ScriptingStringNewFromStdString(accented)), 3);
    EXPECT_EQ(ScriptingStringToStdString(nullptr), "");
}

TEST_F(ScriptingAccess, StringCreationNeverGivesNull)
{
    ScriptingStringPtr fromNull = ScriptingStringNew(nullptr);
    ASSERT_NE(fromNull, nullptr);
    EXPECT_EQ(ScriptingStringLength(fromNull), 0);
    ASSERT_NE(ScriptingStringNewFromUTF16(nullptr), nullptr);
    // Invalid UTF-8 is refused by the runtime: the empty string, not null.
    ScriptingStringPtr invalid = ScriptingStringNew("\xFF\xFE");
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(ScriptingStringLength(invalid), 0);
    // The length wins over the terminator: three of the six characters are taken.
    EXPECT_EQ(ScriptingStringToStdString(ScriptingStringNewWithLength("abcdef", 3)), "abc");
    const char16_t units[] = u"h\u00e9";
    EXPECT_EQ(ScriptingStringToStdString(ScriptingStringNewFromUTF16(units)), "h\xC3\xA9");
}

// A script string with a surrogate without its other half converts with U+FFFD in its place,
// short or long, beside a NUL.
TEST_F(ScriptingAccess, LoneSurrogatesConvertToTheReplacementCharacter)
{
    const std::u16string longText = std::u16string(300, u'e') + u'\xD800';
    // The second text needs its explicit length of 4, since a NUL would otherwise end it after one
    // unit. Its literal is split so that the b is not read as another hex digit of the escape.
    const std::u16string texts[] = {u"x\xD800", std::u16string(u"a\0\xDC00" u"b", 4), longText};
    // The replacement character takes three bytes in UTF-8, so the second text is 1 + 1 + 3 + 1 =
    // 6 bytes long.
    const std::string expected[] = {"x\xEF\xBF\xBD", std::string("a\0\xEF\xBF\xBD" "b", 6), std::string(300, 'e') + "\xEF\xBF\xBD"};
    for (size_t i = 0; i < 3; ++i)
    {
        // Built from raw units by Mono itself, because valid UTF-8 cannot carry half a surrogate
        // pair.
        MonoString* text = mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(texts[i].data()),
                                                 int(texts[i].size()));
        EXPECT_EQ(ScriptingStringToStdString(text), expected[i]) << i;
    }
}

TEST_F(ScriptingAccess, ArraysLayOutElementsFromTheRuntimeOffsets)
{
    ScriptingArrayPtr ints = ScriptingArrayNew(mono_get_int32_class(), 4);
    ASSERT_EQ(ScriptingArrayLength(ints), 4);
    EXPECT_EQ(ScriptingArrayLength(nullptr), 0);
    for (int i = 0; i < 4; ++i)
        *static_cast<int*>(ScriptingArrayElementAddress(ints, i, sizeof(int))) = i * 11;
    // Mono's own accessor reads what was written through the computed address: element 3 holds 3 *
    // 11 = 33.
    EXPECT_EQ(mono_array_get(ints, int, 3), 33);
    // Neighbouring elements must lie exactly one element size apart.
    EXPECT_EQ(static_cast<char*>(ScriptingArrayElementAddress(ints, 1, 4)) -
                  static_cast<char*>(ScriptingArrayElementAddress(ints, 0, 4)),
              4);

    ScriptingArrayPtr strings = ScriptingArrayNew(mono_get_string_class(), 2);
    ScriptingArraySetObjectElement(strings, 1, reinterpret_cast<MonoObject*>(ScriptingStringNew("second")));
    // Elements of a new object array are null until they are set.
    EXPECT_EQ(ScriptingArrayGetObjectElement(strings, 0), nullptr);
    EXPECT_EQ(ScriptingStringToStdString(ScriptingArrayGetStringElement(strings, 1)), "second");

    ScriptingArrayPtr grid = ScriptingArrayNew2D(2, 3, mono_get_single_class());
    ASSERT_NE(grid, nullptr);
    // The length of a two-dimensional array counts all its elements, 2 * 3 = 6.
    EXPECT_EQ(ScriptingArrayLength(grid), 6);
    EXPECT_EQ(mono_class_get_rank(ScriptingObjectGetClass(reinterpret_cast<MonoObject*>(grid))), 2);
}

TEST_F(ScriptingAccess, WrapperFieldsAreReadAndWrittenAtTheRuntimeOffsets)
{
    ScriptingClassPtr riderClass = TestClass("Rider");
    ScriptingObjectPtr rider = ScriptingObjectNew(riderClass);
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(ScriptingObjectGetInstanceID(rider), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(rider), nullptr);
    // Only the address is used, as a non-null pointer that is easy to recognise.
    int native = 0;
    ScriptingObjectSetInstanceID(rider, 1234);
    ScriptingObjectSetCachedPtr(rider, &native);
    EXPECT_EQ(ScriptingObjectGetInstanceID(rider), 1234);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(rider), &native);
    // The script's own field is untouched by the wrapper words.
    MonoClassField* updates = mono_class_get_field_from_name(riderClass, "updates");
    // Starts at -1, so that reading 0 proves both that the read took place and that the two writes
    // did not spill into the script's field.
    int value = -1;
    mono_field_get_value(rider, updates, &value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ScriptingObjectGetInstanceID(nullptr), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(nullptr), nullptr);
}

TEST_F(ScriptingAccess, BoxedTrueOnlyForBooleans)
{
    EXPECT_TRUE(IsBoxedTrue(ScriptingBoxBool(true)));
    EXPECT_FALSE(IsBoxedTrue(ScriptingBoxBool(false)));
    // The payload is not zero, yet the answer is false: the class of the box decides before its
    // value.
    EXPECT_FALSE(IsBoxedTrue(ScriptingBoxInt(1)));
    EXPECT_FALSE(IsBoxedTrue(nullptr));
}

TEST_F(ScriptingAccess, ClassQueries)
{
    ScriptingHost& host = GetScriptingHost();
    ScriptingClassPtr behaviour = host.assemblies.FindEngineClass("MonoBehaviour", false);
    ScriptingClassPtr rider = TestClass("Rider");
    EXPECT_TRUE(ScriptingClassIsSubclassOf(rider, behaviour));
    // A class counts as a subclass of itself, so callers need no separate test for equality.
    EXPECT_TRUE(ScriptingClassIsSubclassOf(rider, rider));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(behaviour, rider));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(TestClass("Rider"), host.assemblies.FindEngineClass("Object", false)));
    EXPECT_TRUE(ScriptingClassIsAbstract(TestClass("AbstractBehaviour")));
    EXPECT_TRUE(ScriptingClassIsInterfaceOrGenericParameter(TestClass("IScriptLike")));
    EXPECT_FALSE(ScriptingClassIsInterfaceOrGenericParameter(rider));
    // Metadata names carry a backtick and the number of type parameters.
    EXPECT_TRUE(ScriptingClassIsGeneric(TestClass("GenericBehaviour`1")));
    // The name comes without the file extension.
    EXPECT_STREQ(ScriptingClassGetAssemblyName(rider), "MonoTestScripts");
    EXPECT_STREQ(ScriptingClassGetNamespace(rider), "MonoTests");
    EXPECT_EQ(ScriptingClassFromSystemType(ScriptingClassToSystemType(rider), host.types), rider);
    EXPECT_EQ(ScriptingClassToSystemType(nullptr), nullptr);
}

TEST_F(ScriptingAccess, GenericListBackingArrayOnlyForTheCoreLibraryList)
{
    // A lookup by name gives the open generic definition, with no element type bound to it.
    MonoClass* listOfInt = mono_class_from_name(mono_get_corlib(), "System.Collections.Generic", "List`1");
    ASSERT_NE(listOfInt, nullptr);
    EXPECT_TRUE(IsGenericListClass(listOfInt));
    ScriptingFieldPtr items = GetGenericListArrayField(listOfInt);
    ASSERT_NE(items, nullptr);
    // Rank 1 shows that the field is a one-dimensional array, the list's storage.
    EXPECT_EQ(mono_class_get_rank(ScriptingFieldGetClass(items)), 1);
    // Being generic is not enough: another generic class gives null.
    EXPECT_EQ(GetGenericListArrayField(TestClass("GenericBehaviour`1")), nullptr);
}

TEST_F(ScriptingAccess, DefaultConstructorRunsOnlyAParameterlessOne)
{
    ScriptingObjectPtr calculator = ScriptingObjectNew(TestClass("Calculator"));
    // A made-up non-null value that is never followed. Finding null afterwards proves that the
    // call wrote the result.
    ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(1);
    ScriptingObjectRunDefaultConstructor(calculator, &exception);
    EXPECT_EQ(exception, nullptr);
    int offset = 0;
    mono_field_get_value(calculator, mono_class_get_field_from_name(TestClass("Calculator"), "offset"), &offset);
    // A new object alone would hold 0 here. The 100 comes from the constructor.
    EXPECT_EQ(offset, 100);

    ScriptingObjectPtr onlyInt = ScriptingObjectNew(TestClass("OnlyIntConstructor"));
    // Set again, because the result must be reset to null even when the class has no constructor
    // that can be run.
    exception = reinterpret_cast<ScriptingExceptionPtr>(1);
    ScriptingObjectRunDefaultConstructor(onlyInt, &exception);
    EXPECT_EQ(exception, nullptr);

    LogCapture log;
    // This variant has no exception result. The failure reaches the caller as a single log entry.
    ScriptingObjectRunDefaultConstructorLogged(ScriptingObjectNew(TestClass("ThrowingConstructor")));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].mode, kScriptingLogScriptException);
    EXPECT_NE(log.Entries()[0].message.find("constructor failure"), std::string::npos);
}

TEST_F(ScriptingAccess, GCHandlesKeepTheirTarget)
{
    ScriptingObjectPtr object = ScriptingObjectNew(TestClass("Calculator"));
    ScriptingGCHandle handle = ScriptingGCHandleNew(object);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), object);
    // A handle keeps its target alive until it is freed, so each one made needs this call.
    ScriptingGCHandleFree(handle);
}
