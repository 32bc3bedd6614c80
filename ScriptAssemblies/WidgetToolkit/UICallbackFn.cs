// A function without arguments or result, optionally bound to a receiver: what a stored callback
// calls, or is built from.
public delegate void UICallbackFn();
