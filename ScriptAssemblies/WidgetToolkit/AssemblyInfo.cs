using System.Reflection;

[assembly: AssemblyTitle("WidgetToolkit")]
[assembly: AssemblyDescription("The retained-mode UI widget toolkit: widgets, panels and their draw batches")]
