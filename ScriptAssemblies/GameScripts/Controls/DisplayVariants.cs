using System.Collections.Generic;
using System.Reflection;
using OrbelEngine;

// Stand-ins for the widgets of a sprite system this game does not hold: controls built for it
// find these and run, showing nothing.
public class PlaceholderSpriteWidget : MonoBehaviour
{
    public int spriteIndex;

    public void SetSpriteIndex()
    {
    }
}

public class PlaceholderSpriteSubtype : PlaceholderSpriteWidget
{
}

// The texts of the display variants.
public static class DisplayVariantTexts
{
    public const string SpriteSystemFound = "This control is built for the placeholder sprites, but a sprite system with its own members is present; destroying it.";
    public const string ToolkitMismatch = "This control is built for the widget toolkit, but its sprite widget is not the one it knows; destroying it.";
    public const string ColliderIsKnob = "The joystick's collider object is its knob: the touch area moves with the finger.";
    public const string NoKnobDisplay = "The joystick's knob has no placeholder sprite; destroying it.";
    public const string NoJoystickCollider = "The joystick has no collider to be touched on; destroying it.";
    public const string ColliderIsVisual = "The button's collider object is one of its looks: the touch area switches with it.";
    public const string NoHitTexture = "The button has neither a collider nor a GUI texture to be touched on; destroying it.";
}

// The two display checks: a control is built for one display system and refuses to run where a
// class of another system stands under the name (a member only that other system's class has).
public static class DisplayChecks
{
    // Members that neither our placeholder nor our toolkit's sprite widget has.
    public const string SpriteSystemMember = "ManagedSpriteClient";
    public const string ToolkitMember = "LegacySpriteLayout";

    public static bool HasPublicMember(System.Type type, string member)
    {
        const BindingFlags flags = BindingFlags.Public | BindingFlags.Static | BindingFlags.Instance;
        return type.GetMember(member, flags).Length > 0;
    }

    // False, with the control's object destroyed, when the type has the member.
    public static bool Check(GameObject o, System.Type type, string member, string message)
    {
        if (!HasPublicMember(type, member))
            return true;
        TouchControlUtil.FailAndDestroy(o, message);
        return false;
    }
}

public partial class ColliderTouchBase
{
    public static bool CheckSpriteSystem(GameObject o)
    {
        return DisplayChecks.Check(o, typeof(PlaceholderSpriteWidget), DisplayChecks.SpriteSystemMember, DisplayVariantTexts.SpriteSystemFound);
    }

    public static bool CheckWidgetToolkit(GameObject o)
    {
        return DisplayChecks.Check(o, typeof(UIAtlasSprite), DisplayChecks.ToolkitMember, DisplayVariantTexts.ToolkitMismatch);
    }
}

// What every drawn joystick shares: the visibility rule over the base's visuals and the knob's.
public abstract class DisplayedJoystickBase : VCAnalogJoystickBase
{
    [System.NonSerialized] public Behaviour knobVisual;
    bool m_VisualsFound;

    protected abstract void FindBaseVisuals(List<Behaviour> found);

    public override void UpdateVisibility(bool visible, bool force)
    {
        if (!force && visible == lastVisible)
            return;
        if (!m_VisualsFound)
        {
            m_VisualsFound = true;
            visuals.Clear();
            FindBaseVisuals(visuals);
        }
        foreach (Behaviour visual in visuals)
            if (visual != null)
                visual.enabled = visible;
        movingPartShown = visible && !hideMovingPart;
        if (knobVisual != null)
            knobVisual.enabled = movingPartShown;
        lastVisible = visible;
    }
}

// What the joysticks placed in the world share: the knob's origin and the touch as the camera
// sees them and the knob moved in its parent's plane.
public abstract class WorldJoystickBase : DisplayedJoystickBase
{
    public override void InitOrigin()
    {
        Vector3 knob = movingPart.transform.position;
        if (camera != null)
        {
            touchWorldPosition = camera.WorldToViewportPoint(knob);
            Vector3 screen = camera.WorldToScreenPoint(knob);
            origin = new Vector2(screen.x, screen.y);
        }
        restPosition = movingPart.transform.localPosition;
    }

    public override bool HitTest(TouchRecord record)
    {
        return record.IsActive && HitTestScreen(record.position.x, record.position.y);
    }

    public override void OnTouchCaptured(TouchRecord record)
    {
        if (camera == null)
            return;
        if (originAtMovingPart)
        {
            touchWorldPosition = movingPart.transform.position;
            Vector3 screen = camera.WorldToScreenPoint(touchWorldPosition);
            origin = new Vector2(screen.x, screen.y);
        }
        else
        {
            Vector3 world = camera.ScreenToWorldPoint(new Vector3(record.position.x, record.position.y, 0.0f));
            world.z = baseObject.transform.position.z;
            touchWorldPosition = world;
            origin = record.position;
        }
        if (!useTouchZone)
            return;
        float knobDepth = movingPart.transform.localPosition.z;
        MoveUnderTouch();
        Vector3 local = movingPart.transform.localPosition;
        restPosition = new Vector3(local.x, local.y, knobDepth);
    }

    // Puts the base and the knob where the touch landed.
    protected abstract void MoveUnderTouch();

    public override void SetPosition(GameObject o, Vector3 position)
    {
        if (o == null)
            return;
        Transform t = o.transform;
        t.localPosition = new Vector3(position.x, position.y, t.localPosition.z);
    }
}

// The joystick drawn by placeholder sprites.
public class TouchControlVariantA : WorldJoystickBase
{
    public PlaceholderSpriteWidget knobDisplay;

    public override bool Init()
    {
        if (!CheckSpriteSystem(gameObject))
            return false;
        if (!base.Init())
            return false;
        if (colliderObject == movingPart)
            Debug.LogWarning(DisplayVariantTexts.ColliderIsKnob);
        knobDisplay = movingPart.GetComponent<PlaceholderSpriteWidget>();
        knobVisual = knobDisplay;
        if (knobDisplay == null)
        {
            TouchControlUtil.FailAndDestroy(gameObject, DisplayVariantTexts.NoKnobDisplay);
            return false;
        }
        if (collider == null)
        {
            TouchControlUtil.FailAndDestroy(gameObject, DisplayVariantTexts.NoJoystickCollider);
            return false;
        }
        return true;
    }

    protected override void MoveUnderTouch()
    {
        baseObject.transform.localPosition = touchWorldPosition;
        movingPart.transform.position = touchWorldPosition;
    }

    protected override void FindBaseVisuals(List<Behaviour> found)
    {
        foreach (PlaceholderSpriteWidget widget in baseObject.GetComponentsInChildren<PlaceholderSpriteWidget>())
            found.Add(widget);
        PlaceholderSpriteWidget own = baseObject.GetComponent<PlaceholderSpriteWidget>();
        if (own != null && !found.Contains(own))
            found.Add(own);
    }
}

// The joystick drawn by widgets of the toolkit.
public class TouchControlVariantG : WorldJoystickBase
{
    public UIWidget knobWidget;

    // The knob's widget: a sprite, else any widget.
    public static UIWidget WidgetOf(GameObject o)
    {
        if (o == null)
            return null;
        UIWidget sprite = o.GetComponent<UIAtlasSprite>();
        return sprite != null ? sprite : o.GetComponent<UIWidget>();
    }

    public override bool Init()
    {
        if (!CheckWidgetToolkit(gameObject))
            return false;
        if (!base.Init())
            return false;
        if (collider == null)
        {
            TouchControlUtil.FailAndDestroy(gameObject, DisplayVariantTexts.NoJoystickCollider);
            return false;
        }
        knobWidget = WidgetOf(movingPart);
        knobVisual = knobWidget;
        return true;
    }

    // Each keeps its own depth.
    protected override void MoveUnderTouch()
    {
        foreach (Transform t in new[] { baseObject.transform, movingPart.transform })
        {
            Vector3 p = t.position;
            t.position = new Vector3(touchWorldPosition.x, touchWorldPosition.y, p.z);
        }
    }

    protected override void FindBaseVisuals(List<Behaviour> found)
    {
        foreach (UIWidget widget in baseObject.GetComponentsInChildren<UIWidget>())
            if (widget != knobWidget)
                found.Add(widget);
    }
}

// The two-state button drawn by placeholder sprites: its looks show nothing.
public class TouchControlVariantB : TouchControlVariantE
{
    public override bool Init()
    {
        if (!CheckSpriteSystem(gameObject))
            return false;
        base.Init();
        if (colliderObject != null && (colliderObject == upObject || colliderObject == downObject))
            Debug.LogWarning(DisplayVariantTexts.ColliderIsVisual);
        return true;
    }

    public override void FindVisuals()
    {
        upVisual = upObject != null ? upObject.GetComponent<PlaceholderSpriteWidget>() : null;
        downVisual = downObject != null ? downObject.GetComponent<PlaceholderSpriteWidget>() : null;
    }

    public override void UpdateVisual(bool pressed)
    {
    }
}

// The two-state button drawn by toolkit sprites: the up sprite while released, the down sprite
// while pressed (the two-state button's own swap and touch test).
public class TouchControlVariantH : TouchControlVariantE
{
    public override bool Init()
    {
        if (!CheckWidgetToolkit(gameObject))
            return false;
        return base.Init();
    }

    public override void FindVisuals()
    {
        upVisual = upObject != null ? upObject.GetComponent<UIAtlasSprite>() : null;
        downVisual = downObject != null ? downObject.GetComponent<UIAtlasSprite>() : null;
    }
}

// As H; a sprite shown on a panel of static widgets has that panel rebuilt at once, since the
// panel does not look at its widgets by itself.
public class TouchControlVariantI : TouchControlVariantH
{
    public override void UpdateVisual(bool pressed)
    {
        base.UpdateVisual(pressed);
        UIWidget shown = (pressed ? downVisual : upVisual) as UIWidget;
        if (shown == null)
            return;
        UIPanel panel = shown.panel;
        if (panel != null && panel.staticWidgets)
            panel.Refresh();
    }
}

// The touch area of a control without a collider: its GUI texture's screen rectangle scaled
// about its centre.
public static class GUITextureTouchArea
{
    public static bool Contains(GUITexture texture, Vector2 scale, Vector2 point)
    {
        if (texture == null)
            return false;
        Rect area = texture.GetScreenRect();
        TouchControlUtil.ScaleRectAroundCenter(ref area, scale.x, scale.y);
        return area.Contains(point);
    }
}

// The joystick drawn by GUI textures: base and knob placed in normalised screen units, the knob's
// pixel offset turned into those units.
public class TouchControlVariantC : DisplayedJoystickBase
{
    public GUITexture knobTexture;
    public Vector2 hitScale = new Vector2(1.0f, 1.0f);

    public override bool Init()
    {
        if (!base.Init())
            return false;
        knobTexture = movingPart.guiTexture;
        knobVisual = knobTexture;
        return true;
    }

    public override void InitOrigin()
    {
        Vector3 p = movingPart.transform.position;
        touchWorldPosition = p;
        origin = new Vector2(p.x * Screen.width, p.y * Screen.height);
        restPosition = p;
    }

    public override bool HitTest(TouchRecord record)
    {
        if (!record.IsActive)
            return false;
        if (collider != null)
            return HitTestScreen(record.position.x, record.position.y);
        return GUITextureTouchArea.Contains(knobTexture, hitScale, record.position);
    }

    public override void OnTouchCaptured(TouchRecord record)
    {
        if (originAtMovingPart)
        {
            touchWorldPosition = movingPart.transform.position;
            origin = new Vector2(touchWorldPosition.x * Screen.width, touchWorldPosition.y * Screen.height);
        }
        else
        {
            touchWorldPosition = new Vector3(record.position.x / Screen.width, record.position.y / Screen.height,
                                             movingPart.transform.position.z);
            origin = record.position;
        }
        if (!useTouchZone)
            return;
        restPosition = touchWorldPosition;
        Transform b = baseObject.transform;
        b.position = new Vector3(touchWorldPosition.x, touchWorldPosition.y, b.position.z);
    }

    public override void UpdateOffset()
    {
        base.UpdateOffset();
        knobOffset = new Vector2(offset.x / Screen.width, offset.y / Screen.height);
    }

    protected override void FindBaseVisuals(List<Behaviour> found)
    {
        foreach (GUITexture texture in baseObject.GetComponentsInChildren<GUITexture>())
            if (texture != knobTexture)
                found.Add(texture);
    }
}

// The two-state button drawn by GUI textures; without a collider it is touched on its collider
// object's texture, scaled about its centre by `hitScale`.
public class TouchControlVariantD : TouchControlVariantE
{
    public GUITexture hitTexture;
    public Vector2 hitScale = new Vector2(1.0f, 1.0f);

    public override bool Init()
    {
        requireCollider = false;
        base.Init();
        if (collider != null)
            return true;
        hitTexture = colliderObject != null ? colliderObject.guiTexture : null;
        if (hitTexture == null)
        {
            TouchControlUtil.FailAndDestroy(gameObject, DisplayVariantTexts.NoHitTexture);
            return false;
        }
        return true;
    }

    public override void FindVisuals()
    {
        upVisual = upObject != null ? upObject.guiTexture : null;
        downVisual = downObject != null ? downObject.guiTexture : null;
    }

    public override bool HitTest(TouchRecord record)
    {
        if (collider != null)
            return HitTestScreen(record.position.x, record.position.y);
        return GUITextureTouchArea.Contains(hitTexture, hitScale, record.position);
    }
}
