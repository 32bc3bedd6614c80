using System;

namespace OrbelEngine
{
    // Marks a field that is not public as one the engine stores with the scene.
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public sealed class SerializeField : Attribute
    {
    }
}
