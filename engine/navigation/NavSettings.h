#pragma once

namespace engine
{

/// How the walkable mesh is built and how the crowd runs. Read when the mesh is (re)built.
struct NavSettings
{
    /// Radius the walkable edges are eroded by (world units).
    float agentRadius = 0.3f;
    /// Clearance an agent needs above the surface.
    float agentHeight = 2.0f;
    /// Highest step an agent walks up.
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope in degrees.
    float agentMaxSlope = 45.0f;
    /// Horizontal voxel size; small enough that the eroded edge stays within a few cm.
    float cellSize = 0.1f;
    /// Vertical voxel size; heights of sampled points are accurate to about this.
    float cellHeight = 0.1f;
    /// Agents the crowd holds at once.
    int maxAgents = 1024;
    /// Obstacle avoidance quality 0 (cheapest) to 3 (best).
    int avoidanceQuality = 1;
    /// From this many walking agents on the crowd steps every other frame, twice as far, a frame
    /// ahead: the frame of the step shows the agents halfway, the next one where the step took them
    /// (0: every frame). A crowd that large is watched as a crowd. Only while two frames are no
    /// longer than one crowd step may be; otherwise the crowd steps every frame. The web build's
    /// simple navigation steps every frame whatever these say.
    int halfRateWalkers = 200;
    /// From this many walking agents on the crowd steps every third frame, two frames ahead, the
    /// frames between showing a third and two thirds of the step (0: never). Only while three
    /// frames are no longer than one crowd step may be; otherwise the crowd falls back to the half rate.
    int thirdRateWalkers = 500;
    /// An enabled or warped agent snaps onto the mesh only within this distance.
    float joinDistance = 1.0f;
    /// A destination is moved to the nearest walkable point within this distance.
    float destinationSearchDistance = 4.0f;
};

} // namespace engine
