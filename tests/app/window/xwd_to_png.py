#!/usr/bin/env python3
# Converts an X window dump (xwd, 24/32-bit ZPixmap) into a PNG file.
import struct, sys, zlib

def main(src, dst):
    data = open(src, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, version, fmt, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    offset = header_size + ncolors * 12
    step = bits_per_pixel // 8
    if bits_per_pixel not in (24, 32):
        sys.exit('only 24- or 32-bit pixels')
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        out = bytearray(b'\x00')
        for x in range(width):
            b0, b1, b2 = line[step * x:step * x + 3]
            if byte_order == 0:  # LSBFirst: B G R X
                out += bytes((b2, b1, b0))
            else:
                out += bytes((b0, b1, b2))
        rows.append(bytes(out))
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
    open(dst, 'wb').write(png)

if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
