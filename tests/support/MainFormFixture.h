#pragma once

#include <gtest/gtest.h>

class TMainForm;

// The real main window, built from the real form definition and painted once, so that the
// highlights have made their menu entries; the pointer sits far away.
class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TMainForm* Form = nullptr;
};
