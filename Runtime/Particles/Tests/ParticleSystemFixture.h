#pragma once
// A scene runtime with the classes particle systems need, a time manager at 0.1 s frames and two
// workers; systems on game objects, and frames of the player loop's particle steps.
#include "TestSupport/SceneRuntime.h"

#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"

#include "Foundation/Threads/JobScheduler.h"
#include "Camera/WindZone.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { StartRuntime(&NoMoreClasses); }
    // The runtime with the particle classes and those `registerMore` registers.
    void StartRuntime(void (*registerMore)())
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterClass_Renderer, &RegisterClass_ParticleSystem,
                           &RegisterClass_ParticleSystemRenderer, &RegisterClass_Mesh, &RegisterClass_Behaviour,
                           &RegisterClass_WindZone, registerMore});
        MakeTimeManager();
        UseWorkers(2);
    }
    // Frames of 0.1 s.
    void MakeTimeManager()
    {
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, m_Time);
        m_Time->SetCaptureFramerate(10);
    }
    void TearDown() override
    {
        ParticleSystem::SyncUpdateJobs();
        SetManagerInContext(kTimeManagerIndex, nullptr);
        StopSceneRuntime();
        DestroyJobScheduler();
    }

    static void NoMoreClasses() {}

    static void UseWorkers(int workers)
    {
        DestroyJobScheduler();
        CreateJobSchedulerWithWorkers(workers);
    }

    // A system on a new game object at the position.
    ParticleSystem& MakeSystem(const char* name = "Dust", Vector3f position = {0, 0, 0})
    {
        const char* components[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& gameObject = CreateGameObject(name, components);
        gameObject.GetComponent<Transform>()->SetPosition(position);
        return *gameObject.GetComponent<ParticleSystem>();
    }

    // A white script particle of size 1 at the start of its life.
    static ParticleSystemParticle FreshParticle(Vector3f position, Vector3f velocity, float lifetime)
    {
        ParticleSystemParticle p{};
        p.position = position;
        p.velocity = velocity;
        p.size = 1.0f;
        p.lifetime = p.startLifetime = lifetime;
        p.color = ColorRGBA32{255, 255, 255, 255};
        return p;
    }

    // One frame of the player loop's particle steps at the capture rate's step.
    void Frame()
    {
        m_Time->Update();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    TimeManager* m_Time = nullptr;
};
