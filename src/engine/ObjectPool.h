#pragma once
// Named pools of reusable objects: effects that appear many times a move are made once.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

class GameObject;
class Scene;

/// Makes one object of a template in a scene (an "object template" / prefab). The scene owns it.
using Prefab = std::function<GameObject*(Scene&)>;

/// Pools of inactive objects by name. Spawn activates one (growing the pool when dry, counted);
/// Return deactivates it for reuse. The objects belong to the scene and die with it.
class ObjectPool {
public:
    explicit ObjectPool(Scene& scene) : m_Scene(scene) {}
    /// Makes `count` inactive copies under `name` (adds to an existing pool; the factory of the
    /// first call is kept for growth).
    void Preload(const std::string& name, Prefab factory, int count);
    /// Activates a pooled object at world position `pos`; null for an unknown name.
    GameObject* Spawn(const std::string& name, Vec3 pos);
    /// Deactivates `obj` and makes it available again; objects not from a pool are destroyed.
    void Return(GameObject* obj);
    /// Drops a destroyed object from its pool (the scene calls this).
    void Forget(const GameObject* obj);
    /// Times the pool `name` had to grow past its preloaded size.
    int GrowthCount(const std::string& name) const;
    /// Objects in the pool `name`, in use or not.
    int Size(const std::string& name) const;
    /// Objects of `name` currently out of the pool.
    int InUse(const std::string& name) const;
    /// The names of every pool, sorted.
    std::vector<std::string> Names() const;

private:
    struct Pool {
        Prefab factory;
        std::vector<GameObject*> all;
        std::vector<GameObject*> free;
        int growth = 0;
    };
    GameObject* Make(Pool& p);
    Scene& m_Scene;
    std::map<std::string, Pool> m_Pools;
    std::map<const GameObject*, std::string> m_Owner;
};

}  // namespace eng
