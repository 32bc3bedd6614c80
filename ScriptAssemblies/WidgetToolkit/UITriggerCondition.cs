// The input that makes a trigger play. The dual-state conditions (hover, press, activate, select
// without a side) play forwards when the input begins and backwards when it ends.
public enum UITriggerCondition
{
    OnClick = 0,
    OnHover = 1,
    OnPress = 2,
    OnHoverTrue = 3,
    OnHoverFalse = 4,
    OnPressTrue = 5,
    OnPressFalse = 6,
    OnActivate = 7,
    OnActivateTrue = 8,
    OnActivateFalse = 9,
    OnDoubleClick = 10,
    OnSelect = 11,
    OnSelectTrue = 12,
    OnSelectFalse = 13,
}
