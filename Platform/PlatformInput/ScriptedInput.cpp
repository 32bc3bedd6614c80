/*
 * Reads input scripts into events, writes events back as text, records a run and replays one.
 * ParseScriptedInput splits the text into lines and words, ParseLine picks a parser by the first
 * word or the kind, and device kinds go to ParseScriptedDeviceEvent. Parsers return an empty
 * string or a reason, and text whose spacing matters is cut from the raw line afterwards. A
 * recorder goes through Begin, then Record, then Finish, gathering text in memory and replacing
 * the target file at the end. A player walks the parsed events with a cursor that only moves
 * forward, which is why parsing insists on frames that never go back.
 */
#include "PlatformInput/ScriptedInput.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Takes a whole decimal number from -2147483647 to 2147483647 and writes out only on success.
// errno is cleared first because strtol signals overflow through it, and the test on end refuses
// leftovers such as "12a".
bool ToInt(const std::string& s, int& out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno != 0 || v < -2147483647L || v > 2147483647L)
        return false;
    out = (int)v;
    return true;
}

// Only finite numbers: "inf" or "nan" would carry into the touch and acceleration state.
bool ToFloat(const std::string& s, float& out)
{
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    if (s.empty() || *end != '\0' || errno != 0 || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// The index in the list is the phase value stored in the event, from 0 for "began" to 4 for
// "canceled". FormatScriptedInputEvent holds the same list in the same order; the two must change
// together or a recording would replay other phases.
int PhaseFromName(const std::string& s)
{
    static const char* const kNames[] = {"began", "moved", "stationary", "ended", "canceled"};
    for (int i = 0; i < 5; ++i)
        if (s == kNames[i])
            return i;
    return -1;
}

// "ad banner click [leave]|done|load", "ad interstitial done|unload|load", "ad banner|interstitial
// fail <description>".
std::string ParseAdLine(const std::vector<std::string>& w, ScriptedInputEvent& e)
{
    e.kind = ScriptedInputEvent::kAd;
    const char* const kUsage = "expected 'ad banner click [leave]|done|load|fail <description>' or "
                               "'ad interstitial done|unload|load|fail <description>'";
    if (w.size() < 5 || (w[3] != "banner" && w[3] != "interstitial"))
        return kUsage;
    const bool banner = w[3] == "banner";
    e.adTarget = banner ? ScriptedInputEvent::kAdBanner : ScriptedInputEvent::kAdInterstitial;
    const std::string& action = w[4];
    if (action == "fail")
    {
        e.element = ScriptedInputEvent::kAdFail;
        // Only the presence of a description is checked here. ParseScriptedInput takes its text
        // from the raw line, where the spacing is still intact.
        return w.size() > 5 ? "" : kUsage;
    }
    // "click" is the one action with an optional extra word, so it is settled before the exact
    // word count below. For an interstitial it falls through to the usage message.
    if (banner && action == "click" && (w.size() == 5 || (w.size() == 6 && w[5] == "leave")))
    {
        e.element = w.size() == 6 ? ScriptedInputEvent::kAdClickLeave : ScriptedInputEvent::kAdClick;
        return "";
    }
    if (w.size() != 5)
        return kUsage;
    if (action == "done")
        e.element = ScriptedInputEvent::kAdDone;
    else if (action == "load")
        e.element = ScriptedInputEvent::kAdLoad;
    else if (action == "unload" && !banner)
        e.element = ScriptedInputEvent::kAdUnload;
    else
        return kUsage;
    return "";
}

// "seed <n>": a whole unsigned 32-bit number in decimal.
std::string ParseSeedLine(const std::vector<std::string>& w, ScriptedInputEvent& e)
{
    e.kind = ScriptedInputEvent::kSeed;
    if (w.size() != 2)
        return "expected 'seed <0-4294967295>'";
    const std::string& text = w[1];
    uint32_t seed = 0;
    // from_chars takes neither a sign nor leading space for an unsigned type, so "-1" is refused
    // instead of wrapping round. "4294967296" fails as out of range, and "12x" fails because the
    // scan stops before the end of the text.
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return "bad seed " + QuoteScriptedInputText(text) + " (0 to 4294967295)";
    e.seed = seed;
    return "";
}

// Empty result means the line parsed; otherwise the reason it did not.
std::string ParseLine(const std::vector<std::string>& w, ScriptedInputEvent& e)
{
    // Handled before the frame checks because a seed line has no frame number; its event keeps the
    // default frame 0.
    if (w[0] == "seed")
        return ParseSeedLine(w, e);
    if (w[0] != "frame")
        return "expected 'frame', got " + QuoteScriptedInputText(w[0]);
    if (w.size() < 3)
        return "expected 'frame <n> touch|key|accel ...'";
    // The word count was tested just before, so w[1] and w[2] exist from here on, also for the
    // parsers called below.
    if (!ToInt(w[1], e.frame) || e.frame < 0)
        return "bad frame number " + QuoteScriptedInputText(w[1]);
    const std::string& kind = w[2];
    if (kind == "touch")
    {
        e.kind = ScriptedInputEvent::kTouch;
        // Seven words leave tapCount at its default of 1; an eighth word replaces it.
        if (w.size() != 7 && w.size() != 8)
            return "expected 'touch <finger> <phase> <x> <y> [<taps>]'";
        // This range must hold for every touch event, since ScriptedInputPlayer uses the finger as
        // an index into its per-slot arrays without testing it again.
        if (!ToInt(w[3], e.finger) || e.finger < 0 || e.finger >= kMaxTouchSlots)
            return "bad finger " + QuoteScriptedInputText(w[3]) + " (0 to 15)";
        e.phase = PhaseFromName(w[4]);
        if (e.phase < 0)
            return "bad touch phase " + QuoteScriptedInputText(w[4]);
        if (!ToFloat(w[5], e.point.x) || !ToFloat(w[6], e.point.y))
            return "bad touch position";
        if (w.size() == 8 && (!ToInt(w[7], e.tapCount) || e.tapCount < 0))
            return "bad tap count " + QuoteScriptedInputText(w[7]);
        return "";
    }
    if (kind == "key")
    {
        e.kind = ScriptedInputEvent::kKey;
        if (w.size() < 5 || (w[3] != "down" && w[3] != "up"))
            return "expected 'key down|up <name>'";
        e.keyDown = w[3] == "down";
        // Key names may hold spaces ("left shift", "mouse 0"): the rest of the line, words
        // joined by one space.
        e.keyName = w[4];
        for (size_t i = 5; i < w.size(); ++i)
            e.keyName += " " + w[i];
        return "";
    }
    if (kind == "accel")
    {
        e.kind = ScriptedInputEvent::kAccel;
        if (w.size() != 6 || !ToFloat(w[3], e.acceleration.x) || !ToFloat(w[4], e.acceleration.y) || !ToFloat(w[5], e.acceleration.z))
            return "expected 'accel <x> <y> <z>'";
        return "";
    }
    if (IsScriptedDeviceEvent(kind))
        return ParseScriptedDeviceEvent(w, e);
    if (kind == "local-notification" || kind == "remote-notification")
    {
        // A local notification may have no text at all, while a remote one needs at least one word
        // of payload. The text itself is filled in by ParseScriptedInput.
        e.kind = kind == "local-notification" ? ScriptedInputEvent::kLocalNotification : ScriptedInputEvent::kRemoteNotification;
        if (kind == "remote-notification" && w.size() < 4)
            return "expected 'remote-notification <JSON payload>'";
        return "";
    }
    if (kind == "open-url")
    {
        e.kind = ScriptedInputEvent::kOpenURL;
        if (w.size() != 4 && w.size() != 5)
            return "expected 'open-url <address> [<source application>]'";
        // The address is a single word, so one that holds a space would be split and its second
        // part taken as the source application.
        e.text = w[3];
        e.source = w.size() == 5 ? w[4] : "";
        return "";
    }
    if (kind == "keyboard")
    {
        e.kind = ScriptedInputEvent::kKeyboard;
        // Listed in the order of KeyboardAction, because the index found is stored as the action.
        static const char* const kActions[] = {"text", "return", "done", "cancel", "hide"};
        e.element = -1;
        // The size test sits in the loop condition so that w[3] is never read on a line without an
        // action; element then stays -1 and the line is refused.
        for (int i = 0; w.size() >= 4 && i < 5; ++i)
            if (w[3] == kActions[i])
                e.element = i;
        // The comparison ties the two facts together: "text" needs more than four words and the
        // other actions exactly four. "frame 3 keyboard return x" has five words without being
        // text, so it is refused.
        if (e.element < 0 || (e.element == ScriptedInputEvent::kKeyboardText) != (w.size() > 4))
            return "expected 'keyboard text <text>' or 'keyboard return|done|cancel|hide'";
        return "";
    }
    if (kind == "ad")
        return ParseAdLine(w, e);
    if (kind == "quit")
    {
        e.kind = ScriptedInputEvent::kQuit;
        return w.size() == 3 ? "" : "expected 'frame <n> quit'";
    }
    if (kind == "loaded" || kind == "added")
    {
        e.kind = ScriptedInputEvent::kLevelLoaded;
        e.additive = kind == "added";
        return w.size() >= 4 ? "" : "expected 'frame <n> loaded|added <level name>'";
    }
    return "unknown event " + QuoteScriptedInputText(kind);
}

// The line after its first n words, as written (without the space before it).
std::string RestOfLine(const std::string& line, int words)
{
    // Each pass skips the blanks before a word and then the word itself, leaving at just behind
    // it. For "frame 3 loaded  Big  Room" with 3 words, at ends after "loaded" and the result is
    // "Big  Room": outer blanks go, inner ones stay.
    std::size_t at = 0;
    for (int i = 0; i < words; ++i)
    {
        at = line.find_first_not_of(" \t\r", at);
        at = at == std::string::npos ? line.size() : line.find_first_of(" \t\r", at);
        if (at == std::string::npos)
            return "";
    }
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string::npos)
        return "";
    const std::size_t end = line.find_last_not_of(" \t\r");
    return line.substr(at, end + 1 - at);
}
// The text of a "keyboard text" line: everything after the one space that follows "text", its
// spaces kept (only a carriage return at the end is dropped).
std::string TypedText(const std::string& line)
{
    // Passes the four words "frame <n> keyboard text" and stops on the single separator after
    // them. In "frame 5 keyboard text  hi " the second space belongs to the typed text, so the
    // result is " hi " with both of its spaces.
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i)
    {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos)
            return "";
    }
    std::string text = line.substr(at + 1);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}
} // namespace

std::string QuoteScriptedInputText(const std::string& text)
{
    const size_t kMaxQuoted = 80;
    // The limit keeps a very long word from flooding the error message: 80 characters are quoted
    // whole, while 81 become the first 80 and "...".
    if (text.size() <= kMaxQuoted)
        return "'" + text + "'";
    return "'" + text.substr(0, kMaxQuoted) + "...'";
}

bool ParseScriptedInput(const std::string& text, std::vector<ScriptedInputEvent>& events, std::string& error)
{
    // Events collect here and move to the caller only after the last line has passed, so on
    // failure the caller's vector keeps what it held.
    std::vector<ScriptedInputEvent> parsed;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool seeded = false;
    while (std::getline(in, line))
    {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in an editor.
        ++lineNumber;
        // Extraction treats a carriage return as white space, so files with Windows line ends
        // split into the same words.
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty() || w[0][0] == '#')
            continue;
        ScriptedInputEvent e;
        e.line = lineNumber;
        std::string reason = ParseLine(w, e);
        // The words have lost their spacing, so these kinds take their text from the raw line. The
        // counts 3 and 5 are the words before the text: "frame <n> <kind>" and "frame <n> ad
        // <target> fail". This also runs for a refused line, which is harmless because its event
        // is dropped below.
        if (e.kind == ScriptedInputEvent::kLocalNotification || e.kind == ScriptedInputEvent::kRemoteNotification)
            e.text = RestOfLine(line, 3);
        if (e.kind == ScriptedInputEvent::kKeyboard && e.element == ScriptedInputEvent::kKeyboardText)
            e.text = TypedText(line);
        if (e.kind == ScriptedInputEvent::kAd && e.element == ScriptedInputEvent::kAdFail)
            e.text = RestOfLine(line, 5);
        if (e.kind == ScriptedInputEvent::kLevelLoaded)
            e.text = RestOfLine(line, 3);
        // The seed stands once, before the frames it seeds.
        if (reason.empty() && e.kind == ScriptedInputEvent::kSeed)
        {
            // Tested before parsed.empty(), because the first seed is itself in parsed and a
            // second one would otherwise get the message about order.
            if (seeded)
                reason = "a second seed line";
            else if (!parsed.empty())
                reason = "the seed line must come before the first frame line";
            seeded = true;
        }
        // Equal frames pass, so several events can share one. FeedFrame depends on this order. A
        // seed event has frame 0 and therefore never blocks the first frame line.
        if (reason.empty() && !parsed.empty() && e.frame < parsed.back().frame)
            reason = "frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(parsed.back().frame);
        if (!reason.empty())
        {
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        parsed.push_back(std::move(e));
    }
    events = std::move(parsed);
    return true;
}

namespace
{
// The shortest text that reads back as the same float.
std::string ShortestFloat(float value)
{
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the range it reports. The
    // shortest form of a float fits well within the 32 characters.
    return std::string(buffer, result.ptr);
}

// The leading '#' makes the parser skip this line. Finish uses its length to place the seed line,
// so it must remain the first text in the recording.
const char kRecordingHeader[] = "# Input recorded by OrbelPlayer --record-input; frame 0 is the first presented frame.\n";
} // namespace

// An empty result means the event cannot be written, and Record then adds nothing. That covers
// kinds without a case here, a phase outside the table, and a key or level without a name, which
// would give a line the parser refuses.
std::string FormatScriptedInputEvent(const ScriptedInputEvent& e)
{
    static const char* const kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};
    std::string line = "frame " + std::to_string(e.frame) + " ";
    switch (e.kind)
    {
    case ScriptedInputEvent::kTouch:
        if (e.phase < 0 || e.phase > 4)
            return "";
        line += "touch " + std::to_string(e.finger) + " " + kPhases[e.phase] + " " + ShortestFloat(e.point.x) + " " + ShortestFloat(e.point.y);
        // One tap is what the parser assumes when the word is missing, so it is left out.
        if (e.tapCount != 1)
            line += " " + std::to_string(e.tapCount);
        return line;
    case ScriptedInputEvent::kKey: return e.keyName.empty() ? "" : line + "key " + (e.keyDown ? "down " : "up ") + e.keyName;
    case ScriptedInputEvent::kAccel:
        return line + "accel " + ShortestFloat(e.acceleration.x) + " " + ShortestFloat(e.acceleration.y) + " " + ShortestFloat(e.acceleration.z);
    case ScriptedInputEvent::kOrientation: return line + "orientation " + std::to_string(e.orientation);
    case ScriptedInputEvent::kQuit: return line + "quit";
    case ScriptedInputEvent::kLevelLoaded: return e.text.empty() ? "" : line + (e.additive ? "added " : "loaded ") + e.text;
    // Leaves out the frame prefix built above, since a seed line has none.
    case ScriptedInputEvent::kSeed: return "seed " + std::to_string(e.seed);
    default: return "";
    }
}

// Finish clears m_File whether or not it succeeds, so this acts only on a recording that was begun
// and never finished.
ScriptedInputRecorder::~ScriptedInputRecorder()
{
    // A run that did not finish leaves the path as it was.
    if (m_File)
    {
        std::fclose(m_File);
        unlink(m_TemporaryPath.c_str());
    }
}

bool ScriptedInputRecorder::Begin(const std::string& path, std::string& error)
{
    struct stat info;
    if (path.empty() || path.back() == '/')
    {
        error = "'" + path + "' is not a file name";
        return false;
    }
    // A path that does not exist yet makes stat fail and passes. Folders, devices and pipes are
    // refused here, before the rename in Finish could try to replace them.
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    {
        error = "'" + path + "' is not a regular file";
        return false;
    }
    // The temporary file lies in the same folder, so putting it in the path's place is one rename.
    std::string temporary = path + ".recording-XXXXXX";
    // mkstemp replaces the X characters in place with the name it chose, so temporary holds the
    // real file name afterwards.
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
    {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    m_File = fdopen(fd, "w");
    if (!m_File)
    {
        // The message is built before close and unlink, either of which could change errno. The
        // descriptor still has to be closed here, as fdopen takes it over only on success.
        error = "cannot write '" + path + "': " + std::strerror(errno);
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    m_Path = path;
    m_TemporaryPath = temporary;
    m_Text = kRecordingHeader;
    return true;
}

// The line is kept apart from the recorded text and inserted by Finish, so this may be called
// before or after events are recorded; the last call wins.
void ScriptedInputRecorder::SetSeed(uint32_t seed)
{
    ScriptedInputEvent e;
    e.kind = ScriptedInputEvent::kSeed;
    e.seed = seed;
    m_SeedLine = FormatScriptedInputEvent(e) + "\n";
}

void ScriptedInputRecorder::Record(const ScriptedInputEvent& e)
{
    // The quit line is written by Finish and the seed comes through SetSeed. Taking either here
    // could give a second seed line, which the parser refuses, or a quit before the run's real
    // end.
    if (!m_File || e.kind == ScriptedInputEvent::kQuit || e.kind == ScriptedInputEvent::kSeed)
        return;
    const std::string line = FormatScriptedInputEvent(e);
    if (!line.empty())
        m_Text += line + "\n";
}

// Returns false without setting error when nothing is being recorded. Otherwise the recording is
// over after this call, even on failure.
bool ScriptedInputRecorder::Finish(int quitFrame, std::string& error)
{
    if (!m_File)
        return false;
    ScriptedInputEvent quit;
    quit.kind = ScriptedInputEvent::kQuit;
    // A negative frame becomes 0. The file reads back only if this frame is not below that of the
    // last recorded event, because the parser refuses frames that go back.
    quit.frame = quitFrame < 0 ? 0 : quitFrame;
    m_Text += FormatScriptedInputEvent(quit) + "\n";
    // The seed line follows the header.
    const size_t header = sizeof(kRecordingHeader) - 1;
    // sizeof counts the terminating zero, hence the 1 taken off above. If SetSeed was never
    // called, m_SeedLine is empty and the insertion changes nothing.
    m_Text.insert(m_Text.size() >= header ? header : 0, m_SeedLine);
    // mkstemp made the file for its owner alone; a recording is an ordinary file.
    const mode_t mask = umask(0);
    umask(mask);
    bool written = std::fwrite(m_Text.data(), 1, m_Text.size(), m_File) == m_Text.size();
    // In these lines the call stands before "&& written" so that it runs even after an earlier
    // failure; the other way round, a failed write would skip fclose and leave the file open.
    written = std::fflush(m_File) == 0 && written;
    // With a mask of 022 this gives 0666 & ~022 = 0644.
    written = fchmod(fileno(m_File), 0666 & ~mask) == 0 && written;
    written = std::fclose(m_File) == 0 && written;
    // Cleared so that the destructor does not close the file a second time, and IsRecording turns
    // false.
    m_File = nullptr;
    // A failed write skips the rename, so an existing file at the path is replaced only by a
    // complete recording.
    if (!written || std::rename(m_TemporaryPath.c_str(), m_Path.c_str()) != 0)
    {
        error = "cannot write '" + m_Path + "': " + std::strerror(errno);
        unlink(m_TemporaryPath.c_str());
        return false;
    }
    return true;
}

// The view is held by reference and its address goes into every touch, so it must outlive the
// player. The events must be in frame order, as ParseScriptedInput leaves them.
ScriptedInputPlayer::ScriptedInputPlayer(std::vector<ScriptedInputEvent> events, const TouchView& view, double frameSeconds)
    : m_Events(std::move(events)), m_View(view), m_FrameSeconds(frameSeconds)
{
}

// Call it with rising frame numbers: the cursor never goes back, so asking again for a frame
// already fed returns nothing.
std::vector<ScriptedInputEvent> ScriptedInputPlayer::FeedFrame(int frame, bool deliverTouches, std::vector<ScriptedInputEvent>* fed)
{
    std::vector<ScriptedInputEvent> others;
    PlatformTouch changed[kMaxTouchSlots * 2];
    int changedCount = 0;
    while (m_Next < m_Events.size() && m_Events[m_Next].frame < frame)
        ++m_Next; // frames the caller skipped
    for (; m_Next < m_Events.size() && m_Events[m_Next].frame == frame; ++m_Next)
    {
        const ScriptedInputEvent& e = m_Events[m_Next];
        // Copied before any sorting out, so fed also holds the touches that are not returned.
        if (fed)
            fed->push_back(e);
        if (e.kind != ScriptedInputEvent::kTouch)
        {
            others.push_back(e);
            continue;
        }
        // The touch is handed back and still goes on to the tracking below, so positions and
        // fingers held down stay right if a later frame delivers touches again.
        if (!deliverTouches)
            others.push_back(e);
        // Bounds the writes into changed, which has room for two changes per slot in one frame.
        if (changedCount == kMaxTouchSlots * 2)
            continue;
        PlatformTouch& t = changed[changedCount++];
        // The address of the finger's slot is what identifies the touch, and it stays the same
        // from began to ended; the byte stored there is never read.
        t.identity = &m_Identities[e.finger];
        t.view = &m_View;
        t.location = e.point;
        // A new touch has no earlier position, so it starts from its own point instead of where
        // the finger's last touch ended. m_Last must be updated only after this read.
        t.previousLocation = e.phase == kTouchBegan ? e.point : m_Last[e.finger];
        // Time follows from the frame number, not from a clock, so a replay gives the same stamps
        // each run: frame 30 at 1/60 second is 0.5.
        t.timestamp = frame * m_FrameSeconds;
        t.tapCount = e.tapCount;
        t.phase = e.phase;
        m_Last[e.finger] = e.point;
        m_Down[e.finger] = !(e.phase == kTouchEnded || e.phase == kTouchCanceled);
    }
    if (changedCount > 0 && deliverTouches)
    {
        // Every finger still down, plus those that changed in this batch, belong to the event.
        const void* all[kMaxTouchSlots];
        int allCount = 0;
        for (int i = 0; i < kMaxTouchSlots; ++i)
        {
            // A finger that ended in this frame is no longer in m_Down but still has to be listed,
            // hence the search through the batch. Each slot is added at most once, so all cannot
            // overflow even when a finger changed twice.
            bool inBatch = false;
            for (int c = 0; c < changedCount && !inBatch; ++c)
                inBatch = changed[c].identity == &m_Identities[i];
            if (m_Down[i] || inBatch)
                all[allCount++] = &m_Identities[i];
        }
        ProcessTouches(changed, changedCount, all, allCount);
    }
    return others;
}
