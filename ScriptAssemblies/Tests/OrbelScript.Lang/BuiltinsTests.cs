using System;
using System.Collections;
using Boo.Lang;
using Boo.Lang.Runtime;
using NUnit.Framework;
using OrbelScript.Lang;

namespace OrbelScript.Lang.Tests
{
    [TestFixture]
    public class BuiltinsTests
    {
        [TestCase('a', "a", true)]
        [TestCase('a', "ab", false)]
        [TestCase('a', "", false)]
        [TestCase('a', "b", false)]
        [TestCase('\u00e9', "\u00e9", true)]
        public void ACharacterEqualsAOneCharacterString(char c, string s, bool equal)
        {
            Assert.AreEqual(equal, LangExtensions.op_Equality(c, s));
            Assert.AreEqual(equal, LangExtensions.op_Equality(s, c));
            Assert.AreEqual(!equal, LangExtensions.op_Inequality(c, s));
            Assert.AreEqual(!equal, LangExtensions.op_Inequality(s, c));
        }

        [Test]
        public void LengthsCountCodeUnitsAndElements()
        {
            Assert.AreEqual(2, LangExtensions.get_length("\ud83d\ude00"), "one character outside the basic plane is two units");
            Assert.AreEqual(0, LangExtensions.get_length(""));
            Assert.AreEqual(3, LangExtensions.get_length(new double[3]));
            Assert.Throws<NullReferenceException>(() => LangExtensions.get_length((string)null));
            Assert.Throws<NullReferenceException>(() => LangExtensions.op_Equality('a', null));
            Assert.IsTrue(LangExtensions.ToBool(1));
            Assert.IsFalse(LangExtensions.ToBool("False"));
        }

        [TestCase(2.9, 2)]
        [TestCase(-2.9, -2)]
        [TestCase(2147483647.9, 2147483647)]
        [TestCase(-2147483648.5, -2147483648)]
        public void ParseIntegerTruncatesTowardZero(double value, int expected)
        {
            Assert.AreEqual(expected, NumberBuiltins.ParseInteger(value));
        }

        [TestCase(3.0e9)]
        [TestCase(2147483648.0)]
        [TestCase(-2147483649.0)]
        [TestCase(1e20)]
        [TestCase(double.NaN)]
        [TestCase(double.PositiveInfinity)]
        public void ParseIntegerOfValuesBeyond32BitsOverflows(double value)
        {
            Assert.Throws<OverflowException>(() => NumberBuiltins.ParseInteger(value));
        }

        [Test]
        public void ParseIntegerOfOtherKinds()
        {
            Assert.AreEqual(2, NumberBuiltins.ParseInteger(2.9f));
            Assert.AreEqual(-2, NumberBuiltins.ParseInteger(-2.9f));
            Assert.Throws<OverflowException>(() => NumberBuiltins.ParseInteger(3.0e9f));
            Assert.Throws<OverflowException>(() => NumberBuiltins.ParseInteger(float.NaN));
            Assert.AreEqual(-42, NumberBuiltins.ParseInteger("-42"));
            Assert.AreEqual(5, NumberBuiltins.ParseInteger(5));
            Assert.Throws<OverflowException>(() => NumberBuiltins.ParseInteger("2147483648"));
            Assert.Throws<FormatException>(() => NumberBuiltins.ParseInteger("4x"));
        }

        [Test]
        public void ParseFloatRoundsToSinglePrecision()
        {
            Assert.AreEqual(16777216f, NumberBuiltins.ParseFloat(16777217));
            Assert.AreEqual(16777220f, NumberBuiltins.ParseFloat(16777219), "a tie rounds to the even neighbour");
            Assert.AreEqual(0.1f, NumberBuiltins.ParseFloat(0.1));
            Assert.AreEqual(1.5f, NumberBuiltins.ParseFloat("1.5"));
            Assert.AreEqual(2.5f, NumberBuiltins.ParseFloat(2.5f));
            Assert.Throws<NotSupportedException>(() => NumberBuiltins.UnsupportedBuiltin(1));
        }
    }

    class Celsius
    {
        public readonly double degrees;
        public Celsius(double degrees) { this.degrees = degrees; }
        public static implicit operator double(Celsius c) { return c.degrees; }
        public static explicit operator Celsius(int degrees) { return new Celsius(degrees); }
    }

    class Calculator
    {
        public string Add(int a, int b) { return "int"; }
        public string Add(double a, double b) { return "double"; }
        public string Add(object a, object b) { return "object"; }
        public double Half(double value) { return value / 2; }
        public static string Name() { return "calculator"; }
        public void Fail() { throw new InvalidOperationException("from the call"); }
    }

    [TestFixture]
    public class LateBindingTests
    {
        [Test]
        public void CoercionTriesIdentityCoercibleThenConversionOperators()
        {
            object text = "text";
            Assert.AreSame(text, RuntimeServices.Coerce(text, typeof(IEnumerable)));
            Assert.AreEqual(21.5, RuntimeServices.Coerce(new Celsius(21.5), typeof(double)));
            Assert.AreEqual(3.0, ((Celsius)RuntimeServices.Coerce(3, typeof(Celsius))).degrees);
            CollectionAssert.AreEqual(new object[] { 1 }, (IEnumerable)RuntimeServices.Coerce(new CoercesToCollection(1), typeof(ICollection)));
            object unrelated = new Calculator();
            Assert.AreSame(unrelated, RuntimeServices.Coerce(unrelated, typeof(string)), "unchanged, so the caller's cast fails");
            Assert.IsNull(RuntimeServices.Coerce(null, typeof(string)));
        }

        [Test]
        public void InvokePicksTheOverloadThatFitsBest()
        {
            Calculator calculator = new Calculator();
            Assert.AreEqual("int", RuntimeServices.Invoke(calculator, "Add", new object[] { 1, 2 }));
            Assert.AreEqual("double", RuntimeServices.Invoke(calculator, "Add", new object[] { 1.0, 2.0 }));
            Assert.AreEqual("object", RuntimeServices.Invoke(calculator, "Add", new object[] { "a", null }));
            Assert.AreEqual(1.5, RuntimeServices.Invoke(calculator, "Half", new object[] { 3 }), "an int widens to a double");
            Assert.AreEqual(10.0, RuntimeServices.Invoke(calculator, "Half", new object[] { new Celsius(20) }));
            Assert.AreEqual("calculator", RuntimeServices.Invoke(typeof(Calculator), "Name", null));

            Assert.Throws<MissingMethodException>(() => RuntimeServices.Invoke(calculator, "Add", new object[] { 1 }));
            Assert.Throws<MissingMethodException>(() => RuntimeServices.Invoke(calculator, "Subtract", new object[0]));
            Assert.Throws<NullReferenceException>(() => RuntimeServices.Invoke(null, "Add", new object[] { 1, 2 }));
            InvalidOperationException error = Assert.Throws<InvalidOperationException>(() => RuntimeServices.Invoke(calculator, "Fail", null));
            Assert.AreEqual("from the call", error.Message, "the called code's own error reaches the caller");
        }

        [Test]
        public void PropertiesThatDoNotExistRaiseMissingMember()
        {
            Assert.Throws<MissingMemberException>(() => RuntimeServices.GetProperty(new Calculator(), "nothing"));
            Assert.Throws<MissingMemberException>(() => RuntimeServices.SetProperty(new Calculator(), "nothing", 1));
            Assert.Throws<NullReferenceException>(() => RuntimeServices.SetProperty(null, "nothing", 1));
            Assert.AreEqual(2, RuntimeServices.UnboxInt32(2.0f));
            Assert.Throws<InvalidCastException>(() => RuntimeServices.UnboxInt32("2"));
            Assert.AreEqual("1,,x", Builtins.join(new object[] { 1, null, "x" }, ","));
        }
    }
}
