// The pair cache that knows each proxy's pairs: removing bodies (one by one, in any order, or
// rebuilt in place of the old ones) leaves Bullet exactly as its own cache does, the pairs in the
// same order, the contact manifolds in the same order, and the steps after it the same to the bit.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/physics/detail/proxy_pairs.h"

namespace engine {
namespace {

// A Bullet world of a floor and a heap of small boxes and balls dropped into each other, on either
// pair cache.
class Heap {
public:
    static constexpr int kBodies = 64;

    explicit Heap(std::unique_ptr<btOverlappingPairCache> cache)
        : cache_(std::move(cache)),
          dispatcher_(&configuration_),
          broadphase_(cache_.get()),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        AddBody(floorShape_, 0.0f, btVector3(0, -0.5f, 0));
        for (int i = 0; i < kBodies; ++i) {
            // Four columns of 16 a little closer than their sizes: most touch several others.
            const btVector3 at(0.08f * static_cast<float>(i % 4), 0.1f + 0.09f * static_cast<float>(i / 4),
                               0.03f * static_cast<float>(i % 3));
            AddBody(i % 2 ? static_cast<btCollisionShape&>(ball_) : cube_, 1.0f, at);
        }
        Step(20);
    }
    ~Heap() {
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* object = world_.getCollisionObjectArray()[i];
            world_.removeCollisionObject(object);
        }
    }
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    void Step(int steps) {
        for (int i = 0; i < steps; ++i) world_.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }
    /// Body `n` (0 is the floor) out of the world.
    void Remove(int n) { world_.removeRigidBody(bodies_[n].get()); }
    /// Body `n` taken out and put back, as a rebuilt body is: a new proxy, at the end of the lists.
    void Readd(int n) {
        world_.removeRigidBody(bodies_[n].get());
        world_.addRigidBody(bodies_[n].get());
    }

    /// The pairs as (user index, user index), in the cache's order.
    [[nodiscard]] std::vector<std::pair<int, int>> Pairs() {
        std::vector<std::pair<int, int>> pairs;
        btOverlappingPairCache& cache = *broadphase_.getOverlappingPairCache();
        for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& pair = cache.getOverlappingPairArrayPtr()[i];
            pairs.emplace_back(IndexOf(pair.m_pProxy0), IndexOf(pair.m_pProxy1));
        }
        return pairs;
    }
    /// The contact manifolds as (user index, user index), in the dispatcher's order.
    [[nodiscard]] std::vector<std::pair<int, int>> Manifolds() {
        std::vector<std::pair<int, int>> manifolds;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold& m = *dispatcher_.getManifoldByIndexInternal(i);
            manifolds.emplace_back(m.getBody0()->getUserIndex(), m.getBody1()->getUserIndex());
        }
        return manifolds;
    }
    /// Every body's position and rotation, as bytes.
    [[nodiscard]] std::vector<unsigned char> Poses() {
        std::vector<unsigned char> bytes;
        for (const auto& body : bodies_) {
            const btTransform& t = body->getWorldTransform();
            const btQuaternion q = t.getRotation();
            const float values[7] = {
                t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w()};
            const auto* raw = reinterpret_cast<const unsigned char*>(values);
            bytes.insert(bytes.end(), raw, raw + sizeof(values));
        }
        return bytes;
    }

private:
    void AddBody(btCollisionShape& shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        body->setUserIndex(static_cast<int>(bodies_.size()));
        body->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(body.get());
        bodies_.push_back(std::move(body));
    }
    static int IndexOf(const btBroadphaseProxy* proxy) {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
    }

    btBoxShape floorShape_{btVector3(5, 0.5f, 5)};
    btBoxShape cube_{btVector3(0.05f, 0.05f, 0.05f)};
    btSphereShape ball_{0.05f};
    std::unique_ptr<btOverlappingPairCache> cache_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

struct RemovalCase {
    const char* name;
    std::function<void(Heap&)> change;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class SameAsBullets : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(SameAsBullets, PairsManifoldsAndTheStepsAfter) {
    Heap bullets(std::make_unique<btHashedOverlappingPairCache>());
    Heap ours(std::make_unique<ProxyPairCache>());
    ASSERT_EQ(ours.Pairs(), bullets.Pairs());
    ASSERT_GT(bullets.Manifolds().size(), 64u);  // the heap touches: there is something to keep in order
    GetParam().change(bullets);
    GetParam().change(ours);
    EXPECT_EQ(ours.Pairs(), bullets.Pairs());
    EXPECT_EQ(ours.Manifolds(), bullets.Manifolds());
    bullets.Step(30);
    ours.Step(30);
    EXPECT_EQ(ours.Pairs(), bullets.Pairs());
    EXPECT_EQ(ours.Manifolds(), bullets.Manifolds());
    EXPECT_EQ(ours.Poses(), bullets.Poses());
}

const RemovalCase kRemovals[] = {
    {"every_third_from_the_first",
     [](Heap& h) {
         for (int n = 1; n <= Heap::kBodies; n += 3) h.Remove(n);
     }},
    {"the_last_made_first",
     [](Heap& h) {
         for (int n = Heap::kBodies; n > Heap::kBodies / 2; --n) h.Remove(n);
     }},
    {"the_middle_of_the_heap",
     [](Heap& h) {
         for (int n : {30, 27, 34, 31, 26, 35, 29, 33, 28, 32}) h.Remove(n);
     }},
    {"all_of_it",
     [](Heap& h) {
         for (int n = 1; n <= Heap::kBodies; ++n) h.Remove(n);
     }},
    {"the_floor_under_it", [](Heap& h) { h.Remove(0); }},
    {"each_rebuilt_in_turn",
     [](Heap& h) {
         for (int n = 1; n <= Heap::kBodies; ++n) h.Readd(n);
     }},
    {"rebuilt_between_steps_then_removed",
     [](Heap& h) {
         for (int n = 2; n <= Heap::kBodies; n += 2) h.Readd(n);
         h.Step(5);
         for (int n = Heap::kBodies; n >= 1; n -= 5) h.Remove(n);
     }},
};

INSTANTIATE_TEST_SUITE_P(Removals, SameAsBullets, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProxyPairCache, KnowsEachProxysPartnersAsPairsComeAndGo) {
    ProxyPairCache cache;
    btDbvtBroadphase broadphase(&cache);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    const auto box = [&](float x) {
        return broadphase.createProxy(btVector3(x, 0, 0), btVector3(x + 1, 1, 1), BOX_SHAPE_PROXYTYPE,
                                      nullptr, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                      &dispatcher);
    };
    btBroadphaseProxy* a = box(0.0f);
    btBroadphaseProxy* b = box(0.5f);
    btBroadphaseProxy* c = box(0.9f);  // overlaps a and b
    btBroadphaseProxy* far = box(5.0f);
    EXPECT_EQ(cache.PartnersOf(a).size(), 2u);
    EXPECT_EQ(cache.PartnersOf(c).size(), 2u);
    EXPECT_TRUE(cache.PartnersOf(far).empty());
    EXPECT_EQ(cache.addOverlappingPair(a, b), cache.findPair(a, b));  // already there: no second entry
    EXPECT_EQ(cache.PartnersOf(a).size(), 2u);
    broadphase.destroyProxy(c, &dispatcher);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 1);
    EXPECT_EQ(cache.PartnersOf(a), std::vector<btBroadphaseProxy*>{b});
    EXPECT_EQ(cache.PartnersOf(b), std::vector<btBroadphaseProxy*>{a});
    EXPECT_EQ(cache.removeOverlappingPair(a, far, &dispatcher), nullptr);  // no such pair: nothing changes
    EXPECT_EQ(cache.PartnersOf(a).size(), 1u);
    broadphase.destroyProxy(a, &dispatcher);
    broadphase.destroyProxy(b, &dispatcher);
    broadphase.destroyProxy(far, &dispatcher);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 0);
}

// A proxy under many (a floor under a pile) loses them in any order; each small one keeps its own.
TEST(ProxyPairCache, AHubLosesItsPartnersInAnyOrder) {
    ProxyPairCache cache;
    btDbvtBroadphase broadphase(&cache);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    const auto box = [&](float x, float width) {
        return broadphase.createProxy(btVector3(x, 0, 0), btVector3(x + width, 1, 1), BOX_SHAPE_PROXYTYPE,
                                      nullptr, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                      &dispatcher);
    };
    btBroadphaseProxy* hub = box(0.0f, 10.0f);
    std::vector<btBroadphaseProxy*> small;
    for (int i = 0; i < 7; ++i) small.push_back(box(1.2f * static_cast<float>(i), 1.0f));  // neighbours apart
    const auto sorted = [](std::vector<btBroadphaseProxy*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    std::vector<btBroadphaseProxy*> left = small;
    for (int gone : {2, 0, 6, 3}) {
        broadphase.destroyProxy(small[gone], &dispatcher);
        std::erase(left, small[gone]);
        EXPECT_EQ(sorted(cache.PartnersOf(hub)), sorted(left));
        for (btBroadphaseProxy* p : left)
            EXPECT_EQ(cache.PartnersOf(p), std::vector<btBroadphaseProxy*>{hub});
    }
    cache.removeOverlappingPair(left[1], hub, &dispatcher);  // from the small one's side
    EXPECT_TRUE(cache.PartnersOf(left[1]).empty());
    EXPECT_EQ(sorted(cache.PartnersOf(hub)), sorted({left[0], left[2]}));
    broadphase.destroyProxy(hub, &dispatcher);
    for (btBroadphaseProxy* p : left) {
        EXPECT_TRUE(cache.PartnersOf(p).empty());
        broadphase.destroyProxy(p, &dispatcher);
    }
    EXPECT_EQ(cache.getNumOverlappingPairs(), 0);
}

}  // namespace
}  // namespace engine
