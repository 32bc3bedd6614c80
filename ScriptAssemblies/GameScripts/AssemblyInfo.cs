// The game's C# tests reach the hooks it keeps for them.
[assembly: System.Runtime.CompilerServices.InternalsVisibleTo("GameScripts.Tests")]
