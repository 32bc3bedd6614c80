namespace OrbelEngine
{
    // The fixed names of the immediate-mode GUI: the control kinds whose text hashes are their
    // control-ID hints, the skin's built-in style names (in the order the skin builds them) and
    // the suffixes a toolbar appends to its style's name for its first, middle and last buttons
    // and those a scroll bar appends for its thumb and buttons.
    internal static class GUIConstants
    {
        internal const string BoxHintName = "Box";
        internal const string RepeatButtonHintName = "repeatButton";
        internal const string ToggleHintName = "Toggle";
        internal const string ButtonGridHintName = "ButtonGrid";
        internal const string SliderHintName = "Slider";
        internal const string BeginGroupHintName = "BeginGroup";
        internal const string ScrollViewHintName = "scrollView";

        internal const string ToolbarFirstSuffix = "left";
        internal const string ToolbarMiddleSuffix = "mid";
        internal const string ToolbarLastSuffix = "right";

        // The suffixes a scroll bar appends to its style's name for its thumb and step buttons.
        internal const string ScrollbarThumbSuffix = "thumb";
        internal const string ScrollbarLeftButtonSuffix = "leftbutton";
        internal const string ScrollbarRightButtonSuffix = "rightbutton";
        internal const string ScrollbarUpButtonSuffix = "upbutton";
        internal const string ScrollbarDownButtonSuffix = "downbutton";

        internal static readonly string[] BuiltinStyleNames = {
            "box", "button", "toggle", "label", "window", "textfield", "textarea",
            "horizontalslider", "horizontalsliderthumb", "verticalslider", "verticalsliderthumb",
            "horizontalscrollbar", "horizontalscrollbarthumb", "horizontalscrollbarleftbutton",
            "horizontalscrollbarrightbutton", "verticalscrollbar", "verticalscrollbarthumb",
            "verticalscrollbarupbutton", "verticalscrollbardownbutton", "scrollview",
        };
    }
}
