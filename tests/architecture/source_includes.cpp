/*
 * Lists the include lines of a source tree and works out which repository file each one reaches.
 * The reader first gathers and sorts the source files, then matches them line by line and passes
 * each name found to the resolver. The resolver tries candidate locations in order and takes the
 * first that is a real file inside the root. Nothing is preprocessed, so includes inside inactive
 * #if branches are listed too.
 */
#include "source_includes.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kSourceExtensions = {".h", ".hpp", ".inl", ".cpp", ".cc"};

// The repository path `candidate` names when it is a file of the tree.
std::string repositoryFile(const fs::path& root, const fs::path& candidate) {
    // The error_code overload reports a failed lookup as false instead of throwing; most
    // candidates are expected not to exist.
    std::error_code ignored;
    if (!fs::is_regular_file(candidate, ignored))
        return "";
    // Normalising folds "engine/core/../backend/a.h" into "engine/backend/a.h", the form the rules
    // compare. A path that leaves the root starts with ".." and counts as outside the tree.
    const fs::path relative = candidate.lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        return "";
    return relative.generic_string();
}

std::string resolve(const fs::path& root, const std::vector<std::string>& includeRoots,
                    const fs::path& includingFile, const std::string& spelled, bool angled) {
    // Angled names skip the including file's own folder.
    if (!angled) {
        const std::string beside = repositoryFile(root, includingFile.parent_path() / spelled);
        if (!beside.empty())
            return beside;
    }
    for (const std::string& includeRoot : includeRoots) {
        const std::string found = repositoryFile(root, root / includeRoot / spelled);
        if (!found.empty())
            return found;
    }
    return "";
}

}  // namespace

std::vector<SourceInclude> readSourceIncludes(const fs::path& root,
                                              const std::vector<std::string>& folders,
                                              const std::vector<std::string>& includeRoots) {
    // lexically_relative compares path parts as text, so root and files must both be normalised.
    const fs::path normalRoot = root.lexically_normal();
    std::vector<fs::path> files;
    for (const std::string& folder : folders) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && kSourceExtensions.count(entry.path().extension()))
                files.push_back(entry.path().lexically_normal());
        }
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());

    // Group 1 is the opening mark and group 2 the name. The anchor skips lines where // comes
    // before the #.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<SourceInclude> includes;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::smatch match;
            if (!std::regex_search(text, match, includeLine))
                continue;
            SourceInclude include;
            include.file = file.lexically_relative(normalRoot).generic_string();
            include.line = number;
            include.spelled = match[2];
            include.angled = match[1] == "<";
            include.resolved =
                resolve(normalRoot, includeRoots, file, include.spelled, include.angled);
            includes.push_back(include);
        }
    }
    return includes;
}
