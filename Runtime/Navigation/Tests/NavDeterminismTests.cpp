// The same agents sent the same way give the same state frame for frame, whether the crowd's
// passes run on the caller or on worker threads.

#include "NavSceneTestSupport.h"
#include "StateHash.h"

#include "Foundation/Threads/JobScheduler.h"

#include <string>
#include <vector>

TEST_F(NavSceneTest, TheCrowdsStateIsTheSameOnTheCallerAndOnWorkers)
{
    JobScheduler workers(3);
    struct Case
    {
        const char* name;
        JobScheduler* scheduler;
        int slices;
    };
    const Case cases[] = {{"caller", nullptr, 1}, {"3 workers", &workers, 4}};
    std::vector<std::vector<std::string>> runs;
    for (const Case& c : cases)
    {
        GetNavMeshManager()->SetJobScheduler(c.scheduler);
        LoadGroundStrip(8);
        // Two crowds on the same rows walking through each other, 200 agents.
        for (int i = 0; i < 200; ++i)
        {
            const float x = 1.0f + 2.0f * float(i % 20) + (i % 2 ? 40.0f : 0.0f);
            const float z = 1.0f + 2.0f * float(i / 40);
            NavMeshAgent& agent = MakeAgent("Agent", {x, 0.0f, z});
            agent.SetDestination({i % 2 ? 3.0f : 77.0f, 0.0f, z});
        }
        std::vector<std::string> lines;
        for (int frame = 0; frame < 30; ++frame)
        {
            Step();
            lines.push_back(FormatStateHashLine(frame, HashStateParts()));
        }
        EXPECT_EQ(Crowd().GetLastSliceCount(), c.slices) << c.name;
        runs.push_back(lines);
        ResetScene();
    }
    EXPECT_EQ(runs[0], runs[1]);
    // The agents moved: the hash follows them.
    EXPECT_NE(runs[0].front(), runs[0].back());
}
