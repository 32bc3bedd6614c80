using System;
using System.Collections.Generic;

namespace OrbelEngine
{
    // Answers the engine's questions about the attributes of script classes. Each walk goes from
    // the given class towards its bases and stops at MonoBehaviour; attributes count only on the
    // class that declares them.
    internal static class AttributeHelperEngine
    {
        // The most basic class of the chain that may exist only once on a game object, or null.
        [CalledFromEngine]
        static Type GetParentTypeDisallowingMultipleInclusion(Type type)
        {
            Stack<Type> chain = new Stack<Type>();
            for (; type != null && type != typeof(MonoBehaviour); type = type.BaseType)
                chain.Push(type);
            while (chain.Count > 0)
            {
                Type candidate = chain.Pop();
                if (candidate.GetCustomAttributes(typeof(SingleComponentAttribute), false).Length != 0)
                    return candidate;
            }
            return null;
        }

        // The components the chain requires, derived classes first; null when none asks for any.
        // A class right below MonoBehaviour with one attribute answers its three types as they are.
        [CalledFromEngine]
        static Type[] GetRequiredComponents(Type type)
        {
            List<Type> collected = null;
            for (; type != null && type != typeof(MonoBehaviour); type = type.BaseType)
            {
                object[] attributes = type.GetCustomAttributes(typeof(RequiredComponentsAttribute), false);
                if (collected == null && attributes.Length == 1 && type.BaseType == typeof(MonoBehaviour))
                {
                    RequiredComponentsAttribute only = (RequiredComponentsAttribute)attributes[0];
                    return new Type[] { only.m_Type0, only.m_Type1, only.m_Type2 };
                }
                foreach (object attribute in attributes)
                {
                    RequiredComponentsAttribute required = (RequiredComponentsAttribute)attribute;
                    if (collected == null)
                        collected = new List<Type>();
                    foreach (Type component in new Type[] { required.m_Type0, required.m_Type1, required.m_Type2 })
                        if (component != null)
                            collected.Add(component);
                }
            }
            return collected == null ? null : collected.ToArray();
        }

        [CalledFromEngine]
        static bool CheckIsEditorScript(Type type)
        {
            for (; type != null && type != typeof(MonoBehaviour); type = type.BaseType)
                if (type.GetCustomAttributes(typeof(EditModeExecutionAttribute), false).Length != 0)
                    return true;
            return false;
        }
    }
}
