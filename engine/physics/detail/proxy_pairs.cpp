#include "engine/physics/detail/proxy_pairs.h"

#include <algorithm>

namespace engine {

btBroadphasePair* ProxyPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() != before) Connect(proxy0, proxy1);
    return pair;
}

void* ProxyPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                            btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() != before) Disconnect(proxy0, proxy1);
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
    const auto found = links_.find(proxy);
    if (found == links_.end()) return;
    if (!found->second.empty())
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    links_.erase(proxy);  // the proxy is on its way out of the broadphase
}

std::vector<btBroadphaseProxy*> ProxyPairCache::PartnersOf(const btBroadphaseProxy* proxy) const {
    std::vector<btBroadphaseProxy*> partners;
    if (const auto found = links_.find(proxy); found != links_.end())
        for (const Link& link : found->second) partners.push_back(link.partner);
    return partners;
}

void ProxyPairCache::Connect(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    Links& fromA = links_[a];
    Links& fromB = links_[b];  // references into the map stay valid as it grows
    fromA.push_back({b, fromB.size()});
    fromB.push_back({a, fromA.size() - 1});
}

void ProxyPairCache::Disconnect(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    const auto foundA = links_.find(a);
    const auto foundB = links_.find(b);
    if (foundA == links_.end() || foundB == links_.end()) return;
    Links& fromA = foundA->second;
    Links& fromB = foundB->second;
    // Look in the shorter list; the link found tells where its other half is.
    const bool searchA = fromA.size() <= fromB.size();
    const Links& searched = searchA ? fromA : fromB;
    const btBroadphaseProxy* wanted = searchA ? b : a;
    size_t at = 0;
    while (at < searched.size() && searched[at].partner != wanted) ++at;
    if (at == searched.size()) return;
    const size_t atA = searchA ? at : fromB[at].back;
    const size_t atB = searchA ? fromA[at].back : at;
    Drop(fromA, atA);
    Drop(fromB, atB);
}

void ProxyPairCache::Drop(Links& links, size_t at) {
    if (at != links.size() - 1) {
        links[at] = links.back();
        // The moved link's other half now points here.
        links_.find(links[at].partner)->second[links[at].back].back = at;
    }
    links.pop_back();
}

void ProxyPairCache::SortedPlaces(const btBroadphaseProxy* proxy) {
    places_.clear();
    const btBroadphasePair* pairs = getOverlappingPairArrayPtr();
    auto* self = const_cast<btBroadphaseProxy*>(proxy);
    const auto found = links_.find(proxy);
    if (found == links_.end()) return;
    for (const Link& link : found->second)
        if (const btBroadphasePair* pair = findPair(self, link.partner)) places_.push_back(int(pair - pairs));
    std::sort(places_.begin(), places_.end());
}

}  // namespace engine
