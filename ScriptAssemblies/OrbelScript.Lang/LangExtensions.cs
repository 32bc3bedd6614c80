using System;
using System.Globalization;

namespace OrbelScript.Lang
{
    // Operators and members the language adds to the core types: comparisons of a character with
    // a string, and `length` on strings and arrays. Late-bound calls find them once the runtime
    // services have registered this class.
    public static class LangExtensions
    {
        // The string holds exactly the one character.
        public static bool op_Equality(char c, string s)
        {
            return s.Length == 1 && s[0] == c;
        }

        public static bool op_Equality(string s, char c)
        {
            return op_Equality(c, s);
        }

        public static bool op_Inequality(char c, string s)
        {
            return !op_Equality(c, s);
        }

        public static bool op_Inequality(string s, char c)
        {
            return !op_Equality(c, s);
        }

        public static int get_length(Array array)
        {
            return array.Length;
        }

        // In UTF-16 code units.
        public static int get_length(string s)
        {
            return s.Length;
        }

        // The value's own conversion to a truth value.
        public static bool ToBool(object value)
        {
            return ((IConvertible)value).ToBoolean(null);
        }
    }

    // The language's global number conversions.
    public static class NumberBuiltins
    {
        public static int ParseInteger(string value)
        {
            return int.Parse(value, CultureInfo.InvariantCulture);
        }

        // Truncated toward zero; a value beyond 32 bits, an infinity or NaN fails with the
        // overflow error.
        public static int ParseInteger(float value)
        {
            return checked((int)checked((long)value));
        }

        public static int ParseInteger(double value)
        {
            return checked((int)checked((long)value));
        }

        public static int ParseInteger(int value)
        {
            return value;
        }

        public static float ParseFloat(string value)
        {
            return float.Parse(value, CultureInfo.InvariantCulture);
        }

        public static float ParseFloat(float value)
        {
            return value;
        }

        public static float ParseFloat(double value)
        {
            return (float)value;
        }

        public static float ParseFloat(int value)
        {
            return (float)value;
        }

        // A builtin of the language this runtime does not offer.
        public static object UnsupportedBuiltin(object value)
        {
            throw new NotSupportedException();
        }
    }
}
