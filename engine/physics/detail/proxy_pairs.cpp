#include "engine/physics/detail/proxy_pairs.h"

#include <algorithm>

namespace engine {

btBroadphasePair* ProxyPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() != before) {
        Link(proxy0, proxy1);
        Link(proxy1, proxy0);
    }
    return pair;
}

void* ProxyPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                            btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() != before) {
        Unlink(proxy0, proxy1);
        Unlink(proxy1, proxy0);
    }
    return info;
}

void ProxyPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    SortedPlaces(proxy);
    btBroadphasePair* pairs = getOverlappingPairArrayPtr();
    for (const int place : places_) cleanOverlappingPair(pairs[place], dispatcher);
}

void ProxyPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                           btDispatcher* dispatcher) {
    SortedPlaces(proxy);
    // Bullet's walk goes up the array and looks again at a place it removed from, where the last pair
    // has moved: the next pair removed is the lowest placed one, and when the last pair is one of the
    // proxy's, it is the one that moves into the freed place.
    size_t first = 0;
    size_t end = places_.size();
    while (first < end) {
        const int place = places_[first];
        const int last = getNumOverlappingPairs() - 1;
        const btBroadphasePair pair = getOverlappingPairArrayPtr()[place];
        if (pair.m_pProxy0 != proxy && pair.m_pProxy1 != proxy) break;  // cannot happen; walked below
        removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        if (place != last && places_[end - 1] == last)
            --end;  // the proxy's last pair now sits at `place`, next in turn
        else
            ++first;
    }
    if (PartnersOf(proxy).empty()) return;
    btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
}

const std::vector<btBroadphaseProxy*>& ProxyPairCache::PartnersOf(const btBroadphaseProxy* proxy) const {
    static const std::vector<btBroadphaseProxy*> kNone;
    const auto found = partners_.find(proxy);
    return found == partners_.end() ? kNone : found->second;
}

void ProxyPairCache::Link(const btBroadphaseProxy* proxy, btBroadphaseProxy* partner) {
    partners_[proxy].push_back(partner);
}

void ProxyPairCache::Unlink(const btBroadphaseProxy* proxy, const btBroadphaseProxy* partner) {
    const auto found = partners_.find(proxy);
    if (found == partners_.end()) return;
    std::vector<btBroadphaseProxy*>& list = found->second;
    if (const auto at = std::find(list.begin(), list.end(), partner); at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
    if (list.empty()) partners_.erase(found);
}

void ProxyPairCache::SortedPlaces(const btBroadphaseProxy* proxy) {
    places_.clear();
    const btBroadphasePair* pairs = getOverlappingPairArrayPtr();
    auto* self = const_cast<btBroadphaseProxy*>(proxy);
    for (btBroadphaseProxy* partner : PartnersOf(proxy))
        if (const btBroadphasePair* pair = findPair(self, partner)) places_.push_back(int(pair - pairs));
    std::sort(places_.begin(), places_.end());
}

}  // namespace engine
