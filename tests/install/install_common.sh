# Shared by the installation checks: each one installs the build into a
# temporary folder of its own, so they run side by side and leave nothing.
set -euo pipefail

# need PROGRAM PACKAGE: the check cannot run without the program.
need() {
  command -v "$1" > /dev/null || { echo "missing $1 (Debian package $2; ./test.sh installs it)"; exit 1; }
}

# A temporary folder, deleted when the check ends, in $scratch.
make_scratch() {
  scratch=$(mktemp -d)
  trap 'chmod -R u+w "$scratch" 2> /dev/null; rm -rf "$scratch"' EXIT
}

# install_to BUILD PREFIX
install_to() {
  cmake --install "$1" --prefix "$2" > /dev/null
}

# The files below a folder, one relative path a line, sorted.
file_list() {
  (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}
