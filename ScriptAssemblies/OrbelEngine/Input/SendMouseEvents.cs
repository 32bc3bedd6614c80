using System;

namespace OrbelEngine
{
    // Once a frame, the player loop has the game objects under the pointer told about it by name:
    // the pointer coming onto an object, staying over it and leaving it, and button 0 going down,
    // being held and coming up (a click when it comes up over the object it went down on). Two
    // channels keep their own targets: 0 the GUI elements a camera's GUI layer finds, 1 the scene
    // objects whose colliders a ray from the camera hits. Nothing is allocated from frame to
    // frame but the camera list when the number of cameras changes.
    internal static class SendMouseEvents
    {
        // The messages, by the names of the script methods that receive them.
        const string DownMessage = "OnMouseDown";
        const string DragMessage = "OnMouseDrag";
        const string ClickMessage = "OnMouseClick";
        const string UpMessage = "OnMouseUp";
        const string ExitMessage = "OnMouseExit";
        const string EnterMessage = "OnMouseEnter";
        const string OverMessage = "OnMouseOver";

        // Layer 2 is never hit.
        const int kIgnoredLayerBit = 4;

        struct MouseTarget
        {
            public GameObject target;
            public Camera camera;

            public MouseTarget(GameObject target, Camera camera)
            {
                this.target = target;
                this.camera = camera;
            }

            public void Notify(string messageName)
            {
                target.SendMessage(messageName, null, SendMessageOptions.DontRequireReceiver);
            }

            public static bool Same(MouseTarget a, MouseTarget b)
            {
                return a.target == b.target && a.camera == b.camera;
            }

            // A destroyed object counts as null, so its target is not set.
            public static implicit operator bool(MouseTarget t)
            {
                return t.target != null && t.camera != null;
            }
        }

        static readonly MouseTarget[] lastTargets = new MouseTarget[2];
        static readonly MouseTarget[] pressTargets = new MouseTarget[2];
        static readonly RaycastHit2D[] rayHits2D = new RaycastHit2D[1];
        static readonly MouseTarget[] currentTargets = new MouseTarget[2];
        static Camera[] cameraBuffer;

        // Called by the player loop by name: mouseUsed when the GUI used the frame's input event
        // (no camera is examined then, and the targets found before stay).
        [CalledFromEngine]
        internal static void DoSendMouseEvents(int mouseUsed, int skipRenderTextureCameras)
        {
            Vector3 pointer = Input.mousePosition;
            int count = Camera.allCamerasCount;
            if (cameraBuffer == null || cameraBuffer.Length != count)
                cameraBuffer = new Camera[count];
            Camera.GetAllCameras(cameraBuffer);

            if (mouseUsed == 0)
            {
                foreach (Camera camera in cameraBuffer)
                {
                    if (skipRenderTextureCameras != 0 && camera.targetTexture != null)
                        continue;
                    if (!camera.pixelRect.Contains(pointer))
                        continue;
                    FindGUITarget(camera, pointer);
                    FindSceneTarget(camera, pointer);
                }
            }
            for (int channel = 0; channel < 2; ++channel)
                DispatchChannelEvents(channel, currentTargets[channel]);
        }

        // Channel 0: only a camera with a GUI layer sets or clears it.
        static void FindGUITarget(Camera camera, Vector3 pointer)
        {
            var layer = (GUILayer)camera.GetComponent(typeof(GUILayer));
            if (layer == null)
                return;
            GUIElement element = layer.HitTest(pointer);
            currentTargets[0] = element != null ? new MouseTarget(element.gameObject, camera) : new MouseTarget();
        }

        // Channel 1: a 3D hit, else a 2D one; a camera that finds nothing clears the channel only
        // when it clears the screen (to the sky or a colour), so a depth-only overlay hides no hit.
        static void FindSceneTarget(Camera camera, Vector3 pointer)
        {
            if (camera.eventMask == 0)
                return;
            int mask = camera.cullingMask & camera.eventMask & ~kIgnoredLayerBit;
            float distance = camera.farClipPlane;
            if (distance > 0.0f)
            {
                RaycastHit hit;
                if (Physics.Raycast(camera.ScreenPointToRay(pointer), out hit, distance, mask))
                {
                    Rigidbody body = hit.collider.attachedRigidbody;
                    currentTargets[1] = new MouseTarget(body != null ? body.gameObject : hit.collider.gameObject, camera);
                    return;
                }
                if (Physics2D.GetRayIntersectionNonAlloc(camera.ScreenPointToRay(pointer), rayHits2D, distance, mask) == 1)
                {
                    Collider2D collider = rayHits2D[0].collider;
                    Rigidbody2D body = collider.attachedRigidbody;
                    currentTargets[1] = new MouseTarget(body != null ? body.gameObject : collider.gameObject, camera);
                    return;
                }
            }
            CameraClearFlags clear = camera.clearFlags;
            if (clear == CameraClearFlags.Skybox || clear == CameraClearFlags.SolidColor)
                currentTargets[1] = new MouseTarget();
        }

        // The press messages of the channel (down; drag; or click then up), then its hover
        // messages (exit, enter, over).
        static void DispatchChannelEvents(int channel, MouseTarget hit)
        {
            bool down = Input.GetMouseButtonDown(0);
            bool held = Input.GetMouseButton(0);
            if (down)
            {
                if (hit)
                {
                    pressTargets[channel] = hit;
                    hit.Notify(DownMessage);
                }
            }
            else if (!held && pressTargets[channel])
            {
                if (MouseTarget.Same(hit, pressTargets[channel]))
                    pressTargets[channel].Notify(ClickMessage);
                pressTargets[channel].Notify(UpMessage);
                pressTargets[channel] = new MouseTarget();
            }
            else if (held && pressTargets[channel])
            {
                pressTargets[channel].Notify(DragMessage);
            }

            bool same = MouseTarget.Same(hit, lastTargets[channel]);
            if (same && hit)
                hit.Notify(OverMessage);
            else if (!same)
            {
                if (lastTargets[channel])
                    lastTargets[channel].Notify(ExitMessage);
                if (hit)
                {
                    hit.Notify(EnterMessage);
                    hit.Notify(OverMessage);
                }
            }
            lastTargets[channel] = hit;
        }
    }
}
