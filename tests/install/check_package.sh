#!/usr/bin/env bash
# check_package.sh BUILD INSTALLED_FILES VERSION
# Makes the Debian package as the README says, into a folder of its own, and
# checks its name, its files (the installation's, below /usr, root's) and
# its control fields.
source "$(dirname "${BASH_SOURCE[0]}")/install_common.sh"
build=$1 expected=$2 version=$3
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
make_scratch
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" > "$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$scratch/vexa_${version}_${arch}.deb
[ -f "$deb" ] || { echo "no $deb; made:"; ls "$scratch"; exit 1; }

# Every entry below /usr, owned by root; the files are the installation's.
contents=$(dpkg-deb -c "$deb")
outside=$(awk '$6 !~ /^\.\/(usr\/.*)?$/' <<< "$contents")
[ -z "$outside" ] || { echo "entries outside /usr:"; echo "$outside"; exit 1; }
not_root=$(awk '$2 != "root/root"' <<< "$contents")
[ -z "$not_root" ] || { echo "entries not owned by root:"; echo "$not_root"; exit 1; }
files=$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<< "$contents" | LC_ALL=C sort)
diff -u "$expected" <(echo "$files") || { echo "the package's files differ from $expected"; exit 1; }
for program in Vexa Vexa_sl; do
  grep -q -- "^-rwxr-xr-x root/root .* ./usr/bin/$program\$" <<< "$contents" \
    || { echo "usr/bin/$program is not an executable of root's"; exit 1; }
done

# field NAME EXPECTED: the control field is exactly that.
field() {
  local value
  value=$(dpkg-deb -f "$deb" "$1")
  [ "$value" = "$2" ] || { echo "$1: '$value', expected '$2'"; exit 1; }
}
field Package vexa
field Version "$version"
field Architecture "$arch"
field Maintainer "Vexa developers"
field Recommends "mame, fonts-noto-cjk"
field Section games
# A synopsis, then the text in lines (a CMake list would join them with ";").
description=$(dpkg-deb -f "$deb" Description)
[ "$(head -n 1 <<< "$description")" = "front end for the MAME emulator" ] || { echo "Description: $description"; exit 1; }
[ "$(wc -l <<< "$description")" -gt 2 ] && [[ "$description" != *";"* ]] || { echo "Description: $description"; exit 1; }
# The dependencies come from the programs' libraries, with their versions.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libzip4 libexpat1 zlib1g; do
  [[ ", $depends" == *", $library (>= "* ]] || { echo "Depends lacks $library: $depends"; exit 1; }
done
echo "package: ok ($(basename "$deb"))"
