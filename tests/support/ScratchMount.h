#pragma once

#include <string>

// A file system of its own mounted on a new folder for one test, unmounted at its end: ramfs has
// no extended attributes, and either is a disk apart from the temporary folders. Mounting needs
// the privilege to (CAP_SYS_ADMIN); without it nothing is mounted and reason() says why, for the
// test to skip. `options` are the file system's own ("size=8k" makes a small tmpfs).
class ScratchMount {
public:
    ScratchMount(const std::string& folder, const std::string& type,
        const std::string& options = "mode=0755");
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }
    const std::string& path() const { return folder_; }

private:
    std::string folder_;
    std::string reason_;
};
