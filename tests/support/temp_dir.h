// A fresh temporary folder, removed with everything in it at the end of the scope.
#pragma once
#include <string>

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_strPath; }
    std::string File(const std::string& name) const { return m_strPath + "/" + name; }
    // Names of the entries in the folder, sorted, separated by blanks.
    std::string Listing() const;

  private:
    std::string m_strPath;
};

// The whole file as text; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Creates or replaces a file with the bytes.
void WriteWholeFile(const std::string& path, const std::string& bytes);
