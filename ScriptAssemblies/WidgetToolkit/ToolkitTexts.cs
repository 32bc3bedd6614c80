// The toolkit's fixed texts: shader and shader property names (the shaders under
// Tools/DemoData/Shaders/WidgetToolkit/ declare the same ones), default object names, preference
// keys and log messages. One place, so that the shaders and the code cannot drift apart.
public static class ToolkitTexts
{
    // The widgets' plain shader, used by a batch whose widgets name no shader of their own.
    public const string DefaultShader = "Toolkit/Unlit Transparent Colored";
    // The clipping variants are named prefix + shader name + " " + number of soft-clipping panels.
    public const string ClipVariantPrefix = "Hidden/";
    // The single-clip variant of the old layout, which reads its clip rectangle from the main
    // texture's offset and scale.
    public const string LegacyClipSuffix = " (SoftClip)";
    // An old shader name that maps onto the current one.
    public const string RenamedShaderOld = "Toolkit/Legacy/";
    public const string RenamedShaderNew = "Toolkit/";
    // Vector properties of the clipping shaders, one pair per nesting level 0 to 3.
    public static readonly string[] ClipRangeProperties = { "_ClipRange0", "_ClipRange1", "_ClipRange2", "_ClipRange3" };
    public static readonly string[] ClipArgsProperties = { "_ClipArgs0", "_ClipArgs1", "_ClipArgs2", "_ClipArgs3" };
    // The legacy variant's edge sharpness.
    public const string LegacyClipSharpness = "_ClipSharpness";

    public const string DefaultBatchMeshName = "Toolkit Batch";
    public const string RootName2D = "UI Root";
    public const string RootName3D = "UI Root (3D)";
    // The layer a new UI root goes on, and the one tried when no layer has that name.
    public const string RootLayer = "UI";
    public const string RootLayerFallback = "2D UI";
    public const string SoundVolumeKey = "Sound";
    public const string NullTypeName = "Null";
    public const string NullCallbackTarget = "<null>";
    public const char PathSeparator = '/';
    public const char BitGroupSeparator = ' ';
    // Suffix of the temporary file a save writes before renaming it over the old one.
    public const string SavingSuffix = ".saving";
    public const string RefusedFileName = "Refused a file name that leaves the persistent data folder: ";
    public const string NoPersistentFolder = "There is no persistent data folder; the file was refused: ";
    public const string StartCallback = "Start";
    public const string UpdateCallback = "Update";
    public const string LateUpdateCallback = "LateUpdate";
    public const string CameraFitUnderRoot = "An orthographic camera fit under a screen root fights its scaling; it was switched off";
    public const string EditorOnlyTag = "EditorOnly";

    public const string SetterNotSupported = " does not have a settable material, texture or shader";
    public const string WidgetLayerMoved = "A widget must be on the layer of its panel; it was moved there";
    public const string InvalidGeometry = "Toolkit batch geometry is invalid, vertex count: ";
    public const string TooManyVertices = "Too many vertices in one toolkit batch: ";
    public const string TilingStopped = "A tiled image reached the vertex limit of one toolkit batch; its tiling stops there: ";
    public const string SpriteNotRectanglePacked = "The engine sprite is not packed as a rectangle; the widget draws nothing: ";
    public const string ClipShaderMissing = "No clipping shader for ";
    public const string ClipRotated = "Panel clipping works only without rotation about x and y";
    public const string OrthoFitDisabled = "The screen root scales the interface itself; its orthographic camera fit was switched off";
    public const string BroadcastWithoutArgument = "A broadcast with an argument needs one";
    public const string NoCameraForLayer = "No camera draws layer ";
    public const string EventCameraWithoutCamera = "An event camera needs a camera on its object; it is left out: ";
    public const string KeySwitchedOff = "The input has no such key; it is switched off: ";
    public const string AxisSwitchedOff = "The input manager has no such axis; it is switched off: ";
    public const string DebugOverlayName = "_Toolkit Debug Overlay";
    public const string DebugOverlayHitLabel = "Last hit: ";
    public const string DebugValueSeparator = ", ";
    public const char DebugPathRemoved = '"';
    public const string VolumeTweenWithoutSource = "A volume tween needs an audio source on its object; it was switched off";
    public const string CallbackListMissing = "No callback list to add to";
    public const string CallbackMethodMissing = "Could not find method '{0}' on {1}";
    public const string CallbackMethodHasResult = "{0}.{1} returns a value; a callback must not";
    public const string CallbackFailed = "Callback {0}.{1} failed: {2}\nExpected parameters: {3}\nGiven arguments: {4}";
    public const string CallbackSeparator = "/";
    public const string CallbackNoMethod = "[no method]";
    public const string CallbackRawFunction = "[function]";
    public const string CallbackListSeparator = ", ";
    public const string CallbackEmptyList = "<none>";
    // The submit notification a relay forwards (the event system itself sends none).
    public const string SubmitNotification = "OnSubmitted";
    public const string RelayLoop = "The relay's message came back to it while it was forwarding; it was not sent again: ";
    public const string CallbackHashText = "UIEventCallback";
    public const string PropertyRefHashText = "UIPropertyRef";
    public const string PropertyRefSeparator = ".";
    public const string PropertyRefNoMember = "[no member]";
    public const string PropertyNullText = "null";
    public const string PropertyConversionFailed = "Unable to convert {0} to {1}";

    // Shaders whose names carry this text expect premultiplied-alpha colours.
    public const string PremultipliedMarker = "Premultiplied";
    // Shaders whose names carry this text read four glyph sheets from the four colour channels.
    public const string PackedFontMarker = "Packed";
    public const string DefaultSpriteName = "Sprite";
    public const string DefaultLegacySpriteName = "Legacy Sprite";
    public const string ReplacementLoop = "The replacement would close a loop of replacements; it was refused: ";
    public const string ReplacementLoopIgnored = "The replacements come back in a loop, which is ignored: it answers for itself: ";

    // Inline markup: bold, italic, underline and strike, their ends, the script tags and their
    // ends, and the link tags.
    public static readonly string[] StyleTags = { "[b]", "[i]", "[u]", "[s]" };
    public static readonly string[] StyleEndTags = { "[/b]", "[/i]", "[/u]", "[/s]" };
    public const string SubscriptTag = "[sub]";
    public const string SuperscriptTag = "[sup]";
    public const string SubscriptEndTag = "[/sub]";
    public const string SuperscriptEndTag = "[/sup]";
    public const string LinkStartTag = "[url=";
    public const string LinkEndTag = "[/url]";
    // Characters the engine font is asked for to find its baseline: the first ends in ')', the
    // fallback is 'A'.
    public const string BaselineProbe = "(A)";
    public const string BaselineProbeFallback = "A";

    // Text input: stored and placeholder texts write a line break as this two-character escape;
    // the hidden-text keyboard is kept holding the sentinel so that a backspace still reaches the
    // field; a password is masked with '*', or with the fallback where a bitmap font lacks '*'.
    public const string LineBreakEscape = "\\n";
    public const string LineBreak = "\n";
    // On platform code 22 a field's new value has its CR LF pairs turned into line feeds.
    public const string PlatformLineBreakEscape = "\r\n";
    public const string PlatformLineBreak = "\n";
    public const string HiddenKeyboardSentinel = "|";
    public const char PasswordMask = '*';
    public const char PasswordMaskFallback = '\u2022';
    public const string SelectionQuadName = "Input Selection";
    public const string CaretQuadName = "Input Caret";
    public const string JustifiedInputLabel = "A text input's label cannot be justified; it was aligned left";
    public const string PasswordNotStored = "A password field never keeps its value in the player preferences; its key is not used: ";

    // Localisation: the preference key of the chosen language, the language used when none was
    // chosen, the resource name of the comma-separated table, the name of its key column and the
    // suffix of a key's device-specific variant. Key-value files start comments with the marker.
    public const string LanguageKey = "Language";
    public const string DefaultLanguage = "English";
    // The preference key of a remembered menu choice without a key name of its own: this prefix
    // and the object's name.
    public const string OptionMemoryKeyPrefix = "Option ";
    public const string LocalizationTable = "Localization";
    public const string KeyColumn = "KEY";
    public const string DeviceSuffix = " Mobile";
    public const string CommentMarker = "//";
    public const string DuplicateLocalizationKey = "Unable to add '{0}' to the localisation table: {1}";
    public const string UnclosedQuotedCell = "A row of the comma-separated text ends inside a quoted cell; it was dropped: ";
}
