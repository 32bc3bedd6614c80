using System;
using System.Collections.Generic;

namespace OrbelEngine
{
    // Automatic layout in two passes over one GUI callback: in the Layout event every request
    // adds a cell to the open stack and the tree is sized at its end; in the events that follow
    // each request fetches, in the same order, the rectangle computed for its cell. The trees are
    // kept per script and per window from one Layout event to the next.
    public partial class GUILayoutUtility
    {
        internal sealed class LayoutCache
        {
            internal GUILayoutStack rootStack;
            internal Stack<GUILayoutStack> openStacks;
            internal GUILayoutStack windows;

            internal LayoutCache()
            {
                rootStack = new GUILayoutStack();
                openStacks = new Stack<GUILayoutStack>();
                windows = new GUILayoutStack();
                openStacks.Push(rootStack);
            }

            internal LayoutCache(LayoutCache other)
            {
                rootStack = other.rootStack;
                openStacks = other.openStacks;
                windows = other.windows;
            }
        }

        // Never removed: a script or window keeps its cache for the rest of the program.
        static readonly Dictionary<int, LayoutCache> scriptCaches = new Dictionary<int, LayoutCache>();
        static readonly Dictionary<int, LayoutCache> windowCaches = new Dictionary<int, LayoutCache>();
        internal static readonly LayoutCache current = new LayoutCache();
        internal static readonly Rect dummyRect = new Rect(0f, 0f, 1f, 1f);
        internal static GUIStyle s_SpaceStyle;

        internal static GUIStyle spaceStyle
        {
            get
            {
                if (s_SpaceStyle == null)
                    s_SpaceStyle = new GUIStyle();
                s_SpaceStyle.stretchWidth = false;
                return s_SpaceStyle;
            }
        }

        internal static GUILayoutStack rootStack { get { return current.rootStack; } }

        internal static LayoutCache SelectCache(int instanceID, bool isWindow)
        {
            Dictionary<int, LayoutCache> store = isWindow ? windowCaches : scriptCaches;
            LayoutCache cache;
            if (!store.TryGetValue(instanceID, out cache))
            {
                cache = new LayoutCache();
                store[instanceID] = cache;
            }
            Restore(cache);
            return cache;
        }

        internal static void Restore(LayoutCache kept)
        {
            current.rootStack = kept.rootStack;
            current.openStacks = kept.openStacks;
            current.windows = kept.windows;
        }

        static void BeginCache(LayoutCache cache, GUILayoutStack top)
        {
            if (Event.current.type == EventType.Layout)
            {
                cache.rootStack = current.rootStack = top;
                cache.openStacks.Clear();
                cache.openStacks.Push(top);
                current.openStacks = cache.openStacks;
                cache.windows = current.windows = new GUILayoutStack();
            }
            else
            {
                Restore(cache);
            }
        }

        internal static void Begin(int instanceID)
        {
            LayoutCache cache = SelectCache(instanceID, false);
            BeginCache(cache, Event.current.type == EventType.Layout ? new GUILayoutStack() : null);
        }

        internal static void BeginWindow(int windowID, GUIStyle style, GUILayoutHint[] options)
        {
            LayoutCache cache = SelectCache(windowID, true);
            GUILayoutStack top = null;
            if (Event.current.type == EventType.Layout)
            {
                top = new GUILayoutStack();
                top.style = style ?? GUIStyle.none;
                top.windowID = windowID;
                if (options != null)
                    top.ApplyHints(options);
            }
            BeginCache(cache, top);
        }

        // Sizes the open tree at the end of a Layout event.
        internal static void Layout()
        {
            if (current.rootStack.windowID == -1)
                LayoutToSize(true);
            else
                LayoutOneStack(current.rootStack);
            LayoutAreas(current.windows);
        }

        internal static void LayoutToScreen()
        {
            LayoutToSize(false);
            LayoutAreas(current.windows);
        }

        static void LayoutToSize(bool clampToMaximum)
        {
            GUILayoutStack top = current.rootStack;
            float width = Screen.width, height = Screen.height;
            top.CalcWidth();
            top.SetHorizontal(0f, clampToMaximum ? Math.Min(width, top.maxWidth) : width);
            top.CalcHeight();
            top.SetVertical(0f, clampToMaximum ? Math.Min(height, top.maxHeight) : height);
        }

        internal static void LayoutAreas(GUILayoutStack areas)
        {
            foreach (GUILayoutCell entry in areas.entries)
                LayoutOneStack((GUILayoutStack)entry);
            areas.ResetCursor();
        }

        static float ClampTo(float value, float min, float max)
        {
            return Math.Min(Math.Max(value, min), max);
        }

        internal static void LayoutOneStack(GUILayoutStack stack)
        {
            if (!stack.isWindow)
            {
                float min = stack.minWidth, max = stack.maxWidth;
                stack.CalcWidth();
                stack.SetHorizontal(stack.rect.x, ClampTo(stack.maxWidth, min, max));
                min = stack.minHeight;
                max = stack.maxHeight;
                stack.CalcHeight();
                stack.SetVertical(stack.rect.y, ClampTo(stack.maxHeight, min, max));
                return;
            }
            stack.CalcWidth();
            Rect r;
            Internal_GetWindowRect(stack.windowID, out r);
            stack.SetHorizontal(r.x, ClampTo(r.width, stack.minWidth, stack.maxWidth));
            stack.CalcHeight();
            stack.SetVertical(r.y, ClampTo(r.height, stack.minHeight, stack.maxHeight));
            Internal_MoveWindow(stack.windowID, stack.rect);
        }

        internal static void Internal_MoveWindow(int windowID, Rect r)
        {
            INTERNAL_CALL_Internal_MoveWindow(windowID, ref r);
        }

        internal static GUILayoutStack CreateLayoutGroup(Type type)
        {
            if (type == null || !typeof(GUILayoutStack).IsAssignableFrom(type))
                throw new ArgumentException("The layout type must be a layout stack (GUILayoutStack or a type derived from it).");
            return (GUILayoutStack)Activator.CreateInstance(type, true);
        }

        static GUILayoutStack BeginStackIn(GUILayoutStack parent, GUIStyle style, GUILayoutHint[] options, Type type)
        {
            GUILayoutStack stack;
            EventType eventType = Event.current.type;
            if (eventType == EventType.Layout || eventType == EventType.Used)
            {
                stack = CreateLayoutGroup(type);
                stack.style = style ?? GUIStyle.none;
                if (options != null)
                    stack.ApplyHints(options);
                parent.Add(stack);
            }
            else
            {
                stack = parent.GetNext() as GUILayoutStack;
                if (stack == null)
                    throw new ArgumentException("GUILayout: a layout group is mismatched: the controls asked for in this "
                                                + Event.current.rawType + " event differ from those of the Layout event.");
                stack.ResetCursor();
            }
            current.openStacks.Push(stack);
            current.rootStack = stack;
            return stack;
        }

        internal static GUILayoutStack BeginLayoutGroup(GUIStyle style, GUILayoutHint[] options, Type type)
        {
            return BeginStackIn(current.rootStack, style, options, type);
        }

        internal static void EndLayoutGroup()
        {
            current.openStacks.Pop();
            current.rootStack = current.openStacks.Peek();
        }

        internal static GUILayoutStack BeginLayoutArea(GUIStyle style, Type type)
        {
            return BeginStackIn(current.windows, style, null, type);
        }

        internal static GUILayoutStack DoBeginLayoutArea(GUIStyle style, Type type)
        {
            return BeginLayoutArea(style, type);
        }

        public static Rect GetRect(GUIContent content, GUIStyle style)
        {
            return DoGetRect(content, style, null);
        }

        public static Rect GetRect(GUIContent content, GUIStyle style, params GUILayoutHint[] options)
        {
            return DoGetRect(content, style, options);
        }

        public static Rect GetRect(float width, float height)
        {
            return DoGetRect(width, width, height, height, GUIStyle.none, null);
        }

        public static Rect GetRect(float width, float height, GUIStyle style)
        {
            return DoGetRect(width, width, height, height, style, null);
        }

        public static Rect GetRect(float width, float height, params GUILayoutHint[] options)
        {
            return DoGetRect(width, width, height, height, GUIStyle.none, options);
        }

        public static Rect GetRect(float width, float height, GUIStyle style, params GUILayoutHint[] options)
        {
            return DoGetRect(width, width, height, height, style, options);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, null);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, style, null);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                   params GUILayoutHint[] options)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, options);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                   params GUILayoutHint[] options)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, style, options);
        }

        public static Rect GetLastRect()
        {
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
                return dummyRect;
            return current.rootStack.GetLast();
        }

        public static Rect GetAspectRect(float aspect)
        {
            return DoGetAspectRect(aspect, null);
        }

        public static Rect GetAspectRect(float aspect, GUIStyle style)
        {
            return DoGetAspectRect(aspect, null);
        }

        public static Rect GetAspectRect(float aspect, params GUILayoutHint[] options)
        {
            return DoGetAspectRect(aspect, options);
        }

        public static Rect GetAspectRect(float aspect, GUIStyle style, params GUILayoutHint[] options)
        {
            return DoGetAspectRect(aspect, options);
        }

        // A request's answer outside the Layout event: the dummy in a Used event, else the next
        // entry's rectangle.
        static Rect Fetch()
        {
            if (Event.current.type == EventType.Used)
                return dummyRect;
            return current.rootStack.GetNext().rect;
        }

        // A size that is not a number counts as 0, so one bad value cannot poison the tree.
        static float Sane(float value)
        {
            return float.IsNaN(value) ? 0f : value;
        }

        internal static Rect DoGetRect(GUIContent content, GUIStyle style, GUILayoutHint[] options)
        {
            GUIUtility.CheckGUIDepth();
            if (Event.current.type != EventType.Layout)
                return Fetch();
            if (style.isHeightDependentOnWidth)
            {
                current.rootStack.Add(new GUIWrappedTextCell(style, content, options));
            }
            else
            {
                Vector2 size = style.CalcSize(content);
                float w = Sane(size.x), h = Sane(size.y);
                current.rootStack.Add(new GUILayoutCell(w, w, h, h, style, options));
            }
            return dummyRect;
        }

        internal static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                       GUIStyle style, GUILayoutHint[] options)
        {
            if (Event.current.type != EventType.Layout)
                return Fetch();
            current.rootStack.Add(new GUILayoutCell(Sane(minWidth), Sane(maxWidth), Sane(minHeight), Sane(maxHeight),
                                                    style, options));
            return dummyRect;
        }

        internal static Rect DoGetAspectRect(float aspect, GUILayoutHint[] options)
        {
            if (Event.current.type != EventType.Layout)
                return Fetch();
            current.rootStack.Add(new GUIAspectCell(aspect, options));
            return dummyRect;
        }
    }
}
