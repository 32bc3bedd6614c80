/*
 * Stands in for the platform behind the keyboard: a host with view measurements set by the test
 * and a queue in place of the main run loop. Calls the keyboard defers wait in that queue until
 * KeyboardTest_Settle runs them. KeyboardTest_Start comes first, since it installs the host.
 */
#include "KeyboardTestNatives.h"

#include "Keyboard/Keyboard.h"
#include "PlatformInput/ScriptedInput.h"

#include <functional>
#include <vector>

namespace
{
class TestKeyboardHost : public KeyboardHost
{
public:
    KeyboardViewFacts facts;
    std::vector<std::function<void()>> queue;
    KeyboardViewFacts GetKeyboardViewFacts() const override { return facts; }
    // Only stores the call, so nothing deferred runs inside the code that asked for it.
    void PerformOnMainRunLoop(std::function<void()> call) override { queue.push_back(std::move(call)); }
};
TestKeyboardHost gHost;
} // namespace

void KeyboardTest_Start(float viewW, float viewH, int targetW, int targetH, float dpi)
{
    KeyboardDelegate::Destroy();
    // Cleared after the delegate is destroyed, so calls queued up to that point, even during the
    // destruction, never reach the next test.
    gHost.queue.clear();
    gHost.facts.viewW = viewW;
    gHost.facts.viewH = viewH;
    gHost.facts.targetW = unsigned(targetW);
    gHost.facts.targetH = unsigned(targetH);
    gHost.facts.screenDPI = dpi;
    SetKeyboardHost(&gHost);
    KeyboardSetInputHidden(false);
}

void KeyboardTest_Settle()
{
    // A call may queue further calls, which run in the next turn. The limit of 20 turns keeps
    // calls that requeue themselves forever from hanging the test.
    for (int turn = 0; turn < 20 && !gHost.queue.empty(); ++turn)
    {
        std::vector<std::function<void()>> calls;
        // Swapping empties the queue first; running from the queue itself would break the
        // iteration when a call appends to it.
        calls.swap(gHost.queue);
        for (std::function<void()>& call : calls)
            call();
    }
}

bool KeyboardTest_Feed(const std::string& inputFile)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    if (!ParseScriptedInput(inputFile, events, error))
        return false;
    // Events go out back to back in file order, with no frames between them, and deferred calls
    // run only after the last one.
    for (const ScriptedInputEvent& e : events)
        DeliverScriptedKeyboardEvent(e);
    KeyboardTest_Settle();
    return true;
}

std::string KeyboardTest_Describe()
{
    KeyboardDelegate* d = KeyboardDelegate::Existing();
    // "none" covers both a missing delegate and one without an input view.
    if (!d || !d->inputView())
        return "none";
    const KeyboardTextInput& in = *d->inputView();
    return "type " + std::to_string(in.keyboardType) + " autocorrection " + std::to_string(in.autocorrectionType) + " appearance " +
           std::to_string(in.appearance) + " secure " + (in.secure ? "True" : "False") + " multiline " +
           (d->multiline() ? "True" : "False") + " placeholder '" + in.placeholder + "'";
}

float KeyboardTest_BoxHeight()
{
    KeyboardDelegate* d = KeyboardDelegate::Existing();
    // A missing delegate reads as height 0.
    return d ? d->textView().frame.height : 0;
}
