#pragma once

#include "framework/core/Exceptions.h"
#include "framework/forms/ClassRegistry.h"
#include "framework/forms/FormReader.h"

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

// Publishes the properties of one registered class, one line each, by the setter that takes the
// value: .Bool("AutoSize", &TLabel::SetAutoSize). Setters may belong to a base of T.
template <class T>
class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

    template <class Setter>
    TClassBuilder& Bool(const std::string& name, Setter set) { return Value(name, set, &TReader::Bool); }
    template <class Setter>
    TClassBuilder& Int(const std::string& name, Setter set) { return Value(name, set, &TReader::Int); }
    template <class Setter>
    TClassBuilder& String(const std::string& name, Setter set) { return Value(name, set, &TReader::String); }
    template <class Setter>
    TClassBuilder& Color(const std::string& name, Setter set) { return Value(name, set, &TReader::Color); }

    // One value of an enumeration, spelled as the table names it; the table must outlive the registry.
    template <class Setter, class E, std::size_t N>
    TClassBuilder& Enum(const std::string& name, Setter set, const std::pair<const char*, E> (&names)[N])
    {
        return Add(name, [set, table = TNameTable<E>(names)](T& target, const FormValue& v, TReader& r) {
            std::invoke(set, target, r.Enum<E>(v, table));
        });
    }
    // A set of flags in brackets, each spelled as the table names it.
    template <class Setter, class E, std::size_t N>
    TClassBuilder& Set(const std::string& name, Setter set, const std::pair<const char*, E> (&names)[N])
    {
        return Add(name, [set, table = TNameTable<E>(names)](T& target, const FormValue& v, TReader& r) {
            std::invoke(set, target, r.Set<E>(v, table));
        });
    }

    // An event bound to a handler the root form publishes: stored in a field or passed to a setter.
    template <class U, class Handler>
        requires std::is_member_object_pointer_v<Handler U::*>
    TClassBuilder& Event(const std::string& name, Handler U::*field)
    {
        return Add(name, [field](T& target, const FormValue& v, TReader& r) {
            r.Event<Handler>(v, [&target, field](Handler handler) { target.*field = std::move(handler); });
        });
    }
    template <class U, class R, class Handler>
    TClassBuilder& Event(const std::string& name, R (U::*set)(Handler))
    {
        return Add(name, [set](T& target, const FormValue& v, TReader& r) {
            r.Event<Handler>(v, [&target, set](Handler handler) { (target.*set)(std::move(handler)); });
        });
    }

    // A reference to another component of the definition, assigned once all of them exist.
    template <class U, class R, class Other>
    TClassBuilder& Reference(const std::string& name, R (U::*set)(Other*))
    {
        return Add(name, [set](T& target, const FormValue& v, TReader& r) {
            r.Reference<Other>(v, Other::StaticClassName, [&target, set](Other* other) { (target.*set)(other); });
        });
    }

    // A property that only a form designer reads, or one kept for old definitions: accepted, no effect.
    TClassBuilder& Ignored(const std::string& name)
    {
        return Add(name, [](T&, const FormValue&, TReader&) {});
    }
    // A property the class refuses, with the reason shown to whoever wrote the definition.
    TClassBuilder& Rejected(const std::string& name, std::string reason)
    {
        return Add(name, [reason](T&, const FormValue&, TReader&) { throw Exception(reason); });
    }
    // Any other property, read by hand: nested objects and values with checks of their own.
    TClassBuilder& Property(const std::string& name, std::function<void(T&, const FormValue&, TReader&)> read)
    {
        return Add(name, std::move(read));
    }

private:
    template <class Setter, class Read>
    TClassBuilder& Value(const std::string& name, Setter set, Read read)
    {
        return Add(name, [set, read](T& target, const FormValue& v, TReader& r) {
            std::invoke(set, target, std::invoke(read, r, v));
        });
    }
    TClassBuilder& Add(const std::string& name, std::function<void(T&, const FormValue&, TReader&)> read)
    {
        FInfo.AddProperty(name, [read = std::move(read)](TComponent& target, const FormValue& v, TReader& r) {
            read(static_cast<T&>(target), v, r);
        });
        return *this;
    }

    TClassInfo& FInfo;
};
