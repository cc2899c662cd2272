// A FAT image mounted through fusefat for writing, unmounted at the end.
#ifndef VAXIL_TESTS_FATMOUNT_H
#define VAXIL_TESTS_FATMOUNT_H

#include <string>

#include "support/TempDirectory.h"

class FatMount {
public:
    // A 16 MB image in place, mounted on place/mnt; when it cannot be (no root, /dev/fuse,
    // fusefat or mkfs.vfat), mounted is false and reason says why.
    explicit FatMount(const TempDirectory& place);
    ~FatMount();

    std::string image;
    std::string mountPoint;
    bool mounted;
    std::string reason;

    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;
};

#endif
