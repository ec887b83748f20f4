#!/usr/bin/env python3
"""Wraps a PNG image into a Windows icon file that holds it unchanged, as the icon's one image
(Windows reads PNG-compressed icon images since Vista and scales them for the smaller sizes).
The program reads its icon's PNG back out of the icon group, so the bytes must stay as they are.

    png_to_ico.py IMAGE.png ICON.ico
"""
import os
import struct
import sys

PNG_SIGNATURE = b'\x89PNG\r\n\x1a\n'
# Width and height are one byte each in an icon's directory; 0 stands for this size.
LARGEST_SIDE = 256
ICON_TYPE = 1
PLANES = 1
BITS_PER_PIXEL = 32
DIRECTORY_SIZE = 6
ENTRY_SIZE = 16


def png_size(data):
    """Width and height from the PNG's header chunk, or None when it is no PNG."""
    if len(data) < 24 or data[:8] != PNG_SIGNATURE or data[12:16] != b'IHDR':
        return None
    return struct.unpack('>II', data[16:24])


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source, target = argv[1], argv[2]
    with open(source, 'rb') as f:
        image = f.read()
    size = png_size(image)
    if size is None:
        sys.stderr.write('png_to_ico.py: %s is not a PNG image\n' % source)
        return 1
    width, height = size
    if not (0 < width <= LARGEST_SIDE and 0 < height <= LARGEST_SIDE):
        sys.stderr.write('png_to_ico.py: %s is %dx%d; an icon is at most %dx%d\n'
                         % (source, width, height, LARGEST_SIDE, LARGEST_SIDE))
        return 1
    directory = struct.pack('<HHH', 0, ICON_TYPE, 1)
    entry = struct.pack('<BBBBHHII', width % LARGEST_SIDE, height % LARGEST_SIDE, 0, 0, PLANES,
                        BITS_PER_PIXEL, len(image), DIRECTORY_SIZE + ENTRY_SIZE)
    partial = target + '.part'
    with open(partial, 'wb') as f:
        f.write(directory + entry + image)
    os.replace(partial, target)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
