using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Script classes that state what they need beside them. The host registers the rendering
    // classes Renderer (abstract), MeshRenderer, SpriteRenderer and TextMesh natively.
    [RequiredComponents(typeof(TextMesh))]
    class RuleNeedsText : MonoBehaviour { }

    [RequiredComponents(typeof(RuleNeedsText))]
    class RuleNeedsScript : MonoBehaviour { }

    [RequiredComponents(typeof(Renderer))]
    class RuleNeedsRenderer : MonoBehaviour { }

    [SingleComponent]
    class RuleSingleBase : MonoBehaviour { }

    class RuleSingleDerived : RuleSingleBase { }

    [RequiredComponents(typeof(RuleNeedsItself))]
    class RuleNeedsItself : MonoBehaviour { }

    interface IRuleThing { }

    [RequiredComponents(typeof(IRuleThing))]
    class RuleNeedsInterface : MonoBehaviour { }

    abstract class RuleAbstract : MonoBehaviour { }

    class RuleDep : MonoBehaviour { }

    [RequiredComponents(typeof(RuleDep))]
    class RuleUsesDep : MonoBehaviour { }

    [TestFixture]
    public class ComponentRuleTests
    {
        [TestFixtureSetUp]
        public void ScriptAssets()
        {
            // Declared requirements resolve to scripts that have a script asset, as a game's do.
            NativeScene.MakeScriptAsset(typeof(RuleNeedsText));
            NativeScene.MakeScriptAsset(typeof(RuleDep));
        }

        class Case
        {
            public string Label;
            public Action<GameObject> Setup;
            public Func<GameObject, Component> Request;
            public string Message; // null: the request succeeds and nothing is logged
            public string Components;

            public Case(string label, Action<GameObject> setup, Func<GameObject, Component> request, string message,
                        string components)
            {
                Label = label;
                Setup = setup;
                Request = request;
                Message = message;
                Components = components;
            }
        }

        static Func<GameObject, Component> Add(string name) { return g => g.AddComponent(name); }
        static Func<GameObject, Component> Add(Type type) { return g => g.AddComponent(type); }
        static Func<GameObject, Component> Remove(Type type)
        {
            return g => { Object.DestroyImmediate(g.GetComponent(type)); return null; };
        }
        static Func<GameObject, Component> RemoveFirst(string componentName)
        {
            return g => { Object.DestroyImmediate(g.GetComponent(componentName)); return null; };
        }

        static void Run(Case c)
        {
            GameObject gameObject = new GameObject("Rules");
            if (c.Setup != null)
                c.Setup(gameObject);
            NativeLog.BeginCapture();
            Component result = c.Request(gameObject);
            string logged = NativeLog.EndCapture();
            for (int i = 0; i < NativeLog.ErrorCount(); ++i)
                logged += "\n" + NativeLog.Error(i);
            if (c.Message == null)
            {
                Assert.IsFalse(logged.Contains("Can't"), c.Label + ": " + logged);
            }
            else
            {
                StringAssert.Contains(c.Message, logged, c.Label);
                Assert.IsNull(result, c.Label);
            }
            Assert.AreEqual(c.Components, NativeScene.ComponentNames(gameObject), c.Label);
            Object.DestroyImmediate(gameObject);
        }

        [Test]
        public void AddAndRemoveMessagesFollowTheRules()
        {
            Case[] cases =
            {
                new Case("needed first", null, Add("TextMesh"), null, "Transform, MeshRenderer, TextMesh"),
                new Case("engine prefix", null, Add("OrbelEngine.TextMesh"), null, "Transform, MeshRenderer, TextMesh"),
                new Case("script chain", null, Add(typeof(RuleNeedsScript)), null,
                         "Transform, MeshRenderer, TextMesh, RuleNeedsText (Script), RuleNeedsScript (Script)"),
                new Case("script by name", null, Add("RuleDep"), null, "Transform, RuleDep (Script)"),
                new Case("abstract requirement", null, Add(typeof(RuleNeedsRenderer)),
                         "Adding component failed. Add required component of type 'MeshRenderer' or 'ParticleRenderer' or 'TrailRenderer' or 'LineRenderer' or 'SkinnedMeshRenderer' or 'ClothRenderer' or 'ParticleSystemRenderer' or 'SpriteRenderer' to the game object 'Rules' first.",
                         "Transform"),
                new Case("abstract engine class", null, Add("Renderer"),
                         "Cannot add component of type 'Renderer' because it is abstract. Add component of type that is derived from 'Renderer' instead.",
                         "Transform"),
                new Case("conflict", g => g.AddComponent("MeshRenderer"), Add("SpriteRenderer"),
                         "Can't add component 'SpriteRenderer' to Rules because it conflicts with the existing 'MeshRenderer' derived component!",
                         "Transform, MeshRenderer"),
                new Case("single inclusion by the most basic class", g => g.AddComponent(typeof(RuleSingleBase)),
                         Add(typeof(RuleSingleDerived)),
                         "Can't add 'RuleSingleDerived' to Rules because a 'RuleSingleBase' is already added to the game object!",
                         "Transform, RuleSingleBase (Script)"),
                new Case("single inclusion from a derived one", g => g.AddComponent(typeof(RuleSingleDerived)),
                         Add(typeof(RuleSingleBase)),
                         "Can't add 'RuleSingleBase' to Rules because a 'RuleSingleBase' is already added to the game object!",
                         "Transform, RuleSingleDerived (Script)"),
                new Case("a script requiring itself", null, Add(typeof(RuleNeedsItself)), null, "Transform, RuleNeedsItself (Script)"),
                new Case("an interface requirement is skipped", null, Add(typeof(RuleNeedsInterface)), null,
                         "Transform, RuleNeedsInterface (Script)"),
                new Case("abstract script", null, Add(typeof(RuleAbstract)),
                         "Can't add script behaviour RuleAbstract. The script class can't be abstract!", "Transform"),
                new Case("prefix alone", null, Add("OrbelEngine."), "Can't add component because class '' doesn't exist!", "Transform"),
                new Case("empty name", null, Add(""), "Can't add component because class '' doesn't exist!", "Transform"),
                new Case("no component", null, Add("GameObject"), "Can't add component because 'GameObject' is not derived from Component.",
                         "Transform"),

                new Case("engine dependent", g => g.AddComponent("TextMesh"), RemoveFirst("MeshRenderer"),
                         "Can't remove MeshRenderer because TextMesh depends on it", "Transform, MeshRenderer, TextMesh"),
                new Case("script dependent of an engine class", g => { g.AddComponent("MeshRenderer"); g.AddComponent(typeof(RuleNeedsRenderer)); },
                         RemoveFirst("MeshRenderer"), "Can't remove MeshRenderer because RuleNeedsRenderer (Script) depends on it",
                         "Transform, MeshRenderer, RuleNeedsRenderer (Script)"),
                new Case("script dependent of a script", g => g.AddComponent(typeof(RuleUsesDep)), Remove(typeof(RuleDep)),
                         "Can't remove RuleDep (Script) because RuleUsesDep (Script) depends on it",
                         "Transform, RuleDep (Script), RuleUsesDep (Script)"),
                new Case("a second one of its kind", g => { g.AddComponent(typeof(RuleUsesDep)); g.AddComponent(typeof(RuleDep)); },
                         Remove(typeof(RuleDep)), null, "Transform, RuleUsesDep (Script), RuleDep (Script)"),
                new Case("the dependent itself goes", g => g.AddComponent(typeof(RuleUsesDep)), Remove(typeof(RuleUsesDep)), null,
                         "Transform, RuleDep (Script)"),
            };
            foreach (Case c in cases)
                Run(c);
        }
    }
}
