using System;

namespace OrbelEngine
{
    // The local wall-clock time the GUI's repeat timers compare. Tests put their own clock in
    // `source`.
    public static class SystemClock
    {
        internal static Func<DateTime> source { get; set; }

        public static DateTime now
        {
            get { return source != null ? source() : DateTime.Now; }
        }
    }

    // The drag state of one slider between events.
    internal class GUISliderRecord
    {
        public float dragStartPos;
        public float dragStartValue;
        public bool isDragging;
    }

    // One slider or scroll bar for one event: draws the trough and the thumb, follows a thumb
    // drag, jumps the thumb to the pointer, and pages while the pointer is held on the trough.
    internal struct SliderHandler
    {
        readonly Rect position;
        readonly float currentValue;
        readonly float size;
        readonly float start;
        readonly float end;
        readonly GUIStyle sliderStyle;
        readonly GUIStyle thumbStyle;
        readonly bool horizontal;
        readonly int controlID;

        public SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle sliderStyle,
                             GUIStyle thumbStyle, bool horizontal, int controlID)
        {
            this.position = position;
            this.currentValue = currentValue;
            this.size = size;
            this.start = start;
            this.end = end;
            this.sliderStyle = sliderStyle;
            this.thumbStyle = thumbStyle;
            this.horizontal = horizontal;
            this.controlID = controlID;
        }

        public float Handle()
        {
            if (sliderStyle == null || thumbStyle == null)
                return currentValue;
            switch (CurrentEventType())
            {
                case EventType.MouseDown: return OnMouseDown();
                case EventType.MouseDrag: return OnMouseDrag();
                case EventType.MouseUp: return OnMouseUp();
                case EventType.Repaint: return OnRepaint();
            }
            return currentValue;
        }

        float OnMouseDown()
        {
            if (!position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            GUI.scrollTroughSide = 0;
            GUIUtility.hotControl = controlID;
            CurrentEvent().Use();
            if (ThumbSelectionRect().Contains(CurrentEvent().mousePosition))
            {
                StartDragging(ClampedCurrentValue());
                return currentValue;
            }
            GUI.changed = true;
            if (SupportsPageMovements())
            {
                SliderState().isDragging = false;
                GUI.nextScrollStepTime = SystemClock.now.AddMilliseconds(250);
                GUI.scrollTroughSide = CurrentTroughSide();
                return PageMovementValue();
            }
            float newValue = ValueForCurrentMousePosition();
            StartDragging(newValue);
            return Clamp(newValue);
        }

        float OnMouseDrag()
        {
            if (GUIUtility.hotControl != controlID)
                return currentValue;
            GUISliderRecord state = SliderState();
            if (!state.isDragging)
                return currentValue;
            GUI.changed = true;
            CurrentEvent().Use();
            float deltaPos = MousePosition() - state.dragStartPos;
            return Clamp(state.dragStartValue + deltaPos / ValuesPerPixel());
        }

        float OnMouseUp()
        {
            if (GUIUtility.hotControl == controlID)
            {
                CurrentEvent().Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        float OnRepaint()
        {
            sliderStyle.Draw(position, GUIContent.none, controlID);
            Rect thumb = ThumbRect();
            thumbStyle.Draw(thumb, GUIContent.none, controlID);
            if (GUIUtility.hotControl != controlID || !position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            if (thumb.Contains(CurrentEvent().mousePosition))
            {
                // Paging stops once the thumb reaches the pointer.
                if (GUI.scrollTroughSide != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            GUI.InternalRepaintEditorWindow();
            if (SystemClock.now < GUI.nextScrollStepTime)
                return currentValue;
            if (CurrentTroughSide() != GUI.scrollTroughSide)
                return currentValue;
            GUI.nextScrollStepTime = SystemClock.now.AddMilliseconds(30);
            if (SupportsPageMovements())
            {
                SliderState().isDragging = false;
                GUI.changed = true;
                return PageMovementValue();
            }
            return ClampedCurrentValue();
        }

        EventType CurrentEventType()
        {
            return CurrentEvent().GetTypeForControl(controlID);
        }

        int CurrentTroughSide()
        {
            float mouse = horizontal ? CurrentEvent().mousePosition.x : CurrentEvent().mousePosition.y;
            float thumb = horizontal ? ThumbRect().x : ThumbRect().y;
            return mouse > thumb ? 1 : -1;
        }

        // Also true for a range with a NaN end: such a slider cannot be moved.
        bool IsEmptySlider()
        {
            return start == end || float.IsNaN(start) || float.IsNaN(end);
        }

        bool SupportsPageMovements()
        {
            return size != 0 && GUI.usePageScrollbars;
        }

        float PageMovementValue()
        {
            float value = currentValue;
            int sign = start > end ? -1 : 1;
            if (MousePosition() > PageUpMovementBound())
                value += size * sign * 0.9f;
            else
                value -= size * sign * 0.9f;
            return Clamp(value);
        }

        float PageUpMovementBound()
        {
            if (horizontal)
                return ThumbRect().xMax - position.x;
            return ThumbRect().yMax - position.y;
        }

        Event CurrentEvent()
        {
            return Event.current;
        }

        float ValueForCurrentMousePosition()
        {
            if (horizontal)
                return (MousePosition() - ThumbRect().width * 0.5f) / ValuesPerPixel() + start - size * 0.5f;
            return (MousePosition() - ThumbRect().height * 0.5f) / ValuesPerPixel() + start - size * 0.5f;
        }

        float Clamp(float value)
        {
            return Mathf.Clamp(value, MinValue(), MaxValue());
        }

        Rect ThumbSelectionRect()
        {
            Rect rect = ThumbRect();
            const float minSize = 12f;
            if (rect.width < minSize)
            {
                rect.x -= (minSize - rect.width) / 2;
                rect.width = minSize;
            }
            if (rect.height < minSize)
            {
                rect.y -= (minSize - rect.height) / 2;
                rect.height = minSize;
            }
            return rect;
        }

        void StartDragging(float dragStartValue)
        {
            GUISliderRecord state = SliderState();
            state.dragStartPos = MousePosition();
            state.dragStartValue = dragStartValue;
            state.isDragging = true;
        }

        GUISliderRecord SliderState()
        {
            return (GUISliderRecord)GUIUtility.GetControlState(typeof(GUISliderRecord), controlID);
        }

        internal Rect ThumbRect()
        {
            return horizontal ? HorizontalThumbRect() : VerticalThumbRect();
        }

        Rect VerticalThumbRect()
        {
            RectOffset padding = sliderStyle.padding;
            float x = position.x + padding.left;
            float width = position.width - padding.horizontal;
            // An empty range has no pixels per value: its thumb sits at the trough's start.
            if (IsEmptySlider())
                return new Rect(x, position.y + padding.top, width, ThumbSize());
            float valuesPerPixel = ValuesPerPixel();
            float value = ClampedCurrentValue();
            if (start < end)
                return new Rect(x, (value - start) * valuesPerPixel + position.y + padding.top, width, size * valuesPerPixel + ThumbSize());
            return new Rect(x, (value + size - start) * valuesPerPixel + position.y + padding.top, width,
                            size * -valuesPerPixel + ThumbSize());
        }

        Rect HorizontalThumbRect()
        {
            RectOffset padding = sliderStyle.padding;
            float y = position.y + padding.top;
            float height = position.height - padding.vertical;
            if (IsEmptySlider())
                return new Rect(position.x + padding.left, y, ThumbSize(), height);
            float valuesPerPixel = ValuesPerPixel();
            float value = ClampedCurrentValue();
            if (start < end)
                return new Rect((value - start) * valuesPerPixel + position.x + padding.left, y, size * valuesPerPixel + ThumbSize(), height);
            return new Rect((value + size - start) * valuesPerPixel + position.x + padding.left, y, size * -valuesPerPixel + ThumbSize(),
                            height);
        }

        float ClampedCurrentValue()
        {
            return Clamp(currentValue);
        }

        float MousePosition()
        {
            if (horizontal)
                return CurrentEvent().mousePosition.x - position.x;
            return CurrentEvent().mousePosition.y - position.y;
        }

        float ValuesPerPixel()
        {
            if (horizontal)
                return (position.width - sliderStyle.padding.horizontal - ThumbSize()) / (end - start);
            return (position.height - sliderStyle.padding.vertical - ThumbSize()) / (end - start);
        }

        float ThumbSize()
        {
            if (horizontal)
                return thumbStyle.fixedWidth != 0 ? thumbStyle.fixedWidth : thumbStyle.padding.horizontal;
            return thumbStyle.fixedHeight != 0 ? thumbStyle.fixedHeight : thumbStyle.padding.vertical;
        }

        float MaxValue()
        {
            return Mathf.Max(start, end) - size;
        }

        float MinValue()
        {
            return Mathf.Min(start, end);
        }
    }
}
