/*
 * Connects managed script code to the local social service: binding functions start service
 * requests, and the answers go back as static method calls on one platform class. Service answers
 * are copied into shared pointers or plain values and posted to the main run loop, where records,
 * arrays and textures are built. Data is handed to script by direct calls, while most completion
 * signals go into a mutex-guarded queue that DeliverQueuedPlatformCallback empties one entry at a
 * time. Progress reports also pass through a cache of known achievements, and leaderboard loads
 * are tied to a script object through a native holder stored in that object.
 */
#include "Social/Bindings/GameCenterBindings.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/Mutex.h"
#include "Images/TextureFormat.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingMethod.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Mono/SerializationCommands.h"
#include "ObjectModel/ClassRegistry.h"
#include "Social/LocalSocialService.h"
#include "Textures/ImageCodecs.h"
#include "Textures/Texture2D.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace
{
// Marks a queue entry whose method takes no argument. A real value of -1000 can't be delivered,
// because CallPlatformMethodWithInt would drop it.
const int kNoArgument = -1000;
const int kBlankPlayerImageSide = 76;

// ---- the callback queue -----------------------------------------------------------------------

struct PlatformCallbackEntry
{
    // Only the pointer is stored, so the text must live until the entry has been delivered. The
    // callers here pass string literals.
    const char* methodName;
    int value;
};
Mutex gCallbackMutex;                         // recursive; held while an entry is delivered
std::deque<PlatformCallbackEntry> gCallbacks; // guarded by gCallbackMutex

// ---- process-wide state (main thread) ---------------------------------------------------------

struct GameCenterState
{
    bool supported = true; // the local service is always there
    // 0 means that no image is held; SetLocalPlayerImage is the one place that replaces the
    // handle.
    ScriptingGCHandle localPlayerImage = 0;
};
GameCenterState gState;
// Empty until a load has succeeded, which is different from a loaded map without entries: the
// first makes ReportProgress fetch the list, the second lets it add the achievement at once.
std::optional<std::map<std::string, SocialAchievement>> gAchievementCache;
bool gShowCompletionBanner = false;

LocalSocialService& Service()
{
    return GetLocalSocialService();
}

ScriptingClassPtr PlatformClass()
{
    return GetScriptingHost().common.Class(kCommonGameCenterPlatform);
}

// Every answer of the service is handed over here, on the main thread, in the order it came.
template <class F> void OnMainThread(F call)
{
    // std::function needs a copyable callable, which is why the callbacks capture shared pointers
    // and plain values instead of move-only owners.
    PostToMainRunLoop(std::function<void()>(std::move(call)));
}

void CallPlatformMethodWithInt(const char* name, int value)
{
    // The runtime takes a value-type argument by address, so the array holds a pointer to the
    // local copy, which lives until the call returns.
    void* arguments[] = {&value};
    CallStaticMethodByClass(PlatformClass(), name, value == kNoArgument ? nullptr : arguments);
}

// data: the address of a record, or a managed object.
void CallPlatformMethodWithData(const char* name, void* data, int index)
{
    // The record or object pointer goes in as it is, while the index is a value type and is passed
    // by address.
    void* arguments[] = {data, &index};
    CallStaticMethodByClass(PlatformClass(), name, arguments);
}

void CallPlatformMethodWithArray(const char* name, ScriptingArrayPtr array)
{
    // An array is a managed reference, so the reference itself is the argument and not its
    // address.
    void* arguments[] = {array};
    CallStaticMethodByClass(PlatformClass(), name, arguments);
}

// ---- records written into script memory, laid out as the runtime lays them out ----------------

struct RecordLayout
{
    // The position of a name in this list is the field number that RecordWriter takes, so
    // reordering a list means changing the numbers in the code that fills that record.
    RecordLayout(CommonScriptingEntry entry, std::vector<const char*> names) : entry(entry), names(std::move(names)) {}

    CommonScriptingEntry entry;
    std::vector<const char*> names;
    // The class that offsets and size were computed for; null until the first successful Resolve.
    ScriptingClassPtr klass = nullptr;
    int size = 0;
    std::vector<int> offsets; // of each named field from the start of the value

    // False (logged once per class) when the class or a field is missing.
    bool Resolve()
    {
        ScriptingClassPtr current = GetScriptingHost().common.Class(entry);
        if (current == nullptr)
            return false;
        // The work is repeated only when the host returns another class pointer than the one last
        // resolved; otherwise the stored offsets still fit.
        if (current == klass)
            return true;
        std::vector<int> found;
        for (const char* name : names)
        {
            MonoClassField* field = mono_class_get_field_from_name(current, name);
            if (field == nullptr)
            {
                ErrorStringMsg("Game Center: the record %s has no field %s", mono_class_get_name(current), name);
                return false;
            }
            // The runtime counts field offsets from the start of a boxed object, header included,
            // but the records are written from the start of the value. With a 16-byte header, a
            // reported offset of 24 becomes 8.
            found.push_back(int(mono_field_get_offset(field)) - int(sizeof(MonoObject)));
        }
        // The layout is replaced only after each name has been found, and klass is set last. A
        // failed attempt therefore leaves the earlier layout whole, and the next call tries again.
        offsets = std::move(found);
        // This is the size of the bare value without an object header, which is also the step from
        // one array element to the next.
        size = mono_class_value_size(current, nullptr);
        klass = current;
        return true;
    }
};

// The four layouts are filled in lazily by Resolve, as script classes are looked up when a record
// is first needed and not during static initialization.
RecordLayout gUserProfileData{kCommonGcUserProfileData, {"userName", "userID", "isFriend", "image"}};
RecordLayout gDescriptionData{kCommonGcAchievementDescriptionData,
                              {"identifier", "title", "image", "achievedDescription", "unachievedDescription", "hidden", "points"}};
RecordLayout gAchievementData{kCommonGcAchievementData, {"identifier", "percentCompleted", "completed", "hidden", "lastReportedDate"}};
RecordLayout gScoreData{kCommonGcScoreData, {"category", "valueLow", "valueHigh", "date", "formattedValue", "playerID", "rank"}};

// Writes fields by number into a record at a raw address. The layout must have been resolved
// first, since At indexes offsets without a check; creating the box or array through
// NewBoxedRecord or NewRecordArray and testing it for null ensures that.
class RecordWriter
{
public:
    RecordWriter(const RecordLayout& layout, void* record) : m_Layout(layout), m_Record(static_cast<char*>(record)) {}
    void String(int field, const std::string& text) { Object(field, reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNewFromStdString(text))); }
    // References are stored through the scripting layer and not copied as bytes like the numbers,
    // so the store goes through the runtime's own handling of object references.
    void Object(int field, ScriptingObjectPtr value) { ScriptingStoreObjectReference(At(field), value); }
    // Writes a full four bytes. Flags such as isFriend and hidden go through here as 0 or 1, so
    // the managed fields behind them must be four bytes wide; a one-byte field would have its
    // neighbours overwritten.
    void Int(int field, int value) { std::memcpy(At(field), &value, sizeof value); }
    void Double(int field, double value) { std::memcpy(At(field), &value, sizeof value); }

private:
    void* At(int field) { return m_Record + m_Layout.offsets[size_t(field)]; }
    const RecordLayout& m_Layout;
    char* m_Record;
};

// A boxed record for a call that takes one by address (the box keeps its references visible to
// the collector while native code fills it); null when the record class is missing.
ScriptingObjectPtr NewBoxedRecord(RecordLayout& layout)
{
    return layout.Resolve() ? ScriptingObjectNew(layout.klass) : nullptr;
}

void FillScore(RecordLayout& layout, void* record, const SocialScore& score)
{
    RecordWriter w(layout, record);
    w.String(0, score.leaderboard);
    // The 64-bit score is split into two 32-bit halves, going through unsigned so that the shift
    // brings in no sign bits. A score of 4294967301 gives low 5 and high 1; a score of -1 gives -1
    // in both halves.
    w.Int(1, int(uint32_t(uint64_t(score.value))));
    w.Int(2, int(uint32_t(uint64_t(score.value) >> 32)));
    w.Int(3, int(score.date));
    w.String(4, score.formattedValue);
    w.String(5, score.playerID);
    w.Int(6, score.rank);
}

ScriptingArrayPtr NewRecordArray(RecordLayout& layout, int count)
{
    // Null means that the record class could not be resolved, while a count of 0 gives a real,
    // empty array. Callers rely on this difference before they write elements.
    return layout.Resolve() ? ScriptingArrayNew(layout.klass, count) : nullptr;
}

// ---- textures ---------------------------------------------------------------------------------

Texture2D* NewBlankPlayerTexture()
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    // A square of 76 by 76 pixels; nothing here writes its pixels after InitTexture.
    texture->InitTexture(kBlankPlayerImageSide, kBlankPlayerImageSide, kTexFormatARGB32, 0, 1);
    return texture;
}

ScriptingObjectPtr CreateBlankPlayerImage()
{
    return ObjectToScriptingObject(NewBlankPlayerTexture());
}

// A photo or an achievement image: its PNG decoded into a new texture; the blank player image
// when the bytes do not decode.
ScriptingObjectPtr TextureFromImage(const std::vector<uint8_t>& png)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    // The texture starts at size 0 by 0, because the real size is known only once the PNG has been
    // decoded into it.
    texture->InitTexture(0, 0, kTexFormatARGB32, 0, 1);
    DecodedImageBuffer temporary;
    const bool decoded = LoadPNGIntoTexture(*texture, png.data(), png.size(), false, temporary, Texture2D::kMaxTextureSide);
    // The scratch buffer is released before the result is looked at, so both outcomes free it.
    FreeDecodedImageBuffer(temporary);
    if (decoded)
        texture->UpdateImageData();
    else
        texture->InitTexture(kBlankPlayerImageSide, kBlankPlayerImageSide, kTexFormatARGB32, 0, 1);
    return ObjectToScriptingObject(texture);
}

// Photo and error may both be present, and the photo then still wins. No error with a photo
// decodes it; an error with a photo logs and uses the photo as a cached one; without a photo the
// result is the blank image in either case.
ScriptingObjectPtr PlayerPhotoToTexture(const std::vector<uint8_t>* photo, const SocialError* error)
{
    if (error == nullptr)
        return photo ? TextureFromImage(*photo) : CreateBlankPlayerImage();
    ConsolePrintf("Failed to download image: %s\n", error->description.c_str());
    if (error->domain == kSocialErrorDomain && error->code == kSocialErrorNoPhoto)
        ConsolePrintf("The user probably does not have a profile photo set up\n");
    if (photo == nullptr)
        return CreateBlankPlayerImage();
    ConsolePrintf("Using cached image\n");
    return TextureFromImage(*photo);
}

// Frees the old handle before taking a new one, so at most one image is held at a time. A null
// image just lets go of the current one.
void SetLocalPlayerImage(ScriptingObjectPtr image)
{
    if (gState.localPlayerImage != 0)
        ScriptingGCHandleFree(gState.localPlayerImage);
    gState.localPlayerImage = image ? ScriptingGCHandleNew(image) : 0;
}

// ---- players ----------------------------------------------------------------------------------

// One batch of player photos: its own count, so overlapping batches never share one.
struct PhotoBatch
{
    int count = 0;
    int loaded = 0;
};

// The result matters for friends only: the method for users takes no argument and hears of a
// failure through the cleared list.
void TriggerUsersCallback(bool friends, int result = 1)
{
    if (friends)
        QueuePlatformCallback("TriggerFriendsCallbackWrapper", result);
    else
        QueuePlatformCallbackNoArgument("TriggerUsersCallbackWrapper");
}

void ProcessUsers(const std::vector<SocialPlayer>& players, bool friends)
{
    const int count = int(players.size());
    // Runs first and directly, so that script gets the element count before the indexed SetUser or
    // SetFriends calls arrive.
    CallPlatformMethodWithInt(friends ? "ClearFriends" : "ClearUsers", count);
    auto batch = std::make_shared<PhotoBatch>();
    batch->count = count;
    for (int i = 0; i < count; ++i)
    {
        if (ScriptingObjectPtr boxed = NewBoxedRecord(gUserProfileData))
        {
            void* record = mono_object_unbox(boxed);
            RecordWriter w(gUserProfileData, record);
            w.String(0, players[size_t(i)].alias);
            w.String(1, players[size_t(i)].id);
            w.Int(2, players[size_t(i)].isFriend ? 1 : 0);
            // The image starts as null and is set later through the same index, once the photo has
            // been answered.
            w.Object(3, nullptr);
            CallPlatformMethodWithData(friends ? "SetFriends" : "SetUser", record, i);
        }
        // Photos may be answered in any order, so each callback carries its own index. The bytes
        // and the error are copied here, because the posted work runs after this callback has
        // returned.
        Service().LoadPhoto(players[size_t(i)].id, [batch, friends, i](const std::vector<uint8_t>* photo, const SocialError* error) {
            std::shared_ptr<std::vector<uint8_t>> bytes = photo ? std::make_shared<std::vector<uint8_t>>(*photo) : nullptr;
            std::shared_ptr<SocialError> failure = error ? std::make_shared<SocialError>(*error) : nullptr;
            OnMainThread([batch, friends, i, bytes, failure] {
                CallPlatformMethodWithData(friends ? "SetFriendImage" : "SetUserImage", PlayerPhotoToTexture(bytes.get(), failure.get()), i);
                // A failed photo counts too, as it yields a blank or cached image. With three
                // players the counter goes 1, 2, 3, and the trigger is queued at 3, after the
                // third image has been set.
                if (++batch->loaded == batch->count)
                    TriggerUsersCallback(friends);
            });
        });
    }
    // With no players there is no photo answer that could complete the batch, so the trigger has
    // to be queued here.
    if (count == 0)
        TriggerUsersCallback(friends);
}

// A null list (no friends) goes straight to the trigger. A failed load answers a friends request
// with 0 and a users request with no users, never with what an earlier request left.
void LoadUsers(const std::vector<std::string>* ids, bool friends)
{
    if (ids == nullptr)
    {
        TriggerUsersCallback(friends);
        return;
    }
    // The list counts as loaded only when it is present and no error came with it; a partial list
    // that arrives with an error is dropped.
    Service().LoadPlayers(*ids, [friends](const std::vector<SocialPlayer>* players, const SocialError* error) {
        std::shared_ptr<std::vector<SocialPlayer>> list =
            players && !error ? std::make_shared<std::vector<SocialPlayer>>(*players) : nullptr;
        OnMainThread([friends, list] {
            if (!list)
            {
                ConsolePrintf("Error while loading user list\n");
                if (!friends)
                    CallPlatformMethodWithInt("ClearUsers", 0);
                TriggerUsersCallback(friends, 0);
                return;
            }
            ProcessUsers(*list, friends);
        });
    });
}

// ---- achievements -----------------------------------------------------------------------------

std::map<std::string, SocialAchievement> CacheOf(const std::vector<SocialAchievement>& achievements)
{
    std::map<std::string, SocialAchievement> cache;
    for (const SocialAchievement& a : achievements)
        cache[a.id] = a;
    return cache;
}

// Reports only progress that goes beyond what the cache holds. Without a cache it loads the
// achievements, fills the cache and calls itself again; the second pass finds the cache filled and
// goes on to the comparison.
void ReportProgress(const std::string& id, double progress)
{
    if (!gAchievementCache)
    {
        // The cache is filled first; the report follows.
        Service().LoadAchievements([id, progress](const std::vector<SocialAchievement>* achievements, const SocialError* error) {
            std::shared_ptr<std::vector<SocialAchievement>> list =
                achievements && !error ? std::make_shared<std::vector<SocialAchievement>>(*achievements) : nullptr;
            OnMainThread([id, progress, list] {
                if (!list)
                {
                    ConsolePrintf("Failed to populate achievement cache\n");
                    // The script still hears that nothing was reported.
                    QueuePlatformCallback("ProgressCallbackWrapper", 0);
                    return;
                }
                // Several reports may have started a load before the first answer came. Only the
                // first answer fills the cache; a later one must not overwrite progress that has
                // been recorded in the meantime.
                if (!gAchievementCache)
                {
                    for (const SocialAchievement& a : *list)
                        ConsolePrintf("Adding to cache %s - %f\n", a.id.c_str(), a.percentComplete);
                    gAchievementCache = CacheOf(*list);
                }
                ReportProgress(id, progress);
            });
        });
        return;
    }
    ConsolePrintf("Looking for %s, cache count is %d\n", id.c_str(), int(gAchievementCache->size()));
    auto found = gAchievementCache->find(id);
    if (found != gAchievementCache->end())
    {
        // With 50 cached, a report of 40 or 50 is turned down and 75 goes through; once 100 is
        // cached, everything is turned down. The negated comparison also turns down a cached or
        // new value that is not a number.
        if (found->second.percentComplete >= 100.0 || !(progress > found->second.percentComplete))
        {
            ConsolePrintf("Already reported %s\n", id.c_str());
            QueuePlatformCallback("ProgressCallbackWrapper", 0);
            return;
        }
        // The cache is raised before the service answers, so a second report of the same value
        // made in the meantime is already seen as a repeat.
        found->second.percentComplete = progress;
    }
    else
    {
        // An identifier the service did not list is accepted, whatever its first progress is, even
        // 0; later reports are then measured against it.
        SocialAchievement created;
        created.id = id;
        created.percentComplete = progress;
        found = gAchievementCache->emplace(id, created).first;
    }
    ConsolePrintf("Reporting achievement %s, with %f\n", id.c_str(), progress);
    // The banner setting is read when the report is sent, so a change made while the cache was
    // still loading takes effect here.
    Service().ReportAchievement(id, progress, gShowCompletionBanner, [](const SocialError* error) {
        const int result = error ? 0 : 1;
        OnMainThread([result] { QueuePlatformCallback("ProgressCallbackWrapper", result); });
    });
}

// ---- scores -----------------------------------------------------------------------------------

// The native request of one leaderboard score load; what its answer needs outlives the holder.
struct GcLeaderboardRequest
{
    bool loading = true;
    bool released = false;
    ScriptingGCHandle owner = 0; // held while the request loads
};

// The plain allocation whose address is kept in the script object; it exists so that a shared
// pointer can sit behind that raw field.
struct GcLeaderboardHolder
{
    std::shared_ptr<GcLeaderboardRequest> board;
};

// Setting the handle to 0 makes a second call do nothing. That is needed because both Dispose and
// the finished answer call this, and script may dispose of the object from within the answer.
void FreeOwner(GcLeaderboardRequest& request)
{
    if (request.owner != 0)
        ScriptingGCHandleFree(request.owner);
    request.owner = 0;
}

void ReleaseRequest(GcLeaderboardRequest& request)
{
    request.released = true;
    FreeOwner(request);
}

// The owner's method of that name taking one argument (the address of a value, or a managed
// reference); with a parameter class given, only when the parameter is of that class. The method
// comes from the host's method cache, so a callback's lookup is made once per class and name.
void InvokeOwner(ScriptingObjectPtr owner, const char* name, void* argument, ScriptingClassPtr parameterClass = nullptr)
{
    ScriptingClassPtr ownerClass = ScriptingObjectGetClass(owner);
    ScriptingMethodPtr method = GetScriptingHost().methods.GetMethod(ownerClass, name, kScriptingMethodInstanceOnly);
    // The lookup is by name alone, so the parameter count is checked before a one-element argument
    // array is handed over.
    if (method != nullptr && ScriptingMethodGetParamCount(method) != 1)
        method = nullptr;
    if (method != nullptr && parameterClass != nullptr && ScriptingMethodGetParamClass(method, 0) != parameterClass)
        method = nullptr;
    if (method == nullptr)
    {
        ErrorStringMsg("Couldn't call method %s in class %s because it wasn't found.", name, ScriptingClassGetName(ownerClass));
        return;
    }
    void* arguments[] = {argument};
    MonoObject* exception = nullptr;
    // An exception thrown by script is caught in the out parameter and logged, so the remaining
    // steps of the delivery still run.
    mono_runtime_invoke(method->monoMethod, owner, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

void DeliverLeaderboardDetails(const SocialScoreResult& result, ScriptingObjectPtr owner)
{
    if (result.hasLocalPlayerScore)
    {
        if (ScriptingObjectPtr boxed = NewBoxedRecord(gScoreData))
        {
            FillScore(gScoreData, mono_object_unbox(boxed), result.localPlayerScore);
            // The unboxed address is passed because the record is a value type; the box stays
            // referenced in this scope during the call.
            InvokeOwner(owner, "SetLocalScore", mono_object_unbox(boxed));
        }
    }
    else
        ConsolePrintf("No local player score found\n");
    // A local copy is needed, as the argument must be the address of the value and the result is
    // const. The title below is a reference and is passed directly.
    unsigned maxRange = result.maxRange;
    InvokeOwner(owner, "SetMaxRange", &maxRange);
    InvokeOwner(owner, "SetTitle", ScriptingStringNewFromStdString(result.title));
}

// request null: a plain score load, answered through "ScoreLoaderCallbackWrapper".
void LoadLeaderboardScores(const SocialScoreQuery& query, std::shared_ptr<GcLeaderboardRequest> request)
{
    Service().LoadScores(query, [request](const SocialScoreResult* result, const SocialError* error) {
        std::shared_ptr<SocialScoreResult> answer = result && !error ? std::make_shared<SocialScoreResult>(*result) : nullptr;
        const std::string failure = error ? error->description : std::string();
        OnMainThread([request, answer, failure] {
            const bool leaderboardMode = request != nullptr;
            // Cleared before the released check, so the request stops counting as loading even
            // when nobody is told about the answer.
            if (leaderboardMode)
                request->loading = false;
            // A released request answers nobody.
            if (leaderboardMode && request->released)
                return;
            // After a failure the count is 0, so a plain load hands script an empty array instead
            // of leaving it without an answer.
            const int count = answer ? int(answer->scores.size()) : 0;
            ScriptingArrayPtr array = NewRecordArray(gScoreData, count);
            if (!answer)
            {
                ConsolePrintf("Failed to load scores %s\n", failure.c_str());
                if (leaderboardMode)
                    QueuePlatformCallback("LeaderboardCallbackWrapper", 0);
            }
            else if (array != nullptr)
            {
                for (int i = 0; i < count; ++i)
                {
                    const SocialScore& score = answer->scores[size_t(i)];
                    ConsolePrintf("Nr %d: %s - %s - %lld\n", i, score.playerID.c_str(), score.formattedValue.c_str(), (long long)score.date);
                    FillScore(gScoreData, ScriptingArrayElementAddress(array, i, gScoreData.size), score);
                }
                if (leaderboardMode)
                {
                    ScriptingObjectPtr owner = ScriptingGCHandleGetTarget(request->owner);
                    // The parameter must have exactly the class of this array, so a method of the
                    // same name that takes some other type is logged as not found and not invoked
                    // with wrong data.
                    InvokeOwner(owner, "SetScores", array, mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
                    DeliverLeaderboardDetails(*answer, owner);
                    // Queued after the scores and details have been set directly, so the script
                    // finds the owner filled when it hears of completion.
                    QueuePlatformCallback("LeaderboardCallbackWrapper", 1);
                }
            }
            if (!leaderboardMode)
                CallPlatformMethodWithArray("ScoreLoaderCallbackWrapper", array);
            // Answered: the owner may go when nothing else holds it.
            if (leaderboardMode)
                FreeOwner(*request);
        });
    });
}

// Replaces whatever request the object had. Script keeps calling through the same field, so the
// old holder is deleted and the field cleared before the new one is stored.
void StartLeaderboardRequest(ScriptingObjectPtr self, const SocialScoreQuery& query)
{
    if (self == nullptr)
        return;
    void** field = ScriptRecordPointerAddress(self);
    // A request made before on this object is let go first.
    ScriptGcLeaderboard_Dispose(self);
    GcLeaderboardHolder* holder = ORBEL_NEW(GcLeaderboardHolder, kMemDefault)();
    holder->board = std::make_shared<GcLeaderboardRequest>();
    // The handle must be taken before the load starts, since the answer finds the object to fill
    // through it.
    holder->board->owner = ScriptingGCHandleNew(self);
    *field = holder;
    LoadLeaderboardScores(query, holder->board);
}
} // namespace

// ---- the bindings -----------------------------------------------------------------------------

void GameCenter_Authenticate()
{
    if (!gState.supported)
    {
        CallPlatformMethodWithInt("AuthenticateCallbackWrapper", 0);
        return;
    }
    // An already authenticated player is answered directly within this call, while a fresh
    // authentication is answered later through the queue.
    if (Service().IsAuthenticated())
    {
        CallPlatformMethodWithInt("AuthenticateCallbackWrapper", 1);
        return;
    }
    Service().Authenticate([](const SocialError* error) {
        const std::string failure = error ? error->description : std::string();
        OnMainThread([failure] {
            // Success is judged by the state of the service and not by the error, whose text is
            // used for the log only.
            if (!Service().IsAuthenticated())
            {
                ConsolePrintf("Failed to authenticate local user %s\n", failure.c_str());
                QueuePlatformCallback("AuthenticateCallbackWrapper", 0);
                return;
            }
            ConsolePrintf("User authenticated (>iOS5)\n");
            Service().LoadPhoto(Service().GetLocalPlayer().id, [](const std::vector<uint8_t>* photo, const SocialError* photoError) {
                std::shared_ptr<std::vector<uint8_t>> bytes = photo ? std::make_shared<std::vector<uint8_t>>(*photo) : nullptr;
                std::shared_ptr<SocialError> failed = photoError ? std::make_shared<SocialError>(*photoError) : nullptr;
                OnMainThread([bytes, failed] {
                    // The image is stored before success is queued, so a script that asks for it
                    // in the callback gets the photo. A photo that can't be loaded does not fail
                    // the authentication; the player gets a blank or cached image instead.
                    SetLocalPlayerImage(PlayerPhotoToTexture(bytes.get(), failed.get()));
                    QueuePlatformCallback("AuthenticateCallbackWrapper", 1);
                });
            });
        });
    });
}

bool GameCenter_Authenticated()
{
    return gState.supported && Service().IsAuthenticated();
}

// The platform knows the local player's name and identifier once it has authenticated.
std::string GameCenter_UserName()
{
    return GameCenter_Authenticated() ? Service().GetLocalPlayer().alias : std::string();
}

std::string GameCenter_UserID()
{
    return GameCenter_Authenticated() ? Service().GetLocalPlayer().id : std::string();
}

bool GameCenter_Underage()
{
    return GameCenter_Authenticated() && Service().IsUnderage();
}

ScriptingObjectPtr GameCenter_UserImage()
{
    // The handle's target is tested as well, as a held handle alone does not prove that there is
    // an image to return.
    if (GameCenter_Authenticated() && gState.localPlayerImage != 0)
        if (ScriptingObjectPtr image = ScriptingGCHandleGetTarget(gState.localPlayerImage))
            return image;
    // Reached without authentication or without a stored image. The new blank takes the place of
    // the stored one, so an authenticated player gets the same object on later calls until a photo
    // replaces it.
    ScriptingObjectPtr image = CreateBlankPlayerImage();
    SetLocalPlayerImage(image);
    return image;
}

void GameCenter_LoadFriends()
{
    if (!GameCenter_Authenticated())
    {
        ConsolePrintf("Must authenticate first\n");
        CallPlatformMethodWithInt("TriggerFriendsCallbackWrapper", 0);
        return;
    }
    Service().LoadFriends([](const std::vector<std::string>* ids, const SocialError* error) {
        std::shared_ptr<std::vector<std::string>> list = ids ? std::make_shared<std::vector<std::string>>(*ids) : nullptr;
        const bool failed = error != nullptr;
        OnMainThread([list, failed] {
            // A failed load is no empty friends list: the script hears 0.
            if (failed)
            {
                ConsolePrintf("Error while loading user list\n");
                TriggerUsersCallback(true, 0);
                return;
            }
            // The identifiers are only the first step: LoadUsers now fetches the players and then
            // their photos before the friends trigger is queued. A null list without an error ends
            // there with result 1.
            LoadUsers(list.get(), true);
        });
    });
}

void GameCenter_LoadUsers(const std::vector<std::string>& ids)
{
    LoadUsers(&ids, false);
}

void GameCenter_LoadAchievementDescriptions()
{
    Service().LoadAchievementDescriptions([](const std::vector<SocialAchievementDescription>* descriptions, const SocialError* error) {
        std::shared_ptr<std::vector<SocialAchievementDescription>> list =
            descriptions && !error ? std::make_shared<std::vector<SocialAchievementDescription>>(*descriptions) : nullptr;
        const std::string failure = error ? error->description : std::string();
        OnMainThread([list, failure] {
            if (!list)
            {
                ConsolePrintf("Failed to load achievement descriptions %s\n", failure.c_str());
                // The clearing is queued here and not called directly; as the queue keeps its
                // order, script sees the empty list before the trigger.
                QueuePlatformCallback("ClearAchievementDescriptions", 0);
                QueuePlatformCallbackNoArgument("TriggerAchievementDescriptionCallback");
                return;
            }
            const int count = int(list->size());
            CallPlatformMethodWithInt("ClearAchievementDescriptions", count);
            if (count == 0)
            {
                ConsolePrintf("Achievement description loading was successful but none were returned\n");
                QueuePlatformCallbackNoArgument("TriggerAchievementDescriptionCallback");
                return;
            }
            // The trigger is held back until each image request has been answered, so script hears
            // of completion once, with the texts and the loaded images in place.
            auto batch = std::make_shared<PhotoBatch>();
            batch->count = count;
            for (int i = 0; i < count; ++i)
            {
                const SocialAchievementDescription& d = (*list)[size_t(i)];
                if (ScriptingObjectPtr boxed = NewBoxedRecord(gDescriptionData))
                {
                    void* record = mono_object_unbox(boxed);
                    RecordWriter w(gDescriptionData, record);
                    w.String(0, d.id);
                    w.String(1, d.title);
                    // Stays null if the image can't be loaded, since a failure below sets nothing
                    // in its place.
                    w.Object(2, nullptr);
                    w.String(3, d.achievedDescription);
                    w.String(4, d.unachievedDescription);
                    w.Int(5, d.hidden ? 1 : 0);
                    w.Int(6, d.points);
                    CallPlatformMethodWithData("SetAchievementDescription", record, i);
                }
                Service().LoadAchievementImage(d.id, [batch, i](const std::vector<uint8_t>* image, const SocialError* imageError) {
                    std::shared_ptr<std::vector<uint8_t>> bytes = image && !imageError ? std::make_shared<std::vector<uint8_t>>(*image) : nullptr;
                    OnMainThread([batch, i, bytes] {
                        if (!bytes)
                            ConsolePrintf("Failed to load achievement image nr %d\n", i);
                        else
                            CallPlatformMethodWithData("SetAchievementDescriptionImage", TextureFromImage(*bytes), i);
                        // Failures are counted as well; otherwise one missing image would keep the
                        // trigger from ever being queued.
                        if (++batch->loaded == batch->count)
                            QueuePlatformCallbackNoArgument("TriggerAchievementDescriptionCallback");
                    });
                });
            }
        });
    });
}

void GameCenter_LoadAchievements()
{
    Service().LoadAchievements([](const std::vector<SocialAchievement>* achievements, const SocialError* error) {
        std::shared_ptr<std::vector<SocialAchievement>> list =
            achievements && !error ? std::make_shared<std::vector<SocialAchievement>>(*achievements) : nullptr;
        const std::string failure = error ? error->description : std::string();
        OnMainThread([list, failure] {
            if (!list)
            {
                ConsolePrintf("Failed to load achievements %s\n", failure.c_str());
                // Script gets an empty array after a failure, and an existing cache is left as it
                // was.
                CallPlatformMethodWithArray("AchievementCallbackWrapper", NewRecordArray(gAchievementData, 0));
                return;
            }
            const int count = int(list->size());
            ScriptingArrayPtr array = NewRecordArray(gAchievementData, count);
            ConsolePrintf("Achievements loaded %d\n", count);
            // The whole cache is replaced by what the service reports, unlike in ReportProgress,
            // which only fills a missing one.
            gAchievementCache = CacheOf(*list);
            // The array is null when the record class can't be resolved; the loop is then skipped,
            // as there is no memory to write to.
            for (int i = 0; array != nullptr && i < count; ++i)
            {
                const SocialAchievement& a = (*list)[size_t(i)];
                ConsolePrintf("Nr %d: %s - %d - %lld\n", i, a.id.c_str(), a.completed ? 1 : 0, (long long)a.lastReported);
                RecordWriter w(gAchievementData, ScriptingArrayElementAddress(array, i, gAchievementData.size));
                w.String(0, a.id);
                w.Double(1, a.percentComplete);
                w.Int(2, a.completed ? 1 : 0);
                w.Int(3, a.hidden ? 1 : 0);
                w.Int(4, int(a.lastReported));
            }
            CallPlatformMethodWithArray("AchievementCallbackWrapper", array);
        });
    });
}

// A progress that is no finite number is refused: kept in the cache it would hold back every
// later report of the achievement.
void GameCenter_ReportProgress(const std::string& id, double progress)
{
    // A cached infinity would count as 100 or more, and a cached value that is not a number makes
    // every comparison false, so either would turn down all further reports.
    if (!std::isfinite(progress))
    {
        ConsolePrintf("The progress reported for %s is no number and is not reported\n", id.c_str());
        QueuePlatformCallback("ProgressCallbackWrapper", 0);
        return;
    }
    ReportProgress(id, progress);
}

void GameCenter_ReportScore(long long score, const std::string& category)
{
    // Scores are passed on without a comparison against earlier ones, so a lower or repeated score
    // is sent too. The script hears 1, or 0 after an error.
    Service().ReportScore(category, score, [](const SocialError* error) {
        const int result = error ? 0 : 1;
        OnMainThread([result] { QueuePlatformCallback("ScoreCallbackWrapper", result); });
    });
}

// The top score over all time.
void GameCenter_LoadScores(const std::string& category)
{
    SocialScoreQuery query;
    query.leaderboard = category;
    query.timeScope = 2;
    query.from = 1;
    query.count = 1;
    // The null request selects the plain mode, in which no script object is filled and the scores
    // reach the platform class as an array.
    LoadLeaderboardScores(query, nullptr);
}

void GameCenter_ShowAchievementsUI()
{
    Service().ShowScreen(kSocialAchievementsScreen, std::string(), 2, nullptr);
}

void GameCenter_ShowLeaderboardUI()
{
    Service().ShowScreen(kSocialLeaderboardScreen, std::string(), 2, nullptr);
}

void GameCenter_ShowSpecificLeaderboardUI(const std::string& category, int timeScope)
{
    Service().ShowScreen(kSocialLeaderboardScreen, category, timeScope, nullptr);
}

// The achievement cache stays as it is.
void GameCenter_ResetAllAchievements()
{
    Service().ResetAchievements([](const SocialError* error) {
        const int result = error ? 0 : 1;
        OnMainThread([result] { QueuePlatformCallback("TriggerResetAchievementCallback", result); });
    });
}

void GameCenter_ShowDefaultAchievementBanner(bool value)
{
    gShowCompletionBanner = value;
}

void ScriptGcLeaderboard_LoadScores(ScriptingObjectPtr self, const std::string& category, int from, int count, int userScope,
                                    int timeScope)
{
    SocialScoreQuery query;
    query.leaderboard = category;
    query.timeScope = timeScope;
    query.playerScope = userScope;
    query.from = from;
    query.count = count;
    StartLeaderboardRequest(self, query);
}

void ScriptGcLeaderboard_LoadScoresWithUsers(ScriptingObjectPtr self, const std::string& category, int timeScope,
                                             const std::vector<std::string>& ids)
{
    SocialScoreQuery query;
    query.leaderboard = category;
    // Selects the scores by the given identifiers instead of by a player scope; the range is fixed
    // to 10 entries starting at 1.
    query.byPlayers = true;
    query.players = ids;
    query.timeScope = timeScope;
    query.playerScope = 0;
    query.from = 1;
    query.count = 10;
    StartLeaderboardRequest(self, query);
}

bool ScriptGcLeaderboard_Loading(ScriptingObjectPtr self)
{
    // An object without a holder, whether it never loaded or was disposed of, counts as not
    // loading. A new request counts as loading from its creation until its answer is handled on
    // the main thread.
    const GcLeaderboardHolder* holder = self ? static_cast<const GcLeaderboardHolder*>(*ScriptRecordPointerAddress(self)) : nullptr;
    return holder != nullptr && holder->board->loading;
}

void ScriptGcLeaderboard_Dispose(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    void** field = ScriptRecordPointerAddress(self);
    if (GcLeaderboardHolder* holder = static_cast<GcLeaderboardHolder*>(*field))
    {
        // The request must be marked released before the holder goes, because a pending answer may
        // still share it and checks that mark.
        ReleaseRequest(*holder->board);
        ORBEL_DELETE(holder, kMemDefault);
    }
    *field = nullptr;
}

void QueuePlatformCallback(const char* methodName, int value)
{
    // The lock lets any thread add an entry; if another thread is delivering one, the caller waits
    // until that script call has returned.
    Mutex::AutoLock lock(gCallbackMutex);
    gCallbacks.push_back({methodName, value});
}

void QueuePlatformCallbackNoArgument(const char* methodName)
{
    QueuePlatformCallback(methodName, kNoArgument);
}

// Delivers at most one entry per call, oldest first, so the caller has to call it repeatedly to
// empty the queue. An entry with a null name is removed without a call.
void DeliverQueuedPlatformCallback()
{
    Mutex::AutoLock lock(gCallbackMutex);
    if (gCallbacks.empty())
        return;
    // The entry is copied, and its original leaves the queue only after the call, so the queued
    // count still includes it while script runs. Callbacks queued by that script go behind it,
    // which the recursive mutex permits on the same thread.
    const PlatformCallbackEntry entry = gCallbacks.front();
    if (entry.methodName != nullptr)
        CallPlatformMethodWithInt(entry.methodName, entry.value);
    gCallbacks.pop_front();
}

int GetQueuedPlatformCallbackCount()
{
    Mutex::AutoLock lock(gCallbackMutex);
    return int(gCallbacks.size());
}

void ResetGameCenterLayer()
{
    {
        // The inner block releases the lock once the queue is empty; the state reset after it
        // belongs to the main thread and needs no lock.
        Mutex::AutoLock lock(gCallbackMutex);
        gCallbacks.clear();
    }
    SetLocalPlayerImage(nullptr);
    // Drops the map itself and not just its entries, so the next progress report loads the
    // achievements again.
    gAchievementCache.reset();
    gShowCompletionBanner = false;
}
