#!/usr/bin/env bash
# Draws Quenby's two pictures with ImageMagick and makes the bundle icons from the app icon:
#   interface/public/app-icon.png  512x512, transparent: a rounded light warm grey tile holding
#                                  a large soft grey-green blob with a small notch at its lower right
#   interface/public/tamsel.png    760x718: Tamsel, a round grey-green pebble with two dark dot
#                                  eyes and a small curved smile on a flat warm beige ground
#   host/icons/32x32.png, 128x128.png, 128x128@2x.png, icon.ico, icon.icns, and 16x16.png,
#   48x48.png, 64x64.png, 512x512.png for the desktop's icon theme (installed with the program)
# The outputs are committed; run this only to change the pictures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

tile='#e8e3db'
green='#8ea696'

# --- The app icon -------------------------------------------------------------------------
blob="path 'M 252,100 C 350,94 418,162 414,256 C 410,350 352,416 258,418 C 162,420 96,356 98,260 C 100,164 160,106 252,100 Z'"
notch="circle 382,378 382,344"
convert -size 512x512 xc:none -fill "$green" -draw "$blob" \
  \( -size 512x512 xc:none -fill black -draw "$notch" \) -compose DstOut -composite blob.png
# Soft light from the upper left, and a soft shadow below.
convert blob.png \( -size 512x512 radial-gradient:'#b5c6b9'-"$green" -geometry -60-70 \) \
  -compose SrcIn -composite blob-lit.png
convert blob.png -alpha extract -blur 0x14 -background '#5a4a3a' -alpha shape \
  -channel A -evaluate multiply 0.18 +channel blob-shadow.png
convert -size 512x512 xc:none -fill "$tile" -draw "roundrectangle 44,44 468,468 100,100" \
  \( blob-shadow.png -geometry +0+8 \) -composite blob-lit.png -composite \
  -depth 8 -strip "PNG32:$root/interface/public/app-icon.png"

# --- Tamsel -------------------------------------------------------------------------------
pebble="path 'M 372,150 C 500,142 600,230 596,360 C 592,478 500,566 376,568 C 250,570 160,486 164,362 C 168,236 252,158 372,150 Z'"
convert -size 760x718 xc:none -fill '#93a998' -draw "$pebble" pebble.png
convert pebble.png \( -size 760x718 radial-gradient:'#bccbbf'-'#88a08f' -geometry -90-110 \) \
  -compose SrcIn -composite pebble-lit.png
convert -size 760x718 xc:none -fill '#6b5a44' -draw "ellipse 384,580 190,26 0,360" -blur 0x16 \
  -channel A -evaluate multiply 0.35 +channel ground-shadow.png
# The smile: round dots along a quadratic curve make a stroke with round ends.
smile="$(python3 -c "
points = []
for i in range(81):
    t = i / 80
    x = (1 - t) ** 2 * 344 + 2 * (1 - t) * t * 380 + t * t * 414
    y = (1 - t) ** 2 * 398 + 2 * (1 - t) * t * 430 + t * t * 396
    points.append('circle %.2f,%.2f %.2f,%.2f' % (x, y, x + 4.2, y))
print(' '.join(points))")"
convert -size 760x718 xc:'#efe4d2' ground-shadow.png -composite pebble-lit.png -composite -alpha off \
  -fill '#2e2c29' -draw "circle 320,338 320,324" -draw "circle 436,334 436,320" -draw "$smile" \
  -depth 8 -strip "PNG24:$root/interface/public/tamsel.png"

# --- Bundle icons -------------------------------------------------------------------------
icon="$root/interface/public/app-icon.png"
out="$root/host/icons"
for size in 16 32 48 64 128 256; do
  convert "$icon" -filter Lanczos -resize "${size}x${size}" -depth 8 -strip "PNG32:$size.png"
done
cp 32.png "$out/32x32.png"
cp 128.png "$out/128x128.png"
cp 256.png "$out/128x128@2x.png"
for size in 16 48 64; do cp "$size.png" "$out/${size}x${size}.png"; done
convert "$icon" -depth 8 -strip "PNG32:$out/512x512.png"
convert 16.png 32.png 48.png 64.png 128.png 256.png "$out/icon.ico"
# icns: a header and one PNG per entry (ic07 128, ic08 256, ic09 512).
python3 - "$out/icon.icns" 128.png 256.png "$icon" <<'PY'
import struct, sys
entries = b""
for kind, path in zip((b"ic07", b"ic08", b"ic09"), sys.argv[2:]):
    data = open(path, "rb").read()
    entries += kind + struct.pack(">I", 8 + len(data)) + data
open(sys.argv[1], "wb").write(b"icns" + struct.pack(">I", 8 + len(entries)) + entries)
PY
echo "Drew the pictures and the bundle icons."
