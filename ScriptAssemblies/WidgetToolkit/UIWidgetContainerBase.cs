using OrbelEngine;

// The common base of the toolkit's interactive containers (buttons, menus, layouts); it adds
// nothing of its own.
public class UIWidgetContainerBase : MonoBehaviour
{
}
