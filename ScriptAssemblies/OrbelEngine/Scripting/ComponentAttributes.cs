using System;

namespace OrbelEngine
{
    // A script class that may exist only once on a game object.
    [AttributeUsage(AttributeTargets.Class, Inherited = false, AllowMultiple = false)]
    public sealed class SingleComponentAttribute : Attribute
    {
    }

    // The components a script class needs on its game object; the engine adds them with it.
    [AttributeUsage(AttributeTargets.Class, Inherited = false, AllowMultiple = true)]
    public sealed class RequiredComponentsAttribute : Attribute
    {
        public Type m_Type0;
        public Type m_Type1;
        public Type m_Type2;

        public RequiredComponentsAttribute(Type requiredComponent)
        {
            m_Type0 = requiredComponent;
        }

        public RequiredComponentsAttribute(Type requiredComponent, Type requiredComponent2)
        {
            m_Type0 = requiredComponent;
            m_Type1 = requiredComponent2;
        }

        public RequiredComponentsAttribute(Type requiredComponent, Type requiredComponent2, Type requiredComponent3)
        {
            m_Type0 = requiredComponent;
            m_Type1 = requiredComponent2;
            m_Type2 = requiredComponent3;
        }
    }

    // A script class that also runs while editing.
    [AttributeUsage(AttributeTargets.Class, Inherited = false, AllowMultiple = false)]
    public sealed class EditModeExecutionAttribute : Attribute
    {
    }
}
