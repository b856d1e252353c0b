#pragma once

#include <memory>
#include <string>

class ChildProcess;

// A file system of its own mounted on a new folder for one test, unmounted at its end: ramfs has
// no extended attributes, tmpfs is a disk apart from the temporary folders, and "vfat" is a FAT
// disk as on USB sticks and SD cards (an image beside the folder, mounted through the FUSE driver
// fusefat, so no kernel module is needed). Mounting needs the privilege to (CAP_SYS_ADMIN, and
// /dev/fuse for FAT); without it nothing is mounted and reason() says why, for the test to skip.
// `options` are the file system's own ("size=8k" makes a small tmpfs); FAT takes none.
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
    // Makes a FAT image and starts its driver; the reason when it cannot.
    std::string mountFat();

    std::string folder_;
    std::string reason_;
    std::string image_; // of a FAT disk, with its driver's log beside it
    std::unique_ptr<ChildProcess> driver_; // fusefat
};
