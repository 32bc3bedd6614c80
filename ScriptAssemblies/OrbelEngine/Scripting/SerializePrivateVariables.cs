using System;

namespace OrbelEngine
{
    // Marks a class whose private fields are serialized as well as its public ones.
    [AttributeUsage(AttributeTargets.Class, Inherited = true, AllowMultiple = false)]
    public sealed class SerializePrivateVariables : Attribute
    {
    }
}
