// A fresh folder for a test's files, removed with everything in it when the
// test ends.
#pragma once
#include <string>

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return m_sPath; }
    std::string File(const std::string& name) const { return m_sPath + "/" + name; }
    // Names of the entries in the folder, sorted.
    std::string Listing() const;

  private:
    std::string m_sPath;
};

// The whole contents of a file ("" when it cannot be read).
std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
