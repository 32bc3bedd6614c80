using System;

namespace OrbelEngine
{
    // Marks a serialized field that editing tools do not show; the player only keeps the mark.
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public sealed class HideInInspector : Attribute
    {
    }
}
