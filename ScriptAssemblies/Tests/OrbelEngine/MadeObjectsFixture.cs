using System.Collections.Generic;
using NUnit.Framework;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // A fixture whose tests build their scene from game objects made here; each goes after its test.
    public abstract class MadeObjectsFixture
    {
        readonly List<GameObject> m_Made = new List<GameObject>();

        protected GameObject Make(string name, Vector3 position)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = position;
            m_Made.Add(gameObject);
            return gameObject;
        }

        [TearDown]
        public void DestroyTheMadeObjects()
        {
            foreach (GameObject gameObject in m_Made)
                Object.DestroyImmediate(gameObject);
            m_Made.Clear();
        }
    }
}
