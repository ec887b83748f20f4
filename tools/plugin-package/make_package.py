#!/usr/bin/env python3
"""Packs files into the plug-in package: a zip archive with every file at the top level under its
own name, deflated, marked as made on MS-DOS with the archive attribute, and carrying its
modification time exactly (an extended-timestamp block) besides the DOS time.

    make_package.py ARCHIVE FILE...
"""
import os
import struct
import sys
import time
import zipfile

HOST_MSDOS = 0
ATTRIBUTE_ARCHIVE = 0x20
EXTENDED_TIMESTAMP = 0x5455  # "UT"
HAS_WRITE_TIME = 0x01
EARLIEST_DOS_TIME = (1980, 1, 1, 0, 0, 0)


def entry_for(path):
    stamp = int(os.stat(path).st_mtime)
    info = zipfile.ZipInfo(os.path.basename(path), max(time.localtime(stamp)[:6], EARLIEST_DOS_TIME))
    info.create_system = HOST_MSDOS
    info.external_attr = ATTRIBUTE_ARCHIVE
    info.compress_type = zipfile.ZIP_DEFLATED
    info.extra = struct.pack('<HHBi', EXTENDED_TIMESTAMP, 5, HAS_WRITE_TIME, stamp)
    return info


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    archive, files = argv[1], argv[2:]
    names = [os.path.basename(f) for f in files]
    if len(set(names)) != len(names):
        sys.stderr.write('make_package.py: two files share a name: %s\n' % ' '.join(names))
        return 1
    partial = archive + '.part'
    with zipfile.ZipFile(partial, 'w') as package:
        for path in files:
            with open(path, 'rb') as f:
                package.writestr(entry_for(path), f.read())
    os.replace(partial, archive)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
