#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Files dropped from a file manager on any of the program's windows, the ones shown later
// included: while this object lives, each drop of local files runs the handler with their paths,
// in the order they were dragged, once the drop has ended. Drops of anything else are refused, so
// the pointer shows they would do nothing.
class TFileDrops {
public:
    using THandler = std::function<void(const std::vector<std::string>& files)>;

    explicit TFileDrops(THandler handler);
    ~TFileDrops();
    TFileDrops(const TFileDrops&) = delete;
    TFileDrops& operator=(const TFileDrops&) = delete;

private:
    class TWatch;
    std::unique_ptr<TWatch> FWatch;
};
