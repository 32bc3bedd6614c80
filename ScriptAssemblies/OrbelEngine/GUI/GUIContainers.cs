using System;
using System.Collections;

namespace OrbelEngine
{
    // What one scroll view remembers between frames, kept under its control ID.
    internal sealed class GUIScrollViewRecord
    {
        internal Rect position;
        internal Rect visibleRect;
        internal Rect viewRect;
        internal Vector2 scrollPosition;
        internal bool apply;

        internal void ScrollTo(Rect r)
        {
            ScrollTowards(r, float.PositiveInfinity);
        }

        internal bool ScrollTowards(Rect r, float maxDelta)
        {
            Vector2 v = ScrollNeeded(r);
            if (v.sqrMagnitude < 0.0001f)
                return false;
            if (maxDelta == 0f)
                return true;
            if (v.magnitude > maxDelta)
                v = v.normalized * maxDelta;
            scrollPosition += v;
            apply = true;
            return true;
        }

        // How far the offset must move for the rectangle to be visible; a rectangle larger than
        // the view is centred.
        internal Vector2 ScrollNeeded(Rect r)
        {
            Rect visible = visibleRect;
            visible.x += scrollPosition.x;
            visible.y += scrollPosition.y;
            float dx = r.width - visibleRect.width;
            if (dx > 0f)
            {
                r.width -= dx;
                r.x += dx * 0.5f;
            }
            float dy = r.height - visibleRect.height;
            if (dy > 0f)
            {
                r.height -= dy;
                r.y += dy * 0.5f;
            }
            Vector2 v = Vector2.zero;
            if (r.xMax > visible.xMax)
                v.x += r.xMax - visible.xMax;
            else if (r.x < visible.x)
                v.x -= visible.x - r.x;
            if (r.yMax > visible.yMax)
                v.y += r.yMax - visible.yMax;
            else if (r.y < visible.y)
                v.y -= visible.y - r.y;
            Rect content = viewRect;
            content.width = Math.Max(content.width, visibleRect.width);
            content.height = Math.Max(content.height, visibleRect.height);
            v.x = Mathf.Clamp(v.x, content.x - scrollPosition.x, content.xMax - visibleRect.width - scrollPosition.x);
            v.y = Mathf.Clamp(v.y, content.y - scrollPosition.y, content.yMax - visibleRect.height - scrollPosition.y);
            return v;
        }
    }

    // Groups and scroll views: a clipped rectangle that moves the GUI origin, and one over a
    // larger content rectangle with scroll bars and the wheel.
    public partial class GUI
    {
        static readonly Stack s_OpenScrollViews = new Stack();

        public static void BeginGroup(Rect position) { BeginGroup(position, GUIContent.none, GUIStyle.none); }
        public static void BeginGroup(Rect position, string text) { BeginGroup(position, GUIContent.Temp(text), GUIStyle.none); }
        public static void BeginGroup(Rect position, Texture image) { BeginGroup(position, GUIContent.Temp(image), GUIStyle.none); }
        public static void BeginGroup(Rect position, GUIContent content) { BeginGroup(position, content, GUIStyle.none); }
        public static void BeginGroup(Rect position, GUIStyle style) { BeginGroup(position, GUIContent.none, style); }
        public static void BeginGroup(Rect position, string text, GUIStyle style) { BeginGroup(position, GUIContent.Temp(text), style); }
        public static void BeginGroup(Rect position, Texture image, GUIStyle style) { BeginGroup(position, GUIContent.Temp(image), style); }

        public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckGUIDepth();
            int id = GUIUtility.GetControlID(groupHint, FocusType.Passive);
            if (!ReferenceEquals(content, GUIContent.none) || !ReferenceEquals(style, GUIStyle.none))
            {
                if (Event.current.type == EventType.Repaint)
                    style.Draw(position, content, id);
                else if (position.Contains(Event.current.mousePosition))
                    GUIUtility.mouseUsed = true;
            }
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
        }

        public static void EndGroup()
        {
            GUIClip.Pop();
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            return DoBeginScrollView(position, scrollPosition, viewRect, false, false, skin.horizontalScrollbar,
                                     skin.verticalScrollbar, skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical)
        {
            return DoBeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                     skin.horizontalScrollbar, skin.verticalScrollbar, skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, GUIStyle horizontalScrollbar,
                                              GUIStyle verticalScrollbar)
        {
            return DoBeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar, verticalScrollbar,
                                     skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return DoBeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                     horizontalScrollbar, verticalScrollbar, null);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                              GUIStyle background)
        {
            return DoBeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                     horizontalScrollbar, verticalScrollbar, background);
        }

        // The three control IDs of a scroll bar, taken whether or not it is shown so that the IDs
        // after the view do not depend on its bars.
        static void ReserveBarIDs()
        {
            GUIUtility.GetControlID(sliderHint, FocusType.Passive);
            GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
            GUIUtility.GetControlID(repeatButtonHint, FocusType.Passive);
        }

        internal static Vector2 DoBeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                                                  bool alwaysShowVertical, GUIStyle horizontalScrollbar,
                                                  GUIStyle verticalScrollbar, GUIStyle background)
        {
            GUIUtility.CheckGUIDepth();
            int id = GUIUtility.GetControlID(scrollViewHint, FocusType.Passive);
            var state = (GUIScrollViewRecord)GUIUtility.GetControlState(typeof(GUIScrollViewRecord), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.viewRect = viewRect;
            state.visibleRect = new Rect(viewRect.x, viewRect.y, position.width, position.height);
            s_OpenScrollViews.Push(state);
            Rect clipRect = position;
            EventType rawType = Event.current.rawType;
            if (rawType == EventType.Layout)
            {
                ReserveBarIDs();
                ReserveBarIDs();
            }
            else if (rawType != EventType.Used)
            {
                bool needsHorizontal = alwaysShowHorizontal, needsVertical = alwaysShowVertical;
                if (needsHorizontal || viewRect.width > clipRect.width)
                {
                    state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    clipRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    needsHorizontal = true;
                }
                if (needsVertical || viewRect.height > clipRect.height)
                {
                    state.visibleRect.width = position.width - verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                    clipRect.width -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                    needsVertical = true;
                    if (!needsHorizontal && viewRect.width > clipRect.width)
                    {
                        state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                        clipRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                        needsHorizontal = true;
                    }
                }
                if (Event.current.type == EventType.Repaint && background != null && !ReferenceEquals(background, GUIStyle.none))
                    background.Draw(position, position.Contains(Event.current.mousePosition), false,
                                    needsHorizontal && needsVertical, false);
                if (needsHorizontal && !ReferenceEquals(horizontalScrollbar, GUIStyle.none))
                {
                    scrollPosition.x = HorizontalScrollbar(
                        new Rect(position.x, position.y + position.height - horizontalScrollbar.fixedHeight, clipRect.width,
                                 horizontalScrollbar.fixedHeight),
                        scrollPosition.x, clipRect.width, 0f, viewRect.width, horizontalScrollbar);
                }
                else
                {
                    ReserveBarIDs();
                    scrollPosition.x = !ReferenceEquals(horizontalScrollbar, GUIStyle.none)
                        ? 0f : Mathf.Clamp(scrollPosition.x, 0f, Math.Max(viewRect.width - position.width, 0f));
                }
                if (needsVertical && !ReferenceEquals(verticalScrollbar, GUIStyle.none))
                {
                    scrollPosition.y = VerticalScrollbar(
                        new Rect(clipRect.x + clipRect.width + verticalScrollbar.margin.left, clipRect.y, verticalScrollbar.fixedWidth,
                                 clipRect.height),
                        scrollPosition.y, clipRect.height, 0f, viewRect.height, verticalScrollbar);
                }
                else
                {
                    ReserveBarIDs();
                    scrollPosition.y = !ReferenceEquals(verticalScrollbar, GUIStyle.none)
                        ? 0f : Mathf.Clamp(scrollPosition.y, 0f, Math.Max(viewRect.height - position.height, 0f));
                }
            }
            GUIClip.Push(clipRect, new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x), Mathf.Round(-scrollPosition.y - viewRect.y)),
                         Vector2.zero, false);
            return scrollPosition;
        }

        public static void EndScrollView()
        {
            EndScrollView(true);
        }

        // The wheel over the view moves the record's offset by 20 per unit; the caller sees it at
        // the next begin.
        public static void EndScrollView(bool handleScrollWheel)
        {
            var state = (GUIScrollViewRecord)s_OpenScrollViews.Peek();
            GUIUtility.CheckGUIDepth();
            GUIClip.Pop();
            s_OpenScrollViews.Pop();
            Event evt = Event.current;
            if (handleScrollWheel && evt.rawType == EventType.ScrollWheel && state.position.Contains(evt.mousePosition))
            {
                state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + evt.delta.x * 20f, 0f,
                                                     state.viewRect.width - state.visibleRect.width);
                state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + evt.delta.y * 20f, 0f,
                                                     state.viewRect.height - state.visibleRect.height);
                state.apply = true;
                evt.Use();
            }
        }

        internal static GUIScrollViewRecord GetTopScrollView()
        {
            return s_OpenScrollViews.Count != 0 ? (GUIScrollViewRecord)s_OpenScrollViews.Peek() : null;
        }

        public static void ScrollTo(Rect position)
        {
            GUIScrollViewRecord top = GetTopScrollView();
            if (top != null)
                top.ScrollTo(position);
        }

        public static bool ScrollTowards(Rect position, float maxDelta)
        {
            GUIScrollViewRecord top = GetTopScrollView();
            return top != null && top.ScrollTowards(position, maxDelta);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text) { return DoWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image) { return DoWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content) { return DoWindow(id, clientRect, func, content, skin.window, skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style) { return DoWindow(id, clientRect, func, GUIContent.Temp(text), style, skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style) { return DoWindow(id, clientRect, func, GUIContent.Temp(image), style, skin, true); }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style) { return DoWindow(id, clientRect, func, title, style, skin, true); }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content) { return DoModalWindow(id, clientRect, func, content, skin.window, skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), style, skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style) { return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), style, skin); }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style) { return DoModalWindow(id, clientRect, func, content, style, skin); }

        internal static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style, GUISkin skin,
                                      bool forceRectOnLayout)
        {
            Rect result;
            INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRectOnLayout, out result);
            return result;
        }

        internal static Rect DoModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style, GUISkin skin)
        {
            Rect result;
            INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, content, style, skin, out result);
            return result;
        }

        public static void DragWindow(Rect position)
        {
            INTERNAL_CALL_DragWindow(ref position);
        }

        // Drags from anywhere inside the window.
        public static void DragWindow()
        {
            DragWindow(new Rect(0f, 0f, 10000f, 10000f));
        }

        // The native window pass run by hand; every window function switches the layout cache, so
        // the current one is kept around it.
        internal static void BeginWindows(int skinMode, int editorWindowInstanceID)
        {
            GUILayoutUtility.LayoutCache kept = new GUILayoutUtility.LayoutCache(GUILayoutUtility.current);
            Matrix4x4 keptMatrix = matrix;
            Internal_BeginWindows();
            matrix = keptMatrix;
            GUILayoutUtility.Restore(kept);
        }

        internal static void EndWindows()
        {
            GUILayoutUtility.LayoutCache kept = new GUILayoutUtility.LayoutCache(GUILayoutUtility.current);
            Internal_EndWindows();
            GUILayoutUtility.Restore(kept);
        }
    }
}
