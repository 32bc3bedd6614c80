using System.Collections.Generic;
using OrbelEngine;

// An editable text field shown through a label, with a blinking caret and a selection drawn as two
// texture quads whose geometry the label computes. On the phone it opens the on-screen keyboard
// and mirrors its text; elsewhere it reads typed characters and IME composition. It filters what
// is typed, limits the length, runs change and submit callbacks and can keep its value in the
// player preferences. One input is edited at a time.
public class UITextInput : MonoBehaviour
{
    // Replaces the built-in filter: the text so far, the insertion index and the character give
    // the character to insert, or 0 to reject it.
    public delegate char CharacterFilter(string text, int index, char c);

    public UITextLabel targetLabel;
    public UIInputContent inputContent = UIInputContent.Text;
    public UIReturnKeyAction returnKeyAction = UIReturnKeyAction.Auto;
    public int keyboardType;
    public bool hideKeyboardText;
    public UIInputFilter inputFilter = UIInputFilter.AnyCharacter;
    public int maxLength;
    public string saveKey;
    public GameObject tabTarget;
    public Color editingTextColor = Color.white;
    public Color caretTint = new Color(1f, 1f, 1f, 0.8f);
    public Color selectionTint = new Color(1f, 0.8745098f, 0.5529412f, 0.5f);
    public List<UIEventCallback> onSubmitted = new List<UIEventCallback>();
    public List<UIEventCallback> onChanged = new List<UIEventCallback>();
    [System.NonSerialized] public CharacterFilter characterFilter;
    public string value = "";
    public string placeholderText = "";
    public Color placeholderColor = Color.white;
    [System.NonSerialized] public bool needsInit = true;
    [System.NonSerialized] public UIPivot savedPivot;
    [System.NonSerialized] public bool loadSaved = true;
    [System.NonSerialized] public UITextureQuad selectionQuad;
    [System.NonSerialized] public UITextureQuad caretQuad;
    [System.NonSerialized] public Texture2D whiteTexture;
    [System.NonSerialized] public int selectionAnchor;
    [System.NonSerialized] public int caretIndex;
    [System.NonSerialized] public float nextBlinkTime;
    [System.NonSerialized] public float lastLabelAlpha;
    [System.NonSerialized] public string lastKeyboardText = "";
    [System.NonSerialized] public int selectFrame = -1;
    // The last value the filter gave and the rules it was judged under: set again unchanged, it is
    // not judged again (a binding or a script may set the same text every frame).
    [System.NonSerialized] string filteredValue;
    [System.NonSerialized] int filteredLimit;
    [System.NonSerialized] UIInputFilter filteredBy;
    [System.NonSerialized] CharacterFilter filteredWith;

    public static UITextInput activeInput;
    public static UITextInput selectedInput;
    public static int scrollOffset;
    public static string lastComposition = "";
    public static TouchScreenKeyboard screenKeyboard;
    public static bool keyboardPending;

    // The most characters a field without a length limit of its own holds: what a keyboard, a
    // paste or a set value hands it beyond that is cut, so a text cannot grow without bound.
    public const int kDefaultMostCharacters = 16384;

    const int kPlatformCrLf = 22;
    const int kTabKey = 9;
    const float kBlinkSeconds = 0.5f;

    // --- Value and state -------------------------------------------------------------------------

    public string GetValue()
    {
        if (needsInit)
            Initialize();
        return value;
    }

    public string GetText() { return GetValue(); }
    public void SetText(string v) { SetValue(v); }

    public string GetPlaceholder()
    {
        return placeholderText;
    }

    public void SetPlaceholder(string text)
    {
        if (needsInit)
            Initialize();
        placeholderText = text;
        RefreshLabel();
    }

    public bool IsSelected()
    {
        return selectedInput == this;
    }

    public bool GetSelected() { return IsSelected(); }

    public void SetSelected(bool selected)
    {
        if (needsInit)
            Initialize();
        if (selected)
            UICamera.SetFocusTarget(gameObject);
        else if (IsSelected())
            UICamera.SetFocusTarget(null);
    }

    public void Unselect()
    {
        SetSelected(false);
    }

    public void Deselect() { Unselect(); }

    // The caret and the selection belong to the field only while the field edits them itself: with
    // a keyboard showing its own text, the caret sits at the end and nothing is selected.
    bool EditsOwnCaret()
    {
        return IsSelected() && (screenKeyboard == null || UsesHiddenKeyboardText());
    }

    public int GetCaretIndex()
    {
        if (needsInit)
            Initialize();
        return EditsOwnCaret() ? caretIndex : value.Length;
    }

    public void SetCaretIndex(int index)
    {
        if (needsInit)
            Initialize();
        if (!EditsOwnCaret())
            return;
        // A caret outside the text would break every later refresh.
        caretIndex = Mathf.Clamp(index, 0, value.Length);
        RefreshLabel();
    }

    public int GetSelectionEnd() { return GetCaretIndex(); }
    public void SetSelectionEnd(int index) { SetCaretIndex(index); }

    public int GetSelectionAnchor()
    {
        if (needsInit)
            Initialize();
        if (screenKeyboard != null && !UsesHiddenKeyboardText())
            return 0;
        return IsSelected() ? selectionAnchor : value.Length;
    }

    public void SetSelectionAnchor(int index)
    {
        if (needsInit)
            Initialize();
        if (!EditsOwnCaret())
            return;
        selectionAnchor = index;
        RefreshLabel();
    }

    public bool UsesHiddenKeyboardText()
    {
        return hideKeyboardText && targetLabel != null && targetLabel.allowedLines == 1 && inputContent != UIInputContent.Password;
    }

    // Whether the index falls between the two halves of a surrogate pair of the text. A cut
    // there would leave each side half a character, which no text conversion takes.
    static bool SplitsPair(string text, int index)
    {
        return text != null && index > 0 && index < text.Length && char.IsSurrogatePair(text[index - 1], text[index]);
    }

    // Whether the units at the index are a whole surrogate pair.
    static bool StartsPair(string text, int index)
    {
        return index + 1 < text.Length && char.IsSurrogatePair(text[index], text[index + 1]);
    }

    // The selection's ends reach over a pair they fall inside (a caret a script or the pointer
    // put there), so the selection always holds whole characters.
    public string TextBeforeSelection()
    {
        int at = Mathf.Min(GetSelectionAnchor(), GetCaretIndex());
        if (string.IsNullOrEmpty(value) || at < 0)
            return "";
        at = Mathf.Min(at, value.Length);
        return value.Substring(0, SplitsPair(value, at) ? at - 1 : at);
    }

    public string TextAfterSelection()
    {
        int at = Mathf.Max(GetSelectionAnchor(), GetCaretIndex());
        if (string.IsNullOrEmpty(value) || at >= value.Length)
            return "";
        at = Mathf.Max(0, at);
        return value.Substring(SplitsPair(value, at) ? at + 1 : at);
    }

    public string SelectedText()
    {
        int a = GetSelectionAnchor(), c = GetCaretIndex();
        if (a == c || string.IsNullOrEmpty(value))
            return "";
        int from = Mathf.Clamp(Mathf.Min(a, c), 0, value.Length);
        int to = Mathf.Clamp(Mathf.Max(a, c), 0, value.Length);
        if (SplitsPair(value, from))
            --from;
        if (SplitsPair(value, to))
            ++to;
        return value.Substring(from, to - from);
    }

    // --- Set-up ----------------------------------------------------------------------------------

    void Initialize()
    {
        if (!needsInit || targetLabel == null)
            return;
        needsInit = false;
        placeholderText = targetLabel.GetText();
        placeholderColor = targetLabel.GetColor();
        targetLabel.SetMarkupEnabled(false);
        if (targetLabel.alignment == UITextLayout.AlignMode.Justified)
        {
            targetLabel.SetAlignment(UITextLayout.AlignMode.Left);
            Debug.LogWarning(ToolkitTexts.JustifiedInputLabel, this);
        }
        savedPivot = targetLabel.GetPivot();
        RefreshLabel();
    }

    public void Start()
    {
        if (needsInit)
            Initialize();
        if (inputContent == UIInputContent.Password && !string.IsNullOrEmpty(saveKey))
            Debug.LogWarning(ToolkitTexts.PasswordNotStored + saveKey, this);
        if (loadSaved && !string.IsNullOrEmpty(saveKey))
            RestoreValue();
        else
            SetValue(Unescape(value));
    }

    static string Unescape(string v)
    {
        return string.IsNullOrEmpty(v) ? v : v.Replace(ToolkitTexts.LineBreakEscape, ToolkitTexts.LineBreak);
    }

    public void OnDisable()
    {
        HideOverlay();
    }

    public virtual void HideOverlay()
    {
        if (selectionQuad != null)
            selectionQuad.enabled = false;
        if (caretQuad != null)
            caretQuad.enabled = false;
        if (whiteTexture != null)
        {
            UIToolbox.DestroyObject(whiteTexture);
            whiteTexture = null;
        }
    }

    // --- Setting, storing and reporting the value ------------------------------------------------

    public void SetValue(string v)
    {
        if (needsInit)
            Initialize();
        scrollOffset = 0;
        if ((int)Application.platform == kPlatformCrLf && v != null)
            v = v.Replace(ToolkitTexts.PlatformLineBreakEscape, ToolkitTexts.PlatformLineBreak);
        if (!IsFilteredValue(v))
            v = RememberFiltered(FilterText(v));
        if (IsSelected() && screenKeyboard != null && lastKeyboardText != v)
        {
            screenKeyboard.text = v;
            lastKeyboardText = v;
        }
        if (value == v)
            return;
        value = v;
        loadSaved = false;
        if (IsSelected())
        {
            selectionAnchor = v.Length;
            caretIndex = v.Length;
        }
        else
            StoreValue(v);
        RefreshLabel();
        NotifyChanged();
    }

    // The length limit in force: the field's own, or the default one.
    public int MostCharacters()
    {
        return maxLength > 0 ? maxLength : kDefaultMostCharacters;
    }

    // Every character through the filter in order, cut to the length limit (never inside a
    // surrogate pair).
    public string FilterText(string s)
    {
        if (string.IsNullOrEmpty(s))
            return "";
        int most = MostCharacters();
        var soFar = new TextSoFar(new System.Text.StringBuilder(Mathf.Min(s.Length, most)), "");
        for (int i = 0; i < s.Length && AppendFilteredWithin(ref soFar, s, ref i, most);)
        {
        }
        return soFar.built.ToString();
    }

    // The text an insertion builds, with what the number and name filters read of it kept as it
    // grows and shrinks: its last character and how many minus signs, points and apostrophes it
    // holds. Judging a character at its end then costs the same at any length, so a paste is
    // linear in its length; only a script's filter, which is handed the text itself, gets a copy
    // for each character.
    struct TextSoFar
    {
        public System.Text.StringBuilder built;
        public char last;
        public int minuses, points, apostrophes;

        // The builder holds the start already.
        public TextSoFar(System.Text.StringBuilder built, string start)
        {
            this.built = built;
            last = start.Length > 0 ? start[start.Length - 1] : (char)0;
            minuses = points = apostrophes = 0;
            for (int i = 0; i < start.Length; ++i)
                Count(start[i], 1);
        }

        void Count(char c, int by)
        {
            if (c == '-')
                minuses += by;
            else if (c == '.')
                points += by;
            else if (c == '\'')
                apostrophes += by;
        }

        public void Append(char c)
        {
            built.Append(c);
            Count(c, 1);
            last = c;
        }

        public void RemoveLast()
        {
            int n = built.Length - 1;
            Count(built[n], -1);
            built.Length = n;
            last = n > 0 ? built[n - 1] : (char)0;
        }

        // The last character, both halves of a surrogate pair.
        public void RemoveLastCharacter()
        {
            bool pair = built.Length > 1 && char.IsSurrogatePair(built[built.Length - 2], built[built.Length - 1]);
            RemoveLast();
            if (pair)
                RemoveLast();
        }
    }

    // The character judged at the end of the text built so far, appended when kept.
    void AppendFiltered(ref TextSoFar soFar, char c)
    {
        System.Text.StringBuilder built = soFar.built;
        int n = built.Length;
        if (characterFilter != null)
            c = characterFilter(built.ToString(), n, c);
        else if (inputFilter != UIInputFilter.AnyCharacter && enabled)
            c = JudgeCharacter(c, n, soFar.minuses > 0, soFar.points > 0, soFar.apostrophes > 0,
                               n > 0 ? soFar.last : ' ', n > 0 ? soFar.last : '\n');
        if (c != 0)
            soFar.Append(c);
    }

    // The unit at the index through the filter, and the pair's second half with it when it starts
    // a surrogate pair: a pair is kept whole or not at all (a half the filter drops, or turns
    // into something that is no longer half of a pair, takes the other with it). The units used.
    int AppendFilteredAt(ref TextSoFar soFar, string s, int i)
    {
        if (!StartsPair(s, i))
        {
            AppendFiltered(ref soFar, s[i]);
            return 1;
        }
        System.Text.StringBuilder built = soFar.built;
        int before = built.Length;
        AppendFiltered(ref soFar, s[i]);
        if (built.Length > before)
            AppendFiltered(ref soFar, s[i + 1]);
        int kept = built.Length - before;
        bool whole = kept == 0 || (kept == 2 && (char.IsSurrogatePair(built[before], built[before + 1]) ||
                                                 (!char.IsSurrogate(built[before]) && !char.IsSurrogate(built[before + 1]))));
        if (!whole)
            TakeBackTo(ref soFar, before);
        return 2;
    }

    // The character at the index through the filter, as AppendFilteredAt, unless the text holds
    // `most` units already or the character would take it past them; false when the limit stops
    // it, which leaves the text as it was.
    bool AppendFilteredWithin(ref TextSoFar soFar, string s, ref int i, int most)
    {
        int before = soFar.built.Length;
        if (before >= most)
            return false;
        int used = AppendFilteredAt(ref soFar, s, i);
        if (soFar.built.Length > most)
        {
            TakeBackTo(ref soFar, before);
            return false;
        }
        i += used;
        return true;
    }

    static void TakeBackTo(ref TextSoFar soFar, int length)
    {
        while (soFar.built.Length > length)
            soFar.RemoveLast();
    }

    bool IsFilteredValue(string v)
    {
        return v != null && filteredValue != null && v == filteredValue && filteredLimit == MostCharacters() &&
               filteredBy == inputFilter && filteredWith == characterFilter;
    }

    string RememberFiltered(string v)
    {
        filteredValue = v;
        filteredLimit = MostCharacters();
        filteredBy = inputFilter;
        filteredWith = characterFilter;
        return v;
    }

    // A password is never written to the preferences in clear: its field keeps no stored value.
    bool StoresValue()
    {
        return !string.IsNullOrEmpty(saveKey) && inputContent != UIInputContent.Password;
    }

    public void StoreValue(string v)
    {
        if (!StoresValue())
            return;
        if (string.IsNullOrEmpty(v))
            PlayerPrefs.DeleteKey(saveKey);
        else
            PlayerPrefs.SetString(saveKey, v);
    }

    public void PersistValue()
    {
        StoreValue(value);
    }

    public void RestoreValue()
    {
        if (string.IsNullOrEmpty(saveKey))
            return;
        string fallback = Unescape(value);
        value = "";
        if (StoresValue() && PlayerPrefs.HasKey(saveKey))
            fallback = PlayerPrefs.GetString(saveKey);
        SetValue(fallback);
    }

    public void Submit()
    {
        if (!UIToolbox.IsBehaviourActive(this))
            return;
        value = GetValue();
        if (activeInput == null)
        {
            activeInput = this;
            try
            {
                UIEventCallback.RunAll(onSubmitted);
            }
            finally
            {
                activeInput = null;
            }
        }
        StoreValue(value);
    }

    public void NotifyChanged()
    {
        if (activeInput != null || !UIEventCallback.AnyValid(onChanged))
            return;
        activeInput = this;
        try
        {
            UIEventCallback.RunAll(onChanged);
        }
        finally
        {
            activeInput = null;
        }
    }

    // --- Focus -----------------------------------------------------------------------------------

    public virtual void OnFocusChanged(bool focused)
    {
        if (needsInit)
            Initialize();
        if (focused)
            BeginEditing();
        else
            EndEditing();
    }

    void BeginEditing()
    {
        selectedInput = this;
        if (targetLabel != null && UIToolbox.IsBehaviourActive(this))
            selectFrame = Time.frameCount;
    }

    void EndEditing()
    {
        if (targetLabel != null && UIToolbox.IsBehaviourActive(this))
        {
            value = GetValue();
            CloseKeyboard();
            targetLabel.SetText(string.IsNullOrEmpty(value) ? placeholderText : value);
            Input.imeCompositionMode = IMECompositionMode.Auto;
            RestoreLabelPivot();
        }
        if (selectedInput == this)
            selectedInput = null;
        RefreshLabel();
    }

    static void CloseKeyboard()
    {
        keyboardPending = false;
        if (screenKeyboard != null)
        {
            screenKeyboard.active = false;
            screenKeyboard = null;
        }
    }

    // --- Frame -----------------------------------------------------------------------------------

    static bool HasScreenKeyboard(int platform)
    {
        return platform == 8 || platform == 11 || (platform >= 18 && platform <= 22);
    }

    public void Update()
    {
        if (!IsSelected())
            return;
        if (keyboardPending)
        {
            if (screenKeyboard != null && !screenKeyboard.active)
                return;
            keyboardPending = false;
        }
        if (selectFrame != -1 && selectFrame != Time.frameCount)
        {
            selectFrame = -1;
            StartEditing();
            return;
        }
        if (screenKeyboard != null)
            MirrorKeyboard();
        else
            ReadTypedText();
        if (caretQuad != null && nextBlinkTime < UIRealTime.GetTime())
        {
            nextBlinkTime = UIRealTime.GetTime() + kBlinkSeconds;
            caretQuad.enabled = !caretQuad.enabled;
        }
        if (IsSelected() && targetLabel != null && targetLabel.effectiveAlpha != lastLabelAlpha)
            RefreshLabel();
    }

    // The first frame of an edit: caret at the end, and the keyboard (or the IME) set up.
    void StartEditing()
    {
        selectionAnchor = 0;
        caretIndex = value.Length;
        scrollOffset = 0;
        if (targetLabel != null)
            targetLabel.SetColor(editingTextColor);
        if (HasScreenKeyboard((int)Application.platform))
        {
            string text;
            int type;
            if (UsesHiddenKeyboardText())
            {
                TouchScreenKeyboard.hideInput = true;
                text = ToolkitTexts.HiddenKeyboardSentinel;
                type = keyboardType;
            }
            else
            {
                TouchScreenKeyboard.hideInput = false;
                text = value;
                type = inputContent == UIInputContent.Password ? 0 : keyboardType;
                selectionAnchor = caretIndex;
            }
            keyboardPending = true;
            if (inputContent == UIInputContent.Password)
                screenKeyboard = TouchScreenKeyboard.Open(text, (TouchScreenKeyboardType)0, false, false, true);
            else
            {
                bool autocorrect = !hideKeyboardText && inputContent == UIInputContent.AutoCorrectedText;
                bool multiline = targetLabel != null && targetLabel.allowedLines != 1 && !hideKeyboardText;
                screenKeyboard = TouchScreenKeyboard.Open(text, (TouchScreenKeyboardType)type, autocorrect, multiline, false, false,
                                                          placeholderText);
            }
        }
        else
        {
            Input.imeCompositionMode = IMECompositionMode.On;
            if (targetLabel != null)
            {
                Vector3 corner = targetLabel.GetWorldRectCorners()[0];
                if (UICamera.activeEventCamera != null && UICamera.activeRayCamera != null)
                    corner = UICamera.activeRayCamera.WorldToScreenPoint(corner);
                Input.compositionCursorPos = new Vector2(corner.x, Screen.height - corner.y);
            }
        }
        RefreshLabel();
    }

    void MirrorKeyboard()
    {
        string t = screenKeyboard.text;
        if (t == null)
            t = "";
        if (UsesHiddenKeyboardText())
        {
            if (t != ToolkitTexts.HiddenKeyboardSentinel)
            {
                if (t.Length > 0)
                    InsertText(t.Substring(1));
                else
                    DeleteBackward();
                screenKeyboard.text = ToolkitTexts.HiddenKeyboardSentinel;
            }
        }
        else if (t != lastKeyboardText && !screenKeyboard.wasCanceled)
        {
            // A cancelled keyboard reads back the text it started with; the field keeps what it
            // mirrored so far.
            lastKeyboardText = t;
            SetValue(t);
        }
        if (screenKeyboard != null && (screenKeyboard.done || !screenKeyboard.active))
        {
            if (!screenKeyboard.wasCanceled)
                Submit();
            screenKeyboard = null;
            SetSelected(false);
            lastKeyboardText = "";
        }
    }

    void ReadTypedText()
    {
        if (tabTarget != null && Input.GetKeyDown((KeyCode)kTabKey))
        {
            UICamera.SetFocusTarget(tabTarget);
            return;
        }
        string composition = Input.compositionString;
        if (string.IsNullOrEmpty(composition))
        {
            // A frame's typed characters go in as one insertion (the text is rebuilt once, not once
            // a character), and no more of them than the field could hold.
            string typed = Input.inputString;
            if (!string.IsNullOrEmpty(typed))
            {
                var accepted = new System.Text.StringBuilder();
                int most = MostCharacters();
                int i = 0;
                for (; i < typed.Length && accepted.Length < most; ++i)
                {
                    char c = typed[i];
                    if (c >= ' ' && (c < '\uF700' || c > '\uF703'))
                        accepted.Append(c);
                }
                // Cut by the limit, the text does not end on the first half of a surrogate pair.
                if (i < typed.Length && char.IsHighSurrogate(accepted[accepted.Length - 1]))
                    --accepted.Length;
                if (accepted.Length > 0)
                    InsertText(accepted.ToString());
            }
        }
        if (composition == null)
            composition = "";
        if (composition != lastComposition)
        {
            caretIndex = composition.Length == 0 ? selectionAnchor : value.Length + composition.Length;
            lastComposition = composition;
            RefreshLabel();
            NotifyChanged();
        }
    }

    // --- Editing ---------------------------------------------------------------------------------

    // Replaces the selection by the text: backspaces in it delete, the length limit stops the
    // insertion (the text right of the selection is always kept), the filter judges each character.
    // A surrogate pair is one character throughout: taken back, cut and judged whole.
    public virtual void InsertText(string s)
    {
        if (needsInit)
            Initialize();
        string left = TextBeforeSelection();
        string right = TextAfterSelection();
        int most = MostCharacters();
        var soFar = new TextSoFar(new System.Text.StringBuilder(left, left.Length + right.Length + 16), left);
        if (s != null)
            for (int i = 0; i < s.Length;)
            {
                // A backspace takes back the character before it, typed or already there.
                if (s[i] == '\b')
                {
                    if (soFar.built.Length > 0)
                        soFar.RemoveLastCharacter();
                    ++i;
                    continue;
                }
                if (!AppendFilteredWithin(ref soFar, s, ref i, most - right.Length))
                    break;
            }
        selectionAnchor = caretIndex = soFar.built.Length;
        for (int i = 0; i < right.Length;)
            i += AppendFilteredAt(ref soFar, right, i);
        value = RememberFiltered(soFar.built.ToString());
        RefreshLabel();
        NotifyChanged();
    }

    public void DeleteBackward()
    {
        if (string.IsNullOrEmpty(value))
            return;
        if (selectionAnchor == caretIndex)
        {
            if (selectionAnchor < 1)
                return;
            caretIndex = StepBack(caretIndex);
        }
        InsertText("");
    }

    // The caret one character back or on, over both halves of a surrogate pair.
    int StepBack(int index)
    {
        index = Mathf.Max(0, index - 1);
        return SplitsPair(value, index) ? index - 1 : index;
    }

    int StepOn(int index)
    {
        index = Mathf.Min(value.Length, index + 1);
        return SplitsPair(value, index) ? index + 1 : index;
    }

    // --- Keys ------------------------------------------------------------------------------------

    // The GUI pass hands the selected input its key-down events; a key it handles is used up.
    public void OnGUI()
    {
        if (!IsSelected())
            return;
        Event e = Event.current;
        if (e != null && e.rawType == EventType.KeyDown && HandleKeyEvent(e))
            e.Use();
    }

    // The shortcut modifier: the command key on the platform codes 0, 1 and 3, control elsewhere.
    public static bool ShortcutModifierHeld(EventModifiers modifiers, int platform)
    {
        EventModifiers bit = platform == 0 || platform == 1 || platform == 3 ? EventModifiers.Command : EventModifiers.Control;
        return (modifiers & bit) != 0;
    }

    public virtual bool HandleKeyEvent(Event e)
    {
        return HandleKeyEvent(e, (int)Application.platform);
    }

    // One key-down event under the modifier rule of the platform code; whether it was handled.
    public bool HandleKeyEvent(Event e, int platform)
    {
        if (targetLabel == null || e == null)
            return false;
        if (needsInit)
            Initialize();
        bool control = ShortcutModifierHeld(e.modifiers, platform);
        bool shift = (e.modifiers & EventModifiers.Shift) != 0;
        KeyCode key = e.keyCode;
        switch (key)
        {
            case KeyCode.Backspace:
                DeleteBackward();
                return true;
            case KeyCode.Delete:
                if (!string.IsNullOrEmpty(value))
                {
                    if (selectionAnchor == caretIndex)
                    {
                        if (caretIndex >= value.Length)
                            return true;
                        caretIndex = StepOn(caretIndex);
                    }
                    InsertText("");
                }
                return true;
            case KeyCode.LeftArrow:
            case KeyCode.RightArrow:
            case KeyCode.PageUp:
            case KeyCode.PageDown:
            case KeyCode.Home:
            case KeyCode.End:
            case KeyCode.UpArrow:
            case KeyCode.DownArrow:
                MoveCaretByKey(key, shift);
                return true;
            case KeyCode.A:
                if (!control)
                    return false;
                selectionAnchor = 0;
                caretIndex = value.Length;
                RefreshLabel();
                return true;
            case KeyCode.C:
                if (!control)
                    return false;
                // A password's text never reaches the clipboard.
                if (inputContent != UIInputContent.Password)
                    UIToolbox.SetClipboard(SelectedText());
                return true;
            case KeyCode.V:
                if (!control)
                    return false;
                InsertText(UIToolbox.GetClipboard());
                return true;
            case KeyCode.X:
                if (!control)
                    return false;
                if (inputContent != UIInputContent.Password)
                {
                    UIToolbox.SetClipboard(SelectedText());
                    InsertText("");
                }
                return true;
            case KeyCode.Return:
            case KeyCode.KeypadEnter:
                PressReturn(key, control);
                return true;
        }
        return false;
    }

    // The caret keys move the caret over a non-empty value; without shift the selection closes
    // on it. Multi-line labels find lines, Home and End through the wrapped text.
    void MoveCaretByKey(KeyCode key, bool shift)
    {
        if (string.IsNullOrEmpty(value))
            return;
        bool multiLine = targetLabel.allowedLines != 1;
        int shown = caretIndex - scrollOffset;
        switch (key)
        {
            case KeyCode.LeftArrow: caretIndex = StepBack(caretIndex); break;
            case KeyCode.RightArrow: caretIndex = StepOn(caretIndex); break;
            case KeyCode.PageUp: caretIndex = 0; break;
            case KeyCode.PageDown: caretIndex = value.Length; break;
            case KeyCode.Home:
                caretIndex = multiLine ? targetLabel.CharacterIndexAfterKey(shown, key) : 0;
                break;
            case KeyCode.End:
                caretIndex = multiLine ? targetLabel.CharacterIndexAfterKey(shown, key) : value.Length;
                break;
            case KeyCode.UpArrow:
            {
                int j = targetLabel.CharacterIndexAfterKey(shown, key);
                caretIndex = j != 0 ? j + scrollOffset : 0;
                break;
            }
            case KeyCode.DownArrow:
            {
                int j = targetLabel.CharacterIndexAfterKey(shown, key);
                string wrapped = targetLabel.GetProcessedText();
                caretIndex = wrapped != null && j == wrapped.Length ? value.Length : j + scrollOffset;
                break;
            }
        }
        if (!shift)
            selectionAnchor = caretIndex;
        RefreshLabel();
    }

    // What Return does (keypad Enter too): a line break in a multi-line field that is free text, or
    // submitting with the key as the event system's active key.
    public bool ReturnInsertsLineBreak(bool control)
    {
        if (returnKeyAction == UIReturnKeyAction.InsertNewLine)
            return true;
        return returnKeyAction == UIReturnKeyAction.Auto && targetLabel != null && targetLabel.allowedLines != 1 && !control &&
               targetLabel.overflow != UITextOverflow.Truncate && inputFilter == UIInputFilter.AnyCharacter;
    }

    public void PressReturn(KeyCode key, bool control)
    {
        if (ReturnInsertsLineBreak(control))
        {
            InsertText(ToolkitTexts.LineBreak);
            return;
        }
        UICamera.inputScheme = UIInputScheme.Controller;
        UICamera.activeKey = (int)key;
        try
        {
            Submit();
        }
        finally
        {
            UICamera.activeKey = 0;
        }
    }

    // --- Filters ---------------------------------------------------------------------------------

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
    static bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

    public char FilterCharacter(string text, int index, char c)
    {
        if (inputFilter == UIInputFilter.AnyCharacter || !enabled)
            return c;
        if (text == null)
            text = "";
        char last = text.Length > 0 ? text[Mathf.Clamp(index, 0, text.Length - 1)] : ' ';
        char next = text.Length > 0 ? text[Mathf.Clamp(index + 1, 0, text.Length - 1)] : '\n';
        return JudgeCharacter(c, index, text.IndexOf('-') >= 0, text.IndexOf('.') >= 0, text.IndexOf('\'') >= 0, last, next);
    }

    // The built-in filter's judgement of a character at the index, from what it reads of the
    // text: whether it holds a minus sign, a point or an apostrophe, and the name filter's
    // neighbours (the characters at the index and after it, clamped into the text).
    char JudgeCharacter(char c, int index, bool hasMinus, bool hasPoint, bool hasApostrophe, char last, char next)
    {
        switch (inputFilter)
        {
            case UIInputFilter.Integer:
            case UIInputFilter.Decimal:
                if (IsDigit(c))
                    return c;
                if (c == '-' && index == 0 && !hasMinus)
                    return c;
                if (c == '.' && inputFilter == UIInputFilter.Decimal && !hasPoint)
                    return c;
                return (char)0;
            case UIInputFilter.Alphanumeric:
                return IsUpper(c) || IsLower(c) || IsDigit(c) ? c : (char)0;
            case UIInputFilter.LowerAlphanumeric:
                if (IsUpper(c))
                    return (char)(c - 'A' + 'a');
                return IsLower(c) || IsDigit(c) ? c : (char)0;
            case UIInputFilter.PersonName:
                return FilterNameCharacter(last, next, hasApostrophe, c);
        }
        return (char)0;
    }

    static char FilterNameCharacter(char last, char next, bool hasApostrophe, char c)
    {
        if (IsLower(c))
            return last == ' ' ? (char)(c - 'a' + 'A') : c;
        if (IsUpper(c))
            return last != ' ' && last != '\'' ? (char)(c - 'A' + 'a') : c;
        if (c == '\'')
            return last != ' ' && last != '\'' && next != '\'' && !hasApostrophe ? c : (char)0;
        if (c == ' ')
            return last != ' ' && last != '\'' && next != ' ' && next != '\'' ? c : (char)0;
        return (char)0;
    }

    // --- Pointer ---------------------------------------------------------------------------------

    bool PointerPlacesCaret()
    {
        return IsSelected() && targetLabel != null &&
               (UICamera.inputScheme == UIInputScheme.Mouse || UICamera.inputScheme == UIInputScheme.Touch);
    }

    public virtual void OnPressChanged(bool pressed)
    {
        if (!pressed || !PointerPlacesCaret())
            return;
        SetCaretIndex(IndexUnderPointer());
        if (!Input.GetKey(KeyCode.LeftShift) && !Input.GetKey(KeyCode.RightShift))
            SetSelectionAnchor(GetCaretIndex());
    }

    public virtual void OnDragMoved(Vector2 delta)
    {
        if (PointerPlacesCaret())
            SetCaretIndex(IndexUnderPointer());
    }

    int IndexUnderPointer()
    {
        Vector3[] corners = targetLabel.GetWorldRectCorners();
        var plane = new Plane(corners[0], corners[1], corners[2]);
        Ray ray = UICamera.GetActivePointerRay();
        float distance;
        if (!plane.Raycast(ray, out distance))
            return 0;
        return scrollOffset + targetLabel.CharacterIndexAt(ray.GetPoint(distance));
    }

    // --- Showing the text ------------------------------------------------------------------------

    char MaskCharacter()
    {
        UIBitmapFont font = targetLabel.toolkitFont;
        BitmapFontData data = font != null ? font.GetGlyphData() : null;
        if (data != null && data.IsValid() && data.FindGlyph(ToolkitTexts.PasswordMask) == null)
            return ToolkitTexts.PasswordMaskFallback;
        return ToolkitTexts.PasswordMask;
    }

    public void RefreshLabel()
    {
        if (targetLabel == null)
            return;
        bool selected = IsSelected();
        string composition = Input.compositionString;
        if (composition == null)
            composition = "";
        bool empty = string.IsNullOrEmpty(value) && composition.Length == 0;
        targetLabel.SetColor(!empty || selected ? editingTextColor : placeholderColor);
        string text;
        if (empty)
        {
            text = selected ? "" : placeholderText;
            RestoreLabelPivot();
        }
        else
        {
            string shown = inputContent == UIInputContent.Password ? new string(MaskCharacter(), value.Length) : value;
            int cut = selected ? Mathf.Min(shown.Length, GetCaretIndex()) : 0;
            text = selected ? shown.Substring(0, cut) + composition + shown.Substring(cut) : shown;
            if (selected && targetLabel.allowedLines == 1 && targetLabel.overflow == UITextOverflow.Truncate)
            {
                int fit = targetLabel.FitStartOffset(text);
                if (fit == 0)
                {
                    scrollOffset = 0;
                    RestoreLabelPivot();
                }
                else if (cut < scrollOffset)
                {
                    scrollOffset = cut;
                    AlignLabelLeft();
                }
                else if (fit < scrollOffset)
                {
                    scrollOffset = fit;
                    AlignLabelLeft();
                }
                else
                {
                    int f = targetLabel.FitStartOffset(text.Substring(0, cut));
                    if (scrollOffset < f)
                    {
                        scrollOffset = f;
                        AlignLabelRight();
                    }
                }
                if (scrollOffset != 0)
                    text = text.Substring(Mathf.Min(scrollOffset, text.Length));
            }
            else
            {
                scrollOffset = 0;
                RestoreLabelPivot();
            }
        }
        targetLabel.SetText(text);
        // Held whether or not the caret is drawn: with an on-screen keyboard showing its own text
        // no overlay is drawn, and an alpha left behind would refresh the whole text every frame.
        lastLabelAlpha = targetLabel.effectiveAlpha;
        if (selected && (screenKeyboard == null || UsesHiddenKeyboardText()))
            DrawOverlay();
        else
            HideOverlay();
    }

    void DrawOverlay()
    {
        int s = GetSelectionAnchor() - scrollOffset;
        int e = GetCaretIndex() - scrollOffset;
        if (whiteTexture == null)
        {
            whiteTexture = new Texture2D(2, 2, TextureFormat.ARGB32, false);
            var white = new Color32(255, 255, 255, 255);
            whiteTexture.SetPixels32(new[] { white, white, white, white });
            whiteTexture.Apply();
        }
        if (s != e)
            selectionQuad = PrepareQuad(selectionQuad, ToolkitTexts.SelectionQuadName);
        caretQuad = PrepareQuad(caretQuad, ToolkitTexts.CaretQuadName);
        targetLabel.DrawCaretAndSelection(s, e, caretQuad.geometry, s != e ? selectionQuad.geometry : null, caretTint, selectionTint);
        if (selectionQuad != null)
            selectionQuad.enabled = s != e && selectionQuad.geometry.HasGeometry();
        nextBlinkTime = UIRealTime.GetTime() + kBlinkSeconds;
    }

    UITextureQuad PrepareQuad(UITextureQuad quad, string name)
    {
        if (quad == null)
        {
            quad = UIToolbox.CreateWidget<UITextureQuad>(targetLabel.gameObject);
            quad.name = name;
            quad.SetMainTexture(whiteTexture);
            quad.autoRefill = false;
            quad.SetPivot(targetLabel.GetPivot());
            quad.AnchorTo(targetLabel.GetOwnTransform());
            return quad;
        }
        quad.SetPivot(targetLabel.GetPivot());
        quad.SetMainTexture(whiteTexture);
        quad.MarkForRefill();
        quad.enabled = true;
        return quad;
    }

    void SetLabelHorizontalPivot(float x)
    {
        Vector2 offset = UIMath.PivotToOffset(savedPivot);
        offset.x = x;
        targetLabel.SetPivot(UIMath.OffsetToPivot(offset));
    }

    void AlignLabelLeft() { SetLabelHorizontalPivot(0f); }
    void AlignLabelRight() { SetLabelHorizontalPivot(1f); }

    void RestoreLabelPivot()
    {
        if (targetLabel != null && targetLabel.GetPivot() != savedPivot)
            targetLabel.SetPivot(savedPivot);
    }
}
