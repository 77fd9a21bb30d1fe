#pragma once

// Counts one more for as long as it lives, also when what it covers throws.
class TCountedScope {
public:
    explicit TCountedScope(int& count) : FCount(count) { ++FCount; }
    ~TCountedScope() { --FCount; }
    TCountedScope(const TCountedScope&) = delete;
    TCountedScope& operator=(const TCountedScope&) = delete;

private:
    int& FCount;
};
