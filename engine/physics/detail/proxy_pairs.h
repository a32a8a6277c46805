#pragma once
// Private to engine/physics: the broadphase's pair cache, knowing each proxy's pairs.
//
// Bullet's hashed pair cache finds the pairs of a proxy that leaves (a body removed, or rebuilt as
// kinematic becomes dynamic) by walking every pair it holds, twice: once to drop their contact
// algorithms, once to remove them. With a field of props in the cache, emptying a full box walks it
// some thousand times. This cache keeps the partners of each proxy besides, and does the same work
// pair by pair: the contact algorithms are dropped, and the pairs removed, in the very order of the
// walk (lowest place in the pair array first, a removal moving the last pair into the freed place),
// so that the pair array, the hash table and the dispatcher's manifolds end exactly as Bullet's own
// walk leaves them, and the simulation after a removal is the same to the bit.
#include <btBulletCollisionCommon.h>

#include <unordered_map>
#include <vector>

namespace engine {

class ProxyPairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    /// The proxies `proxy` is paired with (any order); empty for one without pairs.
    [[nodiscard]] const std::vector<btBroadphaseProxy*>& PartnersOf(const btBroadphaseProxy* proxy) const;

private:
    void Link(const btBroadphaseProxy* proxy, btBroadphaseProxy* partner);
    void Unlink(const btBroadphaseProxy* proxy, const btBroadphaseProxy* partner);
    // The places in the pair array of the pairs of `proxy`, lowest first.
    void SortedPlaces(const btBroadphaseProxy* proxy);

    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
    std::vector<int> places_;  // scratch
};

}  // namespace engine
