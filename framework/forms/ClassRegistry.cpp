/*
 * Finds classes and their property setters by name. A class holds only its own setters; the
 * registry's FindProperty follows the parent names upward, so the setter nearest to the class
 * asked for wins.
 */
#include "framework/forms/ClassRegistry.h"

#include "framework/core/Exceptions.h"

const TPropertySetter* TClassInfo::FindProperty(const std::string& name) const
{
    auto it = FProperties.find(name);
    return it == FProperties.end() ? nullptr : &it->second;
}

TClassInfo& TClassRegistry::Add(TClassInfo info)
{
    auto& slot = FClasses[info.Name()];
    // Registering a name again destroys the earlier info, so pointers that Find gave out for it
    // must not be kept.
    slot = std::make_unique<TClassInfo>(std::move(info));
    return *slot;
}

const TClassInfo* TClassRegistry::Find(const std::string& name) const
{
    auto it = FClasses.find(name);
    return it == FClasses.end() ? nullptr : it->second.get();
}

void TClassRegistry::ReplaceProperty(const std::string& className, const std::string& property, TPropertySetter setter)
{
    auto it = FClasses.find(className);
    if (it == FClasses.end())
        throw Exception("The class " + className + " is not registered.");
    // Set on the named class itself, even if it inherited the property; its base keeps its own
    // setter.
    it->second->AddProperty(property, std::move(setter));
}

const TPropertySetter* TClassRegistry::FindProperty(const std::string& className, const std::string& property) const
{
    // Bounded walk up the chain, so that a cycle in registrations cannot loop forever.
    std::string current = className;
    for (int depth = 0; depth < 64 && !current.empty(); ++depth) {
        const TClassInfo* info = Find(current);
        if (!info)
            return nullptr;
        if (const TPropertySetter* setter = info->FindProperty(property))
            return setter;
        // An empty parent name ends the chain.
        current = info->Parent();
    }
    return nullptr;
}
