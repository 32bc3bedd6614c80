using System;
using System.Reflection;
using System.Security;

namespace OrbelEngine
{
    // The script API's web-security helpers: the support method looked up by name in the support
    // type, the rendering of 8-byte tokens, and the fixed answers of the policy questions.
    public static class WebSecurityUtilities
    {
        // The support type and the engine assembly it lives in: fixed names, never taken from a
        // script or from data, so no caller can have an arbitrary assembly loaded.
        const string kSupportTypeName = "OrbelEngine.WebSecuritySupport";
        const string kSupportAssemblyName = "OrbelEngine";
        static readonly string[] kEngineAssemblies = { "OrbelEngine" };

        // The type of that name in the named engine assembly, or null; any other assembly name
        // gives null before anything is loaded.
        internal static Type GetSupportType(string typeName, string assemblyName)
        {
            if (Array.IndexOf(kEngineAssemblies, assemblyName) < 0)
                return null;
            Assembly assembly = Assembly.Load(assemblyName);
            return assembly != null ? assembly.GetType(typeName) : null;
        }

        public static MethodInfo GetSupportMethod(string methodName)
        {
            Type type = GetSupportType(kSupportTypeName, kSupportAssemblyName);
            if (type == null)
                throw new SecurityException("The web security support is not available");
            MethodInfo method = type.GetMethod(methodName, BindingFlags.Public | BindingFlags.Static | BindingFlags.Instance);
            if (method == null)
                throw new SecurityException("The web security support has no method " + methodName);
            return method;
        }

        // The first eight bytes in hexadecimal; "" for a missing or shorter token.
        public static string TokenToHex(byte[] token)
        {
            if (token == null || token.Length < 8)
                return "";
            return string.Format("{0:x2}{1:x2}{2:x2}{3:x2}{4:x2}{5:x2}{6:x2}{7:x2}",
                token[0], token[1], token[2], token[3], token[4], token[5], token[6], token[7]);
        }

        // The player runs no sandbox: nothing is blocked and every origin is trusted.
        public static bool IsBlockedByPolicy(string host, int port) { return false; }
        public static bool RequiresPolicyFile(string url) { return false; }
        public static bool IsSandboxed(string assemblyName) { return false; }
        public static bool IsOriginAllowed(string origin, string url) { return true; }
        public static bool IsPortAllowed(string host, int port) { return true; }
    }
}
