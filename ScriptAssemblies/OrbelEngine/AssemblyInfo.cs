// The engine API's tests reach its internal members (the static-batching members of renderers
// among them).
[assembly: System.Runtime.CompilerServices.InternalsVisibleTo("OrbelEngine.Tests")]
