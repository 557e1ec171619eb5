#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it into a scratch folder as dpkg would
# install it, and plays from there: the installed game must find its own data (not the source
# tree's), show its version, pass lintian and carry everything a desktop expects.
# usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
scratch="$build/package-test"
rm -rf "$scratch"
mkdir -p "$scratch"
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$scratch"/out/mergelings_*.deb)
dpkg -x "$deb" "$scratch/root"
root="$scratch/root"

# What the package holds.
for f in usr/games/mergelings usr/share/applications/mergelings.desktop usr/share/metainfo/mergelings.metainfo.xml \
         usr/share/man/man6/mergelings.6.gz usr/share/doc/mergelings/copyright \
         usr/share/games/mergelings/game_config.json usr/share/games/mergelings/tables/tier.csv; do
  [ -e "$root/$f" ] || fail "the package has no $f"
done
for n in 16 32 48 64 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${n}x${n}/apps/mergelings.png" ] || fail "no ${n}x${n} icon"
done
for tool in "$build"/tools/*; do
  [ -x "$tool" ] && [ -f "$tool" ] || continue
  name=$(basename "$tool" | tr _ -); [[ $name == mergelings-* ]] || name="mergelings-$name"
  [ -x "$root/usr/bin/$name" ] || fail "the tool $(basename "$tool") is not installed as $name"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libsqlite3 libssl fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# Lintian: no error (warnings are told, not fatal).
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
  cat "$scratch/lintian.log"
  ! grep -q '^E:' "$scratch/lintian.log" || fail "lintian reports errors"
else
  fail "lintian is not installed (scripts/install-deps installs it)"
fi

# The unpacked game plays from its own folder, with no help from the source tree.
game="$root/usr/games/mergelings"
export -n MERGELINGS_DATA MERGELINGS_SAVE_DIR 2>/dev/null || true
unset MERGELINGS_DATA MERGELINGS_SAVE_DIR DISPLAY
version=$("$game" --version)
[[ $version == "mergelings "* ]] || fail "--version says '$version'"
"$game" --help | grep -q -- "--save-dir" || fail "--help does not list the options"
"$game" --check-data | grep -q "^data OK" || fail "--check-data fails on the installed data"
HOME="$scratch/home" XDG_DATA_HOME="" "$game" --headless --seed 7 \
  --script "$source/tests/scenarios/shipped_first_steps.scn" >"$scratch/scenario.log" 2>&1 ||
  { cat "$scratch/scenario.log"; fail "the shipped scenario fails in the installed game"; }
# Its save went to the XDG data folder, nowhere near the binary.
[ -f "$scratch/home/.local/share/mergelings/mergelings.db" ] || fail "no save in ~/.local/share/mergelings"
[ -z "$(find "$root" -name 'mergelings.db*')" ] || fail "a save was written inside the installed tree"
# And it is the installed data the game reads: a broken installed table is named by its path.
sed -i '2s/.*/1,abc,0,0/' "$root/usr/share/games/mergelings/tables/tier.csv"
if out=$("$game" --check-data 2>&1); then fail "a broken installed table passed the check"; fi
grep -q "$root/usr/share/games/mergelings/tables/tier.csv" <<<"$out" || fail "the check did not read the installed data: $out"
echo "package OK: $(basename "$deb")"
