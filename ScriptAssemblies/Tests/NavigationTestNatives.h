#pragma once
// Natives of the C# navigation tests: the first level's ground mesh loaded as the scene's.
class NavMeshAgent;

void NavigationTest_LoadGroundMesh();
void NavigationTest_UnloadGroundMesh();
int NavigationTest_CrowdSlot(NavMeshAgent* agent);
int NavigationTest_HitSize();
int NavigationTest_HitDistanceOffset();
int NavigationTest_HitFlagOffset();
int NavigationTest_LinkDataSize();
int NavigationTest_LinkDataStartOffset();
int NavigationTest_LinkDataEndOffset();
