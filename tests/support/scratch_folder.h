// The tests' one way to a folder of files: fresh, private, removed afterwards.
#pragma once
#include <string>

namespace testsupport {

// A new folder of its own in the test temp folder, removed with all it holds when the
// value goes. Each is made by mkdtemp, so tests of several build folders running at once
// never meet. Entered, it is the working directory while it lives.
class TScratchFolder {
public:
    enum TPlace { Aside, Entered };
    explicit TScratchFolder(TPlace place = Aside);
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The path of a file or folder inside it.
    std::string File(const std::string& relative) const { return path_ + "/" + relative; }
    std::string Read(const std::string& relative) const; // "" when missing
    void Write(const std::string& relative, const std::string& bytes) const;
    bool Exists(const std::string& relative) const;
    // Makes a folder inside it, with the folders above it.
    void MakeFolder(const std::string& relative) const;

private:
    std::string path_;
    std::string oldCwd_;
};

} // namespace testsupport
