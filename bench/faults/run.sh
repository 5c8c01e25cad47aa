#!/usr/bin/env bash
# Fault runs of the real program, headless: each prepares a station directory, runs the program
# with a key script against the fault and prints what the operator saw (the text grid at the
# end) and what was left on disk.  PROGRAM (default build-test/vantro) is the binary.
#
#   disk-full   the backup of the quit is saved to a 64 KiB tmpfs that is already full (root
#               only: it mounts the tmpfs); the backup saved before must stay good
#   no-folders  a working directory without BAKS, HSTS and LOGS
#   bad-map     a map file that cannot be read (a directory in its place, and one without
#               read permission for an unprivileged user)
set -u
cd "$(dirname "$0")/../.."
PROGRAM="${PROGRAM:-build-test/vantro}"
OUT="${OUT:-/tmp/vantro-faults}"
rm -rf "$OUT"
mkdir -p "$OUT"

station() {  # a station directory like the tests': fixture maps, the fixture configuration
  local dir="$1"
  mkdir -p "$dir"
  cp -r tests/fixtures/maps/. "$dir/"
  python3 - "$dir" <<'PY'
import sys
lines = open('tests/fixtures/config/CFIG65D.VNT', 'rb').read().split(b'\n')
lines[2] = b'MAPLIST.VNT\r'; lines[17] = b' 0 \r'; lines[20] = b' 0 \r'
open(sys.argv[1] + '/CFIG65D.VNT', 'wb').write(b'\n'.join(lines))
PY
  printf 'note\r\nECHO ON\r\n' >"$dir/RESTORE.TNC"
}

session() {  # a few stations heard on the TNC port
  printf 'W3ADO-1>APRS:!3858.00N/07630.00W-first station\n'
  printf '1\tKB3XYZ-9>APRS:!3901.20N/07633.10W>second station\n'
  printf '1\tN0ABC>APRS:>status of a third\n'
}

quit_keys() {  # wait, quit, beacon as it is, backup under its own name
  printf '<wait 3>\n<dump %s>\nQ\nQ\n<Enter>\n<Enter>\n<wait 1>\n' "$1"
}

run() {  # NAME DIR [extra args]: runs the program, prints its status and last screen
  local name="$1" dir="$2"
  shift 2
  session >"$OUT/$name.session"
  quit_keys "$OUT/$name.before-quit.txt" >"$OUT/$name.keys"
  "$PROGRAM" --headless --dir "$dir" --port "COM2=replay:$OUT/$name.session" \
    --keys "$OUT/$name.keys" --text-dump "$OUT/$name.txt" --screenshot "$OUT/$name.png" "$@" \
    2>"$OUT/$name.err"
  echo "status $?"
  sed -e 's/ *$//' -e '/^$/d' "$OUT/$name.txt"
  [ -s "$OUT/$name.err" ] && sed 's/^/stderr: /' "$OUT/$name.err"
  return 0
}

disk_full() {
  echo "== disk-full"
  local dir="$OUT/disk" small="$OUT/small"
  station "$dir"
  run disk-1 "$dir" >/dev/null
  local good
  good="$(md5sum <"$dir/BAKS/BACKUP.BK")"
  echo "first run saved BAKS/BACKUP.BK ($(wc -c <"$dir/BAKS/BACKUP.BK") bytes)"
  mkdir -p "$small"
  if ! mount -t tmpfs -o size=64k tmpfs "$small" 2>/dev/null; then
    echo "cannot mount a tmpfs here: skipped"
    return
  fi
  cp "$dir/BAKS/BACKUP.BK" "$small/"
  rm -rf "$dir/BAKS"
  ln -s "$small" "$dir/BAKS"
  dd if=/dev/zero of="$small/filler" bs=1k count=200 2>/dev/null
  echo "tmpfs: $(df -k "$small" | awk 'NR==2 {print $4}') KiB free"
  run disk-2 "$dir"
  for kept in BACKUP.BK BACKUP1.BK; do
    if [ -f "$small/$kept" ] && [ "$(md5sum <"$small/$kept")" = "$good" ]; then
      echo "the first backup is intact as BAKS/$kept"
    else
      echo "BAKS/$kept: not the first backup"
    fi
  done
  echo "left in BAKS: $(ls -A "$small" | tr '\n' ' ')"
  umount "$small"
}

no_folders() {
  echo "== no-folders"
  local dir="$OUT/bare"
  station "$dir"
  rm -rf "$dir/BAKS" "$dir/HSTS" "$dir/LOGS"
  run bare "$dir"
  echo "folders afterwards: $(cd "$dir" && ls -d BAKS HSTS LOGS 2>/dev/null | tr '\n' ' ')"
  ls "$dir/BAKS" 2>/dev/null | sed 's/^/BAKS: /'
}

bad_map() {  # the city map, shown after zooming in twice, cannot be read
  local how
  for how in directory unreadable; do
    echo "== bad-map ($how CITY.MAP, zoomed into after the start)"
    local dir="$OUT/badmap-$how"
    station "$dir"
    local runner=()
    if [ "$how" = directory ]; then
      rm "$dir/MAPS/CITY.MAP"
      mkdir "$dir/MAPS/CITY.MAP"
    else
      # Root reads any file: the program runs as nobody for this one.
      [ "$(id -u)" -eq 0 ] && runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
      chmod -R a+rwX "$OUT"
      chmod 000 "$dir/MAPS/CITY.MAP"
    fi
    printf '<wait 3>\n<PgDn>\n<PgDn>\n<wait 3>\n<quit>\n' >"$OUT/bad-$how.keys"
    "${runner[@]}" "$PROGRAM" --headless --dir "$dir" --keys "$OUT/bad-$how.keys" \
      --text-dump "$OUT/bad-$how.txt" --screenshot "$OUT/bad-$how.png" 2>"$OUT/bad-$how.err"
    echo "status $?"
    sed -e 's/ *$//' -e '/^$/d' "$OUT/bad-$how.txt" | head -3
    [ -s "$OUT/bad-$how.err" ] && sed 's/^/stderr: /' "$OUT/bad-$how.err"
  done
}

for fault in "${@:-disk-full no-folders bad-map}"; do
  for f in $fault; do
    case "$f" in
      disk-full) disk_full ;;
      no-folders) no_folders ;;
      bad-map) bad_map ;;
      *) echo "unknown fault $f" >&2 ;;
    esac
  done
done
