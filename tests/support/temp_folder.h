#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh empty folder under the system's temporary folder, removed with all its content.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Makes `folder` the current directory and goes back to the previous one when destroyed.
class CurrentDirectoryGuard {
public:
    explicit CurrentDirectoryGuard(const std::filesystem::path& folder);
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    std::filesystem::path previous_;
};

// The whole file as bytes; empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);

// Writes the bytes to a file, replacing it.
void writeTextFile(const std::string& path, const std::string& bytes);

// The names in the folder, sorted; empty when it is missing.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);
