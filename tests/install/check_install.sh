#!/usr/bin/env bash
# check_install.sh files|validators BUILD INSTALLED_FILES
#   files       the installation holds exactly the listed files, the
#               programs executable, the 64-pixel desktop icons the same
#               pictures as the programs' window icons;
#   validators  the desktop entries and the AppStream metadata as installed
#               pass desktop-file-validate and appstreamcli.
source "$(dirname "${BASH_SOURCE[0]}")/install_common.sh"
check=$1 build=$2 expected=$3
make_scratch
prefix=$scratch/prefix
install_to "$build" "$prefix"

case "$check" in
files)
  diff -u "$expected" <(file_list "$prefix") || { echo "the installed files differ from $expected"; exit 1; }
  for program in Vexa Vexa_sl; do
    [ -x "$prefix/bin/$program" ] || { echo "bin/$program is not executable"; exit 1; }
  done
  executable_data=$(find "$prefix/share" -type f -perm /111)
  [ -z "$executable_data" ] || { echo "executable data files: $executable_data"; exit 1; }
  cmp "$prefix/share/icons/hicolor/64x64/apps/vexa.png" "$prefix/share/vexa/images/for-icon.png"
  cmp "$prefix/share/icons/hicolor/64x64/apps/vexa_sl.png" "$prefix/share/vexa/images/for-icon-2.png"
  ;;
validators)
  need desktop-file-validate desktop-file-utils
  need appstreamcli appstream
  # desktop-file-validate prints its findings and fails only on errors;
  # a hint or warning fails here too.
  findings=$(desktop-file-validate "$prefix"/share/applications/*.desktop)
  [ -z "$findings" ] || { echo "$findings"; exit 1; }
  # The ids are the plain program names: a reverse domain name would claim
  # a domain the project does not have. appstreamcli warns about that one
  # thing; it is lowered to a note, every other finding still fails.
  appstreamcli validate --no-net --explain --override cid-desktopapp-is-not-rdns=info \
    "$prefix"/share/metainfo/*.metainfo.xml
  ;;
*)
  echo "unknown check $check"; exit 2 ;;
esac
echo "$check: ok"
