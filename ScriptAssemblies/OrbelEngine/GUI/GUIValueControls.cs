using System;

namespace OrbelEngine
{
    // The GUI's value controls: sliders and scroll bars.
    public partial class GUI
    {
        // ---- sliders
        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return Slider(position, value, 0, leftValue, rightValue, skin.horizontalSlider, skin.horizontalSliderThumb, true,
                          GUIUtility.GetControlID(sliderHint, FocusType.Native, position));
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true,
                          GUIUtility.GetControlID(sliderHint, FocusType.Native, position));
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return Slider(position, value, 0, topValue, bottomValue, skin.verticalSlider, skin.verticalSliderThumb, false,
                          GUIUtility.GetControlID(sliderHint, FocusType.Native, position));
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false,
                          GUIUtility.GetControlID(sliderHint, FocusType.Native, position));
        }

        // A NaN value stands at the range's start.
        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider, GUIStyle thumb,
                                   bool horizontal, int id)
        {
            GUIUtility.CheckGUIDepth();
            if (float.IsNaN(value))
                value = start;
            return new SliderHandler(position, value, size, start, end, slider, thumb, horizontal, id).Handle();
        }
    }
}
