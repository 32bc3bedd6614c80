using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The canvas classes as scripts reach them: a canvas brings its rect transform, its render
    // mode is stored as given, and a UI renderer's calls check their arguments.
    [TestFixture]
    public class UICanvasTests
    {
        GameObject m_Root;

        [SetUp]
        public void MakeCanvas()
        {
            m_Root = new GameObject("UICanvasTests");
        }

        [TearDown]
        public void DestroyCanvas()
        {
            Object.DestroyImmediate(m_Root);
        }

        static UIVertex[] Quad()
        {
            var quad = new UIVertex[4];
            quad[1].position = new Vector3(0, 1, 0);
            quad[2].position = new Vector3(1, 1, 0);
            quad[3].position = new Vector3(1, 0, 0);
            return quad;
        }

        [Test]
        public void ACanvasBringsItsRectTransformAndKeepsItsMode()
        {
            Canvas canvas = m_Root.AddComponent<Canvas>();
            Assert.IsNotNull(m_Root.GetComponent<RectTransform>());
            Assert.AreEqual(1, canvas.renderMode);
            canvas.renderMode = 0;
            Assert.AreEqual(0, canvas.renderMode);
            canvas.renderMode = 5;
            Assert.AreEqual(5, canvas.renderMode, "an undrawn mode is still stored");
        }

        [Test]
        public void SetVerticesChecksTheCountAgainstTheArray()
        {
            m_Root.AddComponent<Canvas>();
            var child = new GameObject("Image");
            child.transform.parent = m_Root.transform;
            UIRenderer renderer = child.AddComponent<UIRenderer>();
            renderer.SetVertices(Quad(), 4);
            renderer.SetVertices(new List<UIVertex>(Quad()), 2);
            renderer.SetVertices((UIVertex[])null, 0);
            Assert.Throws<IndexOutOfRangeException>(() => renderer.SetVertices(Quad(), 5));
            Assert.Throws<IndexOutOfRangeException>(() => renderer.SetVertices((List<UIVertex>)null, 4));
            Assert.Throws<ArgumentException>(() => renderer.SetVertices(Quad(), -1));
            renderer.SetColor(new Color(2f, -1f, 0.5f, 1f));
            renderer.SetMaterial(null, null);
            renderer.isMask = true;
            Assert.IsTrue(renderer.isMask);
            renderer.Clear();
        }

        [Test]
        public void ADestroyedRendererRaisesOnUse()
        {
            UIRenderer renderer = m_Root.AddComponent<UIRenderer>();
            Object.DestroyImmediate(renderer);
            Assert.Throws<NullReferenceException>(() => renderer.SetVertices(Quad(), 4));
            Assert.Throws<NullReferenceException>(() => renderer.SetColor(Color.white));
            Assert.Throws<NullReferenceException>(() => renderer.SetMaterial(null, null));
        }
    }
}
