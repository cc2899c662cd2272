#!/usr/bin/env python3
# Fills the root directory of an empty FAT32 image (made by mkfs.vfat -F 32) with empty
# files, writing their directory entries directly: one in fifty has its icon (the same
# stem with ".png") beside it, counted among the files, or none with "no-icons", or
# every one with "every-icon". Given a directory instead of an image, creates the same
# files in it.
# Usage: fat-directory.py IMAGE|DIRECTORY FILES [no-icons|every-icon]
import os, struct, sys

image, count = sys.argv[1], int(sys.argv[2])
kind = sys.argv[3] if len(sys.argv) > 3 else "one-in-fifty"
every = {"no-icons": 0, "every-icon": 1}.get(kind, 49)
words = ["alpha", "Beta", "gamma", "delta", "music", "video", "Track", "live", "remix", "demo"]

def names():
    made = 0
    i = 0
    while made < count:
        stem = "%05d %s %s take" % (i, words[i % 10], words[(i // 10) % 10])
        yield stem + ".mp3"
        made += 1
        if every and i % every == 0 and made < count:
            yield stem + ".png"
            made += 1
        i += 1

def checksum(short):
    total = 0
    for byte in short:
        total = (((total & 1) << 7) + (total >> 1) + byte) & 0xFF
    return total

def entries(long_name, number):
    short = ("F%07d" % number).encode() + b"TXT"
    units = long_name.encode("utf-16-le")
    chars = [units[i:i + 2] for i in range(0, len(units), 2)] + [b"\0\0"]
    while len(chars) % 13:
        chars.append(b"\xff\xff")
    pieces = [chars[i:i + 13] for i in range(0, len(chars), 13)]
    slots = []
    for order, piece in enumerate(pieces, 1):
        sequence = order | (0x40 if order == len(pieces) else 0)
        slots.append(bytes([sequence]) + b"".join(piece[0:5]) + bytes([0x0F, 0, checksum(short)])
                     + b"".join(piece[5:11]) + b"\0\0" + b"".join(piece[11:13]))
    return b"".join(reversed(slots)) + short + bytes([0x20]) + bytes(20)

if os.path.isdir(image):
    for name in names():
        open(os.path.join(image, name), "w").close()
    sys.exit(0)

with open(image, "r+b") as f:
    boot = f.read(512)
    sector, per_cluster, reserved, fats = struct.unpack_from("<HBHB", boot, 11)
    fat_sectors, = struct.unpack_from("<I", boot, 36)
    root, = struct.unpack_from("<I", boot, 44)
    cluster_bytes = sector * per_cluster
    data = b"".join(entries(name, n) for n, name in enumerate(names()))
    clusters = (len(data) + cluster_bytes - 1) // cluster_bytes
    chain = [root] + list(range(root + 1, root + clusters))
    first_data = (reserved + fats * fat_sectors) * sector
    for copy in range(fats):
        base = (reserved + copy * fat_sectors) * sector
        for position, cluster in enumerate(chain):
            following = chain[position + 1] if position + 1 < len(chain) else 0x0FFFFFFF
            f.seek(base + 4 * cluster)
            f.write(struct.pack("<I", following))
    f.seek(first_data + (root - 2) * cluster_bytes)
    f.write(data.ljust(clusters * cluster_bytes, b"\0"))
