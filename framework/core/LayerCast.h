#pragma once

#include "framework/core/Component.h"

// The object as a T when its layer class is T or derives from it, else nullptr. The class names
// decide, not C++ types: a subclass that keeps its base's name passes as the base.
template <class T>
T* LayerCast(TObject* object)
{
    return object && object->InheritsFrom(T::StaticClassName) ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* LayerCast(const TObject* object)
{
    return object && object->InheritsFrom(T::StaticClassName) ? static_cast<const T*>(object) : nullptr;
}
