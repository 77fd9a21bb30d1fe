/*
 * Checks the ownership tree of components, the lookup of children by name, the class-name queries
 * and the loading state. Children are made with plain new and handed to an owner on the stack,
 * which destroys them when its scope ends. A component that logs its own destruction makes that
 * order visible.
 */
#include "framework/core/Component.h"
#include "framework/core/Exceptions.h"
#include "support/TestMain.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Writes its name into a shared log when destroyed.
class TLoggedComponent : public TComponent {
    LAYER_CLASS(TLoggedComponent, TComponent)
public:
    TLoggedComponent(TComponent* owner, std::string name, std::vector<std::string>& log) : TComponent(owner), FLog(log)
    {
        SetName(std::move(name));
    }
    // This body runs before the base destructor, so a component is logged ahead of those it owns:
    // "Second" comes before "Grandchild".
    ~TLoggedComponent() override { FLog.push_back(Name()); }

private:
    // Held by reference, so the log must outlive the component; the tests declare it before the
    // owner for that reason.
    std::vector<std::string>& FLog;
};

TEST(Component, OwnerDestroysOwnedComponentsLastCreatedFirst)
{
    std::vector<std::string> log;
    {
        TComponent owner(nullptr);
        new TLoggedComponent(&owner, "First", log);
        auto* second = new TLoggedComponent(&owner, "Second", log);
        new TLoggedComponent(second, "Grandchild", log);
        new TLoggedComponent(&owner, "Third", log);
        // "Grandchild" belongs to "Second", so only the three direct children count.
        EXPECT_EQ(owner.ComponentCount(), 3);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Third", "Second", "Grandchild", "First"}));
}

TEST(Component, DestroyingAnOwnedComponentRemovesItFromItsOwner)
{
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* child = new TLoggedComponent(&owner, "Child", log);
    new TLoggedComponent(&owner, "Other", log);
    // Deleting a child directly must also take it off the owner's list, or the owner would delete
    // it a second time at the end of the scope.
    delete child;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0)->Name(), "Other");
    EXPECT_EQ(owner.FindComponent("Child"), nullptr);
}

TEST(Component, NamesAreFoundAndCheckedWithoutRegardToCase)
{
    TComponent owner(nullptr);
    auto* settings = new TComponent(&owner);
    settings->SetName("Settings1");
    EXPECT_EQ(owner.FindComponent("settings1"), settings);
    EXPECT_EQ(owner.FindComponent("SETTINGS1"), settings);
    EXPECT_EQ(owner.FindComponent("Settings2"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);

    auto* other = new TComponent(&owner);
    // A sibling already has this name in another case. The refused rename must leave the old name,
    // here the empty one.
    EXPECT_THROW(other->SetName("SETTINGS1"), Exception);
    EXPECT_EQ(other->Name(), "");
    // A component's own name is no clash, so changing just its case is allowed.
    settings->SetName("settings1");
    EXPECT_EQ(settings->Name(), "settings1");
}

TEST(Component, ClassNamesAndInheritanceCompareAsStrings)
{
    std::vector<std::string> log;
    TLoggedComponent component(nullptr, "A", log);
    EXPECT_EQ(component.ClassName(), "TLoggedComponent");
    EXPECT_TRUE(component.InheritsFrom("TLoggedComponent"));
    EXPECT_TRUE(component.InheritsFrom("TComponent"));
    EXPECT_TRUE(component.InheritsFrom("TObject"));
    EXPECT_FALSE(component.InheritsFrom("TControl"));
    EXPECT_FALSE(component.InheritsFrom("tcomponent"));
}

TEST(Component, LoadingEndsWithLoaded)
{
    TComponent owner(nullptr);
    auto* child = new TComponent(&owner);
    child->BeginLoading();
    EXPECT_TRUE(child->IsLoading());
    // The loading state belongs to the child alone and does not spread to its owner.
    EXPECT_FALSE(owner.IsLoading());
    child->Loaded();
    EXPECT_FALSE(child->IsLoading());
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
