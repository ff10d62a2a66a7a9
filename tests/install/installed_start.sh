#!/usr/bin/env bash
# installed_start.sh BUILD PLAYER FIXTURES
# An installed program, started by a user who may not write beside it,
# keeps its settings and caches in that user's ~/.local/share/vexa, and
# finds them there at the next start. The same program in a prefix its user
# may write keeps .vexa beside itself, as a portable folder does.
#
# Run as root, the user is "nobody" (setpriv) with a home folder of its own;
# run as anyone else, the prefix is made read-only. Each start runs under a
# private X server with the player (install_player.cpp) loaded into the
# program: it answers the first-run window with a fake MAME and closes the
# main window as its close button does.
source "$(dirname "${BASH_SOURCE[0]}")/install_common.sh"
build=$1 player=$2 fixtures=$3
need xvfb-run xvfb
make_scratch
chmod 755 "$scratch"
prefix=$scratch/prefix
install_to "$build" "$prefix"
# What the user runs, readable by that user.
mkdir "$scratch/mame"
cp "$fixtures/fake_mame.sh" "$fixtures/fake_listxml.xml" "$fixtures/fake_getsoftlist.xml" "$scratch/mame/"
cp "$player" "$scratch/player.so"
home=$scratch/home
mkdir "$home"

fail() { echo "FAILED: $*"; exit 1; }

# The same installed program where its user may write: .vexa beside it.
# Without a display the start ends at the missing list, after the
# configuration is written.
status=0
output=$(cd / && env QT_QPA_PLATFORM=offscreen "$prefix/bin/Vexa" 2> /dev/null) || status=$?
[ "$status" = 1 ] || fail "writable prefix: status $status"
[ "$output" = $' file is missing:\t.vexa/cache_data.bin\nexit' ] || fail "writable prefix: $output"
[ -f "$prefix/bin/.vexa/vexa.ini" ] || fail "writable prefix: no bin/.vexa/vexa.ini"
rm -r "$prefix/bin/.vexa"

if [ "$(id -u)" = 0 ]; then
  chown nobody:nogroup "$home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
  chmod -R a-w "$prefix"
  as_user=()
fi
before=$(file_list "$prefix")

user_folder=$home/.local/share/vexa

# start PROGRAM [MAME]: one start with a first run when MAME is given.
start() {
  local program=$1 mame=${2:-}
  local log=$scratch/$program.$RANDOM.log
  status=0
  (cd / && "${as_user[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
      xvfb-run -a -s "-screen 0 1280x800x24" \
      env LD_PRELOAD="$scratch/player.so" VEXA_PLAYER_MAME="$mame" "$prefix/bin/$program") \
    > "$log" 2> "$log.err" || status=$?
  output=$(cat "$log")
  echo "--- $program${mame:+ (first run)}: status $status"
  echo "$output"
  [ "$status" = 0 ] || { cat "$log.err"; fail "$program ended with status $status"; }
  [[ "$output" == *"main window: Vexa (v"*"0.999"* ]] || fail "$program showed no list"
  [[ "$output" == *"about: 设置与缓存所在文件夹：$user_folder"* ]] || fail "the about window names another folder"
  # The shipped manual, found in the installation's shared data.
  [[ "$output" == *"manual: 打开本地 使用说明：$prefix/share/vexa/docs/index.html"* ]] \
    || fail "the manual entry names another file"
}

# The configuration (after its byte-order mark) names the MAME typed into
# the first-run window.
chosen_mame_kept() {
  LC_ALL=C grep -Eq $'^(\xEF\xBB\xBF)?mame_path +'"$scratch/mame/fake_mame.sh\$" "$user_folder/vexa.ini"
}
start Vexa "$scratch/mame/fake_mame.sh"
[[ "$output" == "first-run window"* ]] || fail "the first start asked for no MAME"
for file in vexa.ini cache_data.bin; do
  [ -f "$user_folder/$file" ] || fail "no $file in $user_folder"
done
[ "$(stat -c %U "$user_folder/vexa.ini")" = "$(stat -c %U "$home")" ] || fail "vexa.ini is not the user's"
chosen_mame_kept || fail "vexa.ini lacks the MAME chosen at the first run"
cache_sum=$(md5sum < "$user_folder/cache_data.bin")

# The second start finds the settings and the cache: no first-run window
# (the player fails on one), the same list, the same MAME in the settings.
start Vexa
[ "$(md5sum < "$user_folder/cache_data.bin")" = "$cache_sum" ] || fail "the cache was made again"
chosen_mame_kept || fail "the second start lost the MAME setting"

# The other program shares the folder and keeps its own files there.
start Vexa_sl "$scratch/mame/fake_mame.sh"
for file in vexa_sl.ini cache_data_sl.bin vexa.ini cache_data.bin; do
  [ -f "$user_folder/$file" ] || fail "no $file in $user_folder after Vexa_sl"
done

[ "$before" = "$(file_list "$prefix")" ] || fail "the prefix changed: $(diff <(echo "$before") <(file_list "$prefix"))"
[ ! -e "$prefix/bin/.vexa" ] || fail "a .vexa beside the installed program"
echo "installed start: ok"
