// The simple navigation builds no voxel mesh: NavMeshData keeps the walkable triangles itself.
