#!/usr/bin/env python3
# stand_in_icon.py -- makes a one-picture .ico from the 32 x 32 window-icon BMP, for builds made
# before res/zorb.ico exists. Magenta (128, 0, 128) pixels become transparent.
import struct
import sys


def main(bmp_path, ico_path):
    data = open(bmp_path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if (width, height, bits) != (32, 32, 24):
        sys.exit(f"stand_in_icon: {bmp_path} is not a 32 x 32 24-bit BMP")
    row_bytes = (width * 3 + 3) // 4 * 4
    pixels = data[offset : offset + row_bytes * height]
    mask = bytearray()
    for y in range(height):  # bottom-up, as the pixels are
        bits_row = 0
        for x in range(width):
            b, g, r = pixels[y * row_bytes + 3 * x : y * row_bytes + 3 * x + 3]
            if (r, g, b) == (128, 0, 128):
                bits_row |= 1 << (31 - x)
        mask += struct.pack(">I", bits_row)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 24, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 24, len(image), 22)
    open(ico_path, "wb").write(directory + image)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
