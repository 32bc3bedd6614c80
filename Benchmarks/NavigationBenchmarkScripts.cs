using OrbelEngine;

namespace WidgetBenchmarks
{
    // Key navigators on a 20 x 10 grid of plain objects 50 units apart, each asked for its
    // neighbour to the right (the search over every other navigator: button check, angle test,
    // cross-axis weighting); beside the same nearest-centre search over a plain array of centres.
    public static class NavigationLoops
    {
        static UIKeyNavigator[] s_Navigators;
        static Vector3[] s_Centres;

        public static int Build(Material material, int count)
        {
            s_Navigators = new UIKeyNavigator[count];
            s_Centres = new Vector3[count];
            for (int i = 0; i < count; ++i)
            {
                GameObject go = new GameObject("Item");
                Vector3 p = new Vector3((i % 20) * 50, (i / 20) * 50, 0);
                go.transform.position = p;
                s_Navigators[i] = go.AddComponent<UIKeyNavigator>();
                s_Centres[i] = p;
            }
            return UIKeyNavigator.list.count;
        }

        public static int GetAll()
        {
            int found = 0;
            foreach (UIKeyNavigator n in s_Navigators)
                if (n.GetRight() != null)
                    ++found;
            return found;
        }

        // The centres read afresh from the navigators' objects (once each, where the navigator
        // reads them per query), then the same search over them.
        public static int NearestOverFreshCentres()
        {
            for (int i = 0; i < s_Navigators.Length; ++i)
                s_Centres[i] = s_Navigators[i].transform.position;
            return NearestOverArray();
        }

        public static int NearestOverArray()
        {
            int found = 0;
            Vector3 d = new Vector3(1, 0, 0);
            for (int i = 0; i < s_Centres.Length; ++i)
            {
                Vector3 c = s_Centres[i];
                int best = -1;
                float min = float.MaxValue;
                for (int j = 0; j < s_Centres.Length; ++j)
                {
                    if (j == i)
                        continue;
                    Vector3 v = s_Centres[j] - c;
                    if (Vector3.Dot(d, v.normalized) < 0.707f)
                        continue;
                    v.y *= 2.0f;
                    float m = v.sqrMagnitude;
                    if (m > min)
                        continue;
                    best = j;
                    min = m;
                }
                if (best >= 0)
                    ++found;
            }
            return found;
        }
    }
}
