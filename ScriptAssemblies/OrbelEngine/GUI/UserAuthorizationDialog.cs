namespace OrbelEngine
{
    // The engine's permission dialog: while a request for the web camera or the microphone
    // waits for the user, the GUI layer gives its passes to this behaviour alone. It draws a
    // fixed-size window in the middle of the screen with an icon, the message of the waiting
    // request and three buttons, and sends the answer to the application. The manager adds it
    // to a hidden game object and destroys that once the request is answered.
    internal sealed class UserAuthorizationDialog : MonoBehaviour
    {
        // The texts and names of the dialog, kept together.
        internal const string kTitle = "Permission request";
        internal const string kWebCamMessage = "This game asks to use your camera.\nDo you allow it?";
        internal const string kMicrophoneMessage = "This game asks to use your microphone.\nDo you allow it?";
        internal const string kBothMessage = "This game asks to use your camera and microphone.\nDo you allow it?";
        internal const string kOtherMessage = "This game asks for a permission.\nDo you allow it?";
        internal const string kRefuseCaption = "Deny";
        internal const string kAlwaysAllowCaption = "Always allow";
        internal const string kAllowCaption = "Allow";
        internal const string kScreenTooSmallError =
            "The permission dialog needs a screen of at least 385 x 155 pixels; the request is refused.";
        internal const string kSkinClassName = "GUISkin";
        internal const string kMessageStyleName = "box";
        internal const string kIconName = "UserAuthorizationDialog/icon.png";
        internal const string kBoxBackgroundName = "GameSkin/box.png";
        internal const string kButtonBackgroundName = "GameSkin/button.png";
        internal const string kButtonHoverBackgroundName = "GameSkin/button hover.png";
        internal const string kButtonActiveBackgroundName = "GameSkin/button active.png";
        internal const string kWindowBackgroundName = "GameSkin/window.png";

        internal const int kWidth = 385;
        internal const int kHeight = 155;
        const int kWindowID = 0;
        const float kButtonGap = 5f;
        const int kUpperLeft = 0;
        const int kUpperCenter = 1;
        static readonly Color kMessageTint = new Color(0.9f, 0.9f, 0.9f, 0.7f);
        static readonly Color kText = new Color(0.9f, 0.9f, 0.9f, 1f);

        internal Texture iconTexture;
        internal Rect dialogRect;
        // The skins of the last two passes: an input pass can run the window function with the
        // skin of the pass before it, so a skin goes two passes after it was made.
        GUISkin m_LastSkin, m_EarlierSkin;

        void Start()
        {
            iconTexture = BuiltinTexture(kIconName);
            int width = Screen.width, height = Screen.height;
            if (width < kWidth || height < kHeight)
            {
                Debug.LogError(kScreenTooSmallError);
                Application.ReplyToUserAuthorizationRequest(false, false);
            }
            dialogRect = new Rect(width / 2 - 192, height / 2 - 77, kWidth, kHeight);
        }

        // A new skin every pass, its four styles set up from the built-in textures; the window
        // function runs with it.
        void OnGUI()
        {
            GUISkin kept = GUI.skin;
            GUISkin skin = ScriptableObject.CreateInstance(kSkinClassName) as GUISkin;
            if (skin != null)
            {
                SetUpStyles(skin);
                GUI.skin = skin;
                Forget(m_EarlierSkin);
                m_EarlierSkin = m_LastSkin;
                m_LastSkin = skin;
            }
            dialogRect = GUI.Window(kWindowID, dialogRect, DrawDialogContents, kTitle);
            GUI.skin = kept;
        }

        void OnDestroy()
        {
            Forget(m_EarlierSkin);
            Forget(m_LastSkin);
        }

        // Skins made every pass would pile up for as long as the dialog shows.
        static void Forget(GUISkin skin)
        {
            if (skin != null)
                Destroy(skin);
        }

        static Texture2D BuiltinTexture(string name)
        {
            return Resources.GetBuiltinResource(typeof(Texture2D), name) as Texture2D;
        }

        static void SetState(GUIStyleState state, string background, Color text)
        {
            state.background = background != null ? BuiltinTexture(background) : null;
            state.textColor = text;
        }

        // Left, right, top, bottom of the padding, the border (none: 0s) and the margin.
        static void SetOffsets(GUIStyle style, int[] padding, int[] border, int[] margin)
        {
            style.padding = new RectOffset(padding[0], padding[1], padding[2], padding[3]);
            style.border = new RectOffset(border[0], border[1], border[2], border[3]);
            style.margin = new RectOffset(margin[0], margin[1], margin[2], margin[3]);
        }

        static void SetUpStyles(GUISkin skin)
        {
            int[] none = { 0, 0, 0, 0 }, frame = { 6, 6, 6, 6 }, spaced = { 4, 4, 4, 4 };

            GUIStyle box = skin.box;
            SetState(box.normal, kBoxBackgroundName, kText);
            SetOffsets(box, new[] { 6, 6, 4, 4 }, frame, spaced);

            GUIStyle button = skin.button;
            SetState(button.normal, kButtonBackgroundName, kText);
            SetState(button.hover, kButtonHoverBackgroundName, Color.white);
            SetState(button.active, kButtonActiveBackgroundName, kText);
            SetOffsets(button, new[] { 8, 8, 4, 4 }, frame, spaced);

            GUIStyle label = skin.label;
            SetState(label.normal, null, kText);
            SetOffsets(label, new[] { 6, 6, 4, 4 }, none, spaced);
            label.alignment = kUpperLeft;

            GUIStyle window = skin.window;
            SetState(window.normal, kWindowBackgroundName, Color.white);
            SetOffsets(window, new[] { 8, 8, 20, 5 }, new[] { 8, 8, 18, 8 }, none);
            window.alignment = kUpperCenter;
            window.contentOffset = new Vector2(0f, -18f);
        }

        // The message of a request mode. A mode other than the three (a script may ask for other
        // bits) gets a general message, so the dialog still offers its buttons.
        internal static string MessageFor(int mode)
        {
            switch (mode)
            {
                case 3: return kBothMessage;
                case 1: return kWebCamMessage;
                case 2: return kMicrophoneMessage;
                default: return kOtherMessage;
            }
        }

        void DrawDialogContents(int id)
        {
            int mode = Application.GetUserAuthorizationRequestMode();
            GUILayout.FlexibleSpace();
            GUI.backgroundColor = kMessageTint;
            GUILayout.BeginHorizontal(GUI.skin.GetStyle(kMessageStyleName));
            GUILayout.FlexibleSpace();
            GUILayout.BeginVertical();
            GUILayout.FlexibleSpace();
            GUILayout.Label(iconTexture);
            GUILayout.FlexibleSpace();
            GUILayout.EndVertical();
            GUILayout.FlexibleSpace();
            GUILayout.BeginVertical();
            GUILayout.FlexibleSpace();
            GUILayout.Label(MessageFor(mode));
            GUILayout.FlexibleSpace();
            GUILayout.EndVertical();
            GUILayout.FlexibleSpace();
            GUILayout.EndHorizontal();
            GUILayout.FlexibleSpace();
            GUI.backgroundColor = Color.white;

            GUILayout.BeginHorizontal();
            if (GUILayout.Button(kRefuseCaption))
                Application.ReplyToUserAuthorizationRequest(false, false);
            GUILayout.FlexibleSpace();
            if (GUILayout.Button(kAlwaysAllowCaption))
                Application.ReplyToUserAuthorizationRequest(true, true);
            GUILayout.Space(kButtonGap);
            if (GUILayout.Button(kAllowCaption))
                Application.ReplyToUserAuthorizationRequest(true, false);
            GUILayout.EndHorizontal();
            GUILayout.FlexibleSpace();
        }
    }
}
