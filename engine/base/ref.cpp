/*
 * Implements reference counting and the pool that delays a release. Autoreleasing leaves the count
 * alone and only records the pointer; draining later performs the release, which may delete the
 * object.
 */
#include "engine/base/ref.h"

#include <atomic>
#include <cassert>

#include "engine/base/autorelease_pool.h"

namespace eng {
namespace {
// Atomic, unlike each object's own count, which is a plain integer.
std::atomic<long> g_liveObjects{0};
}

Ref::Ref() {
    ++g_liveObjects;
}

Ref::~Ref() {
    --g_liveObjects;
}

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain of a deleted object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release of a deleted object");
    if (--referenceCount_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

long Ref::liveObjectCount() {
    return g_liveObjects.load();
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

// Duplicates are kept on purpose: an object added twice is released twice, so it needs two
// references to give.
void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may delete objects whose destructors autorelease others; those
    // land in the fresh vector and wait for the next drain.
    std::vector<Ref*> draining;
    // After the swap, add() pushes into a different vector and cannot invalidate the loop below.
    draining.swap(objects_);
    for (Ref* object : draining)
        object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    for (const Ref* o : objects_)
        if (o == object)
            return true;
    return false;
}

}  // namespace eng
