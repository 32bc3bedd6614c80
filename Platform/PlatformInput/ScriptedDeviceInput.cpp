/*
 * Checks and decodes the device lines of an input script, already split into words, into the
 * fields of one event. IsScriptedDeviceEvent tells the line parser which kinds belong here, and
 * ParseScriptedDeviceEvent then branches on the kind, handing controller, location and heading
 * lines to helpers. The result is an empty string on success or the reason for refusal, to which
 * the caller adds the line number. The event's kind is set before the rest of the line is checked,
 * so a refused line leaves the event partly filled and it must be thrown away. Nothing is kept
 * between calls.
 */
#include "PlatformInput/ControllerElements.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/ScriptedInput.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

// The device lines of a scripted input file: words[0] is "frame", words[1] its number and
// words[2] the kind.
namespace
{
// An external screen is at most as large a side as the phone's GPU draws into (4096 pixels):
// larger sizes would only make the player allocate a surface no device can show.
enum { kMaxScriptedControllers = 16, kMaxScriptedScreenSide = 4096 };

// A finite number within [low, high].
bool ReadNumber(const std::string& text, double low, double high, double& out)
{
    // strtod reports overflow only through errno, so errno is cleared first, or a stale value from
    // an earlier call would refuse a good number. The test on end refuses trailing characters:
    // "1.5x" stops at the x. out is written only on success.
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v) || v < low || v > high)
        return false;
    out = v;
    return true;
}

// Goes through ReadNumber, so "3" and "3.0" are both taken as 3, while "3.5" is refused because
// its floor is 3. The range is tested before the cast, which keeps the conversion to int defined.
bool ReadWhole(const std::string& text, int low, int high, int& out)
{
    double v = 0;
    if (!ReadNumber(text, low, high, v) || v != std::floor(v))
        return false;
    out = int(v);
    return true;
}

// Joins the words again with single spaces, so a run of spaces inside a vendor name comes back as
// one.
std::string RestOfLine(const std::vector<std::string>& w, size_t from)
{
    std::string text;
    for (size_t i = from; i < w.size(); ++i)
        text += (i > from ? " " : "") + w[i];
    return text;
}

// One number of a line: the name that a "bad ..." message shows and its inclusive limits. The
// position in the table is also the index in the event's numbers.
struct Range
{
    const char* name;
    double low, high;
};

// Reads the numbers of a location or heading line; the last one, the time, may be left out.
std::string ReadNumbers(const std::vector<std::string>& w, const Range* ranges, size_t count, const char* usage,
                        ScriptedInputEvent& e)
{
    // Three words precede the numbers, and the caller has made sure they exist, so the unsigned
    // subtraction cannot wrap. A location line has count 6: 9 words give 6 numbers with the time,
    // 8 words give 5 without it, and other lengths are refused.
    const size_t given = w.size() - 3;
    if (given != count && given != count - 1)
        return std::string("expected '") + usage + "'";
    for (size_t i = 0; i < given; ++i)
        if (!ReadNumber(w[3 + i], ranges[i].low, ranges[i].high, e.numbers[i]))
            return std::string("bad ") + ranges[i].name + " " + QuoteScriptedInputText(w[3 + i]);
    e.hasTime = given == count;
    return "";
}

// The check for five words comes first because the id and the action are read by index below. Each
// action then checks its own word count before it reads further words.
std::string ParseController(const std::vector<std::string>& w, ScriptedInputEvent& e)
{
    e.kind = ScriptedInputEvent::kController;
    if (w.size() < 5)
        return "expected 'controller <id> connect|axis|button|pause|disconnect ...'";
    if (!ReadWhole(w[3], 0, kMaxScriptedControllers - 1, e.controller))
        return "bad controller id " + QuoteScriptedInputText(w[3]) + " (0 to 15)";
    const std::string& action = w[4];
    if (action == "connect")
    {
        e.controllerAction = ScriptedInputEvent::kConnect;
        // Eight words is the minimum, so the vendor needs at least one word, and the size test has
        // to stay first to guard w[5] and w[6].
        if (w.size() < 8 || (w[5] != "extended" && w[5] != "basic") || (w[6] != "wired" && w[6] != "wireless"))
            return "expected 'controller <id> connect extended|basic wired|wireless <vendor>'";
        e.extended = w[5] == "extended";
        e.wired = w[6] == "wired";
        e.vendor = RestOfLine(w, 7);
        return "";
    }
    if (action == "axis")
    {
        e.controllerAction = ScriptedInputEvent::kAxis;
        if (w.size() != 7)
            return "expected 'controller <id> axis <axis> <value>'";
        // A negative element marks an unknown name, here and for buttons. Axes and buttons share
        // this field, so its meaning depends on controllerAction.
        e.element = ControllerAxisFromName(w[5]);
        if (e.element < 0)
            return "unknown controller axis " + QuoteScriptedInputText(w[5]);
        double v = 0;
        if (!ReadNumber(w[6], -1, 1, v))
            return "bad axis value " + QuoteScriptedInputText(w[6]) + " (-1 to 1)";
        e.value = float(v);
        return "";
    }
    if (action == "button")
    {
        e.controllerAction = ScriptedInputEvent::kButton;
        if (w.size() != 7 || (w[6] != "down" && w[6] != "up"))
            return "expected 'controller <id> button <button> down|up'";
        e.element = ControllerButtonFromName(w[5]);
        if (e.element < 0)
            return "unknown controller button " + QuoteScriptedInputText(w[5]);
        e.pressed = w[6] == "down";
        return "";
    }
    if (action == "pause" || action == "disconnect")
    {
        e.controllerAction = action == "pause" ? ScriptedInputEvent::kPause : ScriptedInputEvent::kDisconnect;
        if (w.size() != 5)
            return "expected 'controller <id> " + action + "'";
        return "";
    }
    return "unknown controller action " + QuoteScriptedInputText(action);
}
}

bool IsScriptedDeviceEvent(const std::string& kind)
{
    // Keep this list in step with the branches of ParseScriptedDeviceEvent: a kind added here
    // without a branch there would be read as a location failure.
    return kind == "orientation" || kind == "controller" || kind == "location" || kind == "heading" || kind == "location-failure" ||
           kind == "screen";
}

std::string ParseScriptedDeviceEvent(const std::vector<std::string>& w, ScriptedInputEvent& e)
{
    const std::string& kind = w[2];
    const double big = 1e30, time = 1e12;
    if (kind == "orientation")
    {
        e.kind = ScriptedInputEvent::kOrientation;
        if (w.size() != 4 || !ReadWhole(w[3], 0, kDeviceOrientationCount - 1, e.orientation))
            return "expected 'orientation <0-6>'";
        return "";
    }
    if (kind == "controller")
        return ParseController(w, e);
    if (kind == "screen")
    {
        e.kind = ScriptedInputEvent::kScreen;
        // The size test guards w[3]. A bare "screen" line leaves this false, then fails the
        // four-word test for "disconnect" and gets the usage message.
        e.screenConnect = w.size() >= 4 && w[3] == "connect";
        if (e.screenConnect && w.size() == 6)
        {
            if (!ReadWhole(w[4], 1, kMaxScriptedScreenSide, e.screenWidth) || !ReadWhole(w[5], 1, kMaxScriptedScreenSide, e.screenHeight))
                return "bad screen size " + QuoteScriptedInputText(w[4] + " " + w[5]) + " (1 to " + std::to_string(kMaxScriptedScreenSide) + " a side)";
            return "";
        }
        if (!e.screenConnect && w.size() == 4 && w[3] == "disconnect")
            return "";
        return "expected 'screen connect <width> <height>' or 'screen disconnect'";
    }
    if (kind == "location")
    {
        e.kind = ScriptedInputEvent::kLocation;
        // The order is the order of the words on the line and of e.numbers. The time has to stay
        // last, as it is the one ReadNumbers lets a line omit.
        static const Range kRanges[] = {{"latitude", -90, 90},          {"longitude", -180, 180},     {"altitude", -big, big},
                                        {"horizontal accuracy", 0, big}, {"vertical accuracy", 0, big}, {"time", 0, time}};
        return ReadNumbers(w, kRanges, 6, "location <latitude> <longitude> <altitude> <horizontal accuracy> <vertical accuracy> [<time>]", e);
    }
    if (kind == "heading")
    {
        e.kind = ScriptedInputEvent::kHeading;
        // These seven ranges fill all of e.numbers; a longer table would need a larger array in
        // the event.
        static const Range kRanges[] = {{"magnetic heading", 0, 360}, {"true heading", 0, 360}, {"heading accuracy", 0, 360},
                                        {"x", -big, big},             {"y", -big, big},         {"z", -big, big},
                                        {"time", 0, time}};
        return ReadNumbers(w, kRanges, 7, "heading <magnetic> <true> <accuracy> <x> <y> <z> [<time>]", e);
    }
    // Reached by elimination: the other kinds that IsScriptedDeviceEvent accepts have returned
    // above.
    e.kind = ScriptedInputEvent::kLocationFailure;
    if (w.size() != 3)
        return "expected 'location-failure'";
    return "";
}
