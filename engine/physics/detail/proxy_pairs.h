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

#include <cstddef>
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
    [[nodiscard]] std::vector<btBroadphaseProxy*> PartnersOf(const btBroadphaseProxy* proxy) const;

private:
    // One side of a pair: the partner, and where the link back to this proxy sits in the partner's
    // list, so that a pair leaves both lists without searching the longer one (a floor under a
    // pile has hundreds).
    struct Link {
        btBroadphaseProxy* partner;
        size_t back;
    };
    using Links = std::vector<Link>;

    void Connect(btBroadphaseProxy* a, btBroadphaseProxy* b);
    void Disconnect(const btBroadphaseProxy* a, const btBroadphaseProxy* b);
    // Takes out links[at], moving the last link into its place.
    void Drop(Links& links, size_t at);
    // The places in the pair array of the pairs of `proxy`, lowest first.
    void SortedPlaces(const btBroadphaseProxy* proxy);

    // A proxy's entry stays (empty) until the proxy leaves the broadphase.
    std::unordered_map<const btBroadphaseProxy*, Links> links_;
    std::vector<int> places_;  // scratch
};

}  // namespace engine
