#pragma once

// A fresh temporary folder as the current directory while a benchmark writes its files, as the
// program's workspace is; removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

class BenchWorkspace {
public:
    BenchWorkspace() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ezu-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    ~BenchWorkspace() {
        if (folder_.empty()) {
            return;
        }
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    BenchWorkspace(const BenchWorkspace&) = delete;
    BenchWorkspace& operator=(const BenchWorkspace&) = delete;

    bool ready() const { return !folder_.empty(); }
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};
