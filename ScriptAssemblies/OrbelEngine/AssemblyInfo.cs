// The engine API's tests reach its internal members (the static-batching members of renderers
// among them).
[assembly: System.Runtime.CompilerServices.InternalsVisibleTo("OrbelEngine.Tests")]
// The widget toolkit checks its event cameras' stored axis names against the input manager.
[assembly: System.Runtime.CompilerServices.InternalsVisibleTo("WidgetToolkit")]
// The script host's own test scripts free and install event records directly.
[assembly: System.Runtime.CompilerServices.InternalsVisibleTo("MonoTestScripts")]
