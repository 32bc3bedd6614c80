using System;
using Object = OrbelEngine.Object;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The game's content as its scripts look for it: every scene of the build list loads without
    // an error, a warning or an exception, and wherever a scene holds a script, what that script
    // looks up by one of the game's names is there — the object (with the component the script
    // takes from it), the rider figure's clips, the atlas sprites it switches to, the resources it
    // loads and the input names it reads. No click, message or callback stored in a scene names
    // `SaveData.UnlockEverything`, which rewrites all progress. Run on a headless device at each
    // OpenGL ES level, where the scenes' shaders compile.
    [TestFixture, Category("Device")]
    public class GameContentTests : FreshRun
    {
        enum Kind { Object, Clip, Sprite, Resource, Button, Axis, Key }

        // One look-up: the script whose presence in a scene makes it needed, what is looked up, the
        // name, and the component the found object must carry (for a clip the object holding the
        // animation, for a sprite the object whose atlas holds it, for a resource its type).
        class Look
        {
            public Type looker;
            public Kind kind;
            public string name;
            public Type component;
            public string holder;

            public override string ToString()
            {
                return looker.Name + " looks for " + kind + " \"" + name + "\"" + (holder != null ? " on " + holder : "") +
                       (component != null ? " (" + component.Name + ")" : "");
            }
        }

        static readonly List<Look> kLooks = MakeLooks();

        static void Objects(List<Look> looks, Type looker, Type component, params string[] names)
        {
            foreach (string name in names)
                looks.Add(new Look { looker = looker, kind = Kind.Object, name = name, component = component });
        }

        static void Named(List<Look> looks, Type looker, Kind kind, string holder, Type component, IEnumerable<string> names)
        {
            foreach (string name in names)
                looks.Add(new Look { looker = looker, kind = kind, name = name, holder = holder, component = component });
        }

        static string[] PrivateNames(Type type, string field)
        {
            return (string[])type.GetField(field, BindingFlags.NonPublic | BindingFlags.Static).GetValue(null);
        }

        static List<Look> MakeLooks()
        {
            List<Look> looks = new List<Look>();
            Type flow = typeof(LevelFlowController);
            // The level flow's objects (it refuses to start without any of them).
            Objects(looks, flow, typeof(UITextLabel), LevelObjectNames.HudRoot, LevelObjectNames.MessageObject,
                    LevelObjectNames.InfoTitle, LevelObjectNames.InfoBody, LevelObjectNames.TrickList, LevelObjectNames.ComboPoints);
            Objects(looks, flow, null, LevelObjectNames.HudControls);
            Objects(looks, flow, null, LevelObjectNames.EndButtons);
            Objects(looks, flow, typeof(UIAtlasSprite), LevelObjectNames.HudControls[9], LevelObjectNames.HudControls[10],
                    LevelObjectNames.ControlIconB, LevelObjectNames.StateIconB, LevelObjectNames.StartFade);
            Objects(looks, flow, typeof(UIPanel), LevelObjectNames.PausePanel, LevelObjectNames.InfoPanel, LevelObjectNames.RecordPanel);
            Objects(looks, flow, typeof(Behaviour), LevelObjectNames.TutorialSwitchA, LevelObjectNames.TutorialSwitchB);
            Objects(looks, flow, typeof(UITextureQuad), LevelObjectNames.MessageUnderlay);
            Objects(looks, flow, null, LevelObjectNames.RunButton, LevelObjectNames.PauseTween, LevelObjectNames.LevelMenuPanel,
                    LevelObjectNames.LevelMenuHiddenMark, LevelObjectNames.LevelMenuShownMark, LevelObjectNames.MessageAnchor,
                    LevelObjectNames.EndPanel, LevelObjectNames.EndPanelHiddenMark, LevelObjectNames.EndPanelShownMark,
                    LevelObjectNames.TrickListAnchor);
            Objects(looks, flow, typeof(RiderState), LevelObjectNames.Rider);
            Objects(looks, flow, typeof(RideControls), LevelObjectNames.Rider);
            // The HUD's icon pairs switch between sprites of the icons' atlas.
            Named(looks, flow, Kind.Sprite, LevelObjectNames.ControlIconB, null, PrivateNames(flow, "kControlIconNames"));
            Named(looks, flow, Kind.Sprite, LevelObjectNames.StateIconB, null, PrivateNames(flow, "kStateIconNames"));

            // The rider's scripts and its parts.
            Objects(looks, typeof(RiderState), null, RiderState.BodyObjectName, RiderState.RiderFigureName, RiderState.FrontWheelProbeName,
                    RiderState.RearWheelProbeName, RiderState.FrontPointProbeName, RiderState.RearPointProbeName, RiderState.EffectObjectName);
            Objects(looks, typeof(RiderRig), null, RiderRig.AttachParentName, RiderRig.DetachablePartName, RiderRig.ContactPartAName,
                    RiderRig.ContactPartBName, RiderRig.AlwaysCollidingA, RiderRig.AlwaysCollidingB, RiderRig.KeptBoxName, RiderRig.KeptSphereName);
            Objects(looks, typeof(RiderRig), typeof(RigidbodyResetter), RiderRig.ResetterHolderName);
            Objects(looks, typeof(RiderRig), typeof(BoxCollider), RiderRig.GuardBoxName);
            Objects(looks, typeof(RiderPhysics), typeof(LevelFlowController), LevelObjectNames.LevelFlow);
            Objects(looks, typeof(RiderPhysics), typeof(FollowCamera), LevelObjectNames.MainCamera);
            Objects(looks, typeof(RiderPhysics), typeof(Collider), LevelObjectNames.FrontWheel, LevelObjectNames.RearWheel);
            Objects(looks, typeof(RiderPhysics), null, LevelObjectNames.BodyParent);
            Objects(looks, typeof(RideControls), typeof(VCButtonBase), RideControls.PedalButtonName, RideControls.ThrottleButtonName,
                    RideControls.RestartButtonName, RideControls.ModeButtonName, RideControls.MenuButtonName, RideControls.PauseButtonName);
            Objects(looks, typeof(RideControls), typeof(VCAnalogJoystickBase), RideControls.StickName);
            Objects(looks, typeof(RideControls), typeof(LevelFlowController), RideControls.LevelFlowName);
            Objects(looks, typeof(TrailQualityGate), null, TrailQualityGate.TrailAName, TrailQualityGate.TrailBName);
            // The figure's clips: the rider animation's and each trick's start, loop and end.
            Named(looks, typeof(RiderAnimation), Kind.Clip, RiderState.RiderFigureName, typeof(Animation), new[] {
                LevelObjectNames.IdleClip, LevelObjectNames.LaunchClip, LevelObjectNames.RideOffClip, LevelObjectNames.FinishClip,
                LevelObjectNames.LeanClip, LevelObjectNames.TrickClip });
            List<string> trickClips = new List<string>();
            foreach (string clipBase in new[] { TrickAnimator.AirClipBase, TrickAnimator.RepeatClipBase })
                foreach (string suffix in new[] { TrickAnimator.StartSuffix, TrickAnimator.LoopSuffix, TrickAnimator.EndSuffix })
                    trickClips.Add(clipBase + suffix);
            Named(looks, typeof(TrickAnimator), Kind.Clip, RiderState.RiderFigureName, typeof(Animation), trickClips);
            // The keys and input-manager names the ride reads.
            Named(looks, typeof(RideControls), Kind.Button, null, null, new[] { RideControls.PedalInput, RideControls.RestartInput, RideControls.ModeInput });
            Named(looks, typeof(RideControls), Kind.Axis, null, null, new[] { RideControls.LeanAxis, RideControls.ThrottleAxis });
            Named(looks, typeof(RideControls), Kind.Key, null, null, new[] { RideControls.FullThrottleKey, RideControls.AlternateModeToggleKey });
            Named(looks, typeof(RiderPhysics), Kind.Key, null, null, new[] { RiderPhysics.BailOutKey, RiderPhysics.BackBoostKey, RiderPhysics.ForwardBoostKey });
            Named(looks, typeof(TrickAnimator), Kind.Key, null, null, TrickAnimator.DirectionKeys);

            // The tutorials: the hint image, the step switch, the props the step machine places.
            Objects(looks, typeof(TutorialController), typeof(UIAtlasSprite), TutorialController.HintImageName);
            Objects(looks, typeof(TutorialController), null, TutorialController.SwitchName);
            Objects(looks, typeof(TutorialHints), typeof(UIAtlasSprite), TutorialController.HintImageName);
            Named(looks, typeof(TutorialController), Kind.Resource, null, typeof(GameObject),
                  new[] { TutorialController.FirstPropResource, TutorialController.SecondPropResource });
            Named(looks, typeof(TutorialHints), Kind.Sprite, TutorialController.HintImageName, null, TutorialHints.HintImages);
            Named(looks, typeof(TutorialController), Kind.Sprite, TutorialController.HintImageName, null, new[] { TutorialController.FinalFallbackImage });
            // The hint panel the flow opens for a tutorial's hints, and the object the rider's tricks
            // and the ride controls' restart are told to.
            foreach (Type tutorial in new[] { typeof(TutorialController), typeof(TutorialHints) })
                Objects(looks, tutorial, null, LevelObjectNames.HintPanel, LevelObjectNames.HintMover, LevelObjectNames.HintClose,
                        TrickAnimator.ReceiverName);

            // The menus: the main menu's pages and buttons, the level list's panels and list.
            Objects(looks, typeof(MainMenuController), null, MainMenuController.StartObjectName, MainMenuController.HintButtonName,
                    MainMenuController.HintPointerName, MainMenuController.AudioAllName, MainMenuController.AudioEffectsName,
                    MainMenuController.AudioMuteName);
            Objects(looks, typeof(MainMenuController), null, MainMenuController.PageButtonNames);
            Objects(looks, typeof(ScreenFitter), null, MenuNames.PanelA, MenuNames.PanelB, MenuNames.ListBuilder);
            Objects(looks, typeof(MenuWidgetBinder), null, MenuWidgetBinder.LayerAName, MenuWidgetBinder.LayerBName);
            Objects(looks, typeof(LevelStartMenu), typeof(ItemListBuilder), MenuNames.ListBuilder);
            // The rider's dress: a material resource for each body and accent the settings choose.
            List<string> dress = new List<string>();
            for (int i = 1; i <= LevelSelection.BodyChoices; ++i)
                dress.Add(LevelSelection.BodyMaterialPrefix + i);
            for (int i = 1; i <= LevelSelection.AccentChoices; ++i)
                dress.Add(LevelSelection.AccentMaterialPrefix + i);
            Named(looks, typeof(LevelSelection), Kind.Resource, null, typeof(Material), dress);
            Objects(looks, typeof(MainMenuController), typeof(LevelSelection), MainMenuController.LevelSelectionName);
            return looks;
        }

        static string Found(Look look)
        {
            switch (look.kind)
            {
                case Kind.Object:
                {
                    GameObject found = GameObject.Find(look.name);
                    if (found == null)
                        return "no object";
                    return look.component == null || found.GetComponent(look.component) != null ? null : "no " + look.component.Name;
                }
                case Kind.Clip:
                {
                    GameObject holder = GameObject.Find(look.holder);
                    Animation animation = holder != null ? holder.GetComponent<Animation>() : null;
                    if (animation == null)
                        return "no animation";
                    return animation.GetClip(look.name) != null ? null : "no clip";
                }
                case Kind.Sprite:
                {
                    GameObject holder = GameObject.Find(look.holder);
                    UIAtlasSprite sprite = holder != null ? holder.GetComponent<UIAtlasSprite>() : null;
                    if (sprite == null || sprite.atlas == null)
                        return "no atlas";
                    return sprite.atlas.FindSprite(look.name) != null ? null : "no sprite";
                }
                case Kind.Resource:
                    return Resources.Load(look.name, look.component) != null ? null : "no resource";
                case Kind.Button:
                case Kind.Axis:
                    return InputHasName(look.name) ? null : "no input-manager entry";
                case Kind.Key:
                    try
                    {
                        Input.GetKey(look.name);
                        return null;
                    }
                    catch (ArgumentException e)
                    {
                        return e.Message;
                    }
            }
            return "unknown look-up";
        }

        static bool InputHasName(string name)
        {
            MethodInfo has = typeof(Input).GetMethod("HasAxis", BindingFlags.NonPublic | BindingFlags.Static);
            return (bool)has.Invoke(null, new object[] { name });
        }

        // Every text a script stores in the scene (strings, string lists and the strings inside
        // stored plain classes, such as a callback's method and its arguments' members), with the
        // script and field it sits in.
        static void StoredTexts(object value, string where, int depth, List<string> texts)
        {
            if (value == null || depth > 8)
                return;
            string text = value as string;
            if (text != null)
            {
                texts.Add(where + " = \"" + text + "\"");
                return;
            }
            if (value is OrbelEngine.Object && depth > 0)
                return;
            IEnumerable list = value as IEnumerable;
            if (list != null)
            {
                int i = 0;
                foreach (object item in list)
                    StoredTexts(item, where + "[" + i++ + "]", depth + 1, texts);
                return;
            }
            Type type = value.GetType();
            if (type.IsPrimitive || type.IsEnum || (depth > 0 && !type.IsSerializable))
                return;
            for (Type t = type; t != null && t != typeof(MonoBehaviour) && t != typeof(object); t = t.BaseType)
                foreach (FieldInfo field in t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly))
                {
                    if (field.IsNotSerialized || (!field.IsPublic && field.GetCustomAttributes(typeof(SerializeField), false).Length == 0))
                        continue;
                    StoredTexts(field.GetValue(value), where + "." + field.Name, depth + 1, texts);
                }
        }

        static List<string> TextsNamingUnlockEverything()
        {
            List<string> found = new List<string>();
            foreach (MonoBehaviour script in Object.FindObjectsOfType(typeof(MonoBehaviour)))
            {
                List<string> texts = new List<string>();
                StoredTexts(script, script.gameObject.name + "." + script.GetType().Name, 0, texts);
                foreach (string text in texts)
                    if (text.Contains("UnlockEverything"))
                        found.Add(text);
            }
            return found;
        }

        // The art selector's stored names: the atlas and font it loads for small devices and for
        // the others.
        static IEnumerable<string> MissingSelectedArt()
        {
            foreach (UiAtlasSelector selector in Object.FindObjectsOfType(typeof(UiAtlasSelector)))
            {
                string[][] loads = {
                    new[] { UiAtlasSelector.SmallDeviceFolder + selector.smallDeviceAtlasName, "atlas" },
                    new[] { UiAtlasSelector.OtherDeviceFolder + selector.otherDeviceAtlasName, "atlas" },
                    new[] { UiAtlasSelector.SmallDeviceFolder + selector.smallDeviceFontName, "font" },
                    new[] { UiAtlasSelector.OtherDeviceFolder + selector.otherDeviceFontName, "font" },
                };
                foreach (string[] load in loads)
                    if (Resources.Load(load[0], load[1] == "atlas" ? typeof(UISpriteAtlas) : typeof(UIBitmapFont)) == null)
                        yield return "UiAtlasSelector looks for the " + load[1] + " resource \"" + load[0] + "\": no resource";
            }
        }

        // Each world button's parts, found under it by name: the five pips (whose atlas has the
        // filled pip they switch to), the progress bar and the info label.
        static IEnumerable<string> MissingWorldButtonParts()
        {
            foreach (WorldSelectMenu button in Object.FindObjectsOfType(typeof(WorldSelectMenu)))
            {
                string where = "WorldSelectMenu on " + button.gameObject.name + " looks for ";
                foreach (string pip in MenuNames.PipNames)
                {
                    Transform found = button.transform.Find(pip);
                    UIAtlasSprite sprite = found != null ? found.GetComponent<UIAtlasSprite>() : null;
                    if (sprite == null)
                        yield return where + "the child \"" + pip + "\" (UIAtlasSprite): none";
                    else if (sprite.atlas == null || sprite.atlas.FindSprite(MenuNames.FilledPip) == null)
                        yield return where + "Sprite \"" + MenuNames.FilledPip + "\" on " + pip + ": no sprite";
                }
                Transform bar = button.transform.Find(MenuNames.ProgressBar);
                if (bar == null || bar.GetComponent<UIValueBar>() == null)
                    yield return where + "the child \"" + MenuNames.ProgressBar + "\" (UIValueBar): none";
                Transform info = button.transform.Find(MenuNames.InfoLabel);
                if (info == null || info.GetComponent<UITextLabel>() == null)
                    yield return where + "the child \"" + MenuNames.InfoLabel + "\" (UITextLabel): none";
            }
        }

        static bool SceneHolds(Type looker)
        {
            foreach (Object found in Object.FindObjectsOfType(looker))
                if (((Behaviour)found).enabled)
                    return true;
            return false;
        }

        [Test]
        public void EveryBuildSceneLoadsCleanAndHoldsWhatItsScriptsLookFor()
        {
            List<string> faults = new List<string>();
            HashSet<Look> used = new HashSet<Look>();
            // One scene after the other, as the player changes scenes; the main menu last, as the
            // test host loads it from "mainData" with the game's managers (a later level load would
            // find them loaded twice, which the player, loading them once at start, never does).
            List<string> scenes = new List<string>(SceneNames.BuildList);
            scenes.Remove(MenuNames.MainMenuScene);
            scenes.Add(MenuNames.MainMenuScene);
            foreach (string scene in scenes)
            {
                NativeLog.BeginCapture();
                LoadLevel(scene);
                // (The loading scene goes on to the scene the store names in its first frame.)
                Assert.AreEqual(scene, Application.loadedLevelName);
                Frames(3);
                string console = NativeLog.EndCapture();
                // (The test host, which puts the game's input and resource managers in place of its
                // own, finds both loaded at its second level load: a message of the host's.)
                for (int i = 0; i < NativeLog.AnyThreadErrorCount(); ++i)
                    if (!NativeLog.AnyThreadError(i).StartsWith("Multiple managers are loaded of type: "))
                        faults.Add(scene + ": error \"" + NativeLog.AnyThreadError(i) + "\"");
                for (int i = 0; i < NativeLog.WarningCount(); ++i)
                    faults.Add(scene + ": warning \"" + NativeLog.Warning(i) + "\"");
                if (console.Contains("Exception"))
                    faults.Add(scene + ": " + console);

                foreach (Look look in kLooks)
                {
                    if (!SceneHolds(look.looker))
                        continue;
                    used.Add(look);
                    string missing = Found(look);
                    if (missing != null)
                        faults.Add(scene + ": " + look + ": " + missing);
                }
                foreach (string missing in MissingSelectedArt())
                    faults.Add(scene + ": " + missing);
                foreach (string missing in MissingWorldButtonParts())
                    faults.Add(scene + ": " + missing);
                foreach (string text in TextsNamingUnlockEverything())
                    faults.Add(scene + ": " + text + " names SaveData.UnlockEverything");
            }
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
            // Every look-up of the table is needed by some scene: a script missing from every scene
            // (or a looker named wrongly here) would otherwise check nothing.
            foreach (Look look in kLooks)
                Assert.IsTrue(used.Contains(look), "no scene holds " + look.looker.Name);
        }

        // The catalogue in the store the first scene brings: a record for each of the fifty levels,
        // titled, naming its own scene of the build, in world (n - 1) / 10 + 1 and in that world's
        // list, with stars the level list can show and goals at each tier.
        [Test]
        public void TheCataloguesRecordsNameEachLevelsSceneAndWorld()
        {
            LoadLevel(MenuNames.MainMenuScene);
            Frames(1);
            SaveData store = SaveData.instance;
            Assert.IsNotNull(store, "the main menu brings the store");
            List<string> faults = new List<string>();
            for (int n = 1; n <= SceneNames.LevelCount; ++n)
            {
                string level = SceneNames.LevelScene(n);
                LevelRecord record = store.GetLevelRecord(level);
                if (record == null)
                {
                    faults.Add(level + ": no record");
                    continue;
                }
                int world = (n - 1) / SceneNames.LevelsPerWorld + 1;
                if (string.IsNullOrEmpty(record.title))
                    faults.Add(level + ": no title");
                if (record.sceneName != level || !Application.CanStreamedLevelBeLoaded(record.sceneName))
                    faults.Add(level + ": scene \"" + record.sceneName + "\" is not its own scene of the build");
                if (record.world != world || !store.GetSlotValue(world).Contains(level))
                    faults.Add(level + ": not in world " + world + "'s list (record's world " + record.world + ")");
                if (record.stars < 1 || record.stars > 5)
                    faults.Add(level + ": " + record.stars + " stars");
                for (int tier = 0; tier < GameKeys.TierCount; ++tier)
                    if (record.firstGoal[tier] <= 0 || record.secondGoal[tier] <= 0)
                        faults.Add(level + ": tier " + (tier + 1) + "'s measured goals " + record.firstGoal[tier] + ", " + record.secondGoal[tier]);
            }
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // Every trick a level's combination goal names is the trick animator's record of its id,
        // field by field: the goals' rows come from a content file, the table from the script.
        [Test]
        public void TheGoalsTricksAreTheTrickTablesRecords()
        {
            LoadLevel(MenuNames.MainMenuScene);
            Frames(1);
            SaveData store = SaveData.instance;
            GameObject holder = new GameObject("TrickTable");
            TrickAnimator table = holder.AddComponent<TrickAnimator>();
            table.BuildTrickTable();
            List<string> faults = new List<string>();
            int named = 0;
            for (int n = 1; n <= SceneNames.LevelCount; ++n)
            {
                LevelRecord record = store.GetLevelRecord(SceneNames.LevelScene(n));
                foreach (List<RunRecord> goal in new[] { record.comboGoals1, record.comboGoals2, record.comboGoals3 })
                    foreach (RunRecord run in goal)
                        foreach (TrickRecord trick in run.tricks)
                        {
                            ++named;
                            TrickRecord own = table.Trick(trick.id);
                            string where = record.sceneName + ": trick " + trick.id;
                            if (own == null)
                                faults.Add(where + ": no record of the table");
                            else if (own.name != trick.name || own.clipBase != trick.clipBase || own.flagA != trick.flagA ||
                                     own.linked != trick.linked || own.points != trick.points || own.startSpeed != trick.startSpeed ||
                                     own.endSpeed != trick.endSpeed || own.loopSpeed != trick.loopSpeed || own.chainMark != trick.chainMark)
                                faults.Add(where + " (" + trick.name + "): not the table's record (" + own.name + ")");
                        }
            }
            Object.DestroyImmediate(holder);
            Assert.Greater(named, 0, "the goals name tricks");
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // The scan finds the name wherever a scene could store it: a button's message, a stored
        // callback's method, and a callback argument's member.
        [Test]
        public void TheScanFindsTheNameInAMessageACallbackAndACallbacksArgument()
        {
            LoadLevel(MenuNames.MainMenuScene);
            Frames(1);
            Assert.IsEmpty(TextsNamingUnlockEverything());
            GameObject button = new GameObject("UnlockButton");
            button.AddComponent<UIButtonSendMessage>().messageName = "UnlockEverything";
            UIAnimationPlayer player = button.AddComponent<UIAnimationPlayer>();
            UIEventCallback call = new UIEventCallback();
            call.receiverMethod = "UnlockEverything";
            player.finishedCallbacks.Add(call);
            UIEventCallback argument = new UIEventCallback();
            argument.receiverMethod = "Refresh";
            argument.arguments = new[] { new UIEventCallback.CallbackParameter(null, "UnlockEverything") };
            player.finishedCallbacks.Add(argument);
            List<string> found = TextsNamingUnlockEverything();
            Object.DestroyImmediate(button);
            Assert.AreEqual(3, found.Count, string.Join("\n", found.ToArray()));
            StringAssert.Contains("UIButtonSendMessage.messageName", found[0] + found[1] + found[2]);
            StringAssert.Contains("receiverMethod", found[0] + found[1] + found[2]);
            StringAssert.Contains("memberName", found[0] + found[1] + found[2]);
        }
    }
}
