using System;
using OrbelEngine;

namespace MonoTests
{
    // Image filters: what each OnRenderImage was handed, into the call log.
    public class PlainFilter : MonoBehaviour
    {
        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            CallLog.Add("PlainFilter " + (source == null ? "null" : "source") + " " + (destination == null ? "null" : "destination"));
        }
    }

    public class OpaqueLDRFilter : MonoBehaviour
    {
        [ImageEffectOpaque]
        [ImageEffectTransformsToLDR]
        void OnRenderImage(RenderTexture source, RenderTexture destination) { CallLog.Add("OpaqueLDRFilter"); }
    }

    public class ThrowingFilter : MonoBehaviour
    {
        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            CallLog.Add("ThrowingFilter");
            throw new InvalidOperationException("the filter failed");
        }
    }
}
