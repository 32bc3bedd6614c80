using System;

// Attributes without behaviour: they only mark members and classes of the script API, for the
// tools that read the assemblies and for readers of the code.
namespace OrbelEngine
{
    // A member the engine calls by name from native code.
    [AttributeUsage(AttributeTargets.All, Inherited = false)]
    public sealed class CalledFromEngineAttribute : Attribute
    {
        public CalledFromEngineAttribute() { }
        public CalledFromEngineAttribute(string calledAs) { }
    }

    // A member that must stay when unused code is removed from the assemblies.
    [AttributeUsage(AttributeTargets.All, Inherited = false)]
    public sealed class KeepMemberAttribute : Attribute
    {
    }

    // A member whose name native code relies on.
    [AttributeUsage(AttributeTargets.All, Inherited = false)]
    public sealed class KeepNameAttribute : Attribute
    {
    }

    // An internal call bound without a managed wrapper around it.
    [AttributeUsage(AttributeTargets.Method | AttributeTargets.Property, Inherited = false)]
    public sealed class DirectInternalCallAttribute : Attribute
    {
    }

    // A member that the engine's native code may call from any thread.
    [AttributeUsage(AttributeTargets.Method | AttributeTargets.Property | AttributeTargets.Constructor, Inherited = false)]
    public sealed class AnyThreadAttribute : Attribute
    {
    }

    // A parameter that the engine writes into.
    [AttributeUsage(AttributeTargets.Parameter, Inherited = false)]
    public sealed class WrittenByEngineAttribute : Attribute
    {
    }

    // The value an optional parameter of an overload set stands for, as documentation shows it.
    [AttributeUsage(AttributeTargets.Parameter, Inherited = false)]
    public sealed class DocumentedDefaultAttribute : Attribute
    {
        public DocumentedDefaultAttribute(string value) { }
    }

    // A member left out of the script API's documentation.
    [AttributeUsage(AttributeTargets.All, Inherited = false)]
    public sealed class HideFromDocumentationAttribute : Attribute
    {
    }

    // A member that the second script language's runtime does not convert.
    [AttributeUsage(AttributeTargets.All, Inherited = false)]
    public sealed class SkipScriptConversionAttribute : Attribute
    {
    }

    // Where a component appears in the editing tools' component menu.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class ComponentMenuAttribute : Attribute
    {
        public ComponentMenuAttribute(string menuPath) { }
        public ComponentMenuAttribute(string menuPath, int order) { }
    }

    // A method the editing tools offer in a script's context menu.
    [AttributeUsage(AttributeTargets.Method, Inherited = false, AllowMultiple = false)]
    public sealed class ContextMenuItemAttribute : Attribute
    {
        public ContextMenuItemAttribute(string itemName) { }
    }

    // A page that documents a script class.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class HelpLinkAttribute : Attribute
    {
        public HelpLinkAttribute(string url) { }
    }

    // A game object whose picking in the editing tools selects it rather than its children.
    [AttributeUsage(AttributeTargets.Class, Inherited = true)]
    public sealed class SelectionRootAttribute : Attribute
    {
    }

    // An image effect that runs before the transparent geometry is drawn.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }

    // An image effect that turns high-range colours into displayable ones.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectTransformsToLDR : Attribute
    {
    }
}
