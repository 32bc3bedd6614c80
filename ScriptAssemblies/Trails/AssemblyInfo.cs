using System.Reflection;

[assembly: AssemblyTitle("ScriptUtilities")]
[assembly: AssemblyDescription("Behaviour scripts scenes attach: trails, pooled echo tweens and image effects")]
// The C# tests reach the hooks it keeps for them.
[assembly: System.Runtime.CompilerServices.InternalsVisibleTo("ScriptUtilities.Tests")]
