// A test of the window's state that starts from nothing: the state reset
// before and after, a fresh folder as the start folder and English texts.
// A problem file the test opened there is closed at its end.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

class StartFolderTest : public ::testing::Test {
  protected:
    StartFolderTest();
    void SetUp() override;
    void TearDown() override;
    // Writes `text` as the file `name` in the folder and opens it as the
    // window's collection; the file's path.
    std::string OpenFolderFile(const std::string& name, const std::string& text);

    TempDir dir;

  private:
    std::string m_sSavedStart;
};
