#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The #include lines of the source tree, each with the file it reaches, for
// the tests that check which part of the tree may include which.

// One #include line. Paths use '/' and are relative to the repository root.
struct SourceInclude {
    std::string file;     // the including file
    int line = 0;         // 1-based
    std::string spelled;  // between the quotes or angle brackets
    bool angled = false;
    // The repository file it reaches, looked up as the compiler would: a quoted
    // name next to the including file first, then under the include roots.
    // Empty for a header from outside the tree (standard library, SDL ...).
    std::string resolved;

    // `resolved`, or `spelled` for a header from outside the tree.
    const std::string& target() const { return resolved.empty() ? spelled : resolved; }
};

// The include lines of every C++ source and header under `folders` (relative
// to `root`, searched recursively), in file then line order. `includeRoots`
// (relative to `root`, "" for the root itself) are searched in that order.
std::vector<SourceInclude> readSourceIncludes(const std::filesystem::path& root,
                                              const std::vector<std::string>& folders,
                                              const std::vector<std::string>& includeRoots);
