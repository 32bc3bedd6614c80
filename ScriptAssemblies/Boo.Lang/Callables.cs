using System;
using System.Collections;
using System.Text;

namespace Boo.Lang
{
    // A value that can be called with its arguments in an object array.
    public interface ICallable
    {
        object Call(object[] args);
    }

    // Functions of the language that the compiled scripts and the language's library call.
    public static class Builtins
    {
        // The text of each item, null items as empty texts, with the separator between items.
        public static string join(IEnumerable items, string separator)
        {
            if (items == null)
                throw new ArgumentNullException("items");
            StringBuilder text = new StringBuilder();
            bool first = true;
            foreach (object item in items)
            {
                if (!first)
                    text.Append(separator);
                first = false;
                if (item != null)
                    text.Append(item.ToString());
            }
            return text.ToString();
        }
    }
}

namespace Boo.Lang.Runtime
{
    // A value that converts itself to the types it can stand for.
    public interface ICoercible
    {
        object Coerce(Type to);
    }

    // The runtime's own error: a late-bound operation the runtime cannot carry out.
    [Serializable]
    public class RuntimeException : Exception
    {
        public RuntimeException() {}
        public RuntimeException(string message) : base(message) {}
        public RuntimeException(string message, Exception inner) : base(message, inner) {}
    }
}
