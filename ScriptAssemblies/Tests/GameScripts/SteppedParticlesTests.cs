using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // This host steps the player loop without the player's start-up: a playing particle system
    // starts the job scheduler it updates on itself.
    public class SteppedParticlesTests : FreshGame
    {
        [Test]
        public void APlayingParticleSystemEmitsOnTheSteppedLoop()
        {
            ParticleSystem particles = Make("Particles").AddComponent<ParticleSystem>();
            particles.emissionRate = 100f;
            particles.Play();
            NativePlayer.Step(30);
            Assert.Greater(particles.particleCount, 0);
        }
    }
}
