/*
 * Recycles scene objects by passing pointers between a pool's free list and its callers, while the
 * pool's full list keeps each one until Forget. Preload fills the free list, Spawn takes from its
 * end or makes one more, and Return puts the object back. A map from object to pool name lets
 * Return and Forget find the pool from the pointer alone.
 */
#include "engine/ObjectPool.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

// The new object goes into `all` but not `free`, so it counts as in use until the caller files it;
// the caller also records its owner.
GameObject* ObjectPool::Make(Pool& p) {
    GameObject* obj = p.factory ? p.factory(m_Scene) : nullptr;
    if (!obj) return nullptr;
    obj->SetActive(false);
    p.all.push_back(obj);
    return obj;
}

void ObjectPool::Preload(const std::string& name, Prefab factory, int count) {
    Pool& p = m_Pools[name];
    if (!p.factory) p.factory = std::move(factory);
    for (int i = 0; i < count; ++i) {
        if (GameObject* obj = Make(p)) {
            p.free.push_back(obj);
            m_Owner[obj] = name;
        }
    }
}

GameObject* ObjectPool::Spawn(const std::string& name, Vec3 pos) {
    auto it = m_Pools.find(name);
    if (it == m_Pools.end()) return nullptr;
    Pool& p = it->second;
    GameObject* obj = nullptr;
    while (!p.free.empty() && !obj) {
        obj = p.free.back();
        p.free.pop_back();
        // A destroyed object still on the free list is dropped here and the search goes on.
        if (obj->IsDestroyed()) obj = nullptr;
    }
    if (!obj) {
        obj = Make(p);
        if (!obj) return nullptr;
        m_Owner[obj] = name;
        // After a preload of 3, a fourth Spawn with none returned gives growth 1 and size 4.
        ++p.growth;
    }
    obj->transform().SetPosition(pos);
    obj->SetActive(true);
    return obj;
}

void ObjectPool::Return(GameObject* obj) {
    if (!obj) return;
    auto it = m_Owner.find(obj);
    if (it == m_Owner.end()) {
        obj->Destroy();
        return;
    }
    Pool& p = m_Pools[it->second];
    obj->SetActive(false);
    // Returning the same object twice must not list it twice, or two Spawns would hand out one
    // object.
    if (std::find(p.free.begin(), p.free.end(), obj) == p.free.end()) p.free.push_back(obj);
}

void ObjectPool::Forget(const GameObject* obj) {
    auto it = m_Owner.find(obj);
    if (it == m_Owner.end()) return;
    Pool& p = m_Pools[it->second];
    p.all.erase(std::remove(p.all.begin(), p.all.end(), obj), p.all.end());
    p.free.erase(std::remove(p.free.begin(), p.free.end(), obj), p.free.end());
    m_Owner.erase(it);
}

int ObjectPool::GrowthCount(const std::string& name) const {
    auto it = m_Pools.find(name);
    return it == m_Pools.end() ? 0 : it->second.growth;
}

int ObjectPool::Size(const std::string& name) const {
    auto it = m_Pools.find(name);
    return it == m_Pools.end() ? 0 : static_cast<int>(it->second.all.size());
}

std::vector<std::string> ObjectPool::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, pool] : m_Pools) names.push_back(name);
    return names;
}

int ObjectPool::InUse(const std::string& name) const {
    auto it = m_Pools.find(name);
    return it == m_Pools.end() ? 0 : static_cast<int>(it->second.all.size() - it->second.free.size());
}

}  // namespace eng
