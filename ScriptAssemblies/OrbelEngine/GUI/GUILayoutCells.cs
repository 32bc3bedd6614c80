using System;
using System.Collections.Generic;
using System.Text;

namespace OrbelEngine
{
    public enum GUILayoutHintKind
    {
        FixedWidth = 0,
        FixedHeight = 1,
        MinWidth = 2,
        MaxWidth = 3,
        MinHeight = 4,
        MaxHeight = 5,
        StretchWidth = 6,
        StretchHeight = 7,
    }

    // One layout option a script passes to a control: a float for the size kinds, 0 or 1 for the
    // stretch kinds.
    public sealed class GUILayoutHint
    {
        internal GUILayoutHintKind kind;
        internal object value;

        internal GUILayoutHint(GUILayoutHintKind kind, object value)
        {
            this.kind = kind;
            this.value = value;
        }
    }

    // One entry of the layout tree: the range of widths and heights it wants, and the rectangle
    // the passes give it. Widths are computed and set for the whole tree before any height, so a
    // height may depend on the width given.
    internal class GUILayoutCell
    {
        internal static readonly Rect kDummyRect = new Rect(0f, 0f, 1f, 1f);
        protected static int s_Indent;

        internal float minWidth, maxWidth, minHeight, maxHeight;
        internal Rect rect = new Rect(0f, 0f, 0f, 0f);
        internal int stretchWidth, stretchHeight;
        GUIStyle m_Style;

        public GUILayoutCell(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style ?? GUIStyle.none;
        }

        public GUILayoutCell(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                             GUILayoutHint[] hints)
        {
            if (style == null)
                throw new ArgumentNullException("style");
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style;
            ApplyHints(hints);
        }

        public GUIStyle style
        {
            get { return m_Style; }
            set { ApplyStyle(value); }
        }

        internal bool isSpace { get { return ReferenceEquals(m_Style, GUILayoutUtility.s_SpaceStyle) && m_Style != null; } }

        public virtual RectOffset margin { get { return m_Style.margin; } }

        public virtual void ApplyStyle(GUIStyle style)
        {
            stretchWidth = style.fixedWidth == 0f && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0f && style.stretchHeight ? 1 : 0;
            m_Style = style;
        }

        public virtual void ApplyHints(GUILayoutHint[] hints)
        {
            if (hints == null)
                return;
            foreach (GUILayoutHint hint in hints)
            {
                switch (hint.kind)
                {
                    case GUILayoutHintKind.FixedWidth:
                        minWidth = maxWidth = Size(hint);
                        stretchWidth = 0;
                        break;
                    case GUILayoutHintKind.FixedHeight:
                        minHeight = maxHeight = Size(hint);
                        stretchHeight = 0;
                        break;
                    case GUILayoutHintKind.MinWidth:
                        minWidth = Size(hint);
                        if (maxWidth < minWidth)
                            maxWidth = minWidth;
                        break;
                    case GUILayoutHintKind.MaxWidth:
                        maxWidth = Size(hint);
                        if (minWidth > maxWidth)
                            minWidth = maxWidth;
                        stretchWidth = 0;
                        break;
                    case GUILayoutHintKind.MinHeight:
                        minHeight = Size(hint);
                        if (maxHeight < minHeight)
                            maxHeight = minHeight;
                        break;
                    case GUILayoutHintKind.MaxHeight:
                        maxHeight = Size(hint);
                        if (minHeight > maxHeight)
                            minHeight = maxHeight;
                        stretchHeight = 0;
                        break;
                    case GUILayoutHintKind.StretchWidth:
                        stretchWidth = (int)hint.value;
                        break;
                    case GUILayoutHintKind.StretchHeight:
                        stretchHeight = (int)hint.value;
                        break;
                }
            }
            if (maxWidth != 0f && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0f && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        // A size hint's value; not a number counts as 0, so one bad value cannot poison the tree.
        static float Size(GUILayoutHint hint)
        {
            float value = (float)hint.value;
            return float.IsNaN(value) ? 0f : value;
        }

        public virtual void CalcWidth()
        {
        }

        public virtual void CalcHeight()
        {
        }

        public virtual void SetHorizontal(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        public virtual void SetVertical(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        public override string ToString()
        {
            string indent = new string(' ', Math.Max(0, s_Indent));
            string styleName = m_Style != null ? m_Style.name : "NULL STYLE";
            return StringFormatHelper.Format("{0}{1} {2} x: {3}-{4}, y: {5}-{6}   -   W: {7}-{8}{9}, H: {10}-{11}{12}",
                indent, styleName, GetType().Name, rect.x, rect.xMax, rect.y, rect.yMax, minWidth, maxWidth,
                stretchWidth != 0 ? "+" : "", minHeight, maxHeight, stretchHeight != 0 ? "+" : "");
        }
    }

    // A cell holding an ordered list of entries, lined up top to bottom or left to right.
    internal class GUILayoutStack : GUILayoutCell
    {
        internal List<GUILayoutCell> entries = new List<GUILayoutCell>();
        internal bool isVertical = true;
        internal bool relativeToOrigin = false;
        internal bool isWindow = false;
        internal int windowID = -1;
        internal int cursor;
        internal int stretchableCountX = 100, stretchableCountY = 100;
        internal bool widthHinted, heightHinted;
        internal float childMinWidth = 100f, childMaxWidth = 100f, childMinHeight = 100f, childMaxHeight = 100f;
        readonly RectOffset m_OwnMargin = new RectOffset();

        public GUILayoutStack()
            : base(0f, 0f, 0f, 0f, GUIStyle.none)
        {
        }

        public GUILayoutStack(GUIStyle style, GUILayoutHint[] hints)
            : base(0f, 0f, 0f, 0f, style)
        {
            if (hints != null)
                ApplyHints(hints);
        }

        public override RectOffset margin { get { return m_OwnMargin; } }

        public override void ApplyStyle(GUIStyle style)
        {
            base.ApplyStyle(style);
            RectOffset m = style.margin;
            m_OwnMargin.left = m.left;
            m_OwnMargin.right = m.right;
            m_OwnMargin.top = m.top;
            m_OwnMargin.bottom = m.bottom;
        }

        public override void ApplyHints(GUILayoutHint[] hints)
        {
            base.ApplyHints(hints);
            if (hints == null)
                return;
            foreach (GUILayoutHint hint in hints)
            {
                switch (hint.kind)
                {
                    case GUILayoutHintKind.FixedWidth:
                    case GUILayoutHintKind.MinWidth:
                    case GUILayoutHintKind.MaxWidth:
                        heightHinted = true;
                        break;
                    case GUILayoutHintKind.FixedHeight:
                    case GUILayoutHintKind.MinHeight:
                    case GUILayoutHintKind.MaxHeight:
                        widthHinted = true;
                        break;
                }
            }
        }

        public void Add(GUILayoutCell entry)
        {
            entries.Add(entry);
        }

        public void ResetCursor()
        {
            cursor = 0;
        }

        Exception PastTheEnd()
        {
            return new ArgumentException(StringFormatHelper.Format(
                "Getting control {0}'s position in a group with only {1} controls when doing {2}. Aborting the GUI pass: the controls asked for differ from those of the Layout event.",
                cursor, entries.Count, Event.current.rawType));
        }

        public GUILayoutCell GetNext()
        {
            if (cursor >= entries.Count)
                throw PastTheEnd();
            return entries[cursor++];
        }

        public Rect PeekNext()
        {
            if (cursor >= entries.Count)
                throw PastTheEnd();
            return entries[cursor].rect;
        }

        public Rect GetLast()
        {
            if (cursor == 0)
            {
                Debug.LogError("You cannot call GetLastRect immediately after beginning a group.");
                return kDummyRect;
            }
            if (cursor > entries.Count)
            {
                Debug.LogError(StringFormatHelper.Format("Getting the last rectangle at cursor {0} in a group with only {1} controls when doing {2}.",
                                                         cursor, entries.Count, Event.current.rawType));
                return kDummyRect;
            }
            return entries[cursor - 1].rect;
        }

        bool hasOwnStyle { get { return !ReferenceEquals(style, GUIStyle.none); } }

        // The stack's range along one axis. The main axis adds its entries with the margins
        // between neighbours; the cross axis takes the widest entry.
        void CalcAxis(bool horizontal)
        {
            RectOffset pad = style.padding;
            float padLead = horizontal ? pad.left : pad.top;
            float padTrail = horizontal ? pad.right : pad.bottom;
            if (entries.Count == 0)
            {
                if (horizontal)
                    minWidth = maxWidth = padLead + padTrail;
                else
                    minHeight = maxHeight = padLead + padTrail;
                return;
            }
            float childMin, childMax;
            int stretchable, outerLead, outerTrail;
            if (horizontal != isVertical)
                SumMainAxis(horizontal, out childMin, out childMax, out stretchable, out outerLead, out outerTrail);
            else
                SumCrossAxis(horizontal, out childMin, out childMax, out stretchable, out outerLead, out outerTrail);

            float lead2 = 0f, trail2 = 0f;
            if (hasOwnStyle || (horizontal ? widthHinted : heightHinted))
            {
                lead2 = Math.Max(padLead, outerLead);
                trail2 = Math.Max(padTrail, outerTrail);
            }
            else if (horizontal)
            {
                m_OwnMargin.left = outerLead;
                m_OwnMargin.right = outerTrail;
            }
            else
            {
                m_OwnMargin.top = outerLead;
                m_OwnMargin.bottom = outerTrail;
            }

            if (horizontal)
            {
                childMinWidth = childMin;
                childMaxWidth = childMax;
                stretchableCountX = stretchable;
                FinishAxis(ref minWidth, ref maxWidth, ref stretchWidth, stretchable + (style.stretchWidth ? 1 : 0),
                           childMin + lead2 + trail2, childMax + lead2 + trail2, style.fixedWidth);
            }
            else
            {
                childMinHeight = childMin;
                childMaxHeight = childMax;
                stretchableCountY = stretchable;
                FinishAxis(ref minHeight, ref maxHeight, ref stretchHeight, stretchable + (style.stretchHeight ? 1 : 0),
                           childMin + lead2 + trail2, childMax + lead2 + trail2, style.fixedHeight);
            }
        }

        // The children's range across the stack: the widest entry, with the smallest margins of
        // the first and last sides taken as the stack's own.
        void SumCrossAxis(bool horizontal, out float childMin, out float childMax, out int stretchable, out int outerLead,
                          out int outerTrail)
        {
            childMin = childMax = 0f;
            stretchable = outerLead = outerTrail = 0;
            bool first = true;
            foreach (GUILayoutCell entry in entries)
            {
                if (horizontal) entry.CalcWidth(); else entry.CalcHeight();
                RectOffset m = entry.margin;
                int lead = horizontal ? m.left : m.top, trail = horizontal ? m.right : m.bottom;
                if (!entry.isSpace)
                {
                    if (first)
                    {
                        outerLead = lead;
                        outerTrail = trail;
                        first = false;
                    }
                    else
                    {
                        outerLead = Math.Min(outerLead, lead);
                        outerTrail = Math.Min(outerTrail, trail);
                    }
                    if (horizontal)
                    {
                        childMin = Math.Max(childMin, entry.minWidth + lead + trail);
                        childMax = Math.Max(childMax, entry.maxWidth + lead + trail);
                    }
                }
                if (!horizontal)
                {
                    childMin = Math.Max(childMin, entry.minHeight);
                    childMax = Math.Max(childMax, entry.maxHeight);
                }
                stretchable += horizontal ? entry.stretchWidth : entry.stretchHeight;
            }
            if (horizontal)
            {
                childMin -= outerLead + outerTrail;
                childMax -= outerLead + outerTrail;
            }
        }

        // The children's range along the stack: the entries added with the larger margin between
        // each two neighbours.
        void SumMainAxis(bool horizontal, out float childMin, out float childMax, out int stretchable, out int outerLead,
                         out int outerTrail)
        {
            childMin = childMax = 0f;
            stretchable = outerLead = 0;
            bool first = true;
            int trailing = 0;
            foreach (GUILayoutCell entry in entries)
            {
                if (horizontal) entry.CalcWidth(); else entry.CalcHeight();
                float eMin = horizontal ? entry.minWidth : entry.minHeight;
                float eMax = horizontal ? entry.maxWidth : entry.maxHeight;
                if (entry.isSpace)
                {
                    childMin += eMin;
                    childMax += eMax;
                }
                else
                {
                    RectOffset m = entry.margin;
                    int lead = horizontal ? m.left : m.top, trail = horizontal ? m.right : m.bottom;
                    int between;
                    if (first)
                    {
                        outerLead = lead;
                        between = 0;
                        first = false;
                    }
                    else
                    {
                        between = Math.Max(trailing, lead);
                    }
                    childMin += eMin + between;
                    childMax += eMax + between;
                    trailing = trail;
                }
                stretchable += horizontal ? entry.stretchWidth : entry.stretchHeight;
            }
            outerTrail = trailing;
        }

        // The stack's own range from its children's: a stack without its own maximum takes the
        // children's and their stretch shares; a fixed size of the style wins over both.
        static void FinishAxis(ref float min, ref float max, ref int stretch, int shares, float childMin, float childMax,
                               float fixedSize)
        {
            min = Math.Max(min, childMin);
            if (max == 0f)
            {
                stretch += shares;
                max = childMax;
            }
            else
            {
                stretch = 0;
            }
            max = Math.Max(max, min);
            if (fixedSize != 0f)
            {
                min = max = fixedSize;
                stretch = 0;
            }
        }

        public override void CalcWidth()
        {
            CalcAxis(true);
        }

        public override void CalcHeight()
        {
            CalcAxis(false);
        }

        static void Place(GUILayoutCell entry, bool horizontal, float pos, float size)
        {
            if (horizontal) entry.SetHorizontal(pos, size); else entry.SetVertical(pos, size);
        }

        // Hands out positions and sizes along one axis, to entries already sized by CalcAxis.
        void SetAxis(bool horizontal, float pos, float size)
        {
            RectOffset pad = style.padding;
            float padLead = horizontal ? pad.left : pad.top;
            float padTrail = horizontal ? pad.right : pad.bottom;
            bool mainAxis = horizontal != isVertical;
            if (!mainAxis)
            {
                if (hasOwnStyle)
                {
                    foreach (GUILayoutCell entry in entries)
                    {
                        RectOffset m = entry.margin;
                        float lead = Math.Max(horizontal ? m.left : m.top, padLead);
                        float trail = Math.Max(horizontal ? m.right : m.bottom, padTrail);
                        Place(entry, horizontal, pos + lead, Fit(entry, horizontal, size - trail - lead));
                    }
                }
                else
                {
                    float p0 = pos - (horizontal ? m_OwnMargin.left : m_OwnMargin.top);
                    float s0 = size + (horizontal ? m_OwnMargin.horizontal : m_OwnMargin.vertical);
                    foreach (GUILayoutCell entry in entries)
                    {
                        RectOffset m = entry.margin;
                        Place(entry, horizontal, p0 + (horizontal ? m.left : m.top),
                              Fit(entry, horizontal, s0 - (horizontal ? m.horizontal : m.vertical)));
                    }
                }
                return;
            }

            if (hasOwnStyle)
            {
                float lead = padLead, trail = padTrail;
                if (entries.Count > 0)
                {
                    RectOffset first = entries[0].margin, last = entries[entries.Count - 1].margin;
                    lead = Math.Max(padLead, horizontal ? first.left : first.top);
                    trail = Math.Max(padTrail, horizontal ? last.right : last.bottom);
                }
                pos += lead;
                size -= lead + trail;
            }
            float childMin = horizontal ? childMinWidth : childMinHeight;
            float childMax = horizontal ? childMaxWidth : childMaxHeight;
            int stretchable = horizontal ? stretchableCountX : stretchableCountY;
            float t = 0f;
            if (childMin != childMax)
                t = Mathf.Clamp((size - childMin) / (childMax - childMin), 0f, 1f);
            float perShare = 0f;
            if (size > childMax && stretchable > 0)
                perShare = (size - childMax) / stretchable;
            int trailing = 0;
            bool firstEntry = true;
            foreach (GUILayoutCell entry in entries)
            {
                float eMin = horizontal ? entry.minWidth : entry.minHeight;
                float eMax = horizontal ? entry.maxWidth : entry.maxHeight;
                float w = Mathf.Lerp(eMin, eMax, t) + perShare * (horizontal ? entry.stretchWidth : entry.stretchHeight);
                if (!entry.isSpace)
                {
                    RectOffset m = entry.margin;
                    int lead = horizontal ? m.left : m.top;
                    if (firstEntry)
                        firstEntry = false;
                    else
                        pos += Math.Max(trailing, lead);
                    trailing = horizontal ? m.right : m.bottom;
                }
                Place(entry, horizontal, Mathf.Round(pos), Mathf.Round(w));
                pos += w;
            }
        }

        // A size across the stack: all of it for a stretching entry, else clamped to its range.
        static float Fit(GUILayoutCell entry, bool horizontal, float size)
        {
            if (horizontal)
                return entry.stretchWidth != 0 ? size : Mathf.Clamp(size, entry.minWidth, entry.maxWidth);
            return entry.stretchHeight != 0 ? size : Mathf.Clamp(size, entry.minHeight, entry.maxHeight);
        }

        public override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            if (relativeToOrigin)
                x = 0f;
            SetAxis(true, x, width);
        }

        public override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            if (entries.Count == 0)
                return;
            if (relativeToOrigin)
                y = 0f;
            SetAxis(false, y, height);
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            text.Append(base.ToString()).Append(' ').Append(childMinHeight).Append('\n');
            s_Indent += 4;
            try
            {
                foreach (GUILayoutCell entry in entries)
                    text.Append(entry.ToString()).Append('\n');
            }
            finally
            {
                s_Indent -= 4;
            }
            text.Append(new string(' ', Math.Max(0, s_Indent))).Append(']');
            return text.ToString();
        }
    }

    // The stack inside a scroll view: its content keeps its own size range and gains scroll bars
    // when the room given is smaller.
    internal sealed class GUIScrollStack : GUILayoutStack
    {
        internal GUIStyle horizontalScrollbar = null, verticalScrollbar = null;
        internal float calcMinWidth, calcMaxWidth, calcMinHeight, calcMaxHeight;
        internal float clientWidth, clientHeight;
        internal bool allowHorizontalScroll = true, allowVerticalScroll = true;
        internal bool needsHorizontalScrollbar, needsVerticalScrollbar = false;

        static float BarWidth(GUIStyle bar) { return bar == null ? 0f : bar.fixedWidth + bar.margin.left; }
        static float BarHeight(GUIStyle bar) { return bar == null ? 0f : bar.fixedHeight + bar.margin.top; }

        public override void CalcWidth()
        {
            float rememberedMin = minWidth, rememberedMax = maxWidth;
            if (allowHorizontalScroll)
            {
                minWidth = 0f;
                maxWidth = 0f;
            }
            base.CalcWidth();
            calcMinWidth = minWidth;
            calcMaxWidth = maxWidth;
            if (allowHorizontalScroll)
                LimitToScriptSize(ref minWidth, ref maxWidth, ref stretchWidth, rememberedMin, rememberedMax);
        }

        // A scrolling axis asks for at most 32 pixels, unless the script set its own limits.
        static void LimitToScriptSize(ref float min, ref float max, ref int stretch, float scriptMin, float scriptMax)
        {
            if (min > 32f)
                min = 32f;
            if (scriptMin != 0f)
                min = scriptMin;
            if (scriptMax != 0f)
            {
                max = scriptMax;
                stretch = 0;
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            float cw = width - (needsVerticalScrollbar ? BarWidth(verticalScrollbar) : 0f);
            if (allowHorizontalScroll && cw < calcMinWidth)
            {
                needsHorizontalScrollbar = true;
                minWidth = calcMinWidth;
                maxWidth = calcMaxWidth;
                base.SetHorizontal(x, calcMinWidth);
                rect.width = width;
                clientWidth = calcMinWidth;
            }
            else
            {
                needsHorizontalScrollbar = false;
                if (allowHorizontalScroll)
                {
                    minWidth = calcMinWidth;
                    maxWidth = calcMaxWidth;
                }
                base.SetHorizontal(x, cw);
                rect.width = width;
                clientWidth = cw;
            }
        }

        public override void CalcHeight()
        {
            float rememberedMin = minHeight, rememberedMax = maxHeight;
            if (allowVerticalScroll)
            {
                minHeight = 0f;
                maxHeight = 0f;
            }
            base.CalcHeight();
            calcMinHeight = minHeight;
            calcMaxHeight = maxHeight;
            if (needsHorizontalScrollbar)
            {
                float bar = BarHeight(horizontalScrollbar);
                minHeight += bar;
                maxHeight += bar;
            }
            if (allowVerticalScroll)
                LimitToScriptSize(ref minHeight, ref maxHeight, ref stretchHeight, rememberedMin, rememberedMax);
        }

        public override void SetVertical(float y, float height)
        {
            float ah = height - (needsHorizontalScrollbar ? BarHeight(horizontalScrollbar) : 0f);
            if (allowVerticalScroll && ah < calcMinHeight)
            {
                if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
                {
                    clientWidth = Math.Max(rect.width - BarWidth(verticalScrollbar), calcMinWidth);
                    float width = rect.width;
                    SetHorizontal(rect.x, clientWidth);
                    CalcHeight();
                    rect.width = width;
                }
                float keptMin = minHeight, keptMax = maxHeight;
                minHeight = calcMinHeight;
                maxHeight = calcMaxHeight;
                base.SetVertical(y, calcMinHeight);
                minHeight = keptMin;
                maxHeight = keptMax;
                rect.height = height;
                clientHeight = calcMinHeight;
            }
            else
            {
                if (allowVerticalScroll)
                {
                    minHeight = calcMinHeight;
                    maxHeight = calcMaxHeight;
                }
                base.SetVertical(y, ah);
                rect.height = height;
                clientHeight = ah;
            }
        }
    }

    // A text whose height follows the width it is given (word-wrapped styles).
    internal sealed class GUIWrappedTextCell : GUILayoutCell
    {
        readonly GUIContent m_Content;
        internal float forcedMinHeight, forcedMaxHeight;

        public GUIWrappedTextCell(GUIStyle style, GUIContent content, GUILayoutHint[] hints)
            : base(0f, 0f, 0f, 0f, style)
        {
            m_Content = new GUIContent(content);
            ApplyHints(hints);
            forcedMinHeight = minHeight;
            forcedMaxHeight = maxHeight;
            // A minimum alone raises the maximum to it; the text's own height is the maximum then,
            // unless a hint set one.
            if (!HasHint(hints, GUILayoutHintKind.MaxHeight) && !HasHint(hints, GUILayoutHintKind.FixedHeight))
                forcedMaxHeight = 0f;
        }

        static bool HasHint(GUILayoutHint[] hints, GUILayoutHintKind kind)
        {
            if (hints != null)
                foreach (GUILayoutHint hint in hints)
                    if (hint.kind == kind)
                        return true;
            return false;
        }

        public override void CalcWidth()
        {
            if (minWidth != 0f && maxWidth != 0f)
                return;
            float min, max;
            style.CalcMinMaxWidth(m_Content, out min, out max);
            if (minWidth == 0f)
                minWidth = min;
            if (maxWidth == 0f)
                maxWidth = max;
        }

        public override void CalcHeight()
        {
            if (forcedMinHeight != 0f && forcedMaxHeight != 0f)
                return;
            float h = style.CalcHeight(m_Content, rect.width);
            minHeight = forcedMinHeight != 0f ? forcedMinHeight : h;
            maxHeight = forcedMaxHeight != 0f ? forcedMaxHeight : h;
        }
    }

    // A cell whose height is its width divided by a fixed ratio.
    internal sealed class GUIAspectCell : GUILayoutCell
    {
        internal float aspect;

        public GUIAspectCell(float aspect, GUILayoutHint[] hints)
            : base(0f, 0f, 0f, 0f, GUIStyle.none)
        {
            this.aspect = aspect;
            ApplyHints(hints);
        }

        public override void CalcHeight()
        {
            // A ratio of 0, below 0 or not finite gives no height rather than an infinite one.
            float h = rect.width / aspect;
            if (!(aspect > 0f) || float.IsInfinity(aspect) || float.IsNaN(h) || float.IsInfinity(h))
                h = 0f;
            minHeight = maxHeight = h;
        }
    }

    // The cell of a selection grid: columns and rows of equally sized buttons.
    internal sealed class GUIGridCell : GUILayoutCell
    {
        internal int count, xCount;
        internal float minButtonWidth = -1f, maxButtonWidth = -1f, minButtonHeight = -1f, maxButtonHeight = -1f;

        public GUIGridCell(GUIContent[] contents, int xCount, GUIStyle buttonStyle, GUILayoutHint[] hints)
            : base(0f, 0f, 0f, 0f, GUIStyle.none)
        {
            count = contents == null ? 0 : contents.Length;
            this.xCount = xCount;
            style = buttonStyle ?? GUIStyle.none;
            ApplyHints(hints);
            if (xCount <= 0 || count == 0)
                return;
            int rows = count / xCount + (count % xCount != 0 ? 1 : 0);
            RectOffset m = style.margin;
            float hSpacing = Math.Max(m.left, m.right) * (xCount - 1);
            float vSpacing = Math.Max(m.top, m.bottom) * (rows - 1);
            if (style.fixedWidth != 0f)
                minButtonWidth = maxButtonWidth = style.fixedWidth;
            if (style.fixedHeight != 0f)
                minButtonHeight = maxButtonHeight = style.fixedHeight;
            if (minButtonWidth == -1f)
            {
                if (minWidth != 0f)
                    minButtonWidth = (minWidth - hSpacing) / xCount;
                if (maxWidth != 0f)
                    maxButtonWidth = (maxWidth - hSpacing) / xCount;
            }
            if (minButtonHeight == -1f)
            {
                if (minHeight != 0f)
                    minButtonHeight = (minHeight - vSpacing) / rows;
                if (maxHeight != 0f)
                    maxButtonHeight = (maxHeight - vSpacing) / rows;
            }
            if (minButtonWidth == -1f || maxButtonWidth == -1f || minButtonHeight == -1f || maxButtonHeight == -1f)
            {
                float cw = 0f, ch = 0f;
                foreach (GUIContent content in contents)
                {
                    Vector2 size = style.CalcSize(content);
                    cw = Math.Max(cw, size.x);
                    ch = Math.Max(ch, size.y);
                }
                if (minButtonWidth == -1f)
                    minButtonWidth = maxButtonWidth != -1f ? Math.Min(cw, maxButtonWidth) : cw;
                if (maxButtonWidth == -1f)
                    maxButtonWidth = minButtonWidth != -1f ? Math.Max(cw, minButtonWidth) : cw;
                if (minButtonHeight == -1f)
                    minButtonHeight = maxButtonHeight != -1f ? Math.Min(ch, maxButtonHeight) : ch;
                if (maxButtonHeight == -1f)
                    maxButtonHeight = minButtonHeight != -1f ? Math.Max(ch, minButtonHeight) : ch;
            }
            minWidth = minButtonWidth * xCount + hSpacing;
            maxWidth = maxButtonWidth * xCount + hSpacing;
            minHeight = minButtonHeight * rows + vSpacing;
            maxHeight = maxButtonHeight * rows + vSpacing;
        }

        // The grid's rectangle: a new cell in the Layout event, the cell's rectangle after it.
        public static Rect GetRect(GUIContent[] contents, int xCount, GUIStyle style, GUILayoutHint[] hints)
        {
            EventType type = Event.current.type;
            if (type == EventType.Layout)
            {
                GUILayoutUtility.current.rootStack.Add(new GUIGridCell(contents, xCount, style, hints));
                return new Rect(0f, 0f, 0f, 0f);
            }
            if (type == EventType.Used)
                return kDummyRect;
            return GUILayoutUtility.current.rootStack.GetNext().rect;
        }
    }
}
