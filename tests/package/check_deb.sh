#!/usr/bin/env bash
# Builds the Debian packages from the build folder as a user would (cpack -G DEB), unpacks
# them into a temporary root and checks what an installation gets: the files, the control
# fields, the desktop entry, the file type (also as a desktop resolves it), the manual pages,
# lintian, and the unpacked programs and Python module running on the unpacked example.
# Usage: check_deb.sh BUILD_DIR VERSION WITH_PYTHON(0|1)
set -euo pipefail
build=$1
version=$2
with_python=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate xmllint man gzip file \
            update-mime-database gio; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack could not build the package"; }
deb="$tmp/out/velmora_${version}_$(dpkg --print-architecture).deb"
pydeb="$tmp/out/python3-velmora_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack wrote: $(ls "$tmp/out")"
if [ "$with_python" = 1 ]; then
  [ -f "$pydeb" ] || fail "no $(basename "$pydeb"); cpack wrote: $(ls "$tmp/out")"
fi

# Control fields: the section, and dependencies computed from the programs' libraries.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmora ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Section)" = science ] || fail "Section is $(field Section)"
[[ "$(field Maintainer)" == "VELMORA developers <"*@*">" ]] || fail "Maintainer $(field Maintainer)"
for dep in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins; do
  [[ ", $(field Depends)," == *", $dep "* || ", $(field Depends)," == *", $dep,"* ]] ||
    fail "Depends lacks $dep: $(field Depends)"
done

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
[ ! -d "$root/usr/lib/python3" ] || fail "the program's package holds the Python module"
share="$root/usr/share"
for f in usr/bin/velmora usr/bin/velmora-report \
         usr/share/applications/velmora.desktop usr/share/mime/packages/velmora.xml \
         usr/share/icons/hicolor/scalable/apps/velmora.svg \
         usr/share/icons/hicolor/48x48/apps/velmora.png \
         usr/share/icons/hicolor/256x256/apps/velmora.png \
         usr/share/icons/hicolor/scalable/mimetypes/application-x-sid-fem.svg \
         usr/share/icons/hicolor/48x48/mimetypes/application-x-sid-fem.png \
         usr/share/man/man1/velmora.1.gz usr/share/man/man1/velmora-report.1.gz \
         usr/share/doc/velmora/README.md usr/share/doc/velmora/copyright \
         usr/share/doc/velmora/changelog.gz usr/share/doc/velmora/docs/main-panel.png \
         usr/share/velmora/examples/lattice_boom.SID_FEM \
         usr/share/velmora/examples/lattice_boom_case.json \
         usr/share/velmora/examples/README.md; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
[ ! -e "$share/velmora/examples/boom" ] || fail "the example's generator sources are packaged"
for size in 48 256; do
  file "$share/icons/hicolor/${size}x${size}/apps/velmora.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size}x${size} icon is not a PNG of that size"
done
# Debian's changelog names the packaged version first.
zcat "$share/doc/velmora/changelog.gz" | head -1 | grep -q "^velmora ($version) " ||
  fail "packaging/changelog does not begin with version $version"

# The desktop entry: valid, starting the packaged program on the file, with the packaged icon
# and the packaged file type.
desktop="$share/applications/velmora.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses velmora.desktop"
grep -qx 'Exec=velmora %f' "$desktop" || fail "Exec is not 'velmora %f'"
grep -qx 'Icon=velmora' "$desktop" || fail "Icon is not velmora"
grep -qx 'MimeType=application/x-sid-fem;' "$desktop" || fail "MimeType is not the SID type"

# The file type: well-formed, and resolved by a desktop's MIME database from the name in
# either case, and from the first line alone.
xmllint --noout "$share/mime/packages/velmora.xml" || fail "velmora.xml is not well-formed XML"
mkdir -p "$tmp/xdg/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$share/mime/packages/velmora.xml" \
   "$tmp/xdg/mime/packages/"
update-mime-database "$tmp/xdg/mime" >/dev/null 2>&1 || fail "update-mime-database refuses it"
example="$share/velmora/examples/lattice_boom.SID_FEM"
for name in body.SID_FEM body.sid_fem body.Sid_Fem body_without_extension; do
  cp "$example" "$tmp/$name"
  type=$(XDG_DATA_HOME="$tmp/xdg" XDG_DATA_DIRS="$tmp/xdg" \
         gio info -a standard::content-type "$tmp/$name" | sed -n 's/.*content-type: //p')
  [ "$type" = application/x-sid-fem ] || fail "$name is taken for $type"
done

# The manual pages render without a warning.
for page in velmora velmora-report; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" \
    >"$tmp/$page.txt" 2>"$tmp/$page.err" || fail "man cannot render $page(1)"
  [ ! -s "$tmp/$page.err" ] || { cat "$tmp/$page.err" >&2; fail "man warns about $page(1)"; }
  grep -q "^NAME" "$tmp/$page.txt" || fail "$page(1) has no NAME section"
done

# The chart plug-in lies where no ldconfig is needed: the package has no maintainer scripts
# that call it.
[ -f "$root/usr/lib/velmora/plugins/libvelmora_plot.so" ] ||
  fail "the package lacks /usr/lib/velmora/plugins/libvelmora_plot.so"
dpkg-deb -e "$deb" "$tmp/control"
! grep -qs ldconfig "$tmp/control/postinst" "$tmp/control/postrm" "$tmp/control/triggers" ||
  fail "the package calls ldconfig"

# lintian: no error (its warnings and notes are listed in the output), and not the warnings of
# a package that calls ldconfig for a private plug-in.
lintian --fail-on error --allow-root --info "$deb" >"$tmp/lintian.txt" 2>&1 ||
  { cat "$tmp/lintian.txt"; fail "lintian reports errors"; }
cat "$tmp/lintian.txt"
! grep -q maintscript-calls-ldconfig "$tmp/lintian.txt" || fail "lintian: maintscript-calls-ldconfig"
if [ "$with_python" = 1 ]; then
  lintian --fail-on error --allow-root --info "$pydeb" || fail "lintian reports errors"
  pyfield() { dpkg-deb -f "$pydeb" "$1"; }
  [ "$(pyfield Section)" = python ] || fail "python3-velmora's Section is $(pyfield Section)"
  [[ "$(pyfield Depends)" == *"python3 (>= "*"python3 (<< "*"python3-numpy"* ]] ||
    fail "python3-velmora's Depends lack Python or numpy: $(pyfield Depends)"
  dpkg-deb -x "$pydeb" "$tmp/pyroot"
  [ -f "$tmp/pyroot/usr/share/doc/python3-velmora/copyright" ] || fail "python3-velmora: no copyright"
fi

# The unpacked programs run, from the unpacked example.
out=$("$root/usr/bin/velmora-report" --version) || fail "velmora-report --version failed"
[ "$out" = "velmora-report $version" ] || fail "velmora-report --version printed '$out'"
"$root/usr/bin/velmora-report" -c "$share/velmora/examples/lattice_boom_case.json" \
  -o "$tmp/boom.MPF" --plot "$tmp/boom.svg" "$example" >"$tmp/report.out" ||
  fail "the packaged example gives no report or chart (the chart plug-in is packaged beside)"
[ -s "$tmp/boom.MPF" ] || fail "the packaged example's report is empty"
grep -q "<svg" "$tmp/boom.svg" || fail "the packaged chart plug-in wrote no SVG"
if [ "$with_python" = 1 ]; then
  PYTHONPATH="$tmp/pyroot/usr/lib/python3/dist-packages" /usr/bin/python3 -c "
import sys, velmora
assert velmora.__version__ == sys.argv[1], velmora.__version__
body = velmora.read(sys.argv[2])
assert (body.nodes, body.modes) == (205, 10), body
" "$version" "$example" || fail "the packaged Python module cannot read the packaged example"
fi
echo "velmora_${version}: $(dpkg-deb -c "$deb" | wc -l) entries, $(stat -c %s "$deb") bytes, all checks passed"
